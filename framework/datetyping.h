#pragma once
// The command keys of the date fields (PEDATESLE, SLEDATUM), as plain functions on the field's
// text, and the month arithmetic DATE_ADDMONTH of these fields.
//
// The field's text is a date in the fixed form DD.MM.YYYY; an empty date is the blank mask
// "  .  .    ". Digits, the dot, Backspace, Delete, the selection and the clipboard keys work
// as in every date edit of both programs (gui::EditRules' date typing, which the platform edit
// applies to an edit whose value is a date; leaving a wrong date is refused there too). On top
// of that these fields step the date with single keys: "T"/"t" (and "+"/"-") one day
// later/earlier, "M"/"m" one month, "J"/"j" one year, "*" today, the blank the empty date. Any
// other letter is swallowed without effect.

#include <string>
#include <string_view>

#include "platform/gui/editrules.h"
#include "platform/runtime/date.h"

namespace gui {
class SingleLineEdit;
}  // namespace gui

namespace fw {

struct WinEvent;

// The text of an empty date, and the template whose characters blank a selection.
inline constexpr std::u32string_view kBlankDate = gui::kBlankDateText;

// The date `months` months later (earlier when negative). The day stays; a day the target
// month lacks falls back by up to three days (31.01. + 1 month is 28.02. or 29.02.). The empty
// date stays empty; a result outside the calendar (beyond 31.12.9999) is the empty date.
rt::Date DATE_ADDMONTH(rt::Date date, int months);

// Whether a field text is a date (the runtime's conversion gives a non-empty date for it).
bool isDateText(std::u32string_view text);

// Whether the character is one of the command keys "+-jJmMtT* ".
bool isDateCommand(char32_t k);

// What one command key does to a date field.
struct DateTyping {
    bool textSet = false;  // the field's text is replaced by `text`
    std::u32string text;
    int caret = -1;  // the caret's offset afterwards, without selection; -1: left alone
};

// k: the character typed; anything but a command key (and anything in a read-only field)
// changes nothing. The commands replace the whole text and put the caret at the start; they
// ignore a selection. today: the date "*" gives.
DateTyping dateTyping(std::u32string_view text, char32_t k, bool readOnly, rt::Date today);

// The field text of a date: "DD.MM.YYYY", the blank mask for the empty date.
std::u32string dateText(rt::Date date);

// The date typing of a field (its DATEDISPATCH): the command keys are applied to the edit's
// text and caret, other letters swallowed, both answered 1 (consumed); digits, the dot,
// Backspace, control characters and every other message are answered 0 and left to the edit.
// A text the user changed counts as changed.
long dispatchDateTyping(gui::SingleLineEdit& edit, WinEvent& event);
// Replaces the field's text as the user's change (the change events fire; the field counts as
// changed when the text differs) and puts the caret at `caret` (-1: left where it is).
void setTypedText(gui::SingleLineEdit& edit, const std::u32string& text, int caret);

}  // namespace fw
