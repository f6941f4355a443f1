// Puts the class library's default edit font and focus backgrounds into the value store at start.

#include "framework/commission/fwctlstartup.h"

#include "framework/commission/fwctlgraphics.h"
#include "framework/globalstore.h"
#include "framework/slestandard.h"

namespace fwc {

void __START() {
    const rt::Value font = FONT::make(gui::Font{"Arial", 9});
    ADDGLOBAL("EDITFONT", font);
    ADDGLOBAL("BRUSHFOCUS", BRUSH::make(gui::Color::rgb(230, 240, 200)));
    ADDGLOBAL("BRUSHNOTFOCUS", BRUSH::make(gui::colors::white));
    static_cast<FONT&>(*font.asObject()).DESTROY();
    syncEditLook();
}

void syncEditLook() {
    fw::setEditLook(
        {storedFont("EDITFONT"), storedColor("BRUSHFOCUS"), storedColor("BRUSHNOTFOCUS")});
}

}  // namespace fwc
