// The number edit: its fixed text form re-formed after every key, and its value.
#include "framework/slenumeric.h"

#include <QLineEdit>
#include <QString>

#include <algorithm>

#include "platform/gui/modaldriver.h"
#include "platform/gui/typingnotice.h"
#include "platform/gui/window.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

std::u32string u32(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size())).toStdU32String();
}

std::string u8(const std::u32string& s) {
    return QString::fromStdU32String(s).toStdString();
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// The field shows the German decimal comma; a number handed in as text may bring a point.
constexpr char32_t kSlenumericMark = U',';

bool isDecimalMark(char32_t c) {
    return c == U'.' || c == U',';
}

// Control characters the field leaves to the line edit: Ctrl+A selects everything, Ctrl+C
// copies it.
bool leftToTheEdit(char32_t c) {
    return c == 1 || c == 3;
}

}  // namespace

std::string STR_REPLACE(std::string_view text, std::string_view search,
                        std::string_view replacement) {
    return rt::strTran(text, search, replacement);
}

SLENUMERIC::SLENUMERIC(gui::Window& owner, int id, std::string_view name, std::string_view type)
    : gui::SingleLineEdit(owner, id, name),
      type_(type),
      hook_(*this, [this](WinEvent& e) { return DISPATCH(e); }) {
    if (type_ == "N") {
        setValueType('N');
        if (auto* edit = qobject_cast<QLineEdit*>(widget())) edit->setAlignment(Qt::AlignRight);
        const gui::Window::QuietEvents quiet(owner);
        setText(PICTURE("0"));
        setValueChanged(false);
    }
}

SLENUMERIC::~SLENUMERIC() = default;

bool SLENUMERIC::SETLEN(unsigned total, unsigned decimals) {
    length_ = total;
    decimals_ = decimals;
    if (decimals == 0)
        integerDigits_ = total;
    else
        integerDigits_ = total > decimals ? total - decimals - 1 : 0;
    if (type_ == "N") {
        const bool changed = valueChanged();
        setText(text());
        setValueChanged(changed);
    }
    return true;
}

std::string SLENUMERIC::PICTURE(std::string_view number) const {
    std::u32string t = u32(number);
    const bool negative = !t.empty() && t.front() == U'-';
    if (negative) t.erase(0, 1);
    std::u32string integer = t;
    std::u32string fraction;
    if (const std::size_t point = t.find_first_of(U".,"); point != std::u32string::npos) {
        integer = t.substr(0, point);
        fraction = t.substr(point + 1);
    }
    // A field never given a size shows 0; otherwise the integer digits stay whole: typing
    // refuses a digit too many, and a number the program shows is not falsified by a cut.
    if (integerDigits_ == 0) integer.clear();
    fraction = fraction.substr(0, decimals_);
    if (integer.find_first_not_of(U' ') == std::u32string::npos) integer = U"0";
    std::u32string out = negative ? U"-" : U"";
    out += integer;
    if (decimals_ > 0) {
        fraction.resize(decimals_, U'0');
        out += kSlenumericMark + fraction;
    }
    return u8(out);
}

double SLENUMERIC::VALUE() const {
    // + 0.0: "-0.00" is the number 0, not minus zero.
    return rt::germanVal(text()) + 0.0;
}

double SLENUMERIC::VALUE(double number) {
    if (type_ == "N") {
        gui::SingleLineEdit::setText(PICTURE(rt::ltrim(rt::ntrim(number))));
        setSelection(0, 0);
    } else {
        gui::SingleLineEdit::setValue(rt::Value(number));
    }
    return number;
}

void SLENUMERIC::setText(std::string_view text) {
    gui::SingleLineEdit::setText(type_ == "N" ? PICTURE(text) : std::string(text));
    if (type_ == "N") setSelection(0, 0);
}

rt::Value SLENUMERIC::value() const {
    return type_ == "N" ? rt::Value(VALUE()) : gui::SingleLineEdit::value();
}

void SLENUMERIC::setValue(const rt::Value& value) {
    if (type_ == "N" && value.isNumber()) {
        VALUE(value.asNumber());
        setValueChanged(false);
    } else if (type_ == "N" && value.isNil()) {
        setText("0");
        setValueChanged(false);
    } else {
        gui::SingleLineEdit::setValue(value);
    }
}

long SLENUMERIC::DISPATCH(WinEvent& event) {
    return type_ == "N" ? NUMDISPATCH(event) : 0;
}

