// The reorganisation run behind its progress dialog.
#include "main/schema/dateien.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "framework/collectederrors.h"
#include "framework/dlgprogress.h"
#include "framework/gatewait.h"
#include "framework/progressevents.h"
#include "framework/hiddenrecordsnotice.h"
#include "framework/setasidenotice.h"
#include "framework/hiddenrecordsoffer.h"
#include "framework/tableinuse.h"
#include "main/schema/reorgguard.h"
#include "main/schema/reorgsteps.h"
#include "main/schema/tabledecl.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"

namespace schema {

namespace {

constexpr std::string_view kProgressCaption = "Dateien Anlegen/Reorganisieren...";

// What the run's end says of a table a builder gave up for another reason than a hold.
constexpr std::string_view kNotRebuiltWords = "konnte nicht neu aufgebaut werden";
// The same for several tables named together, and for several that others hold.
constexpr std::string_view kNotRebuiltManyWords = "konnten nicht neu aufgebaut werden";
constexpr std::string_view kTablesInUseWords =
    "werden gerade von einem anderen Fenster oder Arbeitsplatz benutzt";
// What it says of the customer table when a transfer from the contracts did not go through.
constexpr std::string_view kNotTransferredWords =
    "Die Kennzeichen der Kunden aus den Verträgen wurden nicht vollständig übertragen";

// How long a builder may keep the message loop waiting before the dialog gets a turn: short
// enough that the dialog repaints and takes a click without a felt delay.
constexpr std::chrono::milliseconds kServeEvery{40};

// While a row's builder works through a large table, lets the progress dialog handle events
// now and then (the row's caption stays, the table being worked on). Gives the hook back
// empty when the run ends, however it ends.
class KeepDialogAlive {
public:
    KeepDialogAlive(BuildContext& ctx, fw::DLGPROGRESS& dialog) : ctx_(ctx) {
        auto served = std::make_shared<std::chrono::steady_clock::time_point>(
            std::chrono::steady_clock::now());
        ctx_.stillWorking = [&dialog, served] {
            const auto now = std::chrono::steady_clock::now();
            if (now - *served < kServeEvery) return;
            fw::processProgressEvents(dialog.frameWidget());
            *served = std::chrono::steady_clock::now();
        };
    }
    ~KeepDialogAlive() { ctx_.stillWorking = nullptr; }
    KeepDialogAlive(const KeepDialogAlive&) = delete;
    KeepDialogAlive& operator=(const KeepDialogAlive&) = delete;

private:
    BuildContext& ctx_;
};

}  // namespace

DATEIEN::DATEIEN(gui::Window*, const BuildContext& ctx) : ctx_(ctx) {}

DATEIEN::~DATEIEN() {
    _PROGRESSENDE();
}

void DATEIEN::ANLEGEN(gui::Window* owner, int, std::string_view mode) {
    keptNotice_.clear();
    notBuilt_.clear();
    // A failed file step of the run is told once, in its last words: none reaches the program's
    // error box, which stays for faults of the program itself.
    const fw::CollectedErrors quiet(fw::CollectedErrors::Keep::FileFailures);
    // The run holds each table for itself and keeps the office from the other workstations: its
    // reads need no gate, and one would meet the run's own hold on a group's anchor table.
    const fw::ReadsOutsideGates outsideGates;
    // Records a table's header does not count are told in the question below and at the end,
    // not at each open of the guard and the run.
    const fw::HiddenRecordsNoticeSilenced silenced;
    // The run holds the office from before its look at what others hold to its end: no other
    // workstation's start or window opens a table of the run meanwhile, so that none stands in
    // the way of a builder when its turn comes.
    std::vector<std::string> folders;
    for (const std::string& table : tablesOfRun(ctx_, readRunGates(ctx_)))
        folders.push_back(os::parentFolder(table));
    std::optional<ReorganisationMark> office(std::in_place, ctx_.files(), folders);
    if (const std::string refusal =
            reorganisationRefusalText(ctx_, owner, tablesOfRun(ctx_, readRunGates(ctx_)));
        !refusal.empty()) {
        // A run that does not take place lets go of the office before the clerk reads why:
        // meanwhile no colleague is told that the tables are being reorganised.
        office.reset();
        gui::warningBox(owner, kReorgWarningTitle, refusal);
        outcome_ = Outcome::Refused;
        return;
    }
    // What the run finds at the names it writes and sets aside is named in one box at its end.
    fw::SetAsideGathering setAside;
    const std::vector<std::string> files = tablesOfRun(ctx_, readRunGates(ctx_));
    std::vector<const TableDecl*> tables;
    for (const TableDecl& table : allTables()) {
        if (std::find(files.begin(), files.end(), ctx_.tablePath(table)) != files.end())
            tables.push_back(&table);
    }
    // Records a table's header does not count are offered to be taken in before the run builds
    // the table and its indexes; the records of a table that keeps them stay as they are.
    ctx_.recordsKept = offerToTakeInHiddenRecords(ctx_, owner, tables).kept;
    // Each table a builder leaves as it was is noted for the run's last words, with the cause
    // its row's failures name (runRow).
    ctx_.notBuilt = [this](const std::string& table, bool inUse) { note(table, inUse, false); };
    const auto forget = [this] {
        ctx_.recordsKept.clear();
        ctx_.notBuilt = nullptr;
    };
    try {
        run(owner, mode);
    } catch (...) {
        forget();
        throw;
    }
    setAside.told();
    keptNotice_ = schema::keptRecordsNotice(ctx_, ctx_.recordsKept);
    forget();
    if (outcome_ == Outcome::Completed && !notBuilt_.empty()) outcome_ = Outcome::Incomplete;
}

DATEIEN::NotBuilt& DATEIEN::note(const std::string& table, bool inUse, bool transferred) {
    const auto known = std::find_if(notBuilt_.begin(), notBuilt_.end(), [&](const NotBuilt& t) {
        return t.table == table && t.transferred == transferred;
    });
    if (known != notBuilt_.end()) {
        known->inUse = known->inUse || inUse;
        return *known;
    }
    notBuilt_.push_back({.table = table, .inUse = inUse, .transferred = transferred});
    return notBuilt_.back();
}

std::string DATEIEN::notBuiltNotice() const {
    if (notBuilt_.empty()) return {};
    // Tables left for the same cause are named together, so that a run whose every table failed
    // alike (a full disk) is told in a few lines and its box fits on the screen.
    struct Alike {
        bool inUse;
        std::string cause;
        std::vector<std::string> names;
    };
    std::vector<Alike> groups;
    bool anyInUse = false;
    bool anyDiskFull = false;
    for (const NotBuilt& t : notBuilt_) {
        anyInUse = anyInUse || t.inUse;
        anyDiskFull = anyDiskFull || t.diskFull;
        if (t.transferred) continue;
        const std::string cause = t.inUse ? std::string() : t.cause;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Alike& g) {
            return g.inUse == t.inUse && g.cause == cause;
        });
        if (group == groups.end()) group = groups.insert(groups.end(), {t.inUse, cause, {}});
        group->names.push_back("„" + os::fileName(os::nativePath(t.table)) + "“");
    }
    std::string text;
    if (!groups.empty())
        text =
            "Die Reorganisation ist bis zum Ende gelaufen, doch diese Tabellen wurden "
            "nicht neu aufgebaut und sind unverändert geblieben:";
    for (const Alike& g : groups) {
        const bool one = g.names.size() == 1;
        text += "\r\n" + g.names.front();
        for (std::size_t i = 1; i < g.names.size(); ++i)
            text += (i + 1 == g.names.size() ? " und " : ", ") + g.names[i];
        text += " ";
        if (g.inUse)
            text += one ? std::string(kTableInUseWords) : std::string(kTablesInUseWords);
        else
            text += one ? std::string(kNotRebuiltWords) : std::string(kNotRebuiltManyWords);
        if (!g.cause.empty()) text += " (" + g.cause + ")";
    }
    for (const NotBuilt& t : notBuilt_) {
        if (!t.transferred) continue;
        text += (text.empty() ? "Die Reorganisation ist bis zum Ende gelaufen. "
                              : std::string("\r\n\r\n")) +
                std::string(kNotTransferredWords) +
                (t.cause.empty() ? std::string() : " (" + t.cause + ")") + ".";
    }
    if (anyDiskFull)
        text += "\r\n\r\n" + std::string(fw::kMakeRoomWords) +
                " und starten Sie die Reorganisation erneut.";
    if (anyInUse) {
        text +=
            "\r\n\r\nBitte schließen Sie die Tabellen an den anderen Arbeitsplätzen und in "
            "anderen Programmen und starten Sie die Reorganisation erneut.";
    }
    return text;
}

