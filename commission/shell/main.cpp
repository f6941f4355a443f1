// dornet: the commission program. Its first argument is the program folder (the main
// program's folder); without one the working folder is taken.

#include <QApplication>

#include <string>

#include "commission/shell/shellapp.h"
#include "platform/gui/modaldriver.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quessa");
    gui::connectDesktop();

    // The class library's start-up defaults (the edit font and brushes of the value store)
    // run here, before anything else of the program.

    // The parts that offer windows, dialogs and routines by name register them here: the
    // tables, the login and rights, the master data, the vouchers, allocation and settlement.

    prov::APP app(argc > 1 ? std::string(argv[1]) : std::string());
    app.START();
    return 0;
}
