#include "main/memo/forms.h"

#include "main/memo/dlgmemoauswahl.h"
#include "main/memo/dlgmemodatenabfrage.h"
#include "main/memo/dlgmemokalender.h"
#include "main/memo/dtamemo.h"
#include "main/memo/tabmemo.h"

namespace memo {

void addForms(gui::FormCatalog& forms) {
    forms.push_back({"DTAMEMO_VO",
                     gui::withOwner<DTAMEMO_VO>,
                     {{"TXTSTANDTAG", "28.12.2026"}, {"TXTSTANDZEIT", "23:58:58 Uhr"}}});
    // Counts as large as a big portfolio gives them.
    forms.push_back({"TABMEMO_VO",
                     gui::withOwner<TABMEMO_VO>,
                     {{"TXTTERMINEBIS", "9999"},
                      {"TXTGEBBIS", "9999"},
                      {"TXTABLKUEND", "9999"},
                      {"TXTDATUMMORGEN", "28.12.2026"}}});
    forms.push_back({"DLGMEMOKALENDER_VO",
                     gui::withOwner<DLGMEMOKALENDER_VO>,
                     {{"CMBKUENDIGUNGAUSWAHL", "8 Wochen"}}});
    forms.push_back(
        {"DLGMEMODATENABFRAGE_VO",
         gui::withOwner<DLGMEMODATENABFRAGE_VO>,
         {{"RDBDATENVOM", "Memo-Daten mit Stand vom 28.12.2026 - 23:58:58 Uhr anzeigen"}}});
    forms.push_back({"DLGMEMOAUSWAHL_VO", gui::withOwner<DLGMEMOAUSWAHL_VO>});
}

}  // namespace memo
