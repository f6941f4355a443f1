#pragma once
// Row makers for the forms of the line pages and their dialogs: the kinds of controls they
// repeat (labels, edits of a control class, combo boxes, push buttons, group boxes), as
// constexpr rows of gui::ControlRow.

#include <cstdint>

#include "platform/gui/form.h"

namespace lines::rows {

inline constexpr gui::FontSpec kBold{"MS Sans Serif", 8, true};

// A label beside a control of the row at y (two units lower, to line up with the text).
constexpr gui::ControlRow label(int id, const char* name, const char* caption, int x, int y, int w,
                                const gui::FontSpec* font = nullptr) {
    return {.id = id,
            .kind = gui::ControlKind::FixedText,
            .name = name,
            .text = caption,
            .x = x,
            .y = y + 2,
            .width = w,
            .height = 9,
            .font = font};
}

// A single-line edit of a registered control class ("SLENUMERIC", "PEDATESLE" ...).
constexpr gui::ControlRow edit(int id, const char* name, int x, int y, int w, const char* className,
                               std::uint32_t style = 0) {
    return {.id = id,
            .kind = gui::ControlKind::SingleLineEdit,
            .name = name,
            .x = x,
            .y = y,
            .width = w,
            .height = 12,
            .style = style,
            .className = className};
}

// A drop-down list; with gui::style::Editable a combo box with free entry.
constexpr gui::ControlRow pick(int id, const char* name, int x, int y, int w,
                               std::uint32_t style = 0) {
    return {.id = id,
            .kind = gui::ControlKind::ComboBox,
            .name = name,
            .x = x,
            .y = y,
            .width = w,
            .height = 12,
            .style = style};
}

constexpr gui::ControlRow button(int id, const char* name, const char* caption, int x, int y, int w,
                                 int h, std::uint32_t style = 0) {
    return {.id = id,
            .kind = gui::ControlKind::PushButton,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = w,
            .height = h,
            .style = style};
}

// A group box with its caption in bold.
constexpr gui::ControlRow group(int id, const char* name, const char* caption, int x, int y, int w,
                                int h) {
    return {.id = id,
            .kind = gui::ControlKind::GroupBox,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = w,
            .height = h,
            .font = &kBold};
}

}  // namespace lines::rows
