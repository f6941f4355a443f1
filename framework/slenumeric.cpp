// The number edit: its fixed text form re-formed after every key, and its value.
#include "framework/slenumeric.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <utility>

#include "platform/gui/controllabel.h"
#include "platform/gui/editrules.h"
#include "platform/gui/event.h"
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

// The minus sign (U+2212) of a copied text or a keyboard that has one types as "-".
constexpr char32_t kSlenumericMinusSign = U'\u2212';

// Whether a typed key belongs in a number at all: digits, the marks, the signs and the blank.
bool typesNumber(char32_t c) {
    return isDigit(c) || isDecimalMark(c) || c == U'-' || c == U'+' || c == U' ';
}

// Whether the keys of a figure hold a blank behind what was typed: what follows it would make
// two numbers of one ("12 5").
bool blankBehind(std::u32string_view keys) {
    const std::size_t first = keys.find_first_not_of(U' ');
    return first != std::u32string_view::npos &&
           keys.find(U' ', first) != std::u32string_view::npos;
}

// The dashes typed right behind the figure's comma ("12,-": one), 0 when the keys do not end so.
std::size_t dashesBehindComma(std::u32string_view keys) {
    const std::size_t last = keys.find_last_not_of(U'-');
    if (last == std::u32string_view::npos || last + 1 == keys.size() || keys[last] != U',')
        return 0;
    return keys.size() - last - 1;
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
        if (auto* edit = qobject_cast<QLineEdit*>(widget())) {
            edit->setAlignment(Qt::AlignRight);
            // Dropped text would pass by the amount check; a paste takes its road.
            edit->setAcceptDrops(false);
            // Cut, delete and undo of the context menu keep the field's form.
            QObject::connect(edit, &QLineEdit::textEdited, context(), [this] {
                const std::string shown = text();
                const std::string formed = PICTURE(shown);
                if (formed == shown) return;
                gui::SingleLineEdit::setText(formed);
                setValueChanged(true);
            });
        }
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
        const std::string plain = plainText();
        // Two decimals make an amount: it shows thousands points while it is not being edited,
        // in both programs alike.
        grouped_ = decimals == 2;
        setText(plain);
        setValueChanged(changed);
    }
    return true;
}

void SLENUMERIC::GROUPED(bool grouped) {
    if (grouped_ == grouped) return;
    const std::string plain = plainText();
    grouped_ = grouped;
    if (type_ != "N") return;
    const bool changed = valueChanged();
    {
        const gui::Window::QuietEvents quiet(owner());
        gui::SingleLineEdit::setText(shownForm(plain));
    }
    setValueChanged(changed);
}

std::string SLENUMERIC::plainText() const {
    std::string shown = text();
    // The field's own form marks its decimals with the comma: a point in it groups thousands.
    if (grouped_ && type_ == "N") std::erase(shown, '.');
    return shown;
}

std::string SLENUMERIC::withThousandsPoints(const std::string& plain) {
    const std::size_t first = !plain.empty() && plain.front() == '-' ? 1 : 0;
    const std::size_t end = std::min(plain.find(','), plain.size());
    if (end <= first) return plain;
    for (std::size_t i = first; i < end; ++i)
        if (plain[i] < '0' || plain[i] > '9') return plain;  // "########" and the like
    std::string out = plain.substr(0, first);
    for (std::size_t i = first; i < end; ++i) {
        if (i > first && (end - i) % 3 == 0) out += '.';
        out += plain[i];
    }
    return out + plain.substr(end);
}

std::string SLENUMERIC::shownForm(const std::string& plain) const {
    return grouped_ && !editing_ ? withThousandsPoints(plain) : plain;
}

