// What each key does to a DD.MM.YYYY date field's text, and the month arithmetic of such fields.
#include "framework/datetyping.h"

#include <QString>

#include <cstdint>

#include "framework/winmessage.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"

namespace fw {

namespace {

// The field texts are digits, dots and blanks; anything else is carried through unchanged.
std::string utf8(std::u32string_view s) {
    std::string out;
    for (const char32_t c : s) rt::appendUtf8(out, c);
    return out;
}

rt::Date dateOf(std::u32string_view text) {
    return rt::ctod(utf8(text));
}

DateTyping replaced(std::u32string text, int caret) {
    DateTyping r;
    r.textSet = true;
    r.text = std::move(text);
    r.caret = caret;
    return r;
}

}  // namespace

rt::Date DATE_ADDMONTH(rt::Date date, int months) {
    if (date.isEmpty()) return rt::Date();
    // Stepping the month |months| times, with the year carried at each turn, is this sum.
    const std::int64_t index = std::int64_t(date.year()) * 12 + (date.month() - 1) + months;
    const std::int64_t year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    const int month = int(index - year * 12) + 1;
    if (year < 1 || year > 9999) return rt::Date();
    for (int back = 0; back <= 3; ++back) {
        const rt::Date d = rt::Date::fromYmd(int(year), month, date.day() - back);
        if (!d.isEmpty()) return d;
    }
    return rt::Date();
}

bool isDateText(std::u32string_view text) {
    return !dateOf(text).isEmpty();
}

std::u32string dateText(rt::Date date) {
    if (date.isEmpty()) return std::u32string(kBlankDate);
    const std::string s = rt::dtoc(date);
    return std::u32string(s.begin(), s.end());
}

DateTyping dateTyping(std::u32string_view text, char32_t k, bool readOnly, rt::Date today) {
    if (readOnly || !isDateCommand(k)) return {};
    // The commands replace the whole text; the caret goes to the start, where a text set as a
    // whole leaves it.
    const rt::Date d = dateOf(text);
    switch (k) {
        case U'+':
        case U'T':
        case U'-':
        case U't': {
            const rt::Date next = d + ((k == U'+' || k == U'T') ? 1 : -1);
            if (d.isEmpty() || next.isEmpty()) return {};
            return replaced(dateText(next), 0);
        }
        case U'M':
            return replaced(dateText(DATE_ADDMONTH(d, 1)), 0);
        case U'm':
            return replaced(dateText(DATE_ADDMONTH(d, -1)), 0);
        case U'J':
            return replaced(dateText(DATE_ADDMONTH(d, 12)), 0);
        case U'j':
            return replaced(dateText(DATE_ADDMONTH(d, -12)), 0);
        case U'*':
            return replaced(dateText(today), 0);
        default:  // the blank
            return replaced(std::u32string(kBlankDate), 0);
    }
}

void setTypedText(gui::SingleLineEdit& edit, const std::u32string& text, int caret) {
    const std::string u8 = QString::fromStdU32String(text).toStdString();
    if (u8 != edit.text()) {
        edit.setText(u8);
        edit.setValueChanged(true);
    }
    if (caret >= 0) edit.setSelection(caret, 0);
}

bool isDateCommand(char32_t k) {
    return std::u32string_view(U"+-jJmMtT* ").find(k) != std::u32string_view::npos;
}

long dispatchDateTyping(gui::SingleLineEdit& edit, WinEvent& event) {
    if (event.message != wm::CHAR) return 0;
    const auto k = char32_t(event.wParam);
    // Digits, the dot, Backspace and the control keys (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X) type
    // as in every date edit (the platform edit's date typing).
    const bool edited = (k >= U'0' && k <= U'9') || k == U'.' || k == U',' || k < 0x20;
    if (edited) return 0;
    const std::u32string text = QString::fromStdString(edit.text()).toStdU32String();
    const DateTyping r = dateTyping(text, k, edit.isReadOnly(), rt::today());
    if (r.textSet) setTypedText(edit, r.text, r.caret);
    return 1;
}

}  // namespace fw
