/*
 * Appends five dialog forms to a catalogue, each entry pairing a form's name with gui::withOwner
 * for its class. Two of them also carry a text for named controls, such as an amount or a long
 * label. The entries are added without looking for earlier ones, so a second call adds them again.
 */
#include "main/contracts/premiumforms.h"

#include "main/contracts/dlginfovsteuer.h"
#include "main/contracts/dlglistebeitrag.h"
#include "main/contracts/dlgorte.h"
#include "main/contracts/dlgrisikoschluessel.h"
#include "main/contracts/dlgvbeitrag.h"

namespace contracts {

void addPremiumForms(gui::FormCatalog& forms) {
    // The widest amounts the premium dialog shows.
    forms.push_back({"DLGVBEITRAG_VO",
                     gui::withOwner<DLGVBEITRAG_VO>,
                     {{"SLENETTO", "999999.99"},
                      {"SLEBEITRAG", "9999999999.99"},
                      {"SLEJAHRNETTO", "9999999999.99"},
                      {"SLEVSTEUERDM", "999999999.99"},
                      {"GRPNACHZU", "Nachlässe/Zuschläge bezogen auf Bruttobeitrag"}}});
    forms.push_back({"DLGINFOVSTEUER_VO", gui::withOwner<DLGINFOVSTEUER_VO>});
    forms.push_back({"DLGLISTEBEITRAG_VO", gui::withOwner<DLGLISTEBEITRAG_VO>});
    forms.push_back({"DLGORTE_VO", gui::withOwner<DLGORTE_VO>});
    // The text is bound to its control by name, as in the first entry.
    forms.push_back({"DLGRISIKOSCHLUESSEL_VO",
                     gui::withOwner<DLGRISIKOSCHLUESSEL_VO>,
                     {{"SLERISIKOBEZ", "Betriebshaftpflicht für Handwerksbetriebe ohne"}}});
}

}  // namespace contracts
