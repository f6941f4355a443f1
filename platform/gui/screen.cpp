// The screen's size and free area, centring an item on it, and a size tests can fix.
#include "platform/gui/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace gui {

namespace {

// The size a test has set in place of the display's.
std::optional<Size>& screenOverride() {
    static std::optional<Size> size;
    return size;
}

}  // namespace

int screenWidth() {
    if (screenOverride()) return screenOverride()->width;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s != nullptr ? s->geometry().width() : 0;
}

int screenHeight() {
    if (screenOverride()) return screenOverride()->height;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s != nullptr ? s->geometry().height() : 0;
}

Rect availableScreen() {
    if (screenOverride()) return {0, 0, screenOverride()->width, screenOverride()->height};
    const QScreen* s = QGuiApplication::primaryScreen();
    if (s == nullptr) return {};
    const QRect r = s->availableGeometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

Point centredOrigin(Size area, Size item) {
    const auto half = [](int a, int b) { return a > b ? (a - b) / 2 : 0; };
    return {half(area.width, item.width), half(area.height, item.height)};
}

ScopedScreenSize::ScopedScreenSize(Size size) : previous_(screenOverride()) {
    screenOverride() = size;
}

ScopedScreenSize::~ScopedScreenSize() {
    screenOverride() = previous_;
}

}  // namespace gui
