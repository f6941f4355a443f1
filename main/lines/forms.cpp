#include "main/lines/forms.h"

#include "main/lines/dlgglas.h"
#include "main/lines/dlgglaspos.h"
#include "main/lines/dlgkfz3.h"
#include "main/lines/dlgkfznamen.h"

namespace lines {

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
    forms.push_back({"DLGGLASPOS_VO",
                     gui::withOwner<DLGGLASPOS_VO>,
                     {{"SLEPWERT", "9999999.99"}, {"SLEFLAECHE", "9999.99"}}});
}

}  // namespace lines
