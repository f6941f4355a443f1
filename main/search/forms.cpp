#include "main/search/forms.h"

#include "main/search/dlgselektion.h"
#include "main/search/dlgselektioneigene.h"

namespace search {

void addForms(gui::FormCatalog& forms) {
    (void)forms;
    forms.push_back({"DLGSELEKTION_VO", gui::withOwner<DLGSELEKTION_VO>});
    forms.push_back({"DLGSELEKTIONEIGENE_VO", gui::withOwner<DLGSELEKTIONEIGENE_VO>});
}

}  // namespace search
