// The push button over QPushButton: caption or picture, default button, click.
#include "platform/gui/pushbutton.h"

#include <QPixmap>
#include <QPushButton>

#include "platform/gui/bitmaps.h"
#include "platform/gui/qtconvert.h"
#include "platform/runtime/error.h"

namespace gui {

namespace {
QPushButton& button(QWidget* w) {
    return *static_cast<QPushButton*>(w);
}
}  // namespace

PushButton::PushButton(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new QPushButton) {
    // In a QDialog an auto-default button takes over Return when it gets the focus; with this off,
    // setDefault decides.
    button(widget()).setAutoDefault(false);
    // User clicks and click() both arrive through this signal, so notifyButtonClick has one path.
    QObject::connect(&button(widget()), &QPushButton::clicked, context(),
                     [this] { rt::runFromLoop([this] { notifyButtonClick(); }); });
}

std::string PushButton::text() const {
    return detail::str(button(widget()).text());
}

void PushButton::setText(std::string_view text) {
    button(widget()).setText(detail::qs(text));
}

void PushButton::setBitmap(std::string_view bitmapName) {
    setPixmap(bitmap(bitmapName));
}

void PushButton::setPixmap(const QPixmap& pixmap) {
    QPushButton& b = button(widget());
    b.setIcon(QIcon(pixmap));
    // Without this the style's icon size would apply and a larger picture would be scaled down.
    b.setIconSize(pixmap.size());
}

void PushButton::setDefault(bool on) {
    button(widget()).setDefault(on);
}

bool PushButton::isDefault() const {
    return button(widget()).isDefault();
}

void PushButton::click() {
    QPushButton& b = button(widget());
    // isHidden asks about the button itself, not whether its window is on screen, so a button in a
    // window not yet shown can still be clicked. The disabled case needs no test here: Qt's
    // click() does nothing then.
    if (!b.isHidden()) b.click();
}

}  // namespace gui
