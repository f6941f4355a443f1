#pragma once
// Who is logged in and what may they do: the commission program's own users, their login and
// their rights per area.
//
// The program keeps its users in ProvUser.dbf and each user's rights in ProvRech.dbf (one row
// per area with five flags), both in the data folder. A successful login
//   - sets Angemeldet of the user's row,
//   - stores USERNAME (trailing blanks removed) and USERRECORD in the value store (ADDGLOBAL),
//   - sets ISTADMINISTRATOR (TRUE only for the user number 47213),
//   - and, for every other user, loads the user's rights into RECHTELISTE.
// A failed or cancelled login changes none of these; the logoff clears only Angemeldet.
//
// Every guarded command asks CHECKRECHTE (area, kind) and, when refused, shows KEINZUGRIFF
// (window, action text) and does nothing else. The administrator passes every check.
//
// Single-threaded: the program-wide state below belongs to the GUI thread. Several
// workstations share the tables; Angemeldet is the only trace of who is logged in where.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}
namespace gui {
class Window;
}

namespace prov {

// --- rights areas --------------------------------------------------------------------------------

// One rights area: the key the checks use ("STAMMKONTO") and the name the user administration
// shows ("Stammdaten [Bankverbindung]").
struct RECHTEBEREICH {
    std::string_view key;
    std::string_view name;
};

// The 13 areas in their fixed order. Never changes during a run.
const std::array<RECHTEBEREICH, 13>& RECHTEBEREICHE();
// The start-up's call that makes the list of areas; answers RECHTEBEREICHE().
const std::array<RECHTEBEREICH, 13>& FUNKTIONENEINLESEN();

// The five kinds of access, named like the flag fields of a rights row, in column order:
// FR "Anzeigen", FW "Ändern", FN "Neu", FD "Löschen", FP "Drucken".
inline constexpr std::array<std::string_view, 5> kRechteArten{"FR", "FW", "FN", "FD", "FP"};

// --- the logged-in user's rights -----------------------------------------------------------------

// One rights row of the logged-in user: the area (upper case) and its five flags in the order
// of kRechteArten.
struct RECHT {
    rt::Symbol area;
    std::array<bool, 5> flags{};
};

// TRUE while the last successful login was the administrator's. FALSE at program start; a
// failed login and the logoff leave it as it is.
extern bool ISTADMINISTRATOR;
// The rights rows of the last user who logged in and is not the administrator, in the order of
// the user-number index. Empty until such a login; the logoff leaves it in place.
extern std::vector<RECHT> RECHTELISTE;

// Replaces RECHTELISTE by the rows of ProvRech.dbf in the data folder whose UserNr (trimmed)
// equals the user number (trimmed), exactly: "47" does not pick up the rows of "470". Rows are
// read in user-number order. Returns false (RECHTELISTE then empty) when the table could not
// be opened; the table layer's error went to the error handler.
bool RECHTEZUWEISEN(const std::string& dataFolder, std::string_view userNr);

// Whether the logged-in user may do `kind` (FR, FW, FN, FD or FP) in `area`. The administrator
// may do everything, also in an area that is not in the list; anyone else only what the first
// row of the area in RECHTELISTE grants. An unknown area or kind answers FALSE.
bool CHECKRECHTE(const rt::Symbol& area, const rt::Symbol& kind);
bool CHECKRECHTE(std::string_view area, std::string_view kind);

// The refusal: a warning box "Berechtigung fehlt..." owned by the window, naming the action
// in double quotes centred under the first line. Returns when the user closed it.
void KEINZUGRIFF(gui::Window* owner, std::string_view text);
// The three lines of that box (CR LF between them).
std::string keinZugriffText(std::string_view text);

// --- login and logoff
// ------------------------------------------------------------------------------

// The administrator's user number and the test for it: UserNr trimmed, read as a number.
inline constexpr int kAdministratorNr = 47213;
bool isAdministratorNr(std::string_view userNr);

// The login dialog: "DLGPASSWORT" by name (fw::runDialog), result 1 logged in, 2 cancelled,
// 0 closed otherwise. The plain rules behind it:
enum class LoginOutcome { LoggedIn, UnknownName, WrongPassword, TableUnavailable };
struct LoginResult {
    LoginOutcome outcome = LoginOutcome::TableUnavailable;
    std::string userNr;        // trimmed; set when logged in
    std::uint32_t record = 0;  // the user's row; set when logged in
    bool administrator = false;
    bool passwordChange = false;  // PWChange of the row
};

// Logs the user in with what was typed into the two edits, as described at the top. The user
// name is sought in upper-cased name order as typed without trailing blanks (a beginning of a
// name finds the first such name); the password is compared, trimmed and upper-cased, with the
// stored one. `askNewPassword` runs while the user table is still open and standing on the
// user's row when that row asks for a new password (PWChange); whatever it does, the login goes
// on; it writes through the server it is given. Rights are loaded only after the user table is
// closed again.
LoginResult ANMELDEN(const std::string& dataFolder, std::string_view typedName,
                     std::string_view typedPassword,
                     const std::function<void(dbf::DbServer& users)>& askNewPassword = {});

// The logoff: sets Angemeldet of the row stored under USERRECORD to FALSE. Without USERRECORD
// (nobody logged in during the run) or with a record number the table does not hold, nothing is
// touched. Returns whether a row was written.
bool ABMELDEN(const std::string& dataFolder);

// The rules of a new password (both typed, trimmed and upper-cased): the message that refuses
// it, empty when it is acceptable.
std::string newPasswordRefusal(std::string_view password, std::string_view repetition);

// The program's file names in the data folder.
std::string userTablePath(const std::string& dataFolder);
std::string rightsTablePath(const std::string& dataFolder);

// Registers by name: the dialog "DLGPASSWORT", the window "DTASTAMMANWENDER" and the routines
// "FUNKTIONENEINLESEN" (start-up) and "ABMELDEN" (the main window's logoff). Without a folder the
// data folder is the current folder's "Prov/" at the time of each call (after start-up the
// program folder is the current folder).
void registerLoginServices();
void registerLoginServices(const std::string& dataFolder);

// Puts ISTADMINISTRATOR and RECHTELISTE back to their state at program start (for tests).
void resetLoginState();

}  // namespace prov
