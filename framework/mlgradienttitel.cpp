// Painting the title bar's background as a gradient in stripes that darken to the left.
#include "framework/mlgradienttitel.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "framework/systemcolor.h"

namespace fw {

// Paints the ground stripe by stripe from the right edge, then has the base draw icon and text
// over it. The gradient is worked out twice: GRADIENTFILLVERTICAL counts the channels down while
// filling, groundAt computes the colour at one x directly, and the base picks a readable text
// colour from that. Start colour, stripe width and lowering must therefore stay the same in both.
MLGRADIENTTITEL::MLGRADIENTTITEL(gui::Window& owner, int id, const gui::Rect& bounds,
                                 std::string_view name)
    : MLTITEL(owner, id, bounds, name), endColor_(backgroundColor()) {}

gui::Color MLGRADIENTTITEL::ENDCOLOR(gui::Color color) {
    endColor_ = color;
    return endColor_;
}

int MLGRADIENTTITEL::STEPSIZE(int pixels) {
    stepSize_ = pixels;
    return stepSize_;
}

void MLGRADIENTTITEL::GRADIENTFILLVERTICAL(const QWidget* window, QPainter& dc,
                                           gui::Color start) const {
    if (window == nullptr) return;
    const int w = window->width();
    const int h = window->height();
    // A step below 1 would never reach the left edge.
    const int s = stepSize_ < 1 ? 1 : stepSize_;
    int red = start.red;
    int green = start.green;
    int blue = start.blue;
    const auto lower = [](int& channel, int target) {
        if (channel > target) --channel;
    };
    for (int k = 0; k * s < w; ++k) {
        lower(red, endColor_.red);
        lower(green, endColor_.green);
        lower(blue, endColor_.blue);
        // A QRect made from two points includes both, hence the - 1. With w = 100 and s = 3,
        // stripe 0 covers x = 97 to 99; stripe 33 runs from -2 to 0 and is clipped to x = 0.
        const QRect stripe(QPoint(w - (k + 1) * s, 0), QPoint(w - k * s - 1, h - 1));
        dc.fillRect(stripe.intersected(QRect(0, 0, w, h)), QColor(red, green, blue));
    }
}

gui::Color MLGRADIENTTITEL::groundAt(int x) const {
    const QWidget* window = widget();
    const gui::Color start = SYSTEMCOLOR(syscolor::ButtonFace);
    if (window == nullptr) return start;
    const int s = stepSize_ < 1 ? 1 : stepSize_;
    // Stripe k (from the right edge) has every channel lowered k + 1 times towards the end.
    const int lowered = (window->width() - 1 - x) / s + 1;
    // Subtracts as int, so the result may fall below zero before max lifts it to the target: from
    // 10 towards 5, lowered by 34, gives 5.
    const auto channel = [lowered](std::uint8_t from, std::uint8_t to) {
        return from > to ? std::uint8_t(std::max(int(to), from - lowered)) : from;
    };
    return {channel(start.red, endColor_.red), channel(start.green, endColor_.green),
            channel(start.blue, endColor_.blue)};
}

void MLGRADIENTTITEL::EXPOSE(QPainter& dc) {
    GRADIENTFILLVERTICAL(widget(), dc, SYSTEMCOLOR(syscolor::ButtonFace));
    PAINTTEXT(dc);
}

}  // namespace fw