void DATEIEN::_PROGRESSENDE() {
    if (!progress_) return;
    progress_->ENDDIALOG();
    progress_.reset();
}

void DATEIEN::runRow(const ReorgStep& row, std::string_view mode) {
    const fw::CollectedErrors failures(fw::CollectedErrors::Keep::FileFailures);
    runReorgStep(ctx_, row, mode);
    if (!failures.any()) return;
    // Every table of the row is named with the cause of its failures, also where a failure came
    // after its builder was done with it, or in a transfer.
    const bool transfer = isTransfer(row);
    for (const std::string& table : tablesOfStep(ctx_, row)) {
        NotBuilt& entry = note(table, !transfer && failures.heldElsewhere(), transfer);
        entry.diskFull = entry.diskFull || failures.diskFull();
        if (entry.cause.empty() && !entry.inUse) entry.cause = failures.cause();
    }
}

void DATEIEN::run(gui::Window* owner, std::string_view mode) {
    progress_ =
        std::make_unique<fw::DLGPROGRESS>(owner, kReorgFirstStep, kReorgLastStep, kProgressCaption);
    progress_->show();
    progress_->UPDATE(kReorgFirstStep, "");

    const RunGates gates = readRunGates(ctx_);
    const KeepDialogAlive alive(ctx_, *progress_);

    try {
        for (const ReorgStep& row : reorganisationSteps()) {
            if (gateOpen(row, gates)) {
                if (row.step > 0) {
                    progress_->UPDATE(row.step, row.caption);
                    if (observer_) observer_(row, *progress_);
                }
                runRow(row, mode);
            }
            if (row.cancelPointAfter && progress_->CANCEL()) {
                _PROGRESSENDE();
                outcome_ = Outcome::Cancelled;
                return;
            }
        }
    } catch (...) {
        _PROGRESSENDE();
        throw;
    }
    _PROGRESSENDE();
    outcome_ = Outcome::Completed;
}

}  // namespace schema
