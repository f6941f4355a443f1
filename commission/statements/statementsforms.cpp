// Lists the statement windows' and dialogs' forms for the catalogue that checks every form.

#include "commission/statements/statementsforms.h"

#include "commission/statements/dlgprovgesell.h"
#include "commission/statements/dlgsuchenbeleg.h"
#include "commission/statements/dtaprovgesellpa.h"
#include "commission/statements/dtaprovgesellpe.h"
#include "commission/statements/dtaprovgesellsel.h"
#include "commission/statements/voucherrules.h"

namespace prov {

// Gives the catalogue an entry for each of the five statement forms: name, factory and sample
// texts. The _VO bases are listed because withOwner passes just an owner, while DTAPROVGESELLPE,
// for one, also needs a data folder.
void addStatementForms(gui::FormCatalog& forms) {
    forms.push_back({"DTAPROVGESELLPA_VO", gui::withOwner<DTAPROVGESELLPA_VO>, {}});
    forms.push_back({"DTAPROVGESELLPE_VO", gui::withOwner<DTAPROVGESELLPE_VO>, {}});
    forms.push_back({"DTAPROVGESELLSEL_VO", gui::withOwner<DTAPROVGESELLSEL_VO>, {}});
    // The keys are control names from kVoucherRows, so renaming a control there means changing it
    // here too.
    forms.push_back({"DLGPROVGESELL_VO",
                     gui::withOwner<DLGPROVGESELL_VO>,
                     {{"SLEBELEGID", "9999999"},
                      {"SLEPROVBETRAG", "-999999999.99"},
                      {"TXTBETRAEGEGESPERRT", std::string(kFrozenAmountsSample)}}});
    forms.push_back({"DLGSUCHENBELEG_VO", gui::withOwner<DLGSUCHENBELEG_VO>, {}});
}

}  // namespace prov
