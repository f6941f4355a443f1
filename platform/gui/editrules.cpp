// What typing, Backspace and Delete do to an edit's text under a picture or in overwrite mode.
#include "platform/gui/editrules.h"

#include <algorithm>
#include <vector>

namespace gui {

void EditRules::setPicture(std::string_view picture) {
    picture_ = rt::EditPicture::parse(picture);
}

bool EditRules::active() const {
    return overwrite_ || hasTemplate() || !picture_.functions.empty();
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
    EditState next = s;
    if (!hasTemplate()) {
        const char32_t stored = picture_.accept(next.cursor, c);
        if (stored == 0) return false;
        if (next.selectionLength > 0) {
            next.text.erase(next.selectionStart, next.selectionLength);
            next.cursor = next.selectionStart;
            next.selectionLength = 0;
        }
        if (overwrite_ && next.cursor < next.text.size()) {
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
    const std::size_t n = picture_.mask.size();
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

bool EditRules::erase(EditState& s, bool backward) const {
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
