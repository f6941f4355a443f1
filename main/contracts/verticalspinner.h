#pragma once
// VerticalSpinner: the up/down arrows beside an edit with which the general contract page sets
// the term and the notice period. The window layer has no spinner, so this is a custom control
// of a form (a row naming the class "VERTICALSPINNER") over a QSpinBox that shows its arrows
// only. The user's steps report VERTICALSPIN to the owner window when it derives from
// SpinnerOwner; values the program sets report nothing.

#include <string_view>

#include "platform/gui/customcontrol.h"

namespace contracts {

class VerticalSpinner;

struct SpinEvent {
    VerticalSpinner* spinner = nullptr;
    int value = 0;
};

class SpinnerOwner {
public:
    virtual ~SpinnerOwner() = default;
    virtual void VERTICALSPIN(const SpinEvent& event) = 0;
};

class VerticalSpinner : public gui::CustomControl {
public:
    VerticalSpinner(gui::Window& owner, int id, std::string_view name = {});
    ~VerticalSpinner() override;

    // The range, both ends included, and the step of one arrow click.
    void setRange(int minimum, int maximum, int step = 1);
    int minimum() const;
    int maximum() const;
    int position() const;
    // Sets the value by program (kept inside the range, no report).
    void setPosition(int position);
    // Steps as the user's arrow clicks do (negative: down); the owner hears of the new value.
    void spin(int steps);

    std::string text() const override;
    void setText(std::string_view text) override;
    rt::Value value() const override;
    void setValue(const rt::Value& value) override;

private:
    void stepped(int value);
    bool settingByProgram_ = false;
};

// Lets forms name the class "VERTICALSPINNER" in their rows. Calling it again does no harm.
void registerSpinnerClass();

}  // namespace contracts
