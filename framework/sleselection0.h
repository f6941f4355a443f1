#pragma once
// SLESELECTION0: the single-line edit of most forms of the main program. It starts in overwrite
// mode: a typed character replaces the character at the caret instead of pushing it on.

#include <string_view>

#include "platform/gui/singlelineedit.h"

namespace fw {

class SLESELECTION0 : public gui::SingleLineEdit {
public:
    // INIT: the platform edit on the owner's surface, in overwrite mode. A form row that makes
    // the control applies its style after this constructor; the overwrite mode is given again
    // once the current event has been handled, so that a form's field starts overwriting too.
    SLESELECTION0(gui::Window& owner, int id, std::string_view name = {});
};

}  // namespace fw
