// What typing, Backspace and Delete do to an edit's text under a picture or in overwrite mode.
#include "platform/gui/editrules.h"

#include <algorithm>
#include <vector>

#include "platform/gui/typingnotice.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {

// The parts of a date edit's text: day, month and year, each from its first digit place to
// the place behind its last.
struct EditrulesDatePart {
    std::size_t begin;
    std::size_t end;
};
constexpr EditrulesDatePart kEditrulesDateParts[] = {{0, 2}, {3, 5}, {6, 10}};

bool isDatePlace(std::size_t pos) {
    return pos < kBlankDateText.size() && kBlankDateText[pos] == U' ';
}

const EditrulesDatePart& datePartOf(std::size_t pos) {
    for (const EditrulesDatePart& part : kEditrulesDateParts)
        if (pos < part.end) return part;
    return kEditrulesDateParts[2];
}

bool isDigit32(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Removes the digit at pos from its part: the rest of the part closes up, a blank enters at
// its end.
void removeDateDigit(std::u32string& t, std::size_t pos) {
    const EditrulesDatePart& part = datePartOf(pos);
    for (std::size_t p = pos; p + 1 < part.end; ++p) t[p] = t[p + 1];
    t[part.end - 1] = U' ';
}

// Typing over a selection: its digits turn blank, the dots stay, the caret goes to its start.
void blankDateSelection(EditState& s) {
    const std::size_t n = s.text.size();
    const std::size_t end = std::min(s.selectionStart + s.selectionLength, n);
    for (std::size_t p = s.selectionStart; p < end; ++p)
        if (isDatePlace(p)) s.text[p] = U' ';
    s.cursor = std::min(s.selectionStart, n);
    s.selectionLength = 0;
}

}  // namespace

AmountReading readAmount(std::string_view typed, unsigned decimals, const std::string& label) {
    AmountReading r;
    if (std::optional<std::string> why = typedNumberNotice(typed, 0, int(decimals), label)) {
        r.notice = std::move(*why);
        return r;
    }
    const std::optional<rt::TypedNumber> read = readFieldNumber(typed, int(decimals));
    r.plain = rt::ntrim(read->value, read->decimals);
    return r;
}

std::optional<std::string> wrongDateNotice(std::string_view typed) {
    const std::size_t lastDigit = typed.find_last_of("0123456789");
    if (lastDigit == std::string_view::npos) return std::nullopt;
    const std::string shown = rt::alltrim(typed);
    // A blank where a digit of the year was ("01.03.1 68", the "9" of 1968 deleted) would make
    // another year of what is left; it is told, never read up to the gap: a fourth group of
    // digits behind the year with nothing but blanks between them.
    std::size_t groups = 0;
    bool yearGap = false;
    for (std::size_t p = 0; p < typed.size(); ++p) {
        if (!isDigit32(char32_t(typed[p])) || (p > 0 && isDigit32(char32_t(typed[p - 1]))))
            continue;
        if (++groups != 4) continue;
        std::size_t q = p;
        while (q > 0 && typed[q - 1] == ' ') --q;
        yearGap = q < p && q > 0 && isDigit32(char32_t(typed[q - 1]));
    }
    if (yearGap)
        return "Im Datum \"" + shown +
               "\" hat das Jahr eine Lücke.\r\nBitte geben Sie das Jahr ohne Leerstelle ein.";
    const rt::Date date = rt::ctod(typed);
    if (date.isEmpty())
        return "Das Datum \"" + shown +
               "\" gibt es nicht.\r\nBitte geben Sie ein gültiges Datum ein.";
    // Two digits of a year are the near year (rt::fullYear); three are a year with a digit
    // missing, never the year 202, and one is a year with digits missing.
    std::size_t yearDigits = 0;
    for (std::size_t p = lastDigit + 1; p > 0 && isDigit32(char32_t(typed[p - 1])); --p)
        ++yearDigits;
    if (yearDigits == 3)
        return "Im Datum \"" + shown +
               "\" fehlt eine Ziffer des Jahres.\r\nBitte geben Sie das Jahr vierstellig ein.";
    if (yearDigits == 1)
        return "Im Datum \"" + shown +
               "\" fehlen Ziffern des Jahres.\r\nBitte geben Sie das Jahr vierstellig ein.";
    if (date.year() < kFirstDateYear || date.year() > kLastDateYear)
        return "Das Jahr im Datum \"" + shown + "\" liegt nicht zwischen " +
               std::to_string(kFirstDateYear) + " und " + std::to_string(kLastDateYear) +
               ".\r\nBitte geben Sie ein gültiges Datum ein.";
    return std::nullopt;
}

