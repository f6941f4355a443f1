#include "main/customers/forms.h"

#include "main/customers/dtaadress.h"
#include "main/customers/subinfo.h"
#include "main/customers/subkommunikation.h"
#include "main/customers/tabadress1.h"

namespace customers {

void addForms(gui::FormCatalog& forms) {
    forms.push_back({"DTAADRESS_VO", gui::withOwner<DTAADRESS_VO>});
    // The widest figures the info column shows.
    forms.push_back({"SUBINFO_VO",
                     gui::withOwner<SUBINFO_VO>,
                     {{"TXTJNETTODM", "ATS 9999999,99"},
                      {"TXTJBRUTTODM", "EUR 9999999,99"},
                      {"TXTJBRUTTOFREMDDM", "ATS 9999999,99"},
                      {"TXTRUECKDM", "ATS 999999,99"},
                      {"TXTANZAHLVEIGEN", "999"},
                      {"TXTANZAHLVFREMD", "999"},
                      {"TXTANZAHLVSTORNOG", "999"}}});
    forms.push_back({"SUBKOMMUNIKATION_VO",
                     gui::withOwner<SUBKOMMUNIKATION_VO>,
                     {{"TELEFOND", "kunde.mit.langem.namen@beispiel-versicherung.de"}}});
    // The captions the record display gives a firm, and the longest number.
    forms.push_back({"TABADRESS1_VO",
                     gui::withOwner<TABADRESS1_VO>,
                     {{"TXTBSTATUS1", "Anspr.partner:"},
                      {"TXTBSTATUS1", "BerufStatus A:"},
                      {"TXTVNAME", "Vorname:"},
                      {"TXTNNAME", "Nachname:"},
                      {"TXTBERUF", "Branche:"},
                      {"TXTINFO", "999999"},
                      {"CHKINFO", "Info - Aus"},
                      {"TXTTERMIN", "28.12.2026"},
                      {"TXTWV", "28.12.2026"}}});
}

}  // namespace customers
