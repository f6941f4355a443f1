// Turning a control's Qt key and mouse events into the window messages its DISPATCH handles.
#include "framework/winmessage.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include "platform/gui/control.h"
#include "platform/gui/event.h"
#include "platform/gui/menu.h"
#include "platform/runtime/error.h"

namespace fw {

namespace {

// Qt events of the control's widget reach MessageHook::Filter, which turns them into WinEvent
// values and hands these to the control's dispatch function; an answer of 1 keeps the event from
// the widget. A key is read twice, as a virtual key and as a character, and key() sends the two as
// separate messages. popupContextMenu brings a menu choice back through a dispatch of the same
// kind, later, from the event loop. The beep handler stands apart as one function shared by the
// whole process.
int virtualKeyOf(const QKeyEvent& e) {
    const int k = e.key();
    const bool keypad = (e.modifiers() & Qt::KeypadModifier) != 0;
    // Qt's codes for digits and letters equal their ASCII codes, which are also the virtual keys,
    // so the main row needs no mapping: 7 there gives 55, on the keypad 96 + 7 = 103.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? vk::Numpad0 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return gui::key::F1 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Plus:
            return keypad ? vk::Add : vk::OemPlus;
        case Qt::Key_Minus:
            return keypad ? vk::Subtract : vk::OemMinus;
        case Qt::Key_Asterisk:
            return keypad ? vk::Multiply : vk::OemPlus;
        case Qt::Key_Slash:
            return keypad ? vk::Divide : 0;
        case Qt::Key_Period:
            return keypad ? vk::Decimal : vk::OemPeriod;
        case Qt::Key_Comma:
            return keypad ? vk::Decimal : vk::OemComma;
        case Qt::Key_Space:
            return gui::key::Space;
        case Qt::Key_Backspace:
            return gui::key::Back;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Key_Backtab; both give Tab, and the Shift bit in the message's
        // modifiers tells them apart.
        case Qt::Key_Backtab:
            return gui::key::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return gui::key::Return;
        case Qt::Key_Escape:
            return gui::key::Escape;
        case Qt::Key_PageUp:
            return gui::key::PageUp;
        case Qt::Key_PageDown:
            return gui::key::PageDown;
        case Qt::Key_End:
            return gui::key::End;
        case Qt::Key_Home:
            return gui::key::Home;
        case Qt::Key_Left:
            return gui::key::Left;
        case Qt::Key_Up:
            return gui::key::Up;
        case Qt::Key_Right:
            return gui::key::Right;
        case Qt::Key_Down:
            return gui::key::Down;
        case Qt::Key_Insert:
            return gui::key::Insert;
        case Qt::Key_Delete:
            return gui::key::Delete;
        case Qt::Key_Menu:
            return gui::key::Apps;
        case Qt::Key_Shift:
            return gui::key::Shift;
        case Qt::Key_Control:
            return gui::key::Control;
        case Qt::Key_Alt:
            return gui::key::Alt;
        default:
            // With 0, key() sends no key-down, yet a character still goes out: the main-row slash
            // arrives as CHAR 47 alone.
            return 0;
    }
}

// The character the key types, 0 for none. Ctrl with a letter types the control character
// (Ctrl+V: 22), whatever text the desktop put into the event; keys held with Alt type nothing.
char32_t characterOf(const QKeyEvent& e) {
    const Qt::KeyboardModifiers mods = e.modifiers();
    if (mods & Qt::AltModifier) return 0;
    if (e.key() == Qt::Key_Delete) return 0;
    if ((mods & Qt::ControlModifier) && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
        return char32_t(e.key() - Qt::Key_A + 1);
    const QString text = e.text();
    if (text.isEmpty()) return 0;
    // toUcs4 joins a surrogate pair, so a character outside the basic plane arrives whole; text
    // after the first character is dropped.
    const char32_t c = text.toUcs4().value(0);
    return c == 0x7F ? 0 : c;
}

unsigned modifiersOf(Qt::KeyboardModifiers m) {
    unsigned r = 0;
    if (m & Qt::ShiftModifier) r |= gui::modifier::Shift;
    if (m & Qt::ControlModifier) r |= gui::modifier::Ctrl;
    if (m & Qt::AltModifier) r |= gui::modifier::Alt;
    return r;
}

BeepHandler& beepHandler() {
    static BeepHandler handler;
    return handler;
}

}  // namespace

class MessageHook::Filter : public QObject {
public:
    Filter(gui::Control& control, Dispatch dispatch)
        : control_(control), dispatch_(std::move(dispatch)) {
        // The filter is installed here and nowhere else, so the widget must exist by now. Qt drops
        // it again when the Filter is destroyed.
        if (QWidget* w = control_.widget()) w->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != control_.widget()) return false;
        bool consumed = false;
        // A message whose work was aborted counts as handled.
        if (!rt::runFromLoop([&] { consumed = route(event); })) return true;
        return consumed;
    }

private:
    bool route(QEvent* event) {
        switch (event->type()) {
            case QEvent::KeyPress:
                return key(*static_cast<QKeyEvent*>(event));
            case QEvent::FocusIn:
            case QEvent::FocusOut: {
                // A pop-up menu takes the focus for a moment; the field keeps it.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason == Qt::PopupFocusReason) return false;
                WinEvent focus{event->type() == QEvent::FocusIn ? wm::SETFOCUS : wm::KILLFOCUS};
                if (reason == Qt::ActiveWindowFocusReason) focus.lParam = kWindowFocus;
                return send(focus);
            }
            case QEvent::MouseButtonDblClick: {
                const auto& m = *static_cast<QMouseEvent*>(event);
                if (m.button() != Qt::LeftButton) return false;
                return send(mouse(wm::LBUTTONDBLCLK, m));
            }
            case QEvent::MouseButtonPress: {
                const auto& m = *static_cast<QMouseEvent*>(event);
                if (m.button() != Qt::RightButton) return false;
                return send(mouse(wm::RBUTTONDOWN, m));
            }
            case QEvent::ContextMenu: {
                const auto& c = *static_cast<QContextMenuEvent*>(event);
                WinEvent e{wm::CONTEXTMENU};
                // The position is packed as y * 65536 + x: (300, 200) gives 13107500. With 64-bit
                // pointers even (-1, -1) packs to the positive 4294967295, so it is not taken for
                // the keyboard's -1.
                e.lParam = c.reason() == QContextMenuEvent::Keyboard
                               ? -1
                               : WinEvent::makeLParam(c.globalPos().x(), c.globalPos().y());
                return send(e);
            }
            default:
                return false;
        }
    }

