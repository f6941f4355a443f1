#pragma once
// DATEIEN: the reorganisation run. ANLEGEN brings every table of the program into its current
// structure ("Voll") or re-creates the indexes only (any other mode) behind a progress dialog,
// in the order and with the steps of reorgsteps.h.
//
//   idle ──ANLEGEN──▶ guard ──refused──▶ warning box, no table touched        (Refused)
//                       │                 (every table of the run in use is named in it)
//                       ▼
//                   a table of the run that hides records beyond its header's count: asked
//                   whether to take them in (framework/hiddenrecordsoffer.h); one whose
//                   records stay hidden only gets its indexes built in this run
//                       │
//                       ▼
//                   running: progress dialog shown (ODLGPROGRESS), rows in order;
//                       │   every update lets the message loop run, so "Abbruch" can be
//                       │   pressed, and so does a row's builder every 40 ms or so while it
//                       │   copies, indexes or transfers a large table (the context's
//                       │   stillWorking); the flag is looked at only at the cancel points
//                       ├──cancel point with the flag set──▶ _PROGRESSENDE      (Cancelled)
//                       ▼
//                   step 58, then GESELLORG and the two e-mail lists ──▶ _PROGRESSENDE
//                       (Completed; Incomplete when a builder left a table as it was)
//
// The guard's look before the run only spares the clerk a half run: what keeps every other
// window, workstation and program from writing a table while it is rebuilt is the builder's hold
// on it (framework/tablebuilder.h), table by table. A table someone holds at its turn is left as
// it was and named in the run's last words (notBuiltNotice), as is every table a builder gave up,
// with its cause. Every failure of a file step of the run is collected there (the run's
// fw::CollectedErrors) and told once, in German, at the end: none reaches the program's error
// box, which stays for faults of the program itself, and no error log is written for it. The
// run reads outside the gates of the tables' groups (fw::ReadsOutsideGates).
//
// A cancelled run leaves the tables before the cancel point in their new state and the others
// untouched; the next run starts at step 1 again. A run ended by force (killed, a power cut)
// leaves each table whole, old or rebuilt, with indexes that fit it: every builder writes its
// table under a work name and puts it in place whole, and the next start settles what the kill
// left in the table's change marker (framework/pendingreplacements.h). A failed file step inside
// a builder stops the builder, and the run goes on with the next row, as the commission
// program's run goes on with its next table. Any other error goes to the program's error
// handler; an abort from it unwinds through ANLEGEN, which ends its progress dialog on the way.
//
// The caller (the main window) makes one DATEIEN per run and drops it after ANLEGEN returns. A
// restore does not run it: it builds the indexes of the tables it put back itself
// (framework/restore/indexes.h), so that either program can finish that run.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/buildcontext.h"

namespace fw {
class DLGPROGRESS;
}
namespace gui {
class Window;
}

namespace schema {

struct ReorgStep;

class DATEIEN {
public:
    // creator: the window that makes the run (the program has always passed it and never used
    // it). ctx: the folders and file system of the tables.
    DATEIEN(gui::Window* creator, const BuildContext& ctx);
    ~DATEIEN();
    DATEIEN(const DATEIEN&) = delete;
    DATEIEN& operator=(const DATEIEN&) = delete;

    // The run. owner: the window that owns the progress dialog and the warning box.
    // extraWindows: 1 when the settings window asks, 0 otherwise; the guard counts the data
    // windows themselves and leaves the start and settings windows out, so the number no
    // longer changes the verdict. mode: handed unchanged to every builder that takes one.
    void ANLEGEN(gui::Window* owner, int extraWindows, std::string_view mode);

    // Ends the progress dialog of the run (ENDDIALOG) and drops it; nothing when none is shown.
    void _PROGRESSENDE();  // NOLINT(bugprone-reserved-identifier): the program's own name
    fw::DLGPROGRESS* ODLGPROGRESS() const { return progress_.get(); }

    // Completed: every row ran and every builder did its table; Incomplete: every row ran, but
    // builders left the tables notBuiltNotice() names as they were.
    enum class Outcome { NotRun, Refused, Cancelled, Completed, Incomplete };
    Outcome outcome() const { return outcome_; }
    // After a run: the German words naming each table a builder left as it was, and why (held
    // elsewhere, or given up, with the cause its failures name: "Datenträger voll" …), a
    // transfer into the customers that did not go through, and what to do (make room on a full
    // disk, close the tables held elsewhere); empty when there is none. The caller tells them as
    // the run's end.
    std::string notBuiltNotice() const;
    // After a run (completed or cancelled): the German words that it left the records of the
    // tables whose hidden records the clerk did not take in as they are, naming them; empty when
    // no table of the run still hides records. The caller tells them with the run's end.
    const std::string& keptRecordsNotice() const { return keptNotice_; }

    // Called after each progress update, before the row's builder runs (tests watch the run
    // and press "Abbruch" here).
    using StepObserver = std::function<void(const ReorgStep& row, fw::DLGPROGRESS& progress)>;
    void setStepObserver(StepObserver observer) { observer_ = std::move(observer); }

private:
    struct NotBuilt {
        std::string table;
        bool inUse = false;
        bool diskFull = false;
        // A transfer of the contracts' states into this customer table did not go through.
        bool transferred = false;
        std::string cause;  // the clerk's words for why it failed, "" when none is known
    };
    void run(gui::Window* owner, std::string_view mode);
    // One row, its failures of file steps collected and named in the run's last words.
    void runRow(const ReorgStep& row, std::string_view mode);
    NotBuilt& note(const std::string& table, bool inUse, bool transferred);

    BuildContext ctx_;
    std::unique_ptr<fw::DLGPROGRESS> progress_;
    StepObserver observer_;
    Outcome outcome_ = Outcome::NotRun;
    std::string keptNotice_;
    std::vector<NotBuilt> notBuilt_;
};

}  // namespace schema
