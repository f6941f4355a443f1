// The line pages' and their dialogs' forms in the form catalogue, with their widest texts.
#include "main/lines/forms.h"

#include "main/lines/dlgbausp.h"
#include "main/lines/dlgbuselb.h"
#include "main/lines/dlgfonds.h"
#include "main/lines/dlgglas.h"
#include "main/lines/dlgglaspos.h"
#include "main/lines/dlghausrat.h"
#include "main/lines/dlgkfz3.h"
#include "main/lines/dlgkfznamen.h"
#include "main/lines/dlgkranken.h"
#include "main/lines/dlgkrankenzusatz.h"
#include "main/lines/dlgleben.h"
#include "main/lines/dlgphv.h"
#include "main/lines/dlgrenteg.h"
#include "main/lines/dlgrs.h"
#include "main/lines/dlgunfall.h"
#include "main/lines/dlgtmv.h"
#include "main/lines/dlgtvmasch.h"
#include "main/lines/dlgwohn.h"
#include "main/lines/motorformcatalog.h"

namespace lines {

// Appends one entry per layout class to the given catalogue: the class name, a maker from
// gui::withOwner and, for some forms, pairs of control name and widest text. It uses the _VO
// layout classes and not the pages derived from them, because a layout class such as DLGWOHN_VO
// needs only an owner window, while DLGWOHN needs a contract context and opens its table. Control
// names are plain strings here, so a control renamed in its form must be renamed in its entry too.
// Nothing checks whether a name is already in the catalogue.
void addForms(gui::FormCatalog& forms) {
    // One line per layout class of the line pages and their dialogs.
    // The longest cover sum and deductible texts in their lists; the names indicator.
    forms.push_back({"DLGKFZ3_VO",
                     gui::withOwner<DLGKFZ3_VO>,
                     {{"CMBDECKSUMME", "5.112.918,81"},
                      {"CMBSBVK", "5112,92"},
                      {"SLEIUNAMEN", "nicht vorhanden"},
                      {"SLEIUVSTOD", "9999999.99"}}});
    forms.push_back({"DLGKFZNAMEN_VO", gui::withOwner<DLGKFZNAMEN_VO>});
    // The widest amounts the glass page and the position dialog show.
    forms.push_back({"DLGGLAS_VO",
                     gui::withOwner<DLGGLAS_VO>,
                     {{"SLEGPWERT", "9999999.99"}, {"SLEGPNETTO", "9999999.99"}}});
    // Both samples have two decimals, the precision to which paneArea and glassPremium round.
    forms.push_back({"DLGGLASPOS_VO",
                     gui::withOwner<DLGGLASPOS_VO>,
                     {{"SLEPWERT", "9999999.99"}, {"SLEFLAECHE", "9999.99"}}});
    // The first sample is a whole number of eight digits, the second has two decimals; each
    // follows its own control's format.
    forms.push_back({"DLGHAUSRAT_VO",
                     gui::withOwner<DLGHAUSRAT_VO>,
                     {{"SLEHVERSSUMME", "99999999"}, {"SLEFAHRWERT", "99999.99"}}});
    // The building page with the widest value and factor and this year's labels.
    forms.push_back({"DLGWOHN_VO",
                     gui::withOwner<DLGWOHN_VO>,
                     {{"TXTNEUWERTFAKTOR", "gleitender Neuwertfaktor 2026:"},
                      {"TXTVERSICHERUNGSWERT", "Versicherungswert 2026:"},
                      {"SLEWERT1914", "999999999.99"},
                      {"SLEFAKTOR", "99.99"},
                      {"SLEWERT", "9999999999.99"}}});
    // This entry and the four after it give no sample texts.
    forms.push_back({"DLGKRANKEN_VO", gui::withOwner<DLGKRANKEN_VO>});
    forms.push_back({"DLGKRANKENZUSATZ_VO", gui::withOwner<DLGKRANKENZUSATZ_VO>});
    forms.push_back({"DLGBAUSP_VO", gui::withOwner<DLGBAUSP_VO>});
    forms.push_back({"DLGRENTEG_VO", gui::withOwner<DLGRENTEG_VO>});
    forms.push_back({"DLGFONDS_VO", gui::withOwner<DLGFONDS_VO>});
    forms.push_back({"DLGLEBEN_VO",
                     gui::withOwner<DLGLEBEN_VO>,
                     {{"SLEVERSSUMME", "99999999.99"}, {"SLEBURENTE", "999999.99"}}});
    // The combo box sample is list text with German separators, the edit's sample is a number with
    // a decimal point; keep each in the notation its control shows.
    forms.push_back({"DLGPHV_VO",
                     gui::withOwner<DLGPHV_VO>,
                     {{"CMBDECKSUMME", "5.112.918,81"}, {"SLEKLEINGEBIN", "9999999.99"}}});
    forms.push_back({"DLGUNFALL_VO",
                     gui::withOwner<DLGUNFALL_VO>,
                     {{"SLETODESFALL", "99999999.99"}, {"SLEKOSMETISCH", "999999.99"}}});
    forms.push_back({"DLGRS_VO", gui::withOwner<DLGRS_VO>, {{"SLEDECKSUMME", "99999999.99"}}});
    // SLEBURENTE also occurs in DLGLEBEN_VO, there with one digit less. Samples belong to one
    // form, so a change here does not carry over.
    forms.push_back({"DLGBUSELB_VO", gui::withOwner<DLGBUSELB_VO>, {{"SLEBURENTE", "9999999.99"}}});
    forms.push_back({"DLGTMV_VO",
                     gui::withOwner<DLGTMV_VO>,
                     {{"SLETMVSUMMENTOJP", "999999999.99"}, {"SLESBTMV", "9999999.99"}}});
    forms.push_back({"DLGTVMASCH_VO",
                     gui::withOwner<DLGTVMASCH_VO>,
                     {{"SLEMVSUNEU", "999999999.99"}, {"SLEMNTOJP", "9999999.99"}}});
    // Runs last, so whatever it appends comes behind the entries above; DLGKFZ3_VO and
    // DLGKFZNAMEN_VO are entered at the top of this function.
    addMotorForms(forms);
}

}  // namespace lines
