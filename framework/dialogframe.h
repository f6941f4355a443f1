#pragma once
// The frame the reorganisation and backup dialogs share: a dialog built from its form with the
// product icon, the bold font of its group titles, and "&Abbrechen" and "&OK" (the default
// button) side by side. Each form places the buttons and numbers the rows itself.

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace schema::detail {

inline constexpr gui::FontSpec kBold{.family = "MS Sans Serif", .pointSize = 8, .bold = true};

constexpr gui::ControlRow okButtonRow(int id, int x, int y) {
    return {.id = id,
            .kind = gui::ControlKind::PushButton,
            .name = "PSHOK",
            .text = "&OK",
            .x = x,
            .y = y,
            .width = 53,
            .height = 12,
            .style = gui::style::DefaultButton};
}

constexpr gui::ControlRow cancelButtonRow(int id, int x, int y) {
    return {.id = id,
            .kind = gui::ControlKind::PushButton,
            .name = "PSHABBRECHEN",
            .text = "&Abbrechen",
            .x = x,
            .y = y,
            .width = 53,
            .height = 12};
}

// Creates the form's controls and gives the dialog the product icon.
void buildDialogFrame(gui::DialogWindow& dialog, const gui::FormSpec& form);

}  // namespace schema::detail
