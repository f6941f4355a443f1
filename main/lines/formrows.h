#pragma once
// Rows of the line pages' forms, as the pages lay them out: a label whose text stands level
// with the field beside it, numeric edits (SLENUMERIC, given their size by the bindings),
// picture edits (SLESELECTION0), date edits (PEDATESLE), pick lists (also sorted, choice
// only), plain and read-only edits, check boxes (also over several lines) and the pictures of n
// characters of any kind, in dialog units.

#include <cstdint>

#include "platform/gui/form.h"

namespace lines::formrows {

inline constexpr gui::FontSpec kBold{"MS Sans Serif", 8, true};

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
constexpr gui::ControlRow edit(int id, const char* name, int x, int y, int w, const char* className,
                               const char* picture = nullptr, std::uint32_t style = 0) {
    return {.id = id,
            .kind = gui::ControlKind::SingleLineEdit,
            .name = name,
            .x = x,
            .y = y,
            .width = w,
            .height = 12,
            .style = style,
            .picture = picture,
            .className = className};
}
constexpr gui::ControlRow number(int id, const char* name, int x, int y, int w) {
    return edit(id, name, x, y, w, "SLENUMERIC");
}
constexpr gui::ControlRow text(int id, const char* name, int x, int y, int w, const char* picture) {
    return edit(id, name, x, y, w, "SLESELECTION0", picture);
}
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
constexpr gui::ControlRow check(int id, const char* name, const char* caption, int x, int y,
                                int w) {
    return {.id = id,
            .kind = gui::ControlKind::CheckBox,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = w,
            .height = 10};
}

// A check box with its text on the left and the box at the right edge of its width.
constexpr gui::ControlRow leftCheck(int id, const char* name, const char* caption, int x, int y,
                                    int w) {
    gui::ControlRow row = check(id, name, caption, x, y, w);
    row.style = gui::style::TextLeft;
    return row;
}

constexpr gui::ControlRow date(int id, const char* name, int x, int y, int w = 50) {
    return edit(id, name, x, y, w, "PEDATESLE");
}

// A group box with its caption in bold, as the line pages frame their parts.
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
constexpr gui::ControlRow button(int id, const char* name, const char* caption, int x, int y,
                                 int w = 56, int h = 14, std::uint32_t style = 0) {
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

// A label over several lines (its text wraps within the width).
constexpr gui::ControlRow tallLabel(int id, const char* name, const char* caption, int x, int y,
                                    int w, int h) {
    gui::ControlRow row = label(id, name, caption, x, y, w);
    row.height = h;
    return row;
}

// A drop-down list whose entries the control sorts alphabetically.
constexpr gui::ControlRow choice(int id, const char* name, int x, int y, int w) {
    return pick(id, name, x, y, w, gui::style::Sorted);
}
// The platform's edit (no framework class) with its picture.
constexpr gui::ControlRow plainText(int id, const char* name, int x, int y, int w,
                                    const char* picture) {
    return edit(id, name, x, y, w, nullptr, picture);
}
// A number the page computes: shown, not typed in.
constexpr gui::ControlRow readOnlyNumber(int id, const char* name, int x, int y, int w) {
    gui::ControlRow row = number(id, name, x, y, w);
    row.style = gui::style::ReadOnly;
    return row;
}

// A check box whose text runs over `lines` lines (broken with "\n").
constexpr gui::ControlRow wrappedCheck(int id, const char* name, const char* caption, int x, int y,
                                       int w, int lines) {
    gui::ControlRow row = leftCheck(id, name, caption, x, y, w);
    row.height = 9 * lines + 2;
    return row;
}

// Pictures of n characters of any kind.
inline constexpr const char* kX10 = "XXXXXXXXXX";
inline constexpr const char* kX12 = "XXXXXXXXXXXX";
inline constexpr const char* kX15 = "XXXXXXXXXXXXXXX";
inline constexpr const char* kX20 = "XXXXXXXXXXXXXXXXXXXX";
inline constexpr const char* kX25 = "XXXXXXXXXXXXXXXXXXXXXXXXX";
inline constexpr const char* kX30 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
inline constexpr const char* kX35 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
inline constexpr const char* kX40 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
inline constexpr const char* kX50 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";

}  // namespace lines::formrows
