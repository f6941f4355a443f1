// The rebuild behind its progress dialog, as the shell's memo commands run it.

#include <memory>

#include "framework/dlgprogress2.h"
#include "main/customers/subinfo.h"
#include "main/memo/memodatenerzeugen.h"
#include "main/memo/memosettings.h"
#include "main/shell/programvariables.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"

namespace memo {

namespace {

// Collects the program's folders and display currency, runs generateReminders behind a progress
// dialog and reports a Busy or Failed result; success stays silent. An empty folder stays empty
// here, because a lone "/" would name the root, while an empty address folder stands for the
// program folder.
std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

void MEMODATENERZEUGEN(gui::Window& owner) {
    GenerationOptions options;
    options.programFolder =
        withSeparator(os::nativePath(PROGRAMMPFAD.empty() ? os::currentFolder() : PROGRAMMPFAD));
    options.addressFolder = withSeparator(os::nativePath(DATENPFAD));
    options.currency = SUBINFO::displayCurrency();
    auto progress = std::make_unique<fw::DLGPROGRESS2>(&owner, 1, kProgressSteps, kProgressCaption);
    progress->show();
    // Captures the dialog by reference, which holds because generateReminders makes its calls
    // before it returns and the dialog outlives it.
    options.progress = [&](int step, std::string_view text) { progress->UPDATE(step, text); };
    const ReplaceResult result = generateReminders(options);
    // Ends the progress dialog first, so that a message box does not open over it.
    progress->ENDDIALOG();
    if (result.outcome == Replacement::Busy) {
        gui::infoBox(&owner, "QUENDOR", kBusyText);
    } else if (result.outcome == Replacement::Failed) {
        gui::infoBox(&owner, "QUENDOR",
                     "Die Memodaten konnten nicht erstellt werden.\n" + result.message);
    }
}

}  // namespace memo