std::u32string fixedDateText(std::u32string_view text) {
    if (text.size() == kBlankDateText.size() && text[2] == U'.' && text[5] == U'.')
        return std::u32string(text);
    std::string narrow;
    for (const char32_t c : text) narrow.push_back(c < 0x80 ? char(c) : '?');
    if (const rt::Date d = rt::ctod(narrow); !d.isEmpty()) {
        const std::string shown = rt::dtoc(d);
        return std::u32string(shown.begin(), shown.end());
    }
    std::u32string out(kBlankDateText);
    std::size_t pos = 0;
    for (const char32_t c : text) {
        if (!isDigit32(c)) continue;
        while (pos < out.size() && !isDatePlace(pos)) ++pos;
        if (pos >= out.size()) break;
        out[pos++] = c;
    }
    return out;
}

void EditRules::setPicture(std::string_view picture) {
    picture_ = rt::EditPicture::parse(picture);
}

bool EditRules::active() const {
    return date_ || overwrite_ || hasTemplate() || !picture_.functions.empty() || maxLength_ != 0;
}

std::size_t EditRules::nextEditable(std::size_t from) const {
    const std::size_t n = picture_.mask.size();
    for (std::size_t p = from; p < n; ++p)
        if (editable(p)) return p;
    return n;
}

char32_t EditRules::shownLiteral(std::size_t pos) const {
    const char32_t c = picture_.mask[pos];
    if (picture_.has('E') && (c == U',' || c == U'.')) return c == U',' ? U'.' : U',';
    return c;
}

void EditRules::blankSelection(EditState& s) const {
    const std::size_t end = std::min(s.selectionStart + s.selectionLength, s.text.size());
    for (std::size_t p = s.selectionStart; p < end; ++p)
        if (editable(p)) s.text[p] = U' ';
    s.cursor = s.selectionStart;
    s.selectionLength = 0;
}

bool EditRules::type(EditState& s, char32_t c) const {
    if (date_) return typeDate(s, c);
    EditState next = s;
    if (!hasTemplate()) {
        const char32_t stored = picture_.accept(next.cursor, c);
        if (stored == 0) return false;
        // Typed over a selection, the character takes the selection's place, in overwrite
        // mode too: the character behind the selection is not the one typed over.
        const bool replacesSelection = next.selectionLength > 0;
        if (replacesSelection) {
            next.text.erase(next.selectionStart, next.selectionLength);
            next.cursor = next.selectionStart;
            next.selectionLength = 0;
        }
        if (overwrite_ && !replacesSelection && next.cursor < next.text.size()) {
            next.text[next.cursor] = stored;
        } else {
            if (maxLength_ != 0 && next.text.size() >= maxLength_) return false;
            next.text.insert(next.cursor, 1, stored);
        }
        ++next.cursor;
        s = std::move(next);
        return true;
    }

    next.text = format(next.text);
    if (next.selectionLength > 0) blankSelection(next);
    // A maximum length below the picture's (the field the edit stores into is narrower) ends
    // the places typing fills there.
    const std::size_t n =
        maxLength_ != 0 ? std::min(picture_.mask.size(), maxLength_) : picture_.mask.size();
    // A literal typed (the "." of a date) moves the caret past the next literal it matches.
    {
        std::size_t p = next.cursor;
        while (p < n && editable(p)) ++p;
        for (; p < n && !editable(p); ++p) {
            if (shownLiteral(p) == c) {
                next.cursor = nextEditable(p + 1);
                s = std::move(next);
                return true;
            }
        }
    }
    const std::size_t pos = nextEditable(next.cursor);
    if (pos >= n) return false;
    const char32_t stored = picture_.accept(pos, c);
    if (stored == 0) return false;
    if (!overwrite_) {
        // The characters from pos on move one place right; each must suit its new place.
        std::vector<std::size_t> places;
        for (std::size_t p = pos; p < n; ++p)
            if (editable(p)) places.push_back(p);
        if (next.text[places.back()] != U' ') return false;  // would push a character out
        for (std::size_t k = places.size() - 1; k > 0; --k) {
            char32_t moved = next.text[places[k - 1]];
            if (moved != U' ' && (moved = picture_.accept(places[k], moved)) == 0) return false;
            next.text[places[k]] = moved;
        }
    }
    next.text[pos] = stored;
    next.cursor = nextEditable(pos + 1);
    s = std::move(next);
    return true;
}

