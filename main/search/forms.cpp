#include "main/search/forms.h"

#include "main/search/dlgseek.h"
#include "main/search/dlgsuchadresse.h"

namespace search {

void addForms(gui::FormCatalog& forms) {
    forms.push_back({"DLGSUCHADRESSE_VO",
                     gui::withOwner<search::DLGSUCHADRESSE_VO>,
                     {{"TXTTREFFER", "Es wurden 9999 übereinstimmende Einträge gefunden!"}}});
    forms.push_back({"DLGSEEK_VO",
                     gui::withOwner<search::DLGSEEK_VO>,
                     {{"TXTSUCHENNACH", "Kundensuche nach..."}}});
    forms.push_back({"DLGAUSWAHL_VO", gui::withOwner<search::DLGAUSWAHL_VO>});
    forms.push_back({"DLGSEEK2_VO", gui::withOwner<search::DLGSEEK2_VO>});
}

}  // namespace search
