// The motor pages' and accessory dialog's forms in the form catalogue, with their widest texts.
#include "main/lines/motorformcatalog.h"

#include "main/lines/dlgkfz.h"
#include "main/lines/dlgkfz2.h"
#include "main/lines/dlgkfzszb.h"

namespace lines {

void addMotorForms(gui::FormCatalog& forms) {
    // The widest plate, amounts and vehicle kind the pages show.
    forms.push_back({"DLGKFZ_VO",
                     gui::withOwner<DLGKFZ_VO>,
                     {{"SLEKFZKZ", "MMM-WW 9999"},
                      {"SLENEUWERT", "999999.99"},
                      {"SLEKMPROJAHR", "999999"},
                      {"CMBKFZART", "112 Lieferwagen mit geschlossenem Kasten bis 3,5 t"}}});
    forms.push_back({"DLGKFZ2_VO",
                     gui::withOwner<DLGKFZ2_VO>,
                     {{"SLESZBSUMME", "9999999.99"},
                      {"CMBSTELLPLATZ", "Tiefgarage mit verschließbarer Gitterbox"}}});
    forms.push_back({"DLGKFZSZB_VO",
                     gui::withOwner<DLGKFZSZB_VO>,
                     {{"GRPARTSZB", "Zur Übernahme in Stammdaten"}, {"SLESZBWERT", "999999.99"}}});
}

}  // namespace lines
