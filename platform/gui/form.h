#pragma once
// Forms as data: a window's layout is a table of rows, one per control, and buildForm creates
// the controls of such a table in the order of their ids.
//
// Positions and sizes are given in dialog units of the form's font: one unit is a quarter of
// the font's average character width across and an eighth of its character height down
// (DialogUnits). A form whose rows measure y upwards from the bottom edge says so once
// (yFromBottom), and the builder converts. Tables are meant to be written as constexpr arrays:
//
//   constexpr gui::ControlRow kRows[] = {
//       {.id = 100, .kind = gui::ControlKind::FixedText, .name = "TXTNAME", .text = "Name",
//        .x = 7, .y = 7, .width = 40, .height = 8},
//       {.id = 101, .kind = gui::ControlKind::SingleLineEdit, .name = "NAME",
//        .x = 50, .y = 6, .width = 120, .height = 12, .picture = "!XXXXXXXXXXXXXXX"},
//   };
//   constexpr gui::FormSpec kForm{.name = "DLGNAME", .caption = "Name", .width = 180,
//                                 .height = 60, .controls = kRows};
//
// A row may name the class its control is made of (className, "SLESELECTION0"); classes are
// registered with registerControlClass by the level that defines them. A row without one gets
// the layer's control of its kind.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/gui/control.h"
#include "platform/gui/fieldtie.h"
#include "platform/gui/font.h"
#include "platform/gui/geometry.h"

namespace gui {

class Window;

// Style switches of a row.
namespace style {
inline constexpr std::uint32_t Disabled = 1u << 0;
inline constexpr std::uint32_t Hidden = 1u << 1;
inline constexpr std::uint32_t ReadOnly = 1u << 2;
inline constexpr std::uint32_t Password = 1u << 3;
inline constexpr std::uint32_t DefaultButton = 1u << 4;  // push button pressed by Return
inline constexpr std::uint32_t ToggleButton = 1u << 5;   // check box shown as a push button
inline constexpr std::uint32_t Sorted = 1u << 6;         // combo and list box
inline constexpr std::uint32_t Editable = 1u << 7;       // combo box with an edit field
inline constexpr std::uint32_t AlignRight = 1u << 8;     // fixed text
inline constexpr std::uint32_t AlignCenter = 1u << 9;    // fixed text
inline constexpr std::uint32_t Group = 1u << 10;         // radio button: starts a new group
inline constexpr std::uint32_t MultiSelect = 1u << 11;   // list box
inline constexpr std::uint32_t Overwrite = 1u << 12;     // single-line edit starts overwriting
inline constexpr std::uint32_t TextLeft = 1u << 13;      // check box: its text left of the box
}  // namespace style

// A font as constexpr data.
struct FontSpec {
    const char* family = "MS Sans Serif";
    int pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Font font() const { return Font{family, pointSize, bold, italic, underline}; }
};

struct ControlRow {
    int id = 0;
    ControlKind kind = ControlKind::FixedText;
    const char* name = nullptr;
    const char* text = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    const FontSpec* font = nullptr;  // nullptr: the form's font
    std::uint32_t style = 0;         // style::...
    const char* bitmap = nullptr;    // picture of a button, icon or bitmap
    const char* tooltip = nullptr;
    const char* picture = nullptr;  // edit picture
    int maxLength = 0;              // single-line edit; 0: no limit
    const char* className = nullptr;
};

struct FormSpec {
    const char* name = nullptr;
    const char* caption = nullptr;
    int width = 0;  // client area, dialog units
    int height = 0;
    FontSpec font{};
    bool yFromBottom = false;
    std::span<const ControlRow> controls{};
    // The controls whose texts the window stores into table fields (fieldtie.h); the window
    // keeps them (Window::fieldTies) for tieToFields and putTiedTexts.
    FieldTies fields{};
};

// Dialog units of one font, in pixels.
struct DialogUnits {
    int charWidth = 0;   // average width of a character
    int charHeight = 0;  // height of a line of text as it is laid out

    static DialogUnits of(const Font& font);
    // Rounded to the nearest pixel.
    int x(int dlu) const;
    int y(int dlu) const;
};

// The pixel rectangle of a row on a form: y counted from the top edge, or converted from the
// bottom edge when the form says so. A drop-down list given more than one line
// (kComboLineHeight dialog units) is given the height of its opened list: its closed box is
// kComboBoxHeight units high.
constexpr int kComboLineHeight = 14;
constexpr int kComboBoxHeight = 12;
Rect pixelRect(const FormSpec& form, const ControlRow& row, const DialogUnits& units);

// Creates the form's controls on the window in id order, sets the window's client size,
// caption (when the form has one) and font, and names the window's surface widget after the
// form. Returns the dialog units it used.
DialogUnits buildForm(Window& window, const FormSpec& form);

// A control class a row may name. The factory makes the control on the window; the builder
// then places it and applies the row.
using ControlFactory = std::function<std::unique_ptr<Control>(Window&, const ControlRow&)>;
void registerControlClass(std::string_view className, ControlFactory factory);
// The control of a row: its class's when one is registered under the row's class name, else
// the layer's control of the row's kind. Not yet placed or configured.
std::unique_ptr<Control> makeControl(Window& window, const ControlRow& row);

}  // namespace gui
