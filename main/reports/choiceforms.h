/*
 * Builds constant control rows for a form's table, so that an entry gives little more than id,
 * name, text and place. Each function fixes the control kind, and those without a height parameter
 * fix the height too. The functions share no state. A member of gui::ControlRow that a function
 * does not name keeps that struct's default.
 */
#pragma once
// Rows of the print-choice forms, written as the forms list them: group boxes, check boxes,
// radio buttons and push buttons in dialog units.

#include <cstdint>

#include "platform/gui/form.h"

namespace reports::choiceform {

constexpr gui::ControlRow group(int id, const char* name, const char* text, int x, int y, int w,
                                int h) {
    // Designated initializers must follow the order in which gui::ControlRow declares its members,
    // so a further member goes in at its declared place.
    return {.id = id,
            .kind = gui::ControlKind::GroupBox,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = w,
            .height = h};
}
constexpr gui::ControlRow check(int id, const char* name, const char* text, int x, int y, int w) {
    return {.id = id,
            .kind = gui::ControlKind::CheckBox,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = w,
            .height = 11};
}
// The height stands before the style, so a caller that sets a style must write the height as well,
// even if it is the usual 11.
constexpr gui::ControlRow radio(int id, const char* name, const char* text, int x, int y, int w,
                                int h = 11, std::uint32_t style = 0) {
    return {.id = id,
            .kind = gui::ControlKind::RadioButton,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = w,
            .height = h,
            .style = style};
}
constexpr gui::ControlRow push(int id, const char* name, const char* text, int x, int y, int w) {
    return {.id = id,
            .kind = gui::ControlKind::PushButton,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = w,
            .height = 12};
}
constexpr gui::ControlRow fixed(int id, const char* name, const char* text, int x, int y, int w,
                                int h = 12) {
    return {.id = id,
            .kind = gui::ControlKind::FixedText,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = w,
            .height = h};
}

}  // namespace reports::choiceform
