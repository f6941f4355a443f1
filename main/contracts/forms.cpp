// Lists the contract windows' forms, with their widest sample texts, for the form catalogue.
#include "main/contracts/forms.h"

#include "main/contracts/dlgdeckungsauftrag.h"
#include "main/contracts/dlginfovsteuer.h"
#include "main/contracts/dlglistebeitrag.h"
#include "main/contracts/dlgneuanlegen.h"
#include "main/contracts/dlgorte.h"
#include "main/contracts/dlgrisikoschluessel.h"
#include "main/contracts/dlgschaden1.h"
#include "main/contracts/dlgschaden2.h"
#include "main/contracts/dlgschaden3.h"
#include "main/contracts/dlgschadenregu.h"
#include "main/contracts/dlgtabschaden.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgvbeitrag.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/contracts/tabvertraege.h"

namespace contracts {

// Appends to the caller's catalogue without clearing or checking it, so a second call would list
// the forms twice. An entry is the form's name, a function that makes the window for a given
// owner, and optionally pairs of control name and sample text. A new contract window needs its own
// line here.
void addForms(gui::FormCatalog& forms) {
    // The longest caption: a customer with long names; the widest premium and dates.
    forms.push_back({"DLGTABVERTRAEGE_VO", gui::withOwner<DLGTABVERTRAEGE_VO>});
    // The samples stand for texts set while the program runs. "Änderungsgrund:" is longer than the
    // "Abgangsgrund:" in the form itself, and "99 Jahre" fills all eight places of its picture.
    forms.push_back({"DLGVERTRAEGE1_VO",
                     gui::withOwner<DLGVERTRAEGE1_VO>,
                     {{"TXTABGGRUND", "Änderungsgrund:"},
                      {"TXTANGELEGT", "28.12.2026"},
                      {"TXTGEAENDERT", "28.12.2026"},
                      {"SLEBEITRAG", "9999999999.99"},
                      {"SLELZJAHRE", "99 Jahre"}}});
    // The title of a long firm name and the caption of a set with the longest name.
    gui::CatalogForm list{"TABVERTRAEGE_VO", gui::withOwner<TABVERTRAEGE_VO>};
    // TXTNAME gets two samples, which is possible because the samples are a list and not keyed by
    // control. Both have 28 characters but different letters, so their drawn widths differ.
    list.samples.push_back({"TXTNAME", "Eheleute Mustermann-Lüdensch"});
    list.samples.push_back({"TXTNAME", "Firma Gebäudereinigung Lüden"});
    list.samples.push_back({"GRP1", "Übersichten:Kündigungsfrist"});
    // The entry is moved into the catalogue, so list must not be read after this.
    forms.push_back(std::move(list));
    // Entries without a third part, like this one, carry no sample texts.
    forms.push_back({"DLGNEUANLEGEN_VO", gui::withOwner<DLGNEUANLEGEN_VO>});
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
    // The sample has 46 characters and breaks off after "ohne": its length matters, not its sense.
    forms.push_back({"DLGRISIKOSCHLUESSEL_VO",
                     gui::withOwner<DLGRISIKOSCHLUESSEL_VO>,
                     {{"SLERISIKOBEZ", "Betriebshaftpflicht für Handwerksbetriebe ohne"}}});
    forms.push_back({"DLGTABSCHADEN_VO", gui::withOwner<DLGTABSCHADEN_VO>});
    forms.push_back({"DLGSCHADEN1_VO", gui::withOwner<DLGSCHADEN1_VO>});
    forms.push_back({"DLGSCHADEN2_VO", gui::withOwner<DLGSCHADEN2_VO>});
    forms.push_back({"DLGSCHADEN3_VO", gui::withOwner<DLGSCHADEN3_VO>});
    forms.push_back({"DLGSCHADENREGU_VO", gui::withOwner<DLGSCHADENREGU_VO>});
    forms.push_back({"DLGDECKUNGSAUFTRAG_VO", gui::withOwner<DLGDECKUNGSAUFTRAG_VO>});
}

}  // namespace contracts
