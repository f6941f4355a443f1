// Lists the calendar window's forms, with their widest date texts, for the catalogue of forms.
#include "main/calendar/forms.h"

#include "main/calendar/dtatermin.h"
#include "main/calendar/dtatermin1.h"
#include "main/calendar/rightclick.h"
#include "main/calendar/tabtodo.h"
#include "main/calendar/tabwv.h"

namespace calendar {

// Adds one entry per form to the catalogue: the class name, a factory that builds the form for an
// owner and, for the three pages, sample texts keyed by control name.
void addForms(gui::FormCatalog& forms) {
    // Comes first because the planner's rows name SLERIGHTTERMIN as their control class, so the
    // class has to be known before a form is built from the catalogue.
    registerRightClickControls();
    forms.push_back({"DTATERMIN_VO", gui::withOwner<DTATERMIN_VO>});
    forms.push_back({"DTATERMIN1_VO",
                     gui::withOwner<DTATERMIN1_VO>,
                     {{"TXTTAG", "Donnerstag, 30. September 2027"},
                      {"TXTMONAT", "September 2027"},
                      {"PSHTODAY", "heute = 28.12.2026"}}});
    forms.push_back({"TABWV_VO",
                     gui::withOwner<TABWV_VO>,
                     {{"RDBWVVOMDATUM", "Wiedervorlagen vom 28.12.2026"},
                      {"RDBWVUNERLEDIGTEBIS", "unerledigte bis 28.12.2026"},
                      {"TXTWV", "Wiedervorlagen  -  alle unerledigte"}}});
    forms.push_back({"TABTODO_VO",
                     gui::withOwner<TABTODO_VO>,
                     {{"RDBTODOVOMDATUM", "Todo's vom 28.12.2026"},
                      {"RDBTODOUNERLEDIGTEBIS", "unerledigte bis 28.12.2026"},
                      {"TXTTODO", "Todo's  -  unerledigte bis 28.12.2026"}}});
}

}  // namespace calendar
