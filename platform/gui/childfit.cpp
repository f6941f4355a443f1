// Fitting a document window of fixed size to the main window's area, its form in a scroll area.
#include "platform/gui/childfit.h"

#include <QMdiSubWindow>
#include <QScrollArea>

#include "platform/gui/formscroll.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/window.h"
#include "platform/gui/windowparts.h"

namespace gui {

namespace {

// The sub-window keeps its title bar and border as its contents margins.
QSize decorationOf(const QMdiSubWindow& sub) {
    const QMargins m = sub.contentsMargins();
    // With margins of 4 left, right and bottom and 30 on top, this gives 8 x 34.
    return {m.left() + m.right(), m.top() + m.bottom()};
}

}  // namespace

bool fitToArea(Window& child) {
    auto* sub = qobject_cast<QMdiSubWindow*>(child.frameWidget());
    auto* host = dynamic_cast<detail::Host*>(child.clientWidget());
    // Only a sub-window of fixed size in its normal state is fitted; while minimized or maximized,
    // its size is not its own.
    if (sub == nullptr || host == nullptr || child.isResizable() || sub->isMinimized() ||
        sub->isMaximized())
        return false;
    const QSize area = detail::toQSize(child.areaSize());
    if (area.isEmpty()) return false;
    const QSize decoration = decorationOf(*sub);
    // An area smaller than the frame would give a negative size, so the room stops at 0.
    const QSize room = (area - decoration).expandedTo(QSize(0, 0));
    const QSize inner =
        detail::fitForm(*host, room, [sub](QScrollArea* scroll) { sub->setWidget(scroll); });
    // Without a valid size the sub-window keeps the size it has.
    if (!inner.isValid()) return false;
    // The frame goes back on, since the fixed size counts the whole sub-window while inner is only
    // its contents.
    sub->setFixedSize(inner + decoration);
    return true;
}

bool formScrolls(const Window& window) {
    const auto* host = dynamic_cast<const detail::Host*>(window.clientWidget());
    return host != nullptr && detail::formScrollOf(*host) != nullptr;
}

Size wholeSize(const Window& child) {
    const auto* sub = qobject_cast<const QMdiSubWindow*>(child.frameWidget());
    const auto* host = dynamic_cast<const detail::Host*>(child.clientWidget());
    if (sub == nullptr || host == nullptr || !formScrolls(child)) return child.size();
    // Once the form scrolls, size() is the fitted size, so the whole size is built from the form
    // and the frame.
    return detail::fromQSize(detail::formSize(*host) + decorationOf(*sub));
}

}  // namespace gui
