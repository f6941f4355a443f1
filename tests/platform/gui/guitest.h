#pragma once
// Support for the window-layer tests: the one QApplication of the test program (qtapp.cpp),
// and the user's actions as Qt events, so that they take the road a real key or click takes.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/gui/control.h"
#include "platform/gui/window.h"

namespace gui::testing {

// A window that writes down every event it receives, one line each ("EDITCHANGE NAME").
class RecordingWindow : public Window {
public:
    using Window::Window;
    std::vector<std::string> events;

    void clearEvents() { events.clear(); }
    std::size_t count(const std::string& line) const {
        std::size_t n = 0;
        for (const std::string& e : events) n += e == line ? 1 : 0;
        return n;
    }

    void BUTTONCLICK(const ControlEvent& e) override {
        events.push_back("BUTTONCLICK " + e.name());
        Window::BUTTONCLICK(e);
    }
    void EDITCHANGE(const ControlEvent& e) override { events.push_back("EDITCHANGE " + e.name()); }
    void EDITFOCUSCHANGE(const FocusChangeEvent& e) override {
        events.push_back(std::string("EDITFOCUSCHANGE ") + e.control->name() +
                         (e.gotFocus ? " got" : " lost"));
    }
    void LISTBOXSELECT(const ControlEvent& e) override {
        events.push_back("LISTBOXSELECT " + e.name());
    }
    void LISTBOXCLICK(const ControlEvent& e) override {
        events.push_back("LISTBOXCLICK " + e.name());
    }
    void TABSELECT(const ControlEvent& e) override { events.push_back("TABSELECT " + e.name()); }
    void LISTVIEWITEMCHANGED(const ListViewEvent& e) override {
        events.push_back("LISTVIEWITEMCHANGED " + e.name() + " " + std::to_string(e.item) +
                         (e.selected ? " selected" : " deselected"));
    }
    void LISTVIEWCOLUMNCLICK(const ListViewEvent& e) override {
        events.push_back("LISTVIEWCOLUMNCLICK " + e.name() + " " + std::to_string(e.column));
    }
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(const ListViewEvent& e) override {
        events.push_back("LISTVIEWMOUSEBUTTONDOUBLECLICK " + e.name() + " " +
                         std::to_string(e.item));
    }
    void TREEVIEWSELECTIONCHANGED(const ControlEvent& e) override {
        events.push_back("TREEVIEWSELECTIONCHANGED " + e.name());
    }
    void MENUCOMMAND(const MenuCommandEvent& e) override {
        events.push_back("MENUCOMMAND " + std::to_string(e.itemId) + " " + e.name);
    }
};

// Sends a key press and release to the widget, as the keyboard does.
inline void pressKey(QWidget* w, int key, const QString& text = {},
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

// Types the characters one by one.
inline void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        pressKey(w, key, QString(c));
    }
}

// Shows the window's frame and makes it the active window, so that focus events flow.
inline void activate(QWidget* frame) {
    frame->show();
    QApplication::setActiveWindow(frame->window());
    QApplication::processEvents();
}

}  // namespace gui::testing
