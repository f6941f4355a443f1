#pragma once
// Support for the framework's control tests: the user's keys and clicks as real Qt events (so
// that they take the road a keyboard and a mouse take), a scratch folder, a fixed today, and a
// window that records what its controls tell it.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/calendarcontrol.h"
#include "framework/fieldowner.h"
#include "framework/winmessage.h"
#include "platform/gui/control.h"
#include "platform/gui/window.h"
#include "platform/runtime/clock.h"
#include "tests/support/scratchfolder.h"

// Dates in failure messages as "dd.mm.yyyy".
namespace rt {
inline void PrintTo(const Date& d, std::ostream* os) {
    *os << (d.isEmpty() ? std::string("(empty date)") : dtoc(d));
}
}  // namespace rt

namespace fwtest {

// One key press and release. text is what the key types ("" for none).
inline void key(QWidget* w, int qtKey, const QString& text = {},
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QApplication::sendEvent(w, &release);
}

// Types the keys of a script: printable characters as they are, and
//   \b  Backspace       ~D  Delete         ~+  keypad plus    ~-  keypad minus
//   ~V  Ctrl+V          ~T  Tab            ~R  Return
inline void type(QWidget* w, const std::string& keys) {
    const QString s = QString::fromStdString(keys);
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('~') && i + 1 < s.size()) {
            const QChar k = s.at(++i);
            if (k == QLatin1Char('D'))
                key(w, Qt::Key_Delete, QString(QChar(0x7F)));
            else if (k == QLatin1Char('+'))
                key(w, Qt::Key_Plus, QStringLiteral("+"), Qt::KeypadModifier);
            else if (k == QLatin1Char('-'))
                key(w, Qt::Key_Minus, QStringLiteral("-"), Qt::KeypadModifier);
            else if (k == QLatin1Char('V'))
                key(w, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
            else if (k == QLatin1Char('T'))
                key(w, Qt::Key_Tab, QStringLiteral("\t"));
            else if (k == QLatin1Char('R'))
                key(w, Qt::Key_Return, QStringLiteral("\r"));
            continue;
        }
        if (c == QLatin1Char('\b')) {
            key(w, Qt::Key_Backspace, QStringLiteral("\b"));
            continue;
        }
        int code = c.unicode();
        if (c.isLetter()) code = c.toUpper().unicode();
        switch (c.unicode()) {
            case '+':
                code = Qt::Key_Plus;
                break;
            case '-':
                code = Qt::Key_Minus;
                break;
            case '*':
                code = Qt::Key_Asterisk;
                break;
            case '.':
                code = Qt::Key_Period;
                break;
            case ',':
                code = Qt::Key_Comma;
                break;
            case ' ':
                code = Qt::Key_Space;
                break;
            default:
                break;
        }
        key(w, code, QString(c));
    }
}

inline void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const QPointF local(at);
    QMouseEvent e(type, local, w->mapToGlobal(local), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void click(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    mouse(w, QEvent::MouseButtonPress, at, button);
    mouse(w, QEvent::MouseButtonRelease, at, button);
}

// A left click as the desktop delivers it, so that it moves the focus into the widget too.
inline void clickInto(QWidget* w, QPoint at) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

// Press, release, double-click, release: what the desktop sends for a double-click.
inline void doubleClick(QWidget* w, QPoint at) {
    click(w, at);
    mouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

// Opens the edit's context menu as a right click does and chooses "Einfügen" in it.
inline void pasteByContextMenu(QWidget* w) {
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* a : menu->actions()) {
            if (a->text().startsWith(QLineEdit::tr("&Paste"))) {
                a->trigger();
                break;
            }
        }
        menu->close();
    });
    const QPoint at(5, 5);
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &e);
}

// Shows the window and makes it the active one, so that focus events flow.
inline void activate(gui::Window& window) {
    QWidget* frame = window.frameWidget();
    frame->show();
    QApplication::setActiveWindow(frame->window());
    QApplication::processEvents();
}

// Lets posted requests (next field, caret placement) run.
inline void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// A fixed today for the length of a test.
class Today {
public:
    explicit Today(rt::Date d) : clock_(d, {}), scope_(clock_) {}

private:
    rt::FixedClock clock_;
    rt::ScopedClock scope_;
};

// Counts the beeps of refused keys.
class BeepCounter {
public:
    BeepCounter() : previous_(fw::setBeepHandler([this] { ++count; })) {}
    ~BeepCounter() { fw::setBeepHandler(std::move(previous_)); }
    int count = 0;

private:
    fw::BeepHandler previous_;
};

// A window with the settings the framework's data-window base keeps for its fields.
class FieldWindow : public gui::Window, public fw::FieldOwner {
public:
    using gui::Window::Window;
    bool VALID() const override { return valid; }
    void VALID(bool v) override {
        valid = v;
        validHistory.push_back(v);
    }
    bool FIELDKEYS() const override { return fieldKeys; }
    void FIELDKEYS(bool on) override {
        fieldKeys = on;
        ++fieldKeysChanges;
    }

    template <class T, class... Args>
    T& add(Args&&... args) {
        return static_cast<T&>(addControl(std::make_unique<T>(*this, std::forward<Args>(args)...)));
    }

    bool valid = true;
    std::vector<bool> validHistory;
    bool fieldKeys = false;
    int fieldKeysChanges = 0;
};

// A date written day, month, year, as the tests read them.
inline rt::Date d(int day, int month, int year) {
    return rt::Date::fromYmd(year, month, day);
}

// The centre of a cell of a calendar's grid, from the control's geometry.
inline QPoint cell(const fw::CALENDARCONTROL& c, int column, int row) {
    const long w = c.NGRIDWIDTH() / 7;
    const long h = c.NGRIDHEIGHT() / 7;
    return QPoint(int(c.NGRIDLEFT() + column * w + w / 2), int(c.NGRIDTOP() + row * h + h / 2));
}

}  // namespace fwtest
