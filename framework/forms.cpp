// Adding the framework's own dialogs and pages to the catalogue of the program's forms.
#include "framework/forms.h"

#include "framework/dlgcalendar.h"
#include "framework/dlgdatentabelle.h"
#include "framework/dlgladezeit.h"
#include "framework/dlgprogress.h"
#include "framework/dlgprogress2.h"
#include "framework/dlgspaltenwahl.h"
#include "framework/tabbrowser.h"
#include "platform/gui/singlelineedit.h"

namespace fw {

void addForms(gui::FormCatalog& forms) {
    // The calendar opens below a date field; the host lends it one.
    forms.push_back({"DLGCALENDAR", [](gui::Window& host) -> std::unique_ptr<gui::Window> {
                         auto& field = host.addControl(
                             std::make_unique<gui::SingleLineEdit>(host, 1, "DATUM"));
                         return std::make_unique<DLGCALENDAR>(host, field);
                     }});

    // The lookup dialog names its table in the group title and the input label.
    gui::CatalogForm lookup{"DLGDATENTABELLE_VO", gui::withOwner<DLGDATENTABELLE_VO>};
    for (const DLGDATENTABELLE::LookupTable& t : DLGDATENTABELLE::lookupTables()) {
        lookup.samples.push_back({"GRPVORHANDENE", t.groupText});
        lookup.samples.push_back({"TXTEINGABE", t.labelText});
    }
    forms.push_back(std::move(lookup));

    forms.push_back({"DLGLADEZEIT_VO", gui::withOwner<DLGLADEZEIT_VO>});
    forms.push_back({"DLGPROGRESS_VO", gui::withOwner<DLGPROGRESS_VO>});
    forms.push_back({"DLGPROGRESS2_VO", gui::withOwner<DLGPROGRESS2_VO>});
    forms.push_back({"DLGSPALTENWAHL_VO", gui::withOwner<DLGSPALTENWAHL_VO>});
    forms.push_back({"TABBROWSER_VO", gui::withOwner<TABBROWSER_VO>});
    forms.push_back({"SUBTABBROWSER_VO", gui::withOwner<SUBTABBROWSER_VO>});
}

}  // namespace fw
