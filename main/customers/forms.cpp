// The customer window's forms in the form catalogue, with the widest texts they show.
#include "main/customers/forms.h"

#include "main/customers/dlgdruckauswahl1mail.h"
#include "main/customers/dtaadress.h"
#include "main/customers/firmforms.h"
#include "main/customers/subadresse2.h"
#include "main/customers/subinfo.h"
#include "main/customers/subkinder.h"
#include "main/customers/subkommunikation.h"
#include "main/customers/subvergleich.h"
#include "main/customers/tabadress1.h"
#include "main/customers/tabbank.h"
#include "main/customers/tabbetrieb.h"
#include "main/customers/tabfamilie.h"
#include "main/customers/tabnotiz.h"
#include "main/customers/tabsteuerberater.h"

namespace customers {

// Fills the form catalogue with the windows, pages and panels of the customer register and ends by
// letting addFirmForms add its own. Each entry joins a form name, a factory that creates the form
// for an owner, and, where texts vary at run time, sample texts for single controls. A control may
// be listed more than once if it shows different captions, as TXTBSTATUS1 is. The entries are
// appended, so what the caller has already collected stays.
void addForms(gui::FormCatalog& forms) {
    // The name is a plain string next to the template argument, and the compiler does not compare
    // the two; a renamed class needs both changed.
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
                      {"TXTANZAHLVSTORNOG", "999"},
                      {"TXTANZAHLVOHNE", "999"}}});
    // The longest mandate kind, a usual mail address, a broker of the archive.
    forms.push_back({"SUBADRESSE2_VO",
                     gui::withOwner<SUBADRESSE2_VO>,
                     {{"TXTKOMMUNIKATION", "info@mustermann-gmbh.de"},
                      {"MAKLERAUF", "Honorarvereinb."},
                      {"TXTPRTVOM", "28.12.2026"},
                      {"TXTPRTZURUECK", "28.12.2026"},
                      {"TXTPRTVON", "V123456789"}}});
    forms.push_back({"SUBVERGLEICH_VO", gui::withOwner<SUBVERGLEICH_VO>});
    forms.push_back({"DLGMELDUNG", gui::withOwner<DLGMELDUNG>});
    // The sample includes the brackets and blanks around the count, since they take up width too.
    forms.push_back({"DLGDRUCKAUSWAHL1MAIL_VO",
                     gui::withOwner<DLGDRUCKAUSWAHL1MAIL_VO>,
                     {{"TXTFILTERS", "( 99999 )"}}});
    // A mail address is the sample here although the control is named after a telephone.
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

    // The titles and captions name the customer; a long name with what follows it.
    gui::CatalogForm bank{"TABBANK_VO", gui::withOwner<TABBANK_VO>};
    // The blanks between name and account kind are part of the title and count towards its width.
    bank.samples.push_back({"TXT1", "Frau Müller-Lüdenscheid     Privatbankverbindung"});
    bank.samples.push_back({"TXT2", "Geschäftsbankverbindung"});
    // The entry is moved into the catalogue, so the local variable must not be used after this;
    // samples have to be added before. The same holds for the entries built this way below.
    forms.push_back(std::move(bank));

    gui::CatalogForm employer{"TABBETRIEB_VO", gui::withOwner<TABBETRIEB_VO>};
    // Both headings get a long name, as each is a control of its own.
    employer.samples.push_back({"TXT1", "Frau Mustermann-Lüdenscheid"});
    employer.samples.push_back({"TXT2", "Herr Mustermann-Lüdenscheid"});
    forms.push_back(std::move(employer));

    forms.push_back({"TABFAMILIE_VO", gui::withOwner<TABFAMILIE_VO>});
    forms.push_back({"SUBKINDER_VO", gui::withOwner<SUBKINDER_VO>});

    gui::CatalogForm tax{"TABSTEUERBERATER_VO", gui::withOwner<TABSTEUERBERATER_VO>};
    tax.samples.push_back({"TXT1", "Steuerberater von Firma Mustermann Gebäudereinigung GmbH"});
    forms.push_back(std::move(tax));

    gui::CatalogForm notes{"TABNOTIZ_VO", gui::withOwner<TABNOTIZ_VO>};
    notes.samples.push_back({"TXTMEMO", "Notizen von Firma Mustermann Gebäudereinigung GmbH"});
    forms.push_back(std::move(notes));

    // Comes last, so the firm forms stand behind all entries made here.
    addFirmForms(forms);
}

}  // namespace customers
