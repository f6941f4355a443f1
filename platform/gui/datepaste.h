#pragma once
// A paste into a date edit: the date meant, or the edit as it was and a word why.
//
// The clipboard's text, without the blanks and line breaks that come along around a copied
// value, is the date itself when it reads as one ("24.12.2016", "1.1.27"): it replaces the
// edit's date whatever part of it was selected, shown with its four-digit year. Otherwise the
// text is typed at the caret as the date edit types it (a year pasted over the selected year);
// when that leaves no date either (a text that is no date, "k.A." over a selected date), the
// edit keeps its date and the user is told, instead of an emptied date or another one.

#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/editrules.h"

namespace gui {

struct DatePaste {
    // The edit after the paste; nothing when it is refused.
    std::optional<EditState> state;
    // The German notice of a refused paste.
    std::string notice;
};

DatePaste pasteDate(const EditRules& rules, const EditState& before, std::u32string_view pasted);

}  // namespace gui