void SLENUMERIC::showForm(bool plain) {
    if (type_ != "N" || !grouped_) return;
    const std::string now = text();
    const std::string wanted = plain ? plainText() : withThousandsPoints(plainText());
    if (wanted == now) return;
    // Positions are counted in the digits and marks without the points, so that the caret and a
    // selection stay on the characters they were on.
    const auto withoutPoints = [&now](int position) {
        int counted = 0;
        for (int i = 0; i < position && i < int(now.size()); ++i)
            if (now[std::size_t(i)] != '.') ++counted;
        return counted;
    };
    const auto inWanted = [&wanted](int counted) {
        int seen = 0;
        for (int i = 0; i < int(wanted.size()); ++i) {
            if (seen == counted) return i;
            if (wanted[std::size_t(i)] != '.') ++seen;
        }
        return int(wanted.size());
    };
    const int length = selectionLength();
    const int start = length > 0 ? selectionStart() : caretPosition();
    const int from = inWanted(withoutPoints(start));
    const int to = inWanted(withoutPoints(start + length));
    const bool changed = valueChanged();
    {
        const gui::Window::QuietEvents quiet(owner());
        gui::SingleLineEdit::setText(wanted);
    }
    setValueChanged(changed);
    setSelection(from, to - from);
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
    return rt::germanVal(plainText()) + 0.0;
}

double SLENUMERIC::VALUE(double number) {
    entry_.reset();
    if (type_ == "N") {
        // A number of the field's decimals is shown as it is: written out with all its digits,
        // 1234567.89 would be 1234567.8899999999 and lose its last cent to the cut.
        const std::string digits =
            decimals_ > 0 ? rt::ntrim(number, int(decimals_)) : rt::ntrim(number);
        gui::SingleLineEdit::setText(shownForm(PICTURE(rt::ltrim(digits))));
        setSelection(0, 0);
    } else {
        gui::SingleLineEdit::setValue(rt::Value(number));
    }
    return number;
}