EditRules::Refusal EditRules::refusal(const EditState& s, char32_t c) const {
    if (date_) return Refusal::None;
    EditState probe = s;
    if (type(probe, c)) return Refusal::None;
    if (!hasTemplate()) {
        if (picture_.accept(s.cursor, c) == 0) return Refusal::NotHere;
        return maxLength_ != 0 && s.selectionLength == 0 && s.text.size() >= maxLength_ &&
                       !(overwrite_ && s.cursor < s.text.size())
                   ? Refusal::PastWidth
                   : Refusal::None;
    }
    EditState next = s;
    next.text = format(next.text);
    if (next.selectionLength > 0) blankSelection(next);
    const std::size_t n =
        maxLength_ != 0 ? std::min(picture_.mask.size(), maxLength_) : picture_.mask.size();
    const std::size_t pos = nextEditable(next.cursor);
    if (pos >= n) return Refusal::PastWidth;
    if (picture_.accept(pos, c) == 0) return Refusal::NotHere;
    if (overwrite_) return Refusal::None;
    // Taken at its place: typing in would push the last place's character out, or move one
    // behind it to a place that does not take it.
    std::size_t last = pos;
    for (std::size_t p = pos; p < n; ++p)
        if (editable(p)) last = p;
    return next.text[last] != U' ' ? Refusal::PastWidth : Refusal::NotHere;
}

bool EditRules::erase(EditState& s, bool backward) const {
    if (date_) return eraseDate(s, backward);
    EditState next = s;
    if (!hasTemplate()) {
        if (next.selectionLength > 0) {
            next.text.erase(next.selectionStart, next.selectionLength);
            next.cursor = next.selectionStart;
            next.selectionLength = 0;
        } else if (backward) {
            if (next.cursor == 0) return false;
            next.text.erase(--next.cursor, 1);
        } else {
            if (next.cursor >= next.text.size()) return false;
            next.text.erase(next.cursor, 1);
        }
        s = std::move(next);
        return true;
    }

    next.text = format(next.text);
    if (next.selectionLength > 0) {
        blankSelection(next);
        s = std::move(next);
        return true;
    }
    const std::size_t n = picture_.mask.size();
    std::size_t pos = n;
    if (backward) {
        for (std::size_t p = std::min(next.cursor, n); p > 0; --p) {
            if (editable(p - 1)) {
                pos = p - 1;
                break;
            }
        }
    } else {
        pos = nextEditable(next.cursor);
    }
    if (pos >= n) return false;
    next.text[pos] = U' ';
    if (!overwrite_ || !backward) {
        // Close up: the characters after pos move one place left, when each suits its new
        // place; otherwise the position is only blanked.
        std::vector<std::size_t> places;
        for (std::size_t p = pos; p < n; ++p)
            if (editable(p)) places.push_back(p);
        std::u32string closed = next.text;
        bool fits = true;
        for (std::size_t k = 0; k + 1 < places.size() && fits; ++k) {
            char32_t moved = next.text[places[k + 1]];
            if (moved != U' ' && (moved = picture_.accept(places[k], moved)) == 0) fits = false;
            closed[places[k]] = moved;
        }
        closed[places.back()] = U' ';
        if (fits) next.text = std::move(closed);
    }
    next.cursor = pos;
    s = std::move(next);
    return true;
}

