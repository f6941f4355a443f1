#pragma once
// SingleLineEdit: a one-line edit with an optional picture, overwrite mode, password mode and
// maximum length (the typing rules are EditRules).
//
// text() is the text as shown; value() reads it as the value type the edit was given (a number,
// a date, a logical, or the text itself; with "@R" without the template's literals), and
// setValue() shows a value through the picture (rt::transform). EDITCHANGE fires on every
// change of the text, whether the user typed or the program set it.

#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/control.h"

namespace gui {

class EditRules;

class SingleLineEdit : public Control {
public:
    SingleLineEdit(Window& owner, int id, std::string_view name = {});
    ~SingleLineEdit() override;

    ControlKind kind() const override { return ControlKind::SingleLineEdit; }
    std::string text() const override;
    void setText(std::string_view text) override;
    rt::Value value() const override;
    void setValue(const rt::Value& value) override;

    // The picture ("@R 99999", "!XXXX", "99.99.9999"); the shown text is fitted to it.
    void setPicture(std::string_view picture);
    const std::string& picture() const { return picture_; }
    void setOverwrite(bool on);
    bool overwrite() const;
    void setPassword(bool on);
    bool isPassword() const;
    // 0: no limit.
    void setMaxLength(int length);
    int maxLength() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // 'C' (text, the default), 'N', 'D', 'L' or 'M': what value() reads the text as.
    void setValueType(char type) { valueType_ = type; }
    char valueType() const { return valueType_; }

    // Caret and selection, in characters.
    int caretPosition() const;
    void setCaretPosition(int position);
    void setSelection(int start, int length);
    int selectionStart() const;
    int selectionLength() const;

    const EditRules& rules() const { return *rules_; }

private:
    class Widget;
    Widget& edit() const;
    void showText(const std::u32string& text);

    std::unique_ptr<EditRules> rules_;
    std::string picture_;
    char valueType_ = 'C';
};

}  // namespace gui