void SLENUMERIC::setText(std::string_view text) {
    entry_.reset();
    // A text with a decimal comma is read as a person writes it: its points group thousands, so
    // that the text an amount field shows ("10.000,00") sets the same number again.
    std::string plain(text);
    if (plain.find(',') != std::string::npos) std::erase(plain, '.');
    gui::SingleLineEdit::setText(type_ == "N" ? shownForm(PICTURE(plain)) : std::string(text));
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

unsigned SLENUMERIC::integerRoom(bool negative) const {
    return negative && integerDigits_ > 0 ? integerDigits_ - 1 : integerDigits_;
}

std::string SLENUMERIC::tooWideNotice() const {
    const auto places = [](unsigned n) {
        return n == 1 ? std::string("eine Stelle") : std::to_string(n) + " Stellen";
    };
    // The box named as the clerk sees it labelled, as every width box names it.
    const std::string label = gui::controlLabel(*this);
    std::string text = "Die Zahl ist zu groß für " +
                       (label.empty() ? std::string("dieses Feld") : "das Feld „" + label + "“") +
                       ".\r\nEs sind höchstens " + places(integerDigits_) +
                       (decimals_ > 0 ? " vor dem Komma" : "") + " möglich";
    if (negative_ && integerDigits_ > 1)
        text += ", bei einem negativen Betrag " + places(integerRoom(true));
    return text + ".";
}

std::string SLENUMERIC::decimalNotice() const {
    // The whole figure goes back, not just its last digit: the words say so, in those of every
    // number field.
    return gui::tooManyDecimalsNotice(int(decimals_), gui::controlLabel(*this)) +
           "\r\nDie Eingabe wird nicht übernommen.";
}

bool SLENUMERIC::SETBUFFER(std::string_view text) {
    buffer_ = std::string(text);
    return true;
}

long SLENUMERIC::NUMDISPATCH(WinEvent& event) {
    const bool isChar = event.message == wm::CHAR;
    const bool isDelete = event.message == wm::KEYDOWN && event.wParam == 46;
    // A caret key or another focus ends the keys typed in a row.
    const bool caretKey = event.message == wm::KEYDOWN && event.wParam >= gui::key::PageUp &&
                          event.wParam <= gui::key::Down;
    if (caretKey || event.message == wm::SETFOCUS || event.message == wm::KILLFOCUS) {
        typing_.reset();
        entry_.reset();
    }
    // Edited in the plain form; a box over the window leaves the field being edited.
    if (event.message == wm::SETFOCUS) {
        editing_ = true;
        showForm(true);
    } else if (event.message == wm::KILLFOCUS && event.lParam != kWindowFocus) {
        editing_ = false;
        showForm(false);
    }
    if (!isChar && !isDelete) return 0;
    // A read-only field shows its number: the line edit lets the user select and copy it.
    if (isReadOnly()) return 0;
    // A key that reaches a field shown grouped works on the plain form.
    if (grouped_ && !editing_) {
        editing_ = true;
        showForm(true);
    }
    const char32_t key = isChar ? char32_t(event.wParam) : 0;
    const char32_t c = key == kSlenumericMinusSign ? U'-' : key;
    const bool backspace = isChar && c == 8;
    if (isChar && leftToTheEdit(c)) return 0;
    if (isChar && c == 22) {
        pasteText(QGuiApplication::clipboard()->text().toStdString());
        return 1;
    }
    // Other control characters (Ctrl+X, Ctrl+Z) change nothing, not even the selection.
    const bool control = isChar && c < 32 && c != 8 && c != 9 && c != 13 && c != 27;
    if (control) {
        SETBUFFER(text());
        return 1;
    }
    // A key that follows what the keys before left goes on with their figure; otherwise a new
    // figure begins with the number shown.
    if (!entry_ || entry_->text != text() || entry_->caret != caretPosition() ||
        selectionLength() != 0)
        entry_ = Entry{text(), text(), caretPosition(), {}};
    // What is no number is refused whole, the field as it was before the figure: a letter
    // ("1e5" is never 15), a blank between two numbers ("12 5"), a comma in a field of whole
    // numbers ("12,5" is never 125). A blank behind the number is no part of it.
    if (isChar && c >= 32) {
        std::u32string keys = entry_->keys + c;
        if (!typesNumber(c) || (c != U' ' && blankBehind(entry_->keys))) {
            // In the words of every number field and grid cell.
            refuseFigure(
                gui::typedNumberNotice(u8(keys), 0, int(decimals_), gui::controlLabel(*this))
                    .value_or("\"" + rt::alltrim(u8(keys)) + "\" ist keine Zahl."));
            return 1;
        }
        if (decimals_ == 0 && c == U',') {
            refuseFigure(gui::tooManyDecimalsNotice(0, gui::controlLabel(*this)));
            return 1;
        }
        // "12,-" and "12,--" are the whole amount, as a price is written: the dash is no
        // sign. Anything but a blank behind it makes no number ("12,-5").
        const std::size_t dashes = dashesBehindComma(entry_->keys);
        if (c == U'-' && (entry_->keys.ends_with(U',') || dashes == 1)) {
            entry_->keys = std::move(keys);
            SETBUFFER(text());
            return 1;
        }
        if (dashes > 0 && c != U' ') {
            refuseFigure(
                gui::typedNumberNotice(u8(keys), 0, int(decimals_), gui::controlLabel(*this))
                    .value_or("\"" + rt::alltrim(u8(keys)) + "\" ist keine Zahl."));
            return 1;
        }
        entry_->keys = std::move(keys);
        if (c == U' ' && blankBehind(entry_->keys)) {
            SETBUFFER(text());
            return 1;
        }
    } else if (backspace || isDelete) {
        // The blank behind what was typed is erased first, though it never showed.
        while (!entry_->keys.empty() && entry_->keys.back() == U' ') entry_->keys.pop_back();
    }
    // The keys typed just before count only while nothing else touched the field.
    std::optional<Typing> before = std::exchange(typing_, std::nullopt);
    if (before &&
        (before->text != text() || before->caret != caretPosition() || selectionLength() != 0))
        before.reset();
    std::optional<Typing> next;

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
        const std::size_t formedFrom = t.size();
        t = u32(PICTURE(u8(t)));
        if ((backspace || isDelete) && s > 0 && t.size() + 1 == formedFrom) --s;
    }

    std::size_t q = s;
    if (isChar) {
        const bool negative = !t.empty() && t.front() == U'-';
        const std::size_t point = t.find(kSlenumericMark);
        const std::size_t integerEnd = point == std::u32string::npos ? t.size() : point;
        const std::size_t integerCount = integerEnd - (negative ? 1 : 0);
        const std::u32string sign = negative ? U"-" : U"";
        // The integer digits typed in front of a point and behind it, when the point was a
        // thousands point.
        const auto joined = [&](const Typing& typed) {
            return typed.integer + t.substr(point + 1, typed.typedBehind);
        };
        const bool pointTyped =
            before && before->kind == Typing::Kind::PointTyped && point != std::u32string::npos;
        const bool grouped = before && before->kind == Typing::Kind::Grouped;
        if (c == U'-') {
            if (!negative_) {
                refuseFigure(gui::noNegativeNotice(gui::controlLabel(*this)));
                return 1;
            }
            if (!negative) {
                if (integerCount > integerRoom(true)) {
                    refuseFigure(tooWideNotice());
                    return 1;
                }
                t.insert(t.begin(), U'-');
                ++q;
            }
        } else if (c == U'+') {
            if (negative) {
                t.erase(0, 1);
                if (q > 0) --q;
            }
        } else if (c == U' ') {
            t = u32(PICTURE("0"));
            q = 0;
        } else if (isDigit(c) || (decimals_ > 0 && isDecimalMark(c))) {
            // Nothing is typed in front of the sign.
            if (q == 0 && negative) {
                ++q;
                ++s;
            }
            const std::u32string zero = u32(PICTURE("0"));
            const std::u32string negativeZero = u32(PICTURE("-0"));
            const bool replacesZero = (t == zero || t == negativeZero) && q < 2;
            if (c == U',' && pointTyped) {
                // The point typed before was a thousands point ("1.234,50").
                const std::u32string integer = joined(*before);
                if (integer.size() > integerRoom(negative)) {
                    refuseFigure(tooWideNotice());
                    return 1;
                }
                t = u32(PICTURE(u8(sign + integer)));
                s = q = t.find(kSlenumericMark) + 1;
            } else if (isDecimalMark(c)) {
                if (c == U'.' && grouped && q == integerEnd) {
                    // One more thousands point: the digits go on into the integer part.
                    next = before;
                } else if (point != std::u32string::npos) {
                    // Behind the integer part a point may yet turn out a thousands point.
                    if (c == U'.' && q == integerEnd && integerCount > 0 && !replacesZero)
                        next = Typing{Typing::Kind::PointTyped,
                                      {},
                                      0,
                                      t.substr(integerEnd - integerCount, integerCount),
                                      0};
                    s = q = point + 1;
                }
            } else if (c == U'0' && (q == 0 || (q == 1 && negative))) {
                // No leading zero.
            } else if (pointTyped && before->typedBehind >= decimals_) {
                // More digits behind the point than the field has decimals: after one to three
                // integer digits the point was a thousands point ("1.234"); otherwise the digit
                // is a decimal too many.
                if (before->integer.size() > 3 || decimals_ >= 3) {
                    refuseFigure(decimalNotice());
                    return 1;
                }
                const std::u32string integer = joined(*before) + c;
                if (integer.size() > integerRoom(negative)) {
                    refuseFigure(tooWideNotice());
                    return 1;
                }
                t = u32(PICTURE(u8(sign + integer)));
                s = q = sign.size() + integer.size();
                next = Typing{Typing::Kind::Grouped, {}, 0, {}, 0};
            } else if (!replacesZero && s <= integerEnd && integerCount >= integerRoom(negative)) {
                // A digit more than the field holds: refused, nothing falls off.
                if (integerDigits_ > 0)
                    refuseFigure(tooWideNotice());
                else
                    backToEntry();
                return 1;
            } else if (!replacesZero && point != std::u32string::npos && s >= t.size()) {
                // Behind the last decimal the digit would fall off.
                refuseFigure(decimalNotice());
                return 1;
            } else {
                if (replacesZero)
                    t = sign + u32(PICTURE(u8(std::u32string(1, c))));
                else
                    t.insert(std::min(s, t.size()), 1, c);
                if (pointTyped) {
                    next = before;
                    ++next->typedBehind;
                } else if (grouped && s <= integerEnd) {
                    next = before;
                }
                ++q;
            }
        }
    }

    if (t.empty()) {
        t = u32(PICTURE("0"));
        q = s = 1;
    }
    if (showTyped(t, q) && next) {
        next->text = text();
        next->caret = caretPosition();
        typing_ = std::move(next);
    }
    if (entry_) {
        entry_->text = text();
        entry_->caret = caretPosition();
    }
    return 1;
}

