#include "platform/gui/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace gui {

int screenWidth() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s != nullptr ? s->geometry().width() : 0;
}

int screenHeight() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s != nullptr ? s->geometry().height() : 0;
}

Point centredOrigin(Size area, Size item) {
    const auto half = [](int a, int b) { return a > b ? (a - b) / 2 : 0; };
    return {half(area.width, item.width), half(area.height, item.height)};
}

}  // namespace gui
