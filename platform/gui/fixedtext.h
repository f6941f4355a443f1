#pragma once
// FixedText: a label. "&" in the caption its form gives it marks an access key ("&&" shows
// one "&"); the label shows the caption without the marks. A text the program sets (a name
// from the tables) is shown as it stands: "Müller & Söhne". Labels take no mouse input: clicks
// and moves over them reach the window.

#include "platform/gui/control.h"

namespace gui {

enum class Alignment { Left, Center, Right };

class FixedText : public Control {
public:
    FixedText(Window& owner, int id, std::string_view name = {});
    ControlKind kind() const override { return ControlKind::FixedText; }
    std::string text() const override { return text_; }
    void setText(std::string_view text) override;
    // The form's caption, with its access-key marks.
    void setCaption(std::string_view caption);
    void setAlignment(Alignment alignment);
    // The text as shown (access-key marks removed).
    std::string shownText() const;

private:
    std::string text_;
};

// The text without access-key marks: "&Name" -> "Name", "A && B" -> "A & B".
std::string withoutAccessMarks(std::string_view text);

}  // namespace gui
