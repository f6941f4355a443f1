#pragma once
// The text routine behind the device's box text: lays a text out in a box, line by line, in
// one font, and says where each line goes and where the laid-out text ends.
//
// Lines break at CR, LF and CR LF. With word wrap a line also breaks at the last blank that
// lets it fit the box's width, and a word wider than the box is broken between characters, so
// that no text runs out of the box sideways. Nothing is clipped at the bottom: a text taller
// than the box goes on below it, and textBottom says how far.

#include <string>
#include <string_view>
#include <vector>

namespace report {

class DeviceFont;

// Alignment flags as the desktop's box-text call numbers them.
namespace boxalign {
inline constexpr int Left = 0;
inline constexpr int Center = 1;
inline constexpr int Right = 2;
inline constexpr int VCenter = 4;
}  // namespace boxalign

struct TextBoxLine {
    std::string text;
    int x = 0;  // left end
    int y = 0;  // top edge
    int width = 0;
};

struct TextBoxLayout {
    std::vector<TextBoxLine> lines;  // at least one, empty for an empty text
    int lastLineTop = 0;             // top edge of the last line
    int textBottom = 0;              // bottom edge of the last line
};

// Box edges in device units; right and bottom lie one beyond the box. flags: boxalign values
// (Center or Right, optionally with VCenter).
TextBoxLayout layoutTextBox(const DeviceFont& font, std::string_view text, int left, int top,
                            int right, int bottom, int flags, bool wordWrap);

}  // namespace report
