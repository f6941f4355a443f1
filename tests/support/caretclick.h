// A mouse click into a one-line edit that puts the caret before a given character, as a clerk
// clicks between two digits of a date.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/gui/control.h"
#include "platform/gui/window.h"

namespace testsupport {

// Clicks where the edit puts its caret at `position` (characters from the start); false when
// no point of the edit does.
inline bool clickAtCaret(gui::Window& window, const char* control, int position) {
    gui::Control* c = window.control(control);
    auto* edit = c != nullptr ? qobject_cast<QLineEdit*>(c->widget()) : nullptr;
    if (edit == nullptr) return false;
    QApplication::setActiveWindow(window.frameWidget()->window());
    QApplication::processEvents();
    const int y = edit->height() / 2;
    for (int x = 0; x < edit->width(); ++x) {
        if (edit->cursorPositionAt(QPoint(x, y)) != position) continue;
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        QApplication::processEvents();
        return true;
    }
    return false;
}

}  // namespace testsupport
