#pragma once
// SingleLineEdit: a one-line edit with an optional picture, overwrite mode, password mode and
// maximum length (the typing rules are EditRules).
//
// text() is the text as shown; value() reads it as the value type the edit was given (a number,
// a date, a logical, or the text itself; with "@R" without the template's literals), and
// setValue() shows a value through the picture (rt::transform). EDITCHANGE fires on every
// change of the text, whether the user typed or the program set it.
//
// A text edit (no date, number or logical, no picture of digits) takes typed and pasted text
// as the tables hold it (typedText, typeText, pasteText): typographic characters as their plain
// equivalents, a tab or line break as a blank. Typing stops at the maximum length, told once
// while the user stays in the field, and a key whose plain form no longer fits ("…" as "...")
// is refused whole; a paste (Ctrl+V, Shift+Insert or the context menu's "Einfügen") or a drop
// that does not fit is cut there, and the user is told so once. Every key that types a
// character, whatever its modifier (AltGr of a German keyboard), and an input method's commit
// take that road (keyTypedText, takeInputCommit); whatever still changes the text the line
// edit's own way and grows it past the maximum length is put back, with the same notice.
//
// An edit whose value is a date (value type 'D', no picture or the date picture "99.99.9999")
// types as EditRules' date edit, and a paste into it takes the date pasted or is refused in
// words (pasteDate, datepaste.h). When the user leaves it, a text that is a date is shown in its
// full form, a two-digit year as the near year (" 1.3 .68" becomes 01.03.1968, "1.1.27"
// 01.01.2027); a text that is no date (31.02.2025), or whose year has a gap ("01.03.1 68"), one
// or three digits or lies outside 1900 to 2099, is refused at once (unless the program
// showed that date and the user left it alone): the edit keeps the focus, and the window hears
// nothing of the leaving (no focus change event, nothing written into the record). The message
// follows as soon as the event that took the focus is done (a click on a button stays a whole
// click), unless another wrong-date message came first. A data window refuses to write such a
// text too, and a dialog asks acceptDates() before it takes its fields.
//
// A number or date edit selects its text when the user enters it (selectsOnEntry), so that a
// figure typed after a click or Tab replaces the old one instead of merging into it; the first
// click into an edit entered otherwise (Tab, the program, a window shown with the focus in it)
// selects it too while nothing was typed since. In a number edit every click that drags no
// selection of its own selects the number, the second click into it as the first. End in a picture
// field goes to the end of what stands in it, not behind the blanks the picture pads it with.

#include <memory>
#include <optional>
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
    // 0: no limit. Typing and pasting stop there; a text the program sets is shown whole.
    void setMaxLength(int length);
    int maxLength() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // 'C' (text, the default), 'N', 'D', 'L' or 'M': what value() reads the text as.
    void setValueType(char type);
    char valueType() const { return valueType_; }

    // Caret and selection, in characters.
    int caretPosition() const;
    void setCaretPosition(int position);
    void setSelection(int start, int length);
    int selectionStart() const;
    int selectionLength() const;

    const EditRules& rules() const { return *rules_; }

    // Whether the edit takes text (see above).
    bool takesText() const;

    // Whether the edit types and checks as a date edit (see above).
    bool isDateEdit() const;
    // A date edit whose text is no date and not empty: shows the notice (wrongDateNotice),
    // gives the edit the focus back and answers true. Any other edit answers false.
    bool refuseWrongDate();

    // Whether entering the edit selects its whole text, so that what is typed replaces it: a
    // number or date edit entered by Tab, by a click (unless the click drags a selection of its
    // own) or by the program, and when its window first shows it with the focus in it.
    bool selectsOnEntry() const;

protected:
    // The user pastes text (Ctrl+V or "Einfügen" of the context menu). An edit that checks a
    // paste itself answers true; otherwise the typing rules take it (or the line edit does).
    virtual bool pasteText(const std::string& /*text*/) { return false; }

private:
    class Widget;
    class DateGuard;
    void updateDateMode();
    // The notice for the date text (wrongDateNotice), unless the program showed a date there
    // that the user has not changed.
    std::optional<std::string> dateNotice() const;
    // Leaving the edit: false when the edit refused it (a date edit with a wrong date).
    bool acceptLeaving();
    Widget& edit() const;
    void showText(const std::u32string& text);

    std::unique_ptr<EditRules> rules_;
    std::string picture_;
    char valueType_ = 'C';
};

// The dialog's check before it takes its fields: every date edit of the window holds a date or
// nothing; the first that does not is refused (refuseWrongDate) and the answer is false.
bool acceptDates(Window& window);

}  // namespace gui
