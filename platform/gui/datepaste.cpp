// A paste into a date edit: the date meant, or the edit as it was and a word why.
#include "platform/gui/datepaste.h"

#include <QString>

#include "platform/runtime/date.h"

namespace gui {

namespace {

bool aroundPaste(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\u00A0';
}

std::string utf8(std::u32string_view text) {
    return QString::fromStdU32String(std::u32string(text)).toStdString();
}

// A date edit's text that is a date the edit lets the user leave with.
bool isWholeDate(const std::u32string& text) {
    const std::string narrow = utf8(text);
    return !rt::ctod(narrow).isEmpty() && !wrongDateNotice(narrow);
}

}  // namespace

DatePaste pasteDate(const EditRules& rules, const EditState& before, std::u32string_view pasted) {
    std::size_t from = 0;
    std::size_t to = pasted.size();
    while (from < to && aroundPaste(pasted[from])) ++from;
    while (to > from && aroundPaste(pasted[to - 1])) --to;
    const std::u32string_view text = pasted.substr(from, to - from);
    DatePaste result;
    if (text.empty()) {
        result.state = before;
        return result;
    }
    if (const std::string narrow = utf8(text); !wrongDateNotice(narrow)) {
        if (const rt::Date date = rt::ctod(narrow); !date.isEmpty()) {
            const std::string shown = rt::dtoc(date);
            EditState s;
            s.text = std::u32string(shown.begin(), shown.end());
            s.cursor = s.text.size();
            result.state = std::move(s);
            return result;
        }
    }
    EditState typed = before;
    typed.run.clear();
    bool any = false;
    for (const char32_t c : text) any = rules.type(typed, c) || any;
    if (any && isWholeDate(typed.text)) {
        result.state = std::move(typed);
        return result;
    }
    result.notice = "Der eingefügte Text \"" + utf8(text) +
                    "\" ist kein Datum.\r\nDas Datum bleibt, wie es war.";
    return result;
}

}  // namespace gui
