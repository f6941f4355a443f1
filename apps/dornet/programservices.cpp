// Registers the control classes and every area's windows, dialogs and routines of the program.

#include "apps/dornet/programservices.h"

#include "commission/allocation/allocationregister.h"
#include "commission/evaluation/evaluationregister.h"
#include "commission/masterdata/masterdataregister.h"
#include "commission/masterdata/schemeregister.h"
#include "commission/settlement/settlementregister.h"
#include "commission/settlement/stornoreserveregister.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/shellrights.h"
#include "commission/shell/tablesregister.h"
#include "commission/statements/statementsregister.h"
#include "framework/commission/fwctlregistration.h"
#include "framework/commission/fwdataregistration.h"
#include "framework/commission/fwwinregister.h"
#include "framework/editclasses.h"

namespace prov {

void registerProgramServices() {
    // The control classes of the forms, the tables, the login and rights, then the areas.
    fw::registerEditClasses();
    fwc::registerCtlClasses();
    fwc::registerWinClasses();
    fwc::registerDataControlClasses();
    registerTableServices();
    registerLoginServices();
    registerMasterDataServices();
    registerSchemeServices();
    registerStatementServices();
    registerEvaluationServices();
    registerAllocationServices();
    registerSettlementServices();
    registerStornoReserveServices();
    setRightsCheck(
        [](std::string_view area, std::string_view kind) { return CHECKRECHTE(area, kind); },
        [](gui::Window* owner, std::string_view action) { KEINZUGRIFF(owner, action); });
}

}  // namespace prov
