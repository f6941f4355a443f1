#pragma once
// MLGRAYTITEL: a title bar on a flat grey background, with an optional shadow under its text:
// the text is drawn twice, first in the shade colour (while SHADE is on; otherwise in the text
// colour as well), then in the text colour 2 pixels further right and 1 pixel higher. See
// MLTITEL for text, icon and properties.

#include "framework/mltitel.h"

class QWidget;

namespace fw {

class MLGRAYTITEL : public MLTITEL {
public:
    // Grey (192, 192, 192), shade colour (1, 1, 1), shade off.
    MLGRAYTITEL(gui::Window& owner, int id, const gui::Rect& bounds, std::string_view name = {});

    gui::Color GRAYCOLOR(gui::Color color);
    gui::Color SHADECOLOR(gui::Color color);
    gui::Color SHADECOLOR() const { return shadeColor_; }
    bool SHADE(bool on);
    bool SHADE() const { return shade_; }
    gui::Color grayColor() const { return grayColor_; }

    // Fills the window's area with the grey colour.
    void FILLGRAY(const QWidget* window, QPainter& dc) const;
    // The grey background, then the text.
    void EXPOSE(QPainter& dc) override;

protected:
    std::optional<gui::Color> shadowCopyColor() const override;
    gui::Color groundAt(int) const override { return grayColor_; }

private:
    gui::Color grayColor_{192, 192, 192};
    gui::Color shadeColor_{1, 1, 1};
    bool shade_ = false;
};

}  // namespace fw