namespace {

// What one typed key did to a date edit's text.
enum class EditrulesDateKey {
    Typed,      // the text or the caret changed
    Ignored,    // the key does nothing here (a dot right behind a dot, a letter)
    Misplaced,  // the key has no place where the caret stands: the typing does not line up
};

bool yearBegun(const std::u32string& t) {
    bool digits = false;
    bool blanks = false;
    for (std::size_t p = 6; p < t.size(); ++p) (isDigit32(t[p]) ? digits : blanks) = true;
    return digits && blanks;
}

// One key typed at the caret of a date text in its fixed form.
EditrulesDateKey typeDateKey(EditState& s, char32_t c) {
    const bool digit = isDigit32(c);
    if (!digit && c != U'.' && c != U',') return EditrulesDateKey::Ignored;
    const std::size_t n = s.text.size();
    bool changed = false;
    if (s.selectionLength > 0) {
        blankDateSelection(s);
        changed = true;
    }
    if (digit) {
        // A click into an empty date leaves the caret wherever the mouse was; the first digit
        // still begins the day.
        const bool empty = std::none_of(s.text.begin(), s.text.end(), isDigit32);
        std::size_t pos = empty ? 0 : s.cursor;
        while (pos < n && !isDatePlace(pos)) ++pos;
        if (pos >= n) return EditrulesDateKey::Misplaced;
        const EditrulesDatePart& part = datePartOf(pos);
        if (pos == part.begin)
            for (std::size_t p = part.begin; p < part.end; ++p) s.text[p] = U' ';
        s.text[pos] = c;
        s.cursor = pos + 1;
        if (s.cursor < n && !isDatePlace(s.cursor)) ++s.cursor;
        return EditrulesDateKey::Typed;
    }
    // The dot ends the day or the month. In a year begun but not complete it says that the
    // digits before it were a day or a month.
    const std::size_t at = s.cursor;
    if (at > 6 && yearBegun(s.text)) return EditrulesDateKey::Misplaced;
    if (at >= 6 || (at > 0 && !isDatePlace(at - 1)))
        return changed ? EditrulesDateKey::Typed : EditrulesDateKey::Ignored;
    const EditrulesDatePart& part = datePartOf(at == 0 ? 0 : at - 1);
    if (at == part.begin + 1 && isDigit32(s.text[part.begin]) && s.text[part.begin + 1] == U' ') {
        s.text[part.begin + 1] = s.text[part.begin];
        s.text[part.begin] = U'0';
    }
    s.cursor = part.end + 1;
    return EditrulesDateKey::Typed;
}

}  // namespace

bool EditRules::typeDate(EditState& s, char32_t c) const {
    EditState next = s;
    next.text = fixedDateText(next.text);
    next.cursor = std::min(next.cursor, next.text.size());
    const bool fitted = next.text != s.text;
    next.run.push_back(c);
    switch (typeDateKey(next, c)) {
        case EditrulesDateKey::Typed:
            s = std::move(next);
            return true;
        case EditrulesDateKey::Ignored:
            if (!fitted) {
                s.run = std::move(next.run);
                return false;
            }
            s = std::move(next);
            return true;
        case EditrulesDateKey::Misplaced:
            break;
    }
    // The keys typed so far do not line up with the date where the caret stood (a click into
    // the month, then a whole date typed; a click behind the year): they are typed anew as a
    // whole date, from the day's first place.
    EditState fresh;
    fresh.text = std::u32string(kBlankDateText);
    for (const char32_t k : next.run) {
        if (typeDateKey(fresh, k) == EditrulesDateKey::Misplaced) {
            s.run = std::move(next.run);
            return false;
        }
    }
    fresh.run = std::move(next.run);
    s = std::move(fresh);
    return true;
}

bool EditRules::eraseDate(EditState& s, bool backward) const {
    EditState next = s;
    next.run.clear();
    next.text = fixedDateText(next.text);
    const std::size_t n = next.text.size();
    next.cursor = std::min(next.cursor, n);
    if (next.selectionLength > 0) {
        blankDateSelection(next);
        s = std::move(next);
        return true;
    }
    std::size_t pos = n;
    if (backward) {
        for (std::size_t p = next.cursor; p > 0; --p) {
            if (isDatePlace(p - 1)) {
                pos = p - 1;
                break;
            }
        }
    } else {
        pos = next.cursor;
        while (pos < n && !isDatePlace(pos)) ++pos;
    }
    if (pos >= n) return false;
    removeDateDigit(next.text, pos);
    next.cursor = pos;
    s = std::move(next);
    return true;
}

std::u32string EditRules::format(std::u32string_view text) const {
    if (!hasTemplate()) return std::u32string(text);
    const std::u32string& mask = picture_.mask;
    std::size_t places = 0;
    for (std::size_t p = 0; p < mask.size(); ++p)
        if (editable(p)) ++places;
    std::u32string out(mask.size(), U' ');
    const bool spread = picture_.has('R') && text.size() <= places && text.size() != mask.size();
    std::size_t from = 0;
    for (std::size_t p = 0; p < mask.size(); ++p) {
        if (!editable(p)) {
            out[p] = shownLiteral(p);
            if (!spread) ++from;
            continue;
        }
        if (from < text.size()) out[p] = text[from];
        ++from;
    }
    return out;
}

std::u32string EditRules::unformat(std::u32string_view text) const {
    if (!hasTemplate() || !picture_.has('R')) return std::u32string(text);
    std::u32string out;
    for (std::size_t p = 0; p < text.size(); ++p)
        if (p >= picture_.mask.size() || editable(p)) out.push_back(text[p]);
    return out;
}

}  // namespace gui
