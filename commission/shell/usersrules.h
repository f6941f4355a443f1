#pragma once
// The user administration's rules over the open user and rights tables, apart from its window
// and dialog: numbering a new user, the 13 rights rows of a user, saving and removing a user.
//
// Every function works on the servers it is given, as the window holds them open: the user
// table with ProvUs_1 (UserNr), ProvUs_2 (Upper(Username)), ProvUs_3; the rights table with
// ProvR_1 (UserNr), ProvR_2 (Upper(Modul)). A function that changes the order of a server says so.

#include <cstdint>
#include <string>
#include <string_view>

namespace dbf {
class DbServer;
}

namespace prov {

// A user's data as the dialog shows and edits it; texts in plain form.
struct ANWENDERDATEN {
    std::string anrede;  // " ", "Frau" or "Herr"
    std::string vname;
    std::string nname;
    std::string telefon;
    std::string telefax;
    std::string email;
    std::string username;
    std::string passwort;  // descrambled, upper case
    bool pwChange = true;
};

// The number of the next user: UserNr of the last row in user-number order, read as a number,
// plus one (the table starts with the administrator, 47213). Leaves the user table in order 1.
int nextUserNumber(dbf::DbServer& users);

// Appends the row of a new user with the next number and that user's 13 rights rows (all
// FALSE). Leaves the user table in order 2 on the new row, which it returns (0 when the row
// could not be appended). `number` receives the number given.
std::uint32_t NEUERANWENDER(dbf::DbServer& users, dbf::DbServer& rights, int& number);

// Appends one rights row per area, in the areas' order: UserNr, the scrambled area key and
// display name, and the five flags FALSE.
bool RECHTEANLEGEN(dbf::DbServer& rights, std::string_view userNr);

// The row the user table stands on, as the dialog shows it.
ANWENDERDATEN ANWENDEREINLESEN(dbf::DbServer& users);

// Writes the data into the row the user table stands on, clears Angemeldet and stamps the row:
// `neu` stamps creation and change, otherwise the change only. Returns whether it was written.
bool ANWENDERSPEICHERN(dbf::DbServer& users, const ANWENDERDATEN& data, bool neu);

// Deletes every rights row whose UserNr (trimmed) equals the user number (trimmed) exactly,
// walking the rights table in user-number order from the top. Returns how many were deleted.
int deleteRightsOf(dbf::DbServer& rights, std::string_view userNr);

}  // namespace prov
