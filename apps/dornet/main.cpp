// dornet: the commission program. Its first argument is the program folder (the main
// program's folder); without one the working folder is taken.

#include <QApplication>

#include <string>

#include "apps/dornet/programservices.h"
#include "commission/shell/app.h"
#include "commission/shell/errorbox.h"
#include "framework/commission/fwctlstartup.h"
#include "framework/aatarvik.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/qttranslations.h"
#include "platform/os/hugeheap.h"

int main(int argc, char** argv) {
    // The launcher may have asked for a heap in huge pages; what this program starts does not.
    os::forgetHugeHeapRequest();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quessa");
    gui::installQtTranslations();
    // Every window of the program shows the program icon unless it sets its own.
    QApplication::setWindowIcon(fw::AATARVIK().icon());
    gui::connectDesktop();

    // The class library's start-up defaults (the edit font and brushes of the value store)
    // run before anything else of the program.
    fwc::__START();
    // An error no window handles itself is told, never swallowed.
    prov::installErrorBox();

    // The parts that offer windows, dialogs and routines by name register them here: the
    // control classes of the forms, the tables, the login and rights, and every area.
    prov::registerProgramServices();

    prov::APP app(argc > 1 ? std::string(argv[1]) : std::string());
    app.START();
    return 0;
}
