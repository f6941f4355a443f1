// dornet: the commission program. Its first argument is the program folder (the main
// program's folder); without one the working folder is taken.

#include <QApplication>

#include <string>
#include <string_view>

#include "commission/allocation/allocationregister.h"
#include "commission/evaluation/evaluationregister.h"
#include "commission/masterdata/masterdataregister.h"
#include "commission/masterdata/schemeregister.h"
#include "commission/settlement/settlementregister.h"
#include "commission/settlement/stornoreserveregister.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/app.h"
#include "commission/shell/shellrights.h"
#include "commission/shell/tablesregister.h"
#include "commission/statements/statementsregister.h"
#include "framework/commission/fwctlregistration.h"
#include "framework/commission/fwctlstartup.h"
#include "framework/commission/fwdataregistration.h"
#include "framework/commission/fwwinregister.h"
#include "framework/aatarvik.h"
#include "framework/editclasses.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/qttranslations.h"
#include "platform/os/hugeheap.h"

int main(int argc, char** argv) {
    os::preferHugePagesForHeap(argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quessa");
    gui::installQtTranslations();
    // Every window of the program shows the program icon unless it sets its own.
    QApplication::setWindowIcon(fw::AATARVIK().icon());
    gui::connectDesktop();

    // The class library's start-up defaults (the edit font and brushes of the value store)
    // run before anything else of the program.
    fwc::__START();

    // The parts that offer windows, dialogs and routines by name register them here: the
    // control classes of the forms, the tables, the login and rights.
    fw::registerEditClasses();
    fwc::registerCtlClasses();
    fwc::registerWinClasses();
    fwc::registerDataControlClasses();
    prov::registerTableServices();
    prov::registerLoginServices();
    prov::registerMasterDataServices();
    prov::registerSchemeServices();
    prov::registerStatementServices();
    prov::registerEvaluationServices();
    prov::registerAllocationServices();
    prov::registerSettlementServices();
    prov::registerStornoReserveServices();
    prov::setRightsCheck(
        [](std::string_view area, std::string_view kind) { return prov::CHECKRECHTE(area, kind); },
        [](gui::Window* owner, std::string_view action) { prov::KEINZUGRIFF(owner, action); });

    prov::APP app(argc > 1 ? std::string(argv[1]) : std::string());
    app.START();
    return 0;
}
