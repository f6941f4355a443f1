// Screen size and colour depth, for placing windows and choosing the start window's look.
#include "main/shell/funcontrol.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/gui/screen.h"
#include "platform/gui/window.h"

int GETSCREENX(int) {
    return gui::screenWidth();
}

int GETSCREENY(int) {
    return gui::screenHeight();
}

// A window without a frame widget, or whose widget reports no screen, falls back to the primary
// screen; 0 means there is none at all.
int GETCOLORDEPTH(const gui::Window* window) {
    const QScreen* screen = nullptr;
    if (window != nullptr && window->frameWidget() != nullptr)
        screen = window->frameWidget()->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->depth() : 0;
}

int GETCOLORCOUNT(const gui::Window* window) {
    const int depth = GETCOLORDEPTH(window);
    // Keeps a missing screen from counting as one colour, since 1 << 0 is 1. Otherwise 8 bits give
    // 256 and 24 bits give -1.
    if (depth <= 0) return 0;
    return depth <= 8 ? 1 << depth : -1;
}
