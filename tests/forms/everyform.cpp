// The catalogue of every form of both programs, and what the programs register before they
// build their first form: shared by the form checks of this folder.
#include "tests/forms/everyform.h"

#include "commission/allocation/allocationforms.h"
#include "commission/evaluation/evaluationforms.h"
#include "commission/masterdata/masterdataforms.h"
#include "commission/masterdata/schemeforms.h"
#include "commission/settlement/settlementforms.h"
#include "commission/settlement/stornoreserveforms.h"
#include "commission/shell/loginforms.h"
#include "commission/shell/shellforms.h"
#include "commission/shell/tablesdialogs.h"
#include "commission/shell/dlglaufzeitbalken.h"
#include "commission/shell/usersforms.h"
#include "commission/statements/statementsforms.h"
#include "framework/commissiontables.h"
#include "framework/editclasses.h"
#include "framework/forms.h"
#include "framework/maintables.h"
#include "framework/mltitel.h"
#include "framework/programpictures.h"
#include "framework/tabstandard.h"
#include "main/brokers/forms.h"
#include "main/contracts/forms.h"
#include "main/customers/forms.h"
#include "main/customers/pagesregistry.h"
#include "main/documents/forms.h"
#include "main/insurers/forms.h"
#include "main/lines/forms.h"
#include "main/memo/forms.h"
#include "main/protocols/forms.h"
#include "main/calendar/forms.h"
#include "main/reports/dlgschadenauswahl.h"
#include "main/reports/listforms.h"
#include "framework/commission/fwwinforms.h"
#include "main/backup/forms.h"
#include "main/schema/forms.h"
#include "main/search/forms.h"
#include "main/shell/forms.h"
#include "main/shell/startpictures.h"

namespace formstest {

// The catalogue of every level that defines forms.
gui::FormCatalog everyForm() {
    // Each call below adds its library's entries to this one list, which the tests walk in order,
    // building every entry. A form listed twice would be built twice and upset the field walk's
    // fixed count of 186, so a form added or dropped here means changing that number too.
    gui::FormCatalog forms;
    fw::addForms(forms);
    schema::addForms(forms);
    // The backup forms have a list of their own, which the call above does not bring in.
    schema::addBackupForms(forms);
    insurers::addForms(forms);
    shell::addForms(forms);
    customers::addForms(forms);
    contracts::addForms(forms);
    lines::addForms(forms);
    documents::addForms(forms);
    memo::addForms(forms);
    calendar::addForms(forms);
    reports::addListForms(forms);
    protocols::addForms(forms);
    reports::addClaimChooserForm(forms);
    brokers::addForms(forms);
    prov::addForms(forms);
    search::addForms(forms);
    fwc::addWinForms(forms);
    // The prov forms come in one list per area. Without one of these calls, its forms escape the
    // caption, screen and typing checks, and the comparison with the form tables in the sources
    // reports them.
    prov::addLoginForms(forms);
    prov::addUsersForms(forms);
    prov::addMasterDataForms(forms);
    prov::addSchemeForms(forms);
    prov::addStatementForms(forms);
    prov::addEvaluationForms(forms);
    prov::addAllocationForms(forms);
    prov::addSettlementForms(forms);
    prov::addStornoReserveForms(forms);
    // These three are entered directly: the class name, by which the tests look up their
    // exceptions, then the builder that gets the host window as owner, then the sample texts. With
    // none given, only the captions the form is built with are measured.
    forms.push_back({"DLGUSERLOG_VO", gui::withOwner<prov::DLGUSERLOG_VO>, {}});
    forms.push_back({"DLGLOESCHEN_VO", gui::withOwner<prov::DLGLOESCHEN_VO>, {}});
    forms.push_back({"DLGLAUFZEITBALKEN_VO", gui::withOwner<prov::DLGLAUFZEITBALKEN_VO>, {}});
    return forms;
}

// What the program registers before it builds its first form.
void registerClasses() {
    // Several tests of one process call this, so each registration here has to bear being
    // repeated.
    fw::registerFrameworkPictures();
    fw::registerTabStandard();
    fw::registerEditClasses();
    fw::registerTitleBarClasses();
    shell::registerStartPictures();
    customers::registerPageClasses();
}

}  // namespace formstest
