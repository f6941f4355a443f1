// Collects the shell's forms for the check that every caption fits its control.

#include "commission/shell/shellforms.h"

#include "commission/shell/dlgauswahl.h"
#include "commission/shell/dtastart.h"
#include "commission/shell/tabeinstell.h"

namespace prov {

void addForms(gui::FormCatalog& forms) {
    forms.push_back({"DLGAUSWAHL_VO", &gui::withOwner<DLGAUSWAHL_VO>, {}});
    forms.push_back({"DTASTART_VO", &gui::withOwner<DTASTART_VO>, {}});
    forms.push_back({"TABEINSTELL_VO", &gui::withOwner<TABEINSTELL_VO>, {}});
    forms.push_back({"TABEXTRAS_VO", &gui::withOwner<TABEXTRAS_VO>, {}});
    forms.push_back({"TABWERTE_VO", &gui::withOwner<TABWERTE_VO>, {}});
}

}  // namespace prov
