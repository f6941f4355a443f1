#pragma once
// FixedText: a label. "&" in its text marks an access key as in the forms ("&&" shows one
// "&"); the label shows the text without the marks. Labels take no mouse input: clicks and
// moves over them reach the window.

#include "platform/gui/control.h"

namespace gui {

enum class Alignment { Left, Center, Right };

class FixedText : public Control {
public:
    FixedText(Window& owner, int id, std::string_view name = {});
    ControlKind kind() const override { return ControlKind::FixedText; }
    std::string text() const override { return text_; }
    void setText(std::string_view text) override;
    void setAlignment(Alignment alignment);
    // The text as shown (access-key marks removed).
    std::string shownText() const;

private:
    std::string text_;
};

// The text without access-key marks: "&Name" -> "Name", "A && B" -> "A & B".
std::string withoutAccessMarks(std::string_view text);

}  // namespace gui
