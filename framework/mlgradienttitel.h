#pragma once
// MLGRADIENTTITEL: the title bar the windows use. Its background is a horizontal gradient in
// vertical stripes: light at the right edge (the desktop's button-face colour) and one step
// darker per stripe towards the left until it reaches the end colour (black at first); the text
// is near-white where that reads on the stripes beneath it, else black (a narrow bar stays
// light grey). See MLTITEL for text, icon and properties.

#include "framework/mltitel.h"

class QWidget;

namespace fw {

class MLGRADIENTTITEL : public MLTITEL {
public:
    // The end colour starts as the background colour (black); the step size as 3 pixels.
    MLGRADIENTTITEL(gui::Window& owner, int id, const gui::Rect& bounds,
                    std::string_view name = {});

    gui::Color ENDCOLOR(gui::Color color);
    // Width of a stripe in pixels; below 1 is taken as 1.
    int STEPSIZE(int pixels);
    gui::Color endColor() const { return endColor_; }
    int stepSize() const { return stepSize_; }

    // Fills the window's area with stripes of width S from the right edge leftwards: before
    // each stripe, the first included, every channel of the running colour (starting as
    // `start`) that is above the end colour's is lowered by one; a channel at or below its
    // target stays. The leftmost stripe is clipped at x = 0.
    void GRADIENTFILLVERTICAL(const QWidget* window, QPainter& dc, gui::Color start) const;

    // The gradient from the button-face colour, then the text.
    void EXPOSE(QPainter& dc) override;

protected:
    // The stripe's colour at x in the gradient EXPOSE paints.
    gui::Color groundAt(int x) const override;

private:
    gui::Color endColor_;
    int stepSize_ = 3;
};

}  // namespace fw
