#pragma once
// The reorganisation run as data: its builders in their fixed order, with the progress step and
// caption each shows, the gates that skip a builder, and the cancel points between them.
//
//   step  1 ───── 2 (up to five builders) ──[cancel 1]── 3 … 8 ──[2]── 9 … 14 ──[3]── 15 … 17
//   ──[4]── 18 … 22 ──[5]── 23, 24 (three rows) … 34 ──[6]── 35 … 41 ──[7]── 42 … 46 ──[8]──
//   47 … 58 (no cancel point: once step 47 is reached the run goes to the end) ── three rows
//   without a progress update (GESELLORG, the two e-mail lists)
//
// The bar is set to a row's step before its builder runs, so it stands at 2 for the five rows
// of step 2 and at 24 for three rows; no step number is skipped, also when gates leave rows out.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/buildcontext.h"

namespace schema {

struct ReorgStep {
    // What lets a row run.
    enum class Gate {
        Always,
        // [Start] AndererPfad of Tarvik.ini is exactly "Nein": the calendar tables are the
        // program's own (with "Ja" they belong to the other program's folder).
        AndererPfadNein,
        // The mail-template folder is in use (Mailvorlagen/Mailer.ini existed at start).
        MailFolderInUse,
    };

    int step;                  // the bar's position; 0: the row shows no progress
    std::string_view caption;  // the dialog's text line, exactly as shown
    std::string_view builder;  // the builder's name (builders.h)
    Gate gate = Gate::Always;
    bool cancelPointAfter = false;  // the run may stop after this row
};

// Every row of the run in order (64 rows, steps 1 to 58).
std::span<const ReorgStep> reorganisationSteps();

// What the gates of one run look at, read once when the run starts.
struct RunGates {
    bool calendarsOwn = false;     // [Start] AndererPfad of Tarvik.ini is exactly "Nein"
    bool mailFolderInUse = false;  // the context names a mail-template folder
};
// The gates of a run in that context: Tarvik.ini of its program folder, its mail folder.
RunGates readRunGates(const BuildContext& ctx);
bool gateOpen(const ReorgStep& row, const RunGates& gates);

// The table files that the rows whose gates are open build, in the order of the run (files that
// do not exist yet included). The two transfers between addresses and contracts build no table
// of their own.
std::vector<std::string> tablesOfRun(const BuildContext& ctx, const RunGates& gates);
// The table files one row builds; for a transfer, the customer table it writes.
std::vector<std::string> tablesOfStep(const BuildContext& ctx, const ReorgStep& row);
// Whether the row is one of the two transfers of the contracts' states into the customers.
bool isTransfer(const ReorgStep& row);

// Runs the row's builder (or special step) with the mode, which a builder that takes none
// ignores. The gate is not looked at here. False when the row names nothing the program has.
bool runReorgStep(const BuildContext& ctx, const ReorgStep& row, std::string_view mode);

// The bar's range.
inline constexpr int kReorgFirstStep = 1;
inline constexpr int kReorgLastStep = 58;

}  // namespace schema
