// brimsel: the main program. The program folder is the working folder at start.

#include <QApplication>

#include "main/shell/app.h"
#include "main/shell/errorruntime.h"
#include "main/shell/programclasses.h"
#include "main/shell/tarvikerrorhandler.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/error.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tarvik");

    // Every runtime error of the program, from the first step of start-up on, reaches the
    // program's own handler.
    shell::installTarvikErrorHandler();
    gui::connectDesktop();

    // What the forms, the tab lists and the commands name by class or picture.
    shell::registerProgramClasses();

    // Abort in the error dialog without a recover point ends the program with the error's
    // generic code as exit code; the exception only unwinds to here.
    APP app;
    try {
        app.START();
    } catch (const rt::AbortError&) {
    }
    return shell::errorLevel();
}
