#include "main/customers/forms.h"

#include "main/customers/firmforms.h"
#include "main/customers/subkinder.h"
#include "main/customers/tabbank.h"
#include "main/customers/tabbetrieb.h"
#include "main/customers/tabfamilie.h"
#include "main/customers/tabnotiz.h"
#include "main/customers/tabsteuerberater.h"

namespace customers {

void addForms(gui::FormCatalog& forms) {
    // The titles and captions name the customer; a long name with what follows it.
    gui::CatalogForm bank{"TABBANK_VO", gui::withOwner<TABBANK_VO>};
    bank.samples.push_back({"TXT1", "Frau Müller-Lüdenscheid     Privatbankverbindung"});
    bank.samples.push_back({"TXT2", "Geschäftsbankverbindung"});
    forms.push_back(std::move(bank));

    gui::CatalogForm employer{"TABBETRIEB_VO", gui::withOwner<TABBETRIEB_VO>};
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

    addFirmForms(forms);
}

}  // namespace customers