void SLENUMERIC::refuseFigure(const std::string& notice) {
    // The number goes back before the message shows: the box takes the focus, which ends the
    // figure.
    backToEntry();
    gui::infoBox(&owner(), "Hinweis", notice);
}

void SLENUMERIC::backToEntry() {
    typing_.reset();
    const std::optional<Entry> entry = std::exchange(entry_, std::nullopt);
    if (!entry || entry->shown == text()) return;
    const bool changed = valueChanged();
    gui::SingleLineEdit::setText(entry->shown);
    setValueChanged(changed);
    SETBUFFER(text());
    setSelection(0, int(u32(text()).size()));
}

bool SLENUMERIC::showTyped(const std::u32string& t, std::size_t q) {
    const std::string formatted = PICTURE(u8(t));
    SETBUFFER(formatted);
    if (formatted != text()) {
        const bool changed = valueChanged();
        // The window may put a number back through setText, which ends the figure.
        const std::optional<Entry> entry = entry_;
        gui::SingleLineEdit::setText(formatted);
        if (text() != formatted) {
            // The window refused the number (its EDITCHANGE put another one back, a computed
            // amount behind it would not fit): the whole figure is refused, as a paste is, and
            // the field shows the number it held before it; what is typed next replaces that.
            if (entry && entry->shown != text()) gui::SingleLineEdit::setText(entry->shown);
            entry_.reset();
            typing_.reset();
            setValueChanged(changed);
            SETBUFFER(text());
            setSelection(0, int(u32(text()).size()));
            return false;
        }
        setValueChanged(true);
    }
    const int length = int(u32(formatted).size());
    setSelection(std::clamp(SETPOS(int(q), int(q), false, formatted), 0, length), 0);
    return true;
}

