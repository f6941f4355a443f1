#pragma once
// A font as the forms name it: family, size in points, and the style.
//
// The forms were drawn with the fonts of another desktop ("MS Sans Serif", "Arial", ...). They
// are mapped to metric-compatible fonts installed here (see fontFamilyFor), so that texts keep
// the width the forms were laid out for.

#include <string>
#include <string_view>

namespace gui {

struct Font {
    std::string family = "MS Sans Serif";
    int pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

// The installed family used for a family named in a form: "MS Sans Serif", "MS Shell Dlg",
// "Microsoft Sans Serif", "Arial" and "Tahoma" map to "Liberation Sans", "Times New Roman" to
// "Liberation Serif", "Courier New" and "Courier" to "Liberation Mono"; any other name is used as
// given.
std::string fontFamilyFor(std::string_view family);

}  // namespace gui
