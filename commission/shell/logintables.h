#pragma once
// The user and rights tables as the login and the user administration open and read them.

#include <string>
#include <string_view>

namespace dbf {
class DbServer;
}

namespace prov::detail {

// Opens ProvUser.dbf of the data folder shared with ProvUs_1 (UserNr), ProvUs_2
// (Upper(Username)) and ProvUs_3 (Upper(NName)), order 2, at the top. False when the table
// could not be opened (its error went to the error handler).
bool openUserTable(dbf::DbServer& users, const std::string& dataFolder);
// Opens ProvRech.dbf of the data folder shared with ProvR_1 (UserNr) and ProvR_2
// (Upper(Modul)), order 1, at the top.
bool openRightsTable(dbf::DbServer& rights, const std::string& dataFolder);

// A typed password as it is stored and compared: without leading and trailing blanks, upper
// case (umlauts included).
std::string passwordNormalForm(std::string_view typed);

}  // namespace prov::detail
