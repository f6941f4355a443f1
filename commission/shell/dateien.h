#pragma once
// DATEIEN: the reorganisation run of the commission tables. ANLEGEN brings the eleven tables of
// the run into their current structure ("Voll") or re-creates their index files (any other
// mode) behind the progress window DLGLAUFZEITBALKEN, in this order:
//
//   1 ProvUser.dbf   2 ProvRech.dbf   3 ProvGB.dbf    4 ProvSG.dbf    5 ProvSV.dbf
//   6 ProvMtxt.dbf   7 TabSchem.dbf   8 TabProZ.dbf   9 TabSR.dbf    10 TabProA.dbf
//  11 TabGRel.dbf
//
//   idle ──ANLEGEN──▶ logged-in check ──another user logged in──▶ DLGUSERLOG, no table touched
//                          │                                                        (Refused)
//                          ▼
//                      progress window shown; creator 1 … 11, the bar set to n after each
//                          ▼
//                      window ended                                              (Completed)
//
// The run offers no cancel. A creator that fails reports through the program's error handler
// and keeps its table whole (put back from its backup copy); the run goes on with the next one.
// An abort from the handler unwinds through ANLEGEN, which ends its progress window on the way.
// ProvKto.dbf, TabVF.dbf, TempGB.dbf, SysModul.dbf and TabAGPro.DBF are not part of the run.

#include <string>
#include <string_view>
#include <vector>

namespace gui {
class Window;
}

namespace prov {

class DLGLAUFZEITBALKEN;

class DATEIEN {
public:
    // creator: the window that makes the run (not used). dataFolder: the commission data folder.
    DATEIEN(gui::Window* creator, std::string dataFolder);

    // owner: the window of the progress window and the notice. flag: not used. mode: handed to
    // every creator ("Voll" rebuilds, anything else re-indexes).
    DATEIEN& ANLEGEN(gui::Window* owner, bool flag, std::string_view mode);

    enum class Outcome { NotRun, Refused, Completed };
    Outcome outcome() const { return outcome_; }
    // The creators that answered false in the last run, by table file name.
    const std::vector<std::string>& failedTables() const { return failed_; }

private:
    std::string dataFolder_;
    Outcome outcome_ = Outcome::NotRun;
    std::vector<std::string> failed_;
};

// The trimmed names of the users whose Angemeldet flag is set, in the order of ProvUs_1.ntx
// (user number); empty when ProvUser.dbf is missing.
std::vector<std::string> loggedInUsers(const std::string& dataFolder);

// Whether the run must be refused: some logged-in user is not the current user (USERNAME of
// the global value store, compared without regard to case). The user who starts the run is
// logged in himself; any other logged-in name, a stale flag included, blocks it.
bool otherUsersLoggedIn(const std::vector<std::string>& loggedIn, std::string_view currentUser);

// Whether the data folder holds any commission table (a file of commissionTables(), or the
// backup copy a rebuild leaves), name compared without regard to case.
bool anyCommissionTable(const std::string& dataFolder);

// The start-up's first-run step. A genuine first run is a data folder without any commission
// table: then the user table is created with "Voll" (with the administrator row) and the rights
// table with it. A folder that holds commission tables but no ProvUser.dbf has lost its user
// table: nothing is created or deleted there (a new administrator without password would open
// the data to anyone, and the rights of the users would be gone), and the start-up stops.
enum class UserTables { Present, Created, Missing, Failed };
UserTables createUserTablesWhenMissing(const std::string& dataFolder);

}  // namespace prov
