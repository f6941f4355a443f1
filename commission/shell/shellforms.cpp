#include "commission/shell/shellforms.h"

#include "commission/shell/settingswindow.h"
#include "commission/shell/shellauswahl.h"
#include "commission/shell/startpage.h"

namespace prov {

void addForms(gui::FormCatalog& forms) {
    forms.push_back({"DLGAUSWAHL_VO", &gui::withOwner<DLGAUSWAHL_VO>, {}});
    forms.push_back({"DTASTART_VO", &gui::withOwner<DTASTART_VO>, {}});
    forms.push_back({"TABEINSTELL_VO", &gui::withOwner<TABEINSTELL_VO>, {}});
    forms.push_back({"TABEXTRAS_VO", &gui::withOwner<TABEXTRAS_VO>, {}});
    forms.push_back({"TABWERTE_VO", &gui::withOwner<TABWERTE_VO>, {}});
}

}  // namespace prov