int SLENUMERIC::SETPOS(int offset, int, bool subtract, std::string_view text) const {
    if (separator_.empty()) return offset;
    const std::string before = rt::left(text, offset);
    int count = 0;
    for (std::size_t at = before.find(separator_); at != std::string::npos;
         at = before.find(separator_, at + separator_.size()))
        ++count;
    return subtract ? offset - count : offset + count;
}

void SLENUMERIC::refuseTooWide() {
    gui::infoBox(&owner(), "Hinweis",
                 gui::numberTooWideNotice(int(integerDigits_), int(decimals_)));
}

bool SLENUMERIC::SETBUFFER(std::string_view text) {
    buffer_ = std::string(text);
    return true;
}

long SLENUMERIC::NUMDISPATCH(WinEvent& event) {
    const bool isChar = event.message == wm::CHAR;
    const bool isDelete = event.message == wm::KEYDOWN && event.wParam == 46;
    if (!isChar && !isDelete) return 0;
    const char32_t c = isChar ? char32_t(event.wParam) : 0;
    const bool backspace = isChar && c == 8;
    if (isChar && leftToTheEdit(c)) return 0;
    // Other control characters (Ctrl+V, Ctrl+X, Ctrl+Z) change nothing, not even the selection.
    const bool control = isChar && c < 32 && c != 8 && c != 9 && c != 13 && c != 27;
    if (control) {
        SETBUFFER(text());
        return 1;
    }

    std::u32string t = u32(text());
    const std::size_t size = t.size();
    std::size_t s = std::min(std::size_t(selectionStart()), size);
    const std::size_t e = std::min(s + std::size_t(selectionLength()), size);

    const bool navigation = isChar && (c == 9 || c == 13 || c == 27);
    if (!navigation) {
        // Deletion.
        if (s != e) {
            t.erase(s, e - s);
        } else if (backspace || isDelete) {
            const std::size_t p = backspace ? s : s + 1;
            s = p;
            if (p > 0) {
                if (p <= t.size() && !isDecimalMark(t[p - 1])) t.erase(p - 1, 1);
                s = p - 1;
            }
        }
        // The field's form again.
        const std::size_t before = t.size();
        t = u32(PICTURE(u8(t)));
        if ((backspace || isDelete) && s > 0 && t.size() + 1 == before) --s;
    }

    std::size_t q = s;
    if (isChar) {
        if (c == U'-') {
            if (negative_ && (t.empty() || t.front() != U'-')) {
                t.insert(t.begin(), U'-');
                ++q;
            }
        } else if (c == U'+') {
            if (!t.empty() && t.front() == U'-') {
                t.erase(0, 1);
                if (q > 0) --q;
            }
        } else if (c == U' ') {
            t = u32(PICTURE("0"));
            q = 0;
        } else if (isDigit(c) || (decimals_ > 0 && (c == U'.' || c == U','))) {
            const char32_t typed = c == U',' ? U'.' : c;
            const bool negative = !t.empty() && t.front() == U'-';
            // Nothing is typed in front of the sign.
            if (q == 0 && negative) {
                ++q;
                ++s;
            }
            const std::u32string zero = u32(PICTURE("0"));
            const std::u32string negativeZero = u32(PICTURE("-0"));
            const bool replacesZero = (t == zero || t == negativeZero) && q < 2;
            const std::size_t point = t.find(kSlenumericMark);
            const std::size_t integerEnd = point == std::u32string::npos ? t.size() : point;
            const std::size_t integerCount = integerEnd - (negative ? 1 : 0);
            if (typed == U'.') {
                if (point != std::u32string::npos) s = q = point + 1;
            } else if (typed == U'0' && (q == 0 || (q == 1 && negative))) {
                // No leading zero.
            } else if (!replacesZero && s <= integerEnd && integerCount >= integerDigits_) {
                // A digit more than the field holds: refused, nothing falls off.
                if (integerDigits_ > 0) refuseTooWide();
                return 1;
            } else {
                if (replacesZero) {
                    t = (negative ? U"-" : U"") + u32(PICTURE(u8(std::u32string(1, typed))));
                } else {
                    t.insert(std::min(s, t.size()), 1, typed);
                }
                ++q;
            }
        }
    }

    if (t.empty()) {
        t = u32(PICTURE("0"));
        q = s = 1;
    }
    const std::string formatted = PICTURE(u8(t));
    SETBUFFER(formatted);
    if (formatted != text()) {
        gui::SingleLineEdit::setText(formatted);
        setValueChanged(true);
    }
    const int length = int(u32(formatted).size());
    setSelection(std::clamp(SETPOS(int(q), int(q), false, formatted), 0, length), 0);
    return 1;
}

}  // namespace fw
