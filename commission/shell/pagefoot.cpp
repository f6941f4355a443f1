// The firm and the page number under the commission program's lists.
#include "commission/shell/pagefoot.h"

#include <optional>
#include <string>

#include "commission/shell/shellstartup.h"
#include "framework/firmname.h"

namespace prov {

void drawListPageFoot(fw::RPPRINTER& d, std::string_view face, double drop) {
    d.SETFONT(face, 8);
    const double row = d.PRINTAREALENGTH() + d.AVGCHARHEIGHT() / 2 + drop;
    const double width = d.PRINTAREAWIDTH();
    const std::string page = "Seite: " + std::to_string(d.CURRENTPAGENUMBER());
    const double pageRoom = d.GETTEXTLENGTH(page) + d.AVGCHARWIDTH() * 2;
    // Whoever finds the page knows whose it is.
    const std::string firm = fw::firmLetterhead(mainProgramFolders()).senderLine();
    if (!firm.empty())
        d.DRAWTEXT(row, 0.0, firm, std::nullopt, width - pageRoom, 0, gui::Color{}, std::nullopt,
                   true);
    d.DRAWTEXT(row, 0.0, page, std::nullopt, width, 2, gui::Color{}, std::nullopt, true);
}

}  // namespace prov
