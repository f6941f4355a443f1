#pragma once
// SYSTEMCOLOR: a colour taken from one of the desktop's colour settings, by the index the
// program uses for it (4 the menu colour, 15 the button face ...).
//
// The desktop here is Qt's palette: each index maps to the palette role that plays the same
// part, so that the program's flat toolbar and title bars follow the user's colour scheme. An
// index the desktop has no colour for gives black, as the original colour query did.

#include "platform/gui/color.h"

namespace fw {

namespace syscolor {
inline constexpr int Menu = 4;
inline constexpr int Window = 5;
inline constexpr int MenuText = 7;
inline constexpr int WindowText = 8;
inline constexpr int Highlight = 13;
inline constexpr int HighlightText = 14;
inline constexpr int ButtonFace = 15;
inline constexpr int ButtonShadow = 16;
inline constexpr int GrayText = 17;
inline constexpr int ButtonText = 18;
inline constexpr int ButtonHighlight = 20;
}  // namespace syscolor

struct SYSTEMCOLOR : gui::Color {
    // The colour of the desktop's setting `index` (syscolor::...). Needs the application
    // object; before it exists the palette is Qt's default one.
    explicit SYSTEMCOLOR(int index);
};

}  // namespace fw
