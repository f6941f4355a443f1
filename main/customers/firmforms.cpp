#include "main/customers/firmforms.h"

#include "main/customers/dlgverknuepfung.h"

namespace customers {

void addFirmForms(gui::FormCatalog& forms) {
    gui::CatalogForm links{"DLGVERKNUEPFUNG_VO", gui::withOwner<DLGVERKNUEPFUNG_VO>};
    links.samples.push_back({"TXTSPEICHER1", "200123 Hans-Joachim Müller-Lüdenscheidt"});
    links.samples.push_back({"TXTSPEICHER2", "200124 Annemarie Schönberger-Wittgenstein"});
    forms.push_back(std::move(links));
}

}  // namespace customers
