#include "main/lines/forms.h"

#include "main/lines/dlghausrat.h"
#include "main/lines/dlgtmv.h"
#include "main/lines/dlgtvmasch.h"
#include "main/lines/motorformcatalog.h"

namespace lines {

void addForms(gui::FormCatalog& forms) {
    // One line per layout class of the line pages and their dialogs.
    forms.push_back({"DLGHAUSRAT_VO",
                     gui::withOwner<DLGHAUSRAT_VO>,
                     {{"SLEHVERSSUMME", "99999999"}, {"SLEFAHRWERT", "99999.99"}}});
    forms.push_back({"DLGTMV_VO",
                     gui::withOwner<DLGTMV_VO>,
                     {{"SLETMVSUMMENTOJP", "999999999.99"}, {"SLESBTMV", "9999999.99"}}});
    forms.push_back({"DLGTVMASCH_VO",
                     gui::withOwner<DLGTVMASCH_VO>,
                     {{"SLEMVSUNEU", "999999999.99"}, {"SLEMNTOJP", "9999999.99"}}});
    addMotorForms(forms);
}

}  // namespace lines
