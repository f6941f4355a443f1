#include "main/search/forms.h"

#include "main/search/dlgfilterauswahl.h"
#include "main/search/dlgfiltereigene.h"
#include "main/search/dlgfiltergebdat.h"

namespace search {

void addForms(gui::FormCatalog& forms) {
    (void)forms;
    forms.push_back({"DLGFILTERAUSWAHL_VO", gui::withOwner<DLGFILTERAUSWAHL_VO>});
    forms.push_back({"DLGFILTEREIGENE_VO", gui::withOwner<DLGFILTEREIGENE_VO>});
    forms.push_back({"DLGFILTERGEBDAT_VO", gui::withOwner<DLGFILTERGEBDAT_VO>});
}

}  // namespace search
