// The multi-line edit that turns field-key navigation off while it has the focus.
#include "framework/mlefieldkeys.h"

#include "framework/fieldowner.h"
#include "platform/gui/window.h"

namespace fw {

MLEFIELDKEYS::MLEFIELDKEYS(gui::Window& owner, int id, std::string_view name)
    : gui::MultiLineEdit(owner, id, name) {}

void MLEFIELDKEYS::FOCUSCHANGE(const gui::FocusChangeEvent& event) {
    gui::MultiLineEdit::FOCUSCHANGE(event);
    auto* fieldOwner = dynamic_cast<FieldOwner*>(&owner());
    if (event.gotFocus) {
        if (firstFocus_) {
            switching_ = fieldOwner != nullptr && fieldOwner->FIELDKEYS();
            firstFocus_ = false;
        }
        if (switching_) fieldOwner->FIELDKEYS(false);
    } else if (switching_ && fieldOwner != nullptr) {
        fieldOwner->FIELDKEYS(true);
    }
}

}  // namespace fw
