// The wait pointer as an application-wide override, switched by hand or for a scope.
#include "platform/gui/cursor.h"

#include <QApplication>
#include <QCursor>

namespace gui {

ScopedWaitCursor::ScopedWaitCursor() {
    setWaitCursor(true);
}

ScopedWaitCursor::~ScopedWaitCursor() {
    setWaitCursor(false);
}

void setWaitCursor(bool on) {
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
}

Cursor applicationCursor() {
    const QCursor* c = QApplication::overrideCursor();
    return c != nullptr && c->shape() == Qt::WaitCursor ? Cursor::Wait : Cursor::Arrow;
}

}  // namespace gui
