#pragma once
// The window messages that the framework's edit controls handle in their DISPATCH methods, and
// the hook that turns the Qt events of a control's widget into such messages.
//
// The typing rules of the date and number edits are rules about what the keyboard sends: a key
// press is a key-down message (KEYDOWN, the virtual-key code in wParam) followed, when the key
// types a character, by a character message (CHAR, the character code in wParam). Backspace
// types 8 and Ctrl+V types the control character 22; Delete and the arrows type nothing. A
// DISPATCH answers 1 for a message it consumed; any other answer lets the widget's own handling
// run, as the platform edit's default processing did. A key press is kept from the widget when
// its key-down or its character message was consumed.
//
// The keys a dialog keeps for itself (Tab, Return, Escape) first ask the control with
// GETDLGCODE (wParam the virtual key): only a control that puts DLGC_WANTALLKEYS into the
// message's result gets them as key-down and character messages; for every other control they
// keep their meaning for the form (next field, default button, close).

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gui/geometry.h"

namespace gui {
class Control;
}  // namespace gui

namespace fw {

// Message numbers.
namespace wm {
inline constexpr unsigned SETFOCUS = 0x0007;
inline constexpr unsigned KILLFOCUS = 0x0008;
inline constexpr unsigned CONTEXTMENU = 0x007B;
inline constexpr unsigned GETDLGCODE = 0x0087;
inline constexpr unsigned KEYDOWN = 0x0100;
inline constexpr unsigned CHAR = 0x0102;
inline constexpr unsigned COMMAND = 0x0111;
inline constexpr unsigned LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned RBUTTONDOWN = 0x0204;
}  // namespace wm

// The answer to GETDLGCODE of a control that wants every key, Tab, Return and Escape included.
inline constexpr long DLGC_WANTALLKEYS = 4;

// The lParam of SETFOCUS and KILLFOCUS when the focus comes or goes with the window's
// activation (a message box over it and back, another window, the window shown) rather than by
// a move within the window: the control stays the one being edited, and its caret stays where
// the user left it.
inline constexpr std::intptr_t kWindowFocus = 1;

// Virtual keys beyond gui::key.
namespace vk {
inline constexpr int Add = 107;       // + on the numeric keypad
inline constexpr int Subtract = 109;  // - on the numeric keypad
inline constexpr int Decimal = 110;   // decimal key of the numeric keypad
inline constexpr int Multiply = 106;
inline constexpr int Divide = 111;
inline constexpr int Numpad0 = 96;  // .. Numpad9 = 105
inline constexpr int OemPlus = 0xBB;
inline constexpr int OemComma = 0xBC;
inline constexpr int OemMinus = 0xBD;
inline constexpr int OemPeriod = 0xBE;
}  // namespace vk

struct WinEvent {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    // Mouse messages: x in the low 16 bits, y in the high 16 bits (pixels of the control, y
    // from the top edge); CONTEXTMENU: the same for the screen position, or -1 from the keyboard.
    std::intptr_t lParam = 0;
    // The value a handler hands back beside its answer (the code of GETDLGCODE).
    long result = 0;
    // For keys: the Qt modifiers held (gui::modifier bits).
    unsigned modifiers = 0;

    static std::intptr_t makeLParam(int x, int y) {
        return std::intptr_t((std::uint32_t(std::uint16_t(x))) |
                             (std::uint32_t(std::uint16_t(y)) << 16));
    }
    int x() const { return int(std::int16_t(std::uint32_t(lParam) & 0xFFFF)); }
    int y() const { return int(std::int16_t((std::uint32_t(lParam) >> 16) & 0xFFFF)); }
};

// Routes the Qt events of a control's widget to a DISPATCH for as long as it lives. Make it a
// member of the control, so that it goes before the control's widget does: no event reaches a
// control that is being destroyed. The hook sees the events before the window layer does; a
// consumed message never reaches the layer's event methods nor the widget.
class MessageHook {
public:
    using Dispatch = std::function<long(WinEvent&)>;

    MessageHook(gui::Control& control, Dispatch dispatch);
    ~MessageHook();
    MessageHook(const MessageHook&) = delete;
    MessageHook& operator=(const MessageHook&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

// Shows the control's context menu (when it has one) as a pop-up at a screen position and
// returns at once; the entry the user chooses comes back to dispatch as a menu command (COMMAND
// with the entry's id in wParam, lParam 0), as long as the control lives.
void popupContextMenu(gui::Control& control, gui::Point screenPosition,
                      const MessageHook::Dispatch& dispatch);

// The simple beep of a refused key (the platform's MessageBeep(-1)). Tests replace it; the
// function returns the one it replaced (an empty function: the desktop's beep).
using BeepHandler = std::function<void()>;
BeepHandler setBeepHandler(BeepHandler handler);
void messageBeep();

}  // namespace fw
