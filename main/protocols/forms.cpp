// Lists the protocol page's forms and dialogs, with wide sample texts, for the catalogue.
#include "main/protocols/forms.h"

#include "main/protocols/dlgarchivzeigen.h"
#include "main/protocols/protocoldialogs.h"
#include "main/protocols/subproto.h"
#include "main/protocols/tabprotokoll.h"

namespace protocols {

// Appends one entry per form to the catalogue: its name, a function that makes it for an owner
// window and, for two of them, sample texts keyed by control name. Where a _VO class is listed, it
// is the layout class, so the archive dialog, for instance, can be made without a customer or an
// open table.
void addForms(gui::FormCatalog& forms) {
    forms.push_back({"TABPROTOKOLL_VO",
                     gui::withOwner<TABPROTOKOLL_VO>,
                     {{"TXTNAME", "Firma Mustermann GmbH & Co. KG"}}});
    forms.push_back({"SUBPROTO_VO", gui::withOwner<SUBPROTO_VO>});
    forms.push_back({"DLGPROTOKOLLSELEKTION_VO", gui::withOwner<DLGPROTOKOLLSELEKTION_VO>});
    forms.push_back({"DLGTEXTEDIT_VO", gui::withOwner<DLGTEXTEDIT_VO>});
    forms.push_back({"DLGARCHIVVERMITTNR", gui::withOwner<DLGARCHIVVERMITTNR>});
    forms.push_back({"DLGARCHIVIERENOK", gui::withOwner<DLGARCHIVIERENOK>});
    forms.push_back(
        {"DLGARCHIVZEIGEN_VO",
         gui::withOwner<DLGARCHIVZEIGEN_VO>,
         {{"LSTARCHIV",
           "Archiv vom: 17.03.2026   erstellt von: V100         zurück am: 20.03.2026"}}});
}

}  // namespace protocols
