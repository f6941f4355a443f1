#pragma once
// HorizontalSlider: the horizontal slider with tick marks that some dialogs use to choose a
// number from a range (the column chooser's width). The window layer has no slider, so the
// framework keeps this one: a custom control of a form (a row naming the class
// "HORIZONTALSLIDER") over a QSlider.
//
// The user's moves (mouse, keys) report HORIZONTALSLIDE to the owner window when it derives
// from SliderOwner; positions the program sets report nothing, as the layer's other controls
// do not report what the program sets.

#include <string_view>

#include "platform/gui/customcontrol.h"

namespace fw {

class HorizontalSlider;

struct SliderEvent {
    HorizontalSlider* slider = nullptr;
    // The position the slider moved to.
    int position = 0;
};

class SliderOwner {
public:
    virtual ~SliderOwner() = default;
    virtual void HORIZONTALSLIDE(const SliderEvent& event) = 0;
};

class HorizontalSlider : public gui::CustomControl {
public:
    HorizontalSlider(gui::Window& owner, int id, std::string_view name = {});
    ~HorizontalSlider() override;

    // The range, both ends included; a maximum below the minimum is taken as the minimum. The
    // position is kept inside the range.
    void setRange(int minimum, int maximum);
    int minimum() const;
    int maximum() const;
    // The position; one the program sets is kept inside the range and reports nothing.
    int position() const;
    void setPosition(int position);
    // Moves the slider as the user does: the owner hears of it when the position changed.
    void slideTo(int position);

    // The position as text ("12"); setText moves the slider by program.
    std::string text() const override;
    void setText(std::string_view text) override;
    rt::Value value() const override;
    void setValue(const rt::Value& value) override;

private:
    void moved(int position);
    bool slidingByProgram_ = false;
};

// Lets forms name the class "HORIZONTALSLIDER" in their rows. Calling it again does no harm.
void registerSliderClass();

}  // namespace fw
