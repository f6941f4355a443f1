// The data browser's hand-on of double-clicks, Return, keys and context menus to its owner.
#include "framework/brwstandard.h"

#include <QString>
#include <QWidget>

#include "framework/colstandard.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"

namespace fw {

namespace {

// The window's method of that name without arguments, when its class has one.
bool runCommand(gui::Window& window, std::string_view name) {
    if (const gui::CommandTable::Handler* handler = window.commands().find(name)) {
        (*handler)(window);
        // True means that the window has such a command, not that it achieved anything; the
        // handler's result is not looked at.
        return true;
    }
    return false;
}

// The length of 1 is passed along, so the array needs no terminating zero. A character beyond
// ASCII gives several bytes: U+00E4 becomes C3 A4.
std::string utf8Of(char32_t c) {
    const char32_t text[1] = {c};
    return QString::fromUcs4(text, 1).toStdString();
}

}  // namespace

BRWSTANDARD::BRWSTANDARD(gui::Window& owner, int id, std::string_view name)
    : grid::Browser(owner, id, name) {}

BRWSTANDARD::~BRWSTANDARD() = default;

grid::BrowserEvent BRWSTANDARD::currentEvent() {
    return grid::BrowserEvent{this, CurrentRow(), 0};
}

// Asks the owner first and the owner's owner only if the first has no taker. For each window the
// BrowserOwner interface goes before a command of that name, so a window with both gets one call.
// If neither window takes it, nothing happens.
BRWSTANDARD& BRWSTANDARD::CELLDOUBLECLICK() {
    const auto tell = [this](gui::Window* window) {
        if (window == nullptr) return false;
        if (auto* o = dynamic_cast<grid::BrowserOwner*>(window)) {
            o->CELLDOUBLECLICK(currentEvent());
            return true;
        }
        return runCommand(*window, "CELLDOUBLECLICK");
    };
    if (!tell(&owner())) tell(owner().owner());
    return *this;
}

// The browser's own reaction comes first, then baseDispatch runs for the same message and supplies
// the result.
bool BRWSTANDARD::DISPATCH(const BrowserMessage& message) {
    switch (message.kind) {
        case BrowserMessage::Kind::SetFocus:
            if (QWidget* w = owner().clientWidget()) w->repaint();
            break;
        case BrowserMessage::Kind::ReturnKeyUp:
            // Return goes to the first that exists: the owner's interface, its ONRETURNKEYUP
            // command, or else the double-click path, so that Return then acts like a
            // double-click.
            if (auto* o = dynamic_cast<ReturnKeyUpOwner*>(&owner()))
                o->ONRETURNKEYUP();
            else if (!runCommand(owner(), "ONRETURNKEYUP"))
                CELLDOUBLECLICK();
            break;
        case BrowserMessage::Kind::KeyUp:
            // Keys without a character skip ONKEYUP but still reach baseDispatch below.
            if (message.character != 0) {
                if (auto* o = dynamic_cast<KeyUpOwner*>(&owner()))
                    o->ONKEYUP(utf8Of(message.character));
            }
            break;
        case BrowserMessage::Kind::ContextMenu:
            if (gui::Menu* menu = contextMenu()) {
                gui::Window* target = owner().owner() != nullptr ? owner().owner() : &owner();
                menu->showPopup(*target, message.screenPosition, -1, false);
            }
            break;
        case BrowserMessage::Kind::Other:
            break;
    }
    return baseDispatch(message);
}

bool BRWSTANDARD::baseDispatch(const BrowserMessage& message) {
    auto* o = dynamic_cast<grid::BrowserOwner*>(&owner());
    switch (message.kind) {
        case BrowserMessage::Kind::ReturnKeyUp:
        case BrowserMessage::Kind::KeyUp:
            if (message.key == nullptr) return false;
            // The qualified call is needed: a plain KEYUP would land in this class's override,
            // which dispatches again, and the two would call each other without end.
            grid::Browser::KEYUP(*message.key);
            return o != nullptr;
        case BrowserMessage::Kind::ContextMenu:
            if (o == nullptr) return false;
            o->browserContextMenu(currentEvent(), message.screenPosition);
            return true;
        case BrowserMessage::Kind::SetFocus:
        case BrowserMessage::Kind::Other:
            break;
    }
    return false;
}

// While the owner is quiet the key is dropped entirely, without reaching the base class. The
// message merely points at the caller's event, which works because DISPATCH finishes before this
// returns.
void BRWSTANDARD::KEYUP(gui::KeyEvent& event) {
    if (owner().eventsQuiet()) return;
    BrowserMessage message;
    message.key = &event;
    if (event.key == gui::key::Return) {
        message.kind = BrowserMessage::Kind::ReturnKeyUp;
    } else {
        message.kind = BrowserMessage::Kind::KeyUp;
        message.character = event.character;
    }
    DISPATCH(message);
}

// Quiet owners miss just the SetFocus message; the base class is told of focus gained and lost in
// either case.
void BRWSTANDARD::FOCUSCHANGE(const gui::FocusChangeEvent& event) {
    if (event.gotFocus && !owner().eventsQuiet()) {
        BrowserMessage message;
        message.kind = BrowserMessage::Kind::SetFocus;
        DISPATCH(message);
    }
    grid::Browser::FOCUSCHANGE(event);
}

void BRWSTANDARD::cellDoubleClicked(const grid::BrowserEvent&) {
    CELLDOUBLECLICK();
}

void BRWSTANDARD::contextMenuRequested(const grid::BrowserEvent&, gui::Point screenPosition) {
    BrowserMessage message;
    message.kind = BrowserMessage::Kind::ContextMenu;
    message.screenPosition = screenPosition;
    DISPATCH(message);
}

// Adds up the widths of the columns before this one. With widths 50 and 80, column 1 starts at 0
// and column 3 at 130.
std::uint32_t BRWSTANDARD::GETXPOS(int column) const {
    std::uint32_t x = 0;
    for (int n = 1; n < column; ++n) x += PXLWIDTH(GetOpenColumn(n));
    return x;
}

std::uint32_t BRWSTANDARD::GETWIDTH(int column) const {
    return PXLWIDTH(GetOpenColumn(column));
}

std::uint32_t BRWSTANDARD::GETWIDTH() const {
    const int last = ColumnCount();
    // The start of the last column plus its width is the total; the check avoids asking for column
    // 0 when there are none.
    return last > 0 ? GETXPOS(last) + GETWIDTH(last) : 0u;
}

gui::Point BRWSTANDARD::GETCOLORIGIN(int column) const {
    return {owner().origin().x + static_cast<int>(GETXPOS(column)), 0};
}

gui::Size BRWSTANDARD::GETCOLSIZE(int column) const {
    return {static_cast<int>(GETWIDTH(column)), 20};
}

}  // namespace fw
