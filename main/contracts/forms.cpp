#include "main/contracts/forms.h"

#include "main/contracts/dlgneuanlegen.h"
#include "main/contracts/tabvertraege.h"

namespace contracts {

void addForms(gui::FormCatalog& forms) {
    // The title of a long firm name and the caption of a set with the longest name.
    gui::CatalogForm list{"TABVERTRAEGE_VO", gui::withOwner<TABVERTRAEGE_VO>};
    list.samples.push_back({"TXTNAME", "Eheleute Mustermann-Lüdensch"});
    list.samples.push_back({"TXTNAME", "Firma Gebäudereinigung Lüden"});
    list.samples.push_back({"GRP1", "Übersichten:Kündigungsfrist"});
    forms.push_back(std::move(list));
    forms.push_back({"DLGNEUANLEGEN_VO", gui::withOwner<DLGNEUANLEGEN_VO>});
}

}  // namespace contracts
