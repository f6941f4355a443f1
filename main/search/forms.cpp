// Lists the search, filter, selection and evaluation forms, with wide samples, for the catalogue.
#include "main/search/forms.h"

#include "main/search/dlgschnellsuche.h"
#include "main/search/dlgseek.h"
#include "main/search/dlgsuchadresse.h"
#include "main/search/dlgfilterauswahl.h"
#include "main/search/dlgfiltereigene.h"
#include "main/search/dlgfiltergebdat.h"
#include "main/search/dlgselektion.h"
#include "main/search/dlgselektioneigene.h"
#include "main/search/dlgauswertungen.h"

namespace search {

// Appends to the catalogue it is given, in a fixed sequence: the quick-search forms first, then
// the nine entries built here, then the evaluation forms. Entries already in the catalogue stay in
// front of them. An entry pairs the form's name with a gui::withOwner factory for its class, so a
// renamed class needs both changed.
void addForms(gui::FormCatalog& forms) {
    addQuickSearchForms(forms);
    // The third member gives a control's sample text; the four-digit count makes this a wide one.
    forms.push_back({"DLGSUCHADRESSE_VO",
                     gui::withOwner<search::DLGSUCHADRESSE_VO>,
                     {{"TXTTREFFER", "Es wurden 9999 übereinstimmende Einträge gefunden!"}}});
    forms.push_back({"DLGSEEK_VO",
                     gui::withOwner<search::DLGSEEK_VO>,
                     {{"TXTSUCHENNACH", "Kundensuche nach..."}}});
    forms.push_back({"DLGAUSWAHL_VO", gui::withOwner<search::DLGAUSWAHL_VO>});
    forms.push_back({"DLGSEEK2_VO", gui::withOwner<search::DLGSEEK2_VO>});
    forms.push_back({"DLGFILTERAUSWAHL_VO", gui::withOwner<DLGFILTERAUSWAHL_VO>});
    forms.push_back({"DLGFILTEREIGENE_VO", gui::withOwner<DLGFILTEREIGENE_VO>});
    forms.push_back({"DLGFILTERGEBDAT_VO", gui::withOwner<DLGFILTERGEBDAT_VO>});
    forms.push_back({"DLGSELEKTION_VO", gui::withOwner<DLGSELEKTION_VO>});
    forms.push_back({"DLGSELEKTIONEIGENE_VO", gui::withOwner<DLGSELEKTIONEIGENE_VO>});
    addEvaluationForms(forms);
}

}  // namespace search
