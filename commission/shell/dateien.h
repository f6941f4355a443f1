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
//                      a table of the run held by another window, workstation or program
//                      ──▶ a German warning naming each such table, no table touched (Refused)
//                          ▼
//                      a commission table that hides records beyond its header's count
//                      (any of them, also those the run does not rebuild): asked whether to
//                      take them in (framework/hiddenrecordsoffer.h)
//                          ▼
//                      progress window shown; creator 1 … 11, the bar set to n after each;
//                      a table whose hidden records were not taken in only gets its indexes
//                          ▼
//                      window ended        (Completed; Incomplete when a table was not done)
//
// The run offers no cancel. The look before the run spares the clerk a half run; what keeps
// every other window, workstation and program from writing a table while it is rebuilt is the
// builder's hold on it, from its first read to its last rename (framework/tablebuilder.h). Each
// table goes through reorganiseTable: a table someone else holds at its turn is left as it is
// and named; any other creator that fails keeps its table whole (the builder puts a table in
// place only whole), and a backup copy that equals the table it was taken from is removed, so
// that no work file stays behind. Killed at any moment, the run leaves each table old or
// rebuilt, with indexes that fit it, and the next start settles what the kill left in its change
// marker (framework/pendingreplacements.h). The run goes on with the next table and at its end
// names every table that failed, with the reason, in one German message to the owner, with what
// to do (make room on a full disk, close the windows that held a table). The failures of file
// steps of the table layer are collected for that message while the run works, not shown one by
// one. ProvKto.dbf, TabVF.dbf, TempGB.dbf, SysModul.dbf and TabAGPro.DBF are not part of the
// run.

#include <functional>
#include <optional>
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

    // Completed: every table of the run was done; Incomplete: the run went through, but the
    // tables failedTables() names were left as they were.
    enum class Outcome { NotRun, Refused, Completed, Incomplete };
    Outcome outcome() const { return outcome_; }
    // The tables that were not reorganised in the last run, by table file name.
    const std::vector<std::string>& failedTables() const { return failed_; }
    // The German message that named them (empty when every table was done).
    const std::string& failureReport() const { return report_; }
    // The German words that the run is done, for the clerk who started it, naming the tables
    // whose hidden records stayed hidden and whose records the run left as they are; empty
    // unless the last run completed every table (the failure report names those tables then).
    const std::string& completionNotice() const { return done_; }

private:
    std::string dataFolder_;
    Outcome outcome_ = Outcome::NotRun;
    std::vector<std::string> failed_;
    std::string report_;
    std::string done_;
};

// One table of the run: the creator run with the mode. Nothing when it was done; otherwise why
// not, in German ("wird gerade von einem anderen Fenster oder Arbeitsplatz benutzt" when someone
// else held it at its turn), with the backup copy named when one had to stay because the table
// could not be put back. Failures of file steps of the table layer are answered "default" and
// collected meanwhile (their cause named from their codes, a full disk before any other, and
// *diskFull, when given, set for one); any other error goes to the program's handler.
using TableCreator = std::function<bool(const std::string& dataFolder, std::string_view mode)>;
std::optional<std::string> reorganiseTable(const std::string& dataFolder, std::string_view table,
                                           const TableCreator& creator, std::string_view mode,
                                           bool* diskFull = nullptr);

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
