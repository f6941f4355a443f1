#pragma once
// ProgressBar: a bar between a lowest and a highest position.

#include "platform/gui/control.h"

namespace gui {

class ProgressBar : public Control {
public:
    ProgressBar(Window& owner, int id, std::string_view name = {});
    ControlKind kind() const override { return ControlKind::ProgressBar; }
    rt::Value value() const override { return rt::Value(position()); }
    void setValue(const rt::Value& value) override;
    void setRange(int lowest, int highest);
    int lowest() const;
    int highest() const;
    // Positions outside the range are taken as its nearest end.
    void setPosition(int position);
    int position() const;
    // Moves the bar by step (default: the step set, 1 unless changed).
    void advance();
    void advance(int step);
    void setStep(int step) { step_ = step; }

private:
    int step_ = 1;
};

}  // namespace gui
