#pragma once
// MultiLineEdit: an edit of several lines. Its text joins the lines with carriage return and
// line feed, as the program's texts and memo fields do; setText accepts either line end.
// EDITCHANGE fires on every change, by the user or the program.
//
// Typed and pasted text comes in as the tables hold it (typedText: "–" becomes "-"). Typing
// stops at the maximum length (a line break counts as its CR LF), told once while the user
// stays in the edit; a key whose plain form does not fit is refused whole. A paste that does
// not fit is cut there, and the user is told so once.

#include "platform/gui/control.h"

namespace gui {

class MultiLineEdit : public Control {
public:
    MultiLineEdit(Window& owner, int id, std::string_view name = {});
    ~MultiLineEdit() override;
    ControlKind kind() const override { return ControlKind::MultiLineEdit; }
    std::string text() const override;
    void setText(std::string_view text) override;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setWordWrap(bool on);
    // The caret at that many characters from the start (a line break counts one), nothing
    // selected.
    void setCaretPosition(int position);
    // 0: no limit; longer input is refused, longer program text cut.
    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }

private:
    class Widget;
    // Tells the user that the edit takes no more, unless that was told since the user entered it.
    void tellWidth();
    int maxLength_ = 0;
    bool widthTold_ = false;
    // While typed characters are put as their plain equivalents.
    bool converting_ = false;
};

}  // namespace gui
