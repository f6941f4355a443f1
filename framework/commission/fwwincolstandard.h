#pragma once
// The commission build's browser column helpers (COLSTANDARD): the edit a cell is edited in,
// and the colouring of a cell by its text. The grid kit's columns are not made to be derived
// from (see framework/colstandard.h), so these are functions over a column's data; a browser
// that edits or colours its cells calls them.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/dbf/dbffile.h"
#include "platform/gui/color.h"
#include "platform/gui/geometry.h"

namespace gui {
class SingleLineEdit;
class Window;
}  // namespace gui

namespace fwc {

// The GUI library's predefined colours by number: 0 black, 1 blue, 2 cyan, 3 green,
// 4 magenta, 5 red, 6 yellow, 7 white; another number gives black.
gui::Color predefinedColor(int number);

// The window that owns a browser whose cells DRAWCELL colours.
class CellBrushOwner {
public:
    virtual ~CellBrushOwner() = default;
    virtual gui::Color BRUSHGREEN() const = 0;
    virtual gui::Color BRUSHWHITE() const = 0;
};

struct CellLook {
    gui::Color text;
    gui::Color background;
};

// A text whose first character sorts after "D" gets the predefined colour 4 on the window's
// green brush; any other (an empty text too) the colour (1, 1, 1) on its white brush.
CellLook DRAWCELL(std::string_view cellText, const CellBrushOwner& window);

// The edit of a cell edited in place, made on the browser's window: a single-line edit at the
// rectangle, without the sunken frame, in overwrite mode and the font EDITFONT, typed after
// the column's field spec when it has one, showing the cell's text without trailing blanks.
// The caller hands it to the window (addControl) and places it.
std::unique_ptr<gui::SingleLineEdit> GETEDITOBJECT(gui::Window& owner, int id,
                                                   const gui::Rect& rect, std::string_view cellText,
                                                   const std::optional<dbf::FieldSpec>& spec);

}  // namespace fwc
