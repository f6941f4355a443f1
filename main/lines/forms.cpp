#include "main/lines/forms.h"

#include "main/lines/dlghausrat.h"

namespace lines {

void addForms(gui::FormCatalog& forms) {
    // One line per layout class of the line pages and their dialogs.
    forms.push_back({"DLGHAUSRAT_VO",
                     gui::withOwner<DLGHAUSRAT_VO>,
                     {{"SLEHVERSSUMME", "99999999"}, {"SLEFAHRWERT", "99999.99"}}});
}

}  // namespace lines
