// The placeholder frame of an unknown control kind, until a higher level puts its widget in.
#include "platform/gui/customcontrol.h"

#include <QFrame>

namespace gui {

CustomControl::CustomControl(Window& owner, int id, std::string_view name,
                             std::string_view kindName)
    : Control(owner, id, name, new QFrame), kindName_(kindName) {}

void CustomControl::setWidget(QWidget* widget) {
    replaceWidget(widget);
    placeholder_ = false;
}

}  // namespace gui
