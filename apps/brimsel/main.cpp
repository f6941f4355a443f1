// brimsel: the main program. The program folder is the working folder at start.

#include <QApplication>

#include "apps/brimsel/everyclass.h"
#include "main/shell/app.h"
#include "main/shell/errorruntime.h"
#include "main/shell/programlog.h"
#include "main/shell/skarnimports.h"
#include "main/shell/tarvikerrorhandler.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/qttranslations.h"
#include "platform/os/hugeheap.h"

int main(int argc, char** argv) {
    // The launcher may have asked for a heap in huge pages; what this program starts does not.
    os::forgetHugeHeapRequest();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tarvik");
    gui::installQtTranslations();

    // A damaged installation does not start: every function of the utility library that the
    // program imports must be there now, not at its first use.
    if (!shell::checkSkarnImports(shell::loadedLibraryLookup())) return 1;

    // Every runtime error of the program, from the first step of start-up on, reaches the
    // program's own handler.
    shell::installTarvikErrorHandler();
    shell::installProgramLog();
    gui::connectDesktop();

    // What the forms, the tab lists and the commands name by class or picture.
    shell::registerEveryClass();

    // Abort in the error dialog without a recover point ends the run in order (the event loop
    // returns, shut-down runs) with the error's generic code as exit code.
    APP app;
    app.START();
    return shell::errorLevel();
}
