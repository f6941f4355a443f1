#pragma once
// The user and rights tables as the login and the user administration open and read them.

#include <cstddef>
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

// The width of the password field UserPW: the longest password that can be stored.
inline constexpr std::size_t kPasswordWidth = 15;

// A typed password as it is stored and compared: without blanks around it, its letter case as
// typed.
std::string passwordNormalForm(std::string_view typed);

// Whether a password field as stored (scrambled, padded) takes the typed password. The typed
// text goes the way of a stored one (scrambled, padding dropped, descrambled), and the two
// plain texts must be equal, letter case included. A password stored in upper case throughout
// was kept so by the earlier program, which ignored the letter case: it still takes the typed
// text in any case, until the user chooses a new password.
bool passwordMatches(std::string_view storedField, std::string_view typed);

// The characters a password takes in the table (the Windows character set).
std::size_t passwordLength(std::string_view password);

}  // namespace prov::detail
