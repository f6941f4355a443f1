// Lists the memo window's forms, the reminder pages included, for the catalogue of forms.
#include "main/memo/forms.h"

#include "main/memo/dlgmemoauswahl.h"
#include "main/memo/dlgmemodatenabfrage.h"
#include "main/memo/dlgdruckmemotermine.h"
#include "main/memo/dlgmemokalender.h"
#include "main/memo/dtamemo.h"
#include "main/memo/reminderpage.h"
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
    forms.push_back({"DLGDRUCKMEMOTERMINE_VO",
                     gui::withOwner<DLGDRUCKMEMOTERMINE_VO>,
                     {{"CHKWVAKTUELL", "Wiedervorlagen vom 28.12.2026 drucken"}}});
    // The reminder pages, with the longest texts their day buttons get.
    for (const PageSpec* spec : pageSpecs()) {
        forms.push_back({std::string(spec->pageClass) + "_VO",
                         [spec](gui::Window& host) -> std::unique_ptr<gui::Window> {
                             return std::make_unique<ReminderPageLayout>(&host, *spec);
                         },
                         {}});
    }
}

}  // namespace memo
