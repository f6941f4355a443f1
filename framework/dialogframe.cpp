// The icon, group-title font and Abbrechen/OK buttons the reorganisation and backup dialogs share.
#include "framework/dialogframe.h"

#include "framework/aatarvik.h"

namespace schema::detail {

void buildDialogFrame(gui::DialogWindow& dialog, const gui::FormSpec& form) {
    gui::buildForm(dialog, form);
    fw::AATARVIK().applyTo(dialog);
}

}  // namespace schema::detail
