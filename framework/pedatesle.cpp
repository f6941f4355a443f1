// The date field of most forms: date typing, keypad day steps, the date picker on double-click.
#include "framework/pedatesle.h"

#include <QString>

#include "framework/datetyping.h"
#include "framework/dlgcalendar.h"
#include "platform/gui/window.h"

namespace fw {

// Sorts the messages a hook delivers to a date field: keypad plus and minus step the date, the
// typed characters are swallowed, a double-click runs the picker, and the rest goes to the date
// typing. Steps and picked days are both written with setTypedText, while setText also puts the
// caret at the start.
PEDATESLE::PEDATESLE(gui::Window& owner, int id, std::string_view name)
    : gui::SingleLineEdit(owner, id, name),
      hook_(*this, [this](WinEvent& e) { return DISPATCH(e); }) {
    setValueType('D');
    const gui::Window::QuietEvents quiet(owner);
    setText(QString::fromStdU32String(std::u32string(kBlankDate)).toStdString());
}

PEDATESLE::~PEDATESLE() = default;

long PEDATESLE::DISPATCH(WinEvent& e) {
    if (e.message == wm::KEYDOWN && (e.wParam == vk::Add || e.wParam == vk::Subtract)) {
        if (!isReadOnly()) {
            gui::KeyEvent k;
            k.key = int(e.wParam);
            k.modifiers = e.modifiers;
            KEYDOWN(k);
        }
        // Consumed even when the field is read-only, so the key does not reach the date typing.
        return 1;
    }
    if (e.message == wm::CHAR && (e.wParam == U'+' || e.wParam == U'-')) {
        if (!isDateText(QString::fromStdString(text()).toStdU32String())) messageBeep();
        return 1;
    }
    if (e.message == wm::LBUTTONDBLCLK) {
        if (!isReadOnly()) {
            gui::MouseEvent m;
            m.position = {e.x(), e.y()};
            // Counted from the bottom edge: in a field 20 high, y 0 becomes 19.
            m.yUp = size().height - 1 - e.y();
            m.button = gui::MouseButton::Left;
            m.buttons = 1;
            m.modifiers = e.modifiers;
            MOUSEBUTTONDOUBLECLICK(m);
        }
        return 1;
    }
    return DATEDISPATCH(e);
}

void PEDATESLE::KEYDOWN(gui::KeyEvent& event) {
    gui::SingleLineEdit::KEYDOWN(event);
    if (event.key == vk::Add)
        stepDays(1);
    else if (event.key == vk::Subtract)
        stepDays(-1);
}

void PEDATESLE::stepDays(int days) {
    const rt::Date d = rt::ctod(text());
    // A blank or invalid text reads as the empty date and is left as it stands.
    if (d.isEmpty()) return;
    // Date arithmetic carries over month and year: 31.12.2024 plus 1 is 01.01.2025.
    const rt::Date next = d + days;
    if (next.isEmpty()) return;
    setTypedText(*this, dateText(next), 0);
    setValueChanged(true);
}

void PEDATESLE::MOUSEBUTTONDOUBLECLICK(const gui::MouseEvent&) {
    DLGCALENDAR picker(owner(), *this);
    picker.show();
    const rt::Date chosen = picker.DSELECTED();
    // An empty date means no day was chosen, so the text stays.
    if (!chosen.isEmpty()) setTypedText(*this, dateText(chosen), 0);
}

void PEDATESLE::setText(std::string_view text) {
    gui::SingleLineEdit::setText(text);
    setSelection(0, 0);
}

long PEDATESLE::DATEDISPATCH(WinEvent& e) {
    return dispatchDateTyping(*this, e);
}

}  // namespace fw
