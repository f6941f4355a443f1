// The reorganisation run behind its progress dialog, and the index rebuild after a restore.
#include "main/schema/dateien.h"

#include <string>

#include "framework/dlgprogress.h"
#include "main/schema/reorgguard.h"
#include "main/schema/reorgsteps.h"

namespace schema {

namespace {

constexpr std::string_view kProgressCaption = "Dateien Anlegen/Reorganisieren...";

}  // namespace

DATEIEN::DATEIEN(gui::Window*, const BuildContext& ctx) : ctx_(ctx) {}

DATEIEN::~DATEIEN() {
    _PROGRESSENDE();
}

void DATEIEN::ANLEGEN(gui::Window* owner, int, std::string_view mode) {
    if (!reorganisationGuard(ctx_, owner, tablesOfRun(ctx_, readRunGates(ctx_)))) {
        outcome_ = Outcome::Refused;
        return;
    }
    run(owner, mode, true, false);
}

void DATEIEN::indexAfterRestore(gui::Window* owner) {
    run(owner, "", false, true);
}

void DATEIEN::_PROGRESSENDE() {
    if (!progress_) return;
    progress_->ENDDIALOG();
    progress_.reset();
}

void DATEIEN::run(gui::Window* owner, std::string_view mode, bool cancellable, bool keepLogIndex) {
    progress_ =
        std::make_unique<fw::DLGPROGRESS>(owner, kReorgFirstStep, kReorgLastStep, kProgressCaption);
    progress_->show();
    progress_->UPDATE(kReorgFirstStep, "");

    const RunGates gates = readRunGates(ctx_);

    try {
        for (const ReorgStep& row : reorganisationSteps()) {
            // After a restore the log was not replaced, and the backup dialog has it open.
            const bool skipped = keepLogIndex && row.builder == "BACKUPDBF";
            if (!skipped && gateOpen(row, gates)) {
                if (row.step > 0) {
                    progress_->UPDATE(row.step, row.caption);
                    if (observer_) observer_(row, *progress_);
                }
                runReorgStep(ctx_, row, mode);
            }
            if (cancellable && row.cancelPointAfter && progress_->CANCEL()) {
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
