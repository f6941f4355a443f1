#include "commission/statements/statementsforms.h"

#include "commission/statements/paymentreceipt.h"
#include "commission/statements/voucherdialog.h"
#include "commission/statements/voucherlist.h"
#include "commission/statements/vouchersearch.h"
#include "commission/statements/voucherselection.h"

namespace prov {

void addStatementForms(gui::FormCatalog& forms) {
    forms.push_back({"DTAPROVGESELLPA_VO", gui::withOwner<DTAPROVGESELLPA_VO>, {}});
    forms.push_back({"DTAPROVGESELLPE_VO", gui::withOwner<DTAPROVGESELLPE_VO>, {}});
    forms.push_back({"DTAPROVGESELLSEL_VO", gui::withOwner<DTAPROVGESELLSEL_VO>, {}});
    forms.push_back({"DLGPROVGESELL_VO",
                     gui::withOwner<DLGPROVGESELL_VO>,
                     {{"SLEBELEGID", "9999999"}, {"SLEPROVBETRAG", "-999999999.99"}}});
    forms.push_back({"DLGSUCHENBELEG_VO", gui::withOwner<DLGSUCHENBELEG_VO>, {}});
}

}  // namespace prov
