// Lists the broker window's forms, with their widest sample texts, for the catalogue of forms.
#include "main/brokers/forms.h"

#include "main/brokers/dlgvermittlerneu.h"
#include "main/brokers/dtavermittler.h"
#include "main/brokers/subinfov.h"
#include "main/brokers/subkommunikationv.h"
#include "main/brokers/subvermittler.h"
#include "main/brokers/tabvermittler1.h"

namespace brokers {

void addForms(gui::FormCatalog& forms) {
    forms.push_back({"DTAVERMITTLER_VO", gui::withOwner<DTAVERMITTLER_VO>});
    // The captions a firm gives the name labels, the switched info button.
    forms.push_back({"TABVERMITTLER1_VO",
                     gui::withOwner<TABVERMITTLER1_VO>,
                     {{"TXTVNAME", "Vorname:"},
                      {"TXTNNAME", "Nachname:"},
                      {"CHKINFOV", "Vertragsinfo - Ein"},
                      {"VERMITTNR", "VH00000001"}}});
    forms.push_back({"SUBVERMITTLER_VO",
                     gui::withOwner<SUBVERMITTLER_VO>,
                     {{"TXTKOMMUNIKATION", "vermittler@beispiel-makler.de"},
                      {"TXTWVDATUM", "28.12.2026"},
                      {"TXTWVGRUND", "Vertrag verlängern"}}});
    forms.push_back({"SUBKOMMUNIKATIONV_VO", gui::withOwner<SUBKOMMUNIKATIONV_VO>});
    // The widest figures of the info panel.
    forms.push_back({"SUBINFOV_VO",
                     gui::withOwner<SUBINFOV_VO>,
                     {{"TXTJNETTODM", "ATS 9999999,99"},
                      {"TXTJBRUTTODM", "EUR 9999999,99"},
                      {"TXTRUECKDM", "ATS 999999,99"},
                      {"TXTSTORNOVORDM", "ATS 999999,99"},
                      {"TXTANZAHLSTORNOVOR", "999"},
                      {"TXTANZAHLVEIGEN", "999"},
                      {"TXTANZAHLVSTORNOG", "999"}}});
    forms.push_back({"DLGVERMITTLERNEU_VO", gui::withOwner<DLGVERMITTLERNEU_VO>});
}

}  // namespace brokers
