// Gives the framework's single-line edit the font and colours of the commission value store.

#include "framework/commission/slestandard.h"

#include "framework/commission/fwctlgraphics.h"

namespace fwc {

SLESTANDARD::SLESTANDARD(gui::Window& owner, int id, std::string_view name)
    : fw::SLESTANDARD(owner, id, name) {
    if (const auto font = storedFont("EDITFONT")) setFont(*font);
}

fw::EditLook SLESTANDARD::look() const {
    return fw::EditLook{storedFont("EDITFONT"), storedColor("BRUSHFOCUS"),
                        storedColor("BRUSHNOTFOCUS")};
}

}  // namespace fwc
