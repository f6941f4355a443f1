// Translating fonts, cursors, keys and mouse events between the layer's types and Qt's.
#include "platform/gui/qtconvert.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace gui::detail {

// Translates fonts both ways between the layer's type and Qt's, cursors towards Qt, and Qt's key
// and mouse events towards the layer. Each function builds its result from its arguments and keeps
// no state of its own. The two event translators share modifiersOf for the modifier flags, and
// toKeyEvent takes its key number from virtualKey.
QFont toQFont(const Font& font) {
    QFont f(qs(fontFamilyFor(font.family)));
    // QFont::setPointSize needs a size above zero, so 0 or a negative size becomes 8 points.
    f.setPointSize(font.pointSize > 0 ? font.pointSize : 8);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

Font fromQFont(const QFont& font) {
    Font f;
    f.family = str(font.family());
    // Qt gives -1 here for a font whose size was set in pixels; toQFont would turn that into 8
    // points.
    f.pointSize = font.pointSize();
    f.bold = font.bold();
    f.italic = font.italic();
    f.underline = font.underline();
    return f;
}

Qt::CursorShape toQtCursor(Cursor cursor) {
    switch (cursor) {
        case Cursor::Wait:
            return Qt::WaitCursor;
        case Cursor::Hand:
            return Qt::PointingHandCursor;
        case Cursor::IBeam:
            return Qt::IBeamCursor;
        case Cursor::Cross:
            return Qt::CrossCursor;
        case Cursor::SizeAll:
            return Qt::SizeAllCursor;
        case Cursor::Arrow:
            // Arrow leaves the switch for the shared return, which also covers a value outside the
            // enumerators.
            break;
    }
    return Qt::ArrowCursor;
}

int virtualKey(int qtKey) {
    // Works by offset, so the key::F numbers must run on without gaps as Qt's do: F5 gives key::F1
    // + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return key::F1 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;  // Qt uses the character codes for these, as the program does
    switch (qtKey) {
        case Qt::Key_Backspace:
            return key::Back;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Key_Backtab; both become Tab, and the Shift shows in the event's
        // modifiers.
        case Qt::Key_Backtab:
            return key::Tab;
        case Qt::Key_Return:
        // Key_Enter is the one on the numeric keypad.
        case Qt::Key_Enter:
            return key::Return;
        case Qt::Key_Shift:
            return key::Shift;
        case Qt::Key_Control:
            return key::Control;
        case Qt::Key_Alt:
            return key::Alt;
        case Qt::Key_Escape:
            return key::Escape;
        case Qt::Key_Space:
            return key::Space;
        case Qt::Key_PageUp:
            return key::PageUp;
        case Qt::Key_PageDown:
            return key::PageDown;
        case Qt::Key_End:
            return key::End;
        case Qt::Key_Home:
            return key::Home;
        case Qt::Key_Left:
            return key::Left;
        case Qt::Key_Up:
            return key::Up;
        case Qt::Key_Right:
            return key::Right;
        case Qt::Key_Down:
            return key::Down;
        case Qt::Key_Insert:
            return key::Insert;
        case Qt::Key_Delete:
            return key::Delete;
        case Qt::Key_Menu:
            return key::Apps;
        default:
            return 0;
    }
}

unsigned modifiersOf(Qt::KeyboardModifiers modifiers) {
    unsigned m = 0;
    // Each flag is tested by itself, so combinations add up; Qt's other modifiers, such as Meta,
    // are dropped.
    if (modifiers & Qt::ShiftModifier) m |= modifier::Shift;
    if (modifiers & Qt::ControlModifier) m |= modifier::Ctrl;
    if (modifiers & Qt::AltModifier) m |= modifier::Alt;
    return m;
}

KeyEvent toKeyEvent(const QKeyEvent& e) {
    KeyEvent k;
    k.key = virtualKey(e.key());
    const QString text = e.text();
    // Keys such as Return or Escape can carry a control character as text; these are not
    // printable, so character keeps its default and the key number alone tells what was pressed.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        const QList<uint> ucs4 = text.toUcs4();
        if (!ucs4.isEmpty()) k.character = char32_t(ucs4.front());
    }
    k.modifiers = modifiersOf(e.modifiers());
    k.autoRepeat = e.isAutoRepeat();
    return k;
}

MouseEvent toMouseEvent(const QMouseEvent& e, const QWidget& area) {
    MouseEvent m;
    const QPoint p = e.position().toPoint();
    m.position = {p.x(), p.y()};
    // Counts rows from the bottom: in an area 100 high, y 0 gives 99 and y 99 gives 0.
    m.yUp = area.height() - 1 - p.y();
    // button() is the button that caused this event, which is none for a move, whereas buttons()
    // below is the set held down.
    switch (e.button()) {
        case Qt::LeftButton:
            m.button = MouseButton::Left;
            break;
        case Qt::RightButton:
            m.button = MouseButton::Right;
            break;
        case Qt::MiddleButton:
            m.button = MouseButton::Middle;
            break;
        default:
            m.button = MouseButton::None;
    }
    // One bit for each held button: left and middle together give 5.
    if (e.buttons() & Qt::LeftButton) m.buttons |= 1;
    if (e.buttons() & Qt::RightButton) m.buttons |= 2;
    if (e.buttons() & Qt::MiddleButton) m.buttons |= 4;
    m.modifiers = modifiersOf(e.modifiers());
    return m;
}

}  // namespace gui::detail
