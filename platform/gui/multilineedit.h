#pragma once
// MultiLineEdit: an edit of several lines. Its text joins the lines with carriage return and
// line feed, as the program's texts and memo fields do; setText accepts either line end.
// EDITCHANGE fires on every change, by the user or the program.

#include "platform/gui/control.h"

namespace gui {

class MultiLineEdit : public Control {
public:
    MultiLineEdit(Window& owner, int id, std::string_view name = {});
    ControlKind kind() const override { return ControlKind::MultiLineEdit; }
    std::string text() const override;
    void setText(std::string_view text) override;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setWordWrap(bool on);
    // 0: no limit; longer input is refused, longer program text cut.
    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }

private:
    int maxLength_ = 0;
};

}  // namespace gui
