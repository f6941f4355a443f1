// The single-line edit that starts in overwrite mode, as most main-program forms want.
#include "framework/sleselection0.h"

#include "platform/gui/later.h"

namespace fw {

SLESELECTION0::SLESELECTION0(gui::Window& owner, int id, std::string_view name)
    : gui::SingleLineEdit(owner, id, name) {
    setOverwrite(true);
    gui::later(context(), [this] { setOverwrite(true); });
}

}  // namespace fw
