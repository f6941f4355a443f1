// The print choices' forms in the form catalogue, so that the form check measures their captions.
#include "main/reports/listforms.h"

#include "main/reports/dlgdruckauswahl1.h"
#include "main/reports/dlgdruckprotokoll.h"
#include "main/reports/dlgdrucktermin.h"
#include "main/reports/dlgdruckvermittler.h"
#include "main/reports/dlgdruckvermittlermail.h"
#include "main/reports/dlgdruckvertraege.h"

namespace reports {

void addListForms(gui::FormCatalog& forms) {
    forms.push_back({"DLGDRUCKVERTRAEGE_VO", gui::withOwner<DLGDRUCKVERTRAEGE_VO>});
    // The widest count the selection shows.
    forms.push_back({"DLGDRUCKAUSWAHL1_VO",
                     gui::withOwner<DLGDRUCKAUSWAHL1_VO>,
                     {{"TXTFILTERS", "( 99999 )"}}});
    forms.push_back({"DLGDRUCKVERMITTLER_VO",
                     gui::withOwner<DLGDRUCKVERMITTLER_VO>,
                     {{"TXTRECCOUNT", "( 999 )"}}});
    forms.push_back({"DLGDRUCKVERMITTLERMAIL_VO",
                     gui::withOwner<DLGDRUCKVERMITTLERMAIL_VO>,
                     {{"TXTRECCOUNT", "( 999 )"}}});
    forms.push_back({"DLGDRUCKPROTOKOLL_VO", gui::withOwner<DLGDRUCKPROTOKOLL_VO>});
    forms.push_back({"DLGDRUCKTERMIN_VO", gui::withOwner<DLGDRUCKTERMIN_VO>});
}

}  // namespace reports
