#pragma once
// The user administration's rules over the open user and rights tables, apart from its window
// and dialog: numbering a new user, the 13 rights rows of a user, saving and removing a user.
//
// Every function works on the servers it is given, as the window holds them open: the user
// table with ProvUs_1 (UserNr), ProvUs_2 (Upper(Username)), ProvUs_3; the rights table with
// ProvR_1 (UserNr), ProvR_2 (Upper(Modul)). A function that changes the order of a server says so.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "commission/shell/tableerrors.h"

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
    // A new password as typed; empty keeps the stored one (a new user then has none). The
    // stored password is never read into the form.
    std::string passwort;
    bool pwChange = true;
};

// The number of the next user: the highest UserNr of all rows, those marked deleted included,
// read as a number, plus one (the table starts with the administrator, 47213), so that no
// number is given twice. Leaves the user table in order 1.
int nextUserNumber(dbf::DbServer& users);

// The rights chosen for a new user: for each area of RECHTEBEREICHE, in their order, the five
// flags in the order of kRechteArten.
using RECHTEWAHL = std::array<std::array<bool, 5>, 13>;

// Writes a new user whole, as one save: under the user table's file lock (waited for up to two
// seconds) the next number is drawn and the user's row written with it and the data, stamped as
// new; then the user's 13 rights rows with the flags chosen. What a failed one wrote is taken back
// by the change of the users' group the caller runs it in, not here. Leaves the user table in
// order 2, on the new row, which it returns (0 when the lock was not had or a write failed; no
// lock stays held). `number` receives the number given (0 on failure), `refusedTable` (when
// given) the file name of the table that refused a write ("" when none did).
std::uint32_t NEUERANWENDER(dbf::DbServer& users, dbf::DbServer& rights, const ANWENDERDATEN& data,
                            const RECHTEWAHL& chosen, int& number,
                            std::string_view* refusedTable = nullptr);

// Appends one rights row per area, in the areas' order: UserNr, the scrambled area key and
// display name, and the five flags as chosen (none ticked by default).
bool RECHTEANLEGEN(dbf::DbServer& rights, std::string_view userNr, const RECHTEWAHL& chosen = {});

// The row the user table stands on, as the dialog shows it.
ANWENDERDATEN ANWENDEREINLESEN(dbf::DbServer& users);

// Writes the data into the row the user table stands on and stamps the row: `neu` stamps
// creation and change, otherwise the change only. Only the fields of the form are written;
// Angemeldet stays as the user's own login or logoff left it, and an empty password keeps the
// stored one. Returns whether it was written; a failed write leaves the row as stored and the
// server's record buffer clean, so that nothing of it is written later.
bool ANWENDERSPEICHERN(dbf::DbServer& users, const ANWENDERDATEN& data, bool neu);

// Deletes every rights row whose UserNr (trimmed) equals the user number (trimmed) exactly,
// walking the rights table in user-number order from the top. Returns how many were deleted.
int deleteRightsOf(dbf::DbServer& rights, std::string_view userNr);

// deleteRightsOf, then the rights table read again from the top: whether none of the user's
// rows is left. Leaves the rights table at the top.
bool removeRightsOf(dbf::DbServer& rights, std::string_view userNr);

// Marks the user row deleted and reads it again (a grid on the server may have moved it in
// between): whether the row is deleted in the file. Leaves the server on the row, its buffer
// clean.
bool removeUserRow(dbf::DbServer& users, std::uint32_t record);

// The sentence for a table that another program or workstation holds, whole or the row.
std::string usersHeldElsewhere(std::string_view table);
// The sentence for a write of `table` that failed, from the errors collected meanwhile; a full
// disk (journalFull: the change's journal could not be written for want of room) is named as
// such, never as another user's doing.
std::string usersWriteFailure(const CollectedTableErrors& errors, std::string_view table,
                              bool journalFull = false);
// What the clerk is to do after such a failure: make room on a full disk, else `again`.
std::string usersTryAgain(const CollectedTableErrors& errors, bool journalFull,
                          std::string_view again);

}  // namespace prov
