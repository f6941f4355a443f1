// The link, contact-person and firm forms in the form catalogue, with long sample names.
#include "main/customers/firmforms.h"

#include "main/customers/dlgfirmaneu.h"
#include "main/customers/dlgverknuepfung.h"
#include "main/customers/subfirma.h"
#include "main/customers/tabfirma.h"

namespace customers {

// Appends four forms to the catalogue it is given, keeping the entries already there. Each pairs a
// name with a function that creates the window, and two also carry sample texts for controls whose
// content is long.
void addFirmForms(gui::FormCatalog& forms) {
    gui::CatalogForm links{"DLGVERKNUEPFUNG_VO", gui::withOwner<DLGVERKNUEPFUNG_VO>};
    links.samples.push_back({"TXTSPEICHER1", "200123 Hans-Joachim Müller-Lüdenscheidt"});
    links.samples.push_back({"TXTSPEICHER2", "200124 Annemarie Schönberger-Wittgenstein"});
    forms.push_back(std::move(links));
    forms.push_back({"DLGFIRMANEU_VO", gui::withOwner<DLGFIRMANEU_VO>});
    gui::CatalogForm page{"TABFIRMA_VO", gui::withOwner<TABFIRMA_VO>};
    page.samples.push_back({"TXT1", "Firma Bauunternehmung Schönberger & Söhne"});
    forms.push_back(std::move(page));
    // SUBFIRMA is created with a second argument besides its owner, hence its own function.
    forms.push_back({"SUBFIRMA", [](gui::Window& host) -> std::unique_ptr<gui::Window> {
                         return std::make_unique<SUBFIRMA>(&host, 0);
                     }});
}

}  // namespace customers
