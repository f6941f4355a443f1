// Painting a title bar on flat grey, with its text optionally shadowed.
#include "framework/mlgraytitel.h"

#include <QPainter>
#include <QWidget>

namespace fw {

// Fills the bar with one flat colour and leaves icon and text to the base's PAINTTEXT, which asks
// back for the ground colour and for the colour of the first text copy.
MLGRAYTITEL::MLGRAYTITEL(gui::Window& owner, int id, const gui::Rect& bounds, std::string_view name)
    : MLTITEL(owner, id, bounds, name) {}

gui::Color MLGRAYTITEL::GRAYCOLOR(gui::Color color) {
    grayColor_ = color;
    return grayColor_;
}

gui::Color MLGRAYTITEL::SHADECOLOR(gui::Color color) {
    shadeColor_ = color;
    return shadeColor_;
}

bool MLGRAYTITEL::SHADE(bool on) {
    shade_ = on;
    return shade_;
}

void MLGRAYTITEL::FILLGRAY(const QWidget* window, QPainter& dc) const {
    if (window == nullptr) return;
    dc.fillRect(window->rect(), QColor(grayColor_.red, grayColor_.green, grayColor_.blue));
}

void MLGRAYTITEL::EXPOSE(QPainter& dc) {
    FILLGRAY(widget(), dc);
    PAINTTEXT(dc);
}

// Gives a colour in both cases, so the upper copy keeps its place when SHADE is switched.
std::optional<gui::Color> MLGRAYTITEL::shadowCopyColor() const {
    return shade_ ? shadeColor_ : titleColor();
}

}  // namespace fw
