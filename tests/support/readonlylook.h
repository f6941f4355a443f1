// Whether an edit tells the user that it takes no input, as a read-only field of the desktop
// does: it refuses typing and shows the window's colour behind its text, not the colour of the
// fields one types into.
#pragma once

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "platform/gui/control.h"

namespace testsupport {

inline bool looksReadOnly(const gui::Control& edit) {
    const QWidget* w = edit.widget();
    const QPalette defaults = QApplication::palette(w);
    return w->palette().color(QPalette::Base) == defaults.color(QPalette::Window) &&
           w->palette().color(QPalette::Base) != defaults.color(QPalette::Base);
}

}  // namespace testsupport
