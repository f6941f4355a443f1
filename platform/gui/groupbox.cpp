// The titled frame around related controls, over a QGroupBox that ignores the mouse.
#include "platform/gui/groupbox.h"

#include <QGroupBox>

#include "platform/gui/fixedtext.h"
#include "platform/gui/qtconvert.h"

namespace gui {

GroupBox::GroupBox(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new QGroupBox) {
    widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroupBox::setText(std::string_view text) {
    text_ = std::string(text);
    static_cast<QGroupBox*>(widget())->setTitle(detail::qs(withoutAccessMarks(text)));
}

}  // namespace gui