    // The event is a copy, so whatever a handler writes into result is lost; key() calls dispatch_
    // directly for GETDLGCODE because it needs that value.
    bool send(WinEvent e) { return dispatch_(e) == 1; }

    static WinEvent mouse(unsigned message, const QMouseEvent& m) {
        const QPoint p = m.position().toPoint();
        WinEvent e{message};
        e.lParam = WinEvent::makeLParam(p.x(), p.y());
        e.modifiers = modifiersOf(m.modifiers());
        return e;
    }

    bool key(const QKeyEvent& k) {
        const int code = virtualKeyOf(k);
        const char32_t ch = characterOf(k);
        const unsigned mods = modifiersOf(k.modifiers());
        const bool dialogKey =
            code == gui::key::Tab || code == gui::key::Return || code == gui::key::Escape;
        if (dialogKey) {
            WinEvent ask{wm::GETDLGCODE, std::uintptr_t(code)};
            ask.modifiers = mods;
            dispatch_(ask);
            // The answer of dispatch_ is ignored here; the flag in result decides. Without it the
            // event goes on before any key message is sent.
            if ((ask.result & DLGC_WANTALLKEYS) == 0) return false;
        }
        WinEvent down{wm::KEYDOWN, std::uintptr_t(code)};
        down.modifiers = mods;
        bool consumed = code != 0 && dispatch_(down) == 1;
        if (ch != 0) {
            WinEvent typed{wm::CHAR, std::uintptr_t(ch)};
            typed.modifiers = mods;
            // dispatch_ stands first so that the character is sent even after a consumed key-down;
            // the other way round || would skip it. Ctrl+V sends KEYDOWN 86, then CHAR 22, and one
            // answer of 1 is enough to consume the press.
            consumed = dispatch_(typed) == 1 || consumed;
        }
        // A dialog key that comes this far was claimed by the control, so the form must not act on
        // it as well, even if neither message was answered with 1.
        return consumed || dialogKey;
    }

    gui::Control& control_;
    Dispatch dispatch_;
};

MessageHook::MessageHook(gui::Control& control, Dispatch dispatch)
    : filter_(std::make_unique<Filter>(control, std::move(dispatch))) {}

// Defined here because unique_ptr can delete a Filter only where that class is complete.
MessageHook::~MessageHook() = default;

void popupContextMenu(gui::Control& control, gui::Point screenPosition,
                      const MessageHook::Dispatch& dispatch) {
    gui::Menu* menu = control.contextMenu();
    if (menu == nullptr) return;
    // popup() returns while the menu is still open, so the menu lives on the heap without a parent
    // and deletes itself when it closes.
    auto* popup = new QMenu;
    popup->setAttribute(Qt::WA_DeleteOnClose);
    for (const int id : menu->itemIds()) {
        QAction* a = popup->addAction(QString::fromStdString(menu->itemText(id)));
        a->setEnabled(menu->isItemEnabled(id));
        // The control's widget goes with the control: no choice reaches a control that is gone.
        QObject::connect(a, &QAction::triggered, control.widget(), [dispatch, id] {
            // This runs after popupContextMenu has returned, so the lambda holds its own copies of
            // dispatch and id; the caller's reference may be gone by then.
            rt::runFromLoop([&] {
                WinEvent e{wm::COMMAND, std::uintptr_t(id)};
                dispatch(e);
            });
        });
    }
    popup->popup(QPoint(screenPosition.x, screenPosition.y));
}

BeepHandler setBeepHandler(BeepHandler handler) {
    // Moving leaves the stored function in an unspecified state, so the assignment must follow at
    // once. Passing the returned function back in restores the earlier handler.
    BeepHandler previous = std::move(beepHandler());
    beepHandler() = std::move(handler);
    return previous;
}

void messageBeep() {
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

}  // namespace fw
