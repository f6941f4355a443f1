// Lists the printer choice and feedback dialogs' forms for the catalogue.

#include "framework/commission/fwwinforms.h"

#include "framework/commission/dlgprinter.h"
#include "framework/commission/fwwinprogress.h"

namespace fwc {

void addWinForms(gui::FormCatalog& forms) {
    forms.push_back({"DLGPRINTER_VO", gui::withOwner<DLGPRINTER_VO>});
    forms.push_back({"DLGPROGRESS_VO", gui::withOwner<DLGPROGRESS_VO>});
}

}  // namespace fwc