bool SLENUMERIC::pasteText(const std::string& pasted) {
    if (type_ != "N") return false;
    // Pasting nothing changes nothing, as in any edit.
    if (isReadOnly() || rt::alltrim(pasted).empty()) return true;
    if (grouped_ && !editing_) {
        editing_ = true;
        showForm(true);
    }
    const gui::AmountReading reading = gui::readAmount(pasted, decimals_, gui::controlLabel(*this));
    if (!reading.plain) {
        gui::infoBox(&owner(), "Hinweis", reading.notice);
        return true;
    }
    const std::string& plain = *reading.plain;
    const bool negative = plain.front() == '-';
    if (negative && !negative_) {
        gui::infoBox(&owner(), "Hinweis",
                     "„" + rt::alltrim(pasted) + "“ ist negativ.\r\n" +
                         gui::noNegativeNotice(gui::controlLabel(*this)));
        return true;
    }
    const std::size_t point = plain.find('.');
    const std::size_t digits =
        (point == std::string::npos ? plain.size() : point) - (negative ? 1 : 0);
    if (digits > integerRoom(negative)) {
        gui::infoBox(&owner(), "Hinweis", tooWideNotice());
        return true;
    }
    typing_.reset();
    const std::u32string formed = u32(PICTURE(plain));
    const std::size_t mark = formed.find(kSlenumericMark);
    showTyped(formed, mark == std::u32string::npos ? formed.size() : mark);
    return true;
}

}  // namespace fw
