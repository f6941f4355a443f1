#pragma once
// The events that reach a window's and a control's event methods.
//
// Positions are in pixels of the window's client area (of the control for a control's own
// mouse events), top-down; yUp is the same position counted upwards from the bottom edge,
// the form in which some of the program's rectangles are given.
//
// Key codes are the program's virtual-key numbers (gui::key), so that its comparisons with
// 13, 38, 40 or 112 keep working.

#include <string>

#include "platform/gui/geometry.h"

namespace gui {

class Control;
class Menu;

struct Event {};

// An event of one control (click, change, selection). name() is the control's name, the text
// the program compares ("PSHOK").
struct ControlEvent {
    Control* control = nullptr;
    std::string name() const;
};

// A control or the window itself (control == nullptr) got or lost the keyboard focus.
struct FocusChangeEvent {
    Control* control = nullptr;
    bool gotFocus = false;
};

enum class MouseButton { None, Left, Right, Middle };

namespace modifier {
inline constexpr unsigned Shift = 1;
inline constexpr unsigned Ctrl = 2;
inline constexpr unsigned Alt = 4;
}  // namespace modifier

struct MouseEvent {
    Point position;
    int yUp = 0;
    MouseButton button = MouseButton::None;  // the button that changed; None for moves
    unsigned buttons = 0;                    // buttons held: 1 left, 2 right, 4 middle
    unsigned modifiers = 0;
};

// A key press or release. A handler that calls consume() keeps the key from the control's or
// window's own handling.
struct KeyEvent {
    int key = 0;             // virtual-key number
    char32_t character = 0;  // the character typed, 0 for keys that type none
    unsigned modifiers = 0;
    bool autoRepeat = false;
    bool consumed = false;
    void consume() { consumed = true; }
};

struct ResizeEvent {
    Size size;  // new client size
};

// A menu item chosen (menu bar, toolbar, accelerator, pop-up).
struct MenuCommandEvent {
    int itemId = 0;
    std::string name;  // the item's command name; empty when it has none
    Menu* menu = nullptr;
};

// An event of a list view: the item (row, -1 for none) and, for column clicks, the column.
struct ListViewEvent {
    Control* control = nullptr;
    int item = -1;
    int column = -1;
    bool selected = false;  // LISTVIEWITEMCHANGED: the item is selected now
    std::string name() const;
};

// Virtual-key numbers.
namespace key {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Apps = 93;
inline constexpr int F1 = 112;  // F1 .. F12: 112 .. 123
// Digits and letters are their upper-case character codes ('0' .. '9', 'A' .. 'Z').
}  // namespace key

}  // namespace gui
