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
#include <optional>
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
enum class LoginOutcome {
    LoggedIn,
    UnknownName,
    WrongPassword,
    // The administrator has no password yet and did not choose one.
    PasswordRequired,
    // The user's row is locked by another workstation: nothing was written, nobody logged in.
    NotSaved,
    TableUnavailable,
};
struct LoginResult {
    LoginOutcome outcome = LoginOutcome::TableUnavailable;
    std::string userNr;        // trimmed; set when logged in
    std::uint32_t record = 0;  // the user's row; set when logged in
    bool administrator = false;
    bool passwordChange = false;  // PWChange of the row
    bool passwordChosen = false;  // a new password was chosen (and, when logged in, stored)
};

// Asks the user for a new password: `required` when the login cannot go on without one. The
// chosen password in its normal form, nothing when the user left the dialog.
using NewPasswordAsk = std::function<std::optional<std::string>(bool required)>;

// Logs the user in with what was typed into the two edits, as described at the top. The user
// name must equal a stored name (both trimmed, letters compared in upper case); of two users of
// the same name the first in name order is taken. The password is compared by
// detail::passwordMatches (logintables.h): its letter case counts. A row that asks for a new
// password (PWChange), and the administrator while his password is empty, get `askNewPassword`;
// the administrator cannot log in without choosing one, anyone else may leave the dialog and is
// asked again at the next login. The new password, PWChange and Angemeldet are written under
// the row's lock, taken only after the dialog, so that nothing of the row read before is written
// back; when another workstation holds that lock, nothing is written and nobody is logged in
// (NotSaved). Rights are loaded only after the user table is closed again.
LoginResult ANMELDEN(const std::string& dataFolder, std::string_view typedName,
                     std::string_view typedPassword, const NewPasswordAsk& askNewPassword = {});

// The logoff: sets Angemeldet of the row stored under USERRECORD to FALSE, once per login.
// Nothing is touched while nobody is logged in here (no login in this run, or logged off
// already), nor when the row there is no longer the logged-in user's. Returns whether a row was
// written.
bool ABMELDEN(const std::string& dataFolder);
// Forgets the login of this run without writing anything (the logoff after it was written).
void forgetLogin();

// The rules of a new password and its repetition (both as typed; blanks around them do not
// count, letter case does): the message that refuses it, empty when it is acceptable. The
// new-password dialog sets no limit on its edits, so a password longer than the field is
// refused here rather than cut.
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
