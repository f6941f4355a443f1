#pragma once
// More rows of the line pages' forms, beside those of formrows.h: choice-only lists sorted by
// the control, plain edits, read-only numbers, check boxes over several lines, and the pictures of
// n characters of any kind.

#include "main/lines/formrows.h"

namespace lines::formrows {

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
    gui::ControlRow row = check(id, name, caption, x, y, w);
    row.height = 9 * lines + 2;
    return row;
}
inline constexpr const char* kX10 = "XXXXXXXXXX";
inline constexpr const char* kX15 = "XXXXXXXXXXXXXXX";
inline constexpr const char* kX25 = "XXXXXXXXXXXXXXXXXXXXXXXXX";
inline constexpr const char* kX30 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
inline constexpr const char* kX35 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
inline constexpr const char* kX50 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";

}  // namespace lines::formrows
