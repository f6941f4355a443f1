#include "main/lines/forms.h"

#include "main/lines/dlgbuselb.h"
#include "main/lines/dlghausrat.h"
#include "main/lines/dlgleben.h"
#include "main/lines/dlgphv.h"
#include "main/lines/dlgrs.h"
#include "main/lines/dlgunfall.h"
#include "main/lines/dlgtmv.h"
#include "main/lines/dlgtvmasch.h"

namespace lines {

void addForms(gui::FormCatalog& forms) {
    // One line per layout class of the line pages and their dialogs.
    forms.push_back({"DLGHAUSRAT_VO",
                     gui::withOwner<DLGHAUSRAT_VO>,
                     {{"SLEHVERSSUMME", "99999999"}, {"SLEFAHRWERT", "99999.99"}}});
    forms.push_back({"DLGLEBEN_VO",
                     gui::withOwner<DLGLEBEN_VO>,
                     {{"SLEVERSSUMME", "99999999.99"}, {"SLEBURENTE", "999999.99"}}});
    forms.push_back({"DLGPHV_VO",
                     gui::withOwner<DLGPHV_VO>,
                     {{"CMBDECKSUMME", "5.112.918,81"}, {"SLEKLEINGEBIN", "9999999.99"}}});
    forms.push_back({"DLGUNFALL_VO",
                     gui::withOwner<DLGUNFALL_VO>,
                     {{"SLETODESFALL", "99999999.99"}, {"SLEKOSMETISCH", "999999.99"}}});
    forms.push_back({"DLGRS_VO", gui::withOwner<DLGRS_VO>, {{"SLEDECKSUMME", "99999999.99"}}});
    forms.push_back({"DLGBUSELB_VO", gui::withOwner<DLGBUSELB_VO>, {{"SLEBURENTE", "9999999.99"}}});
    forms.push_back({"DLGTMV_VO",
                     gui::withOwner<DLGTMV_VO>,
                     {{"SLETMVSUMMENTOJP", "999999999.99"}, {"SLESBTMV", "9999999.99"}}});
    forms.push_back({"DLGTVMASCH_VO",
                     gui::withOwner<DLGTVMASCH_VO>,
                     {{"SLEMVSUNEU", "999999999.99"}, {"SLEMNTOJP", "9999999.99"}}});
}

}  // namespace lines
