#pragma once
// The one table of what clerks type and paste into the edits of both programs, and what must
// reach the table afterwards: the value meant, stored exactly, or a German message with the
// table left as it was. Each program's road test runs every case of an edit's kind against the
// real edits of its windows (tests/main/road/typing_test.cpp,
// tests/commission/road/typing_test.cpp).
//
// A case begins with the field holding `before` (put into the table before the window opens),
// the clerk clicks into the edit, types `keys` and leaves the field with Tab; the window then
// saves as its own button saves. A refused date or text is corrected by the clerk (the old value
// typed again over the whole field) before the window is saved; a refused amount leaves the old
// one in its field, and the window is saved as it is. An amount case meets each field as its
// width has it (forField).

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/tabletext.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/window.h"
#include "tests/framework/fwtest.h"
#include "tests/support/typing.h"

namespace typingcases {

// Notes: an edit of several lines.
enum class Edit { Amount, Number, Date, Text, Postcode, Notes };

struct Case {
    Edit edit;
    const char* what;  // the clerk's action, named in a failure
    // What the field holds before, in the edit's own text ("238,00", "31.12.2017", a name).
    const char* before;
    // What the clipboard holds ("" nothing). kLong: a text longer than every text field.
    const char* clipboard;
    // The keys after the click into the edit, as testsupport::typeKeys reads them (^A select
    // all, ^E End, ^V Ctrl+V); kMenuPaste: "Einfügen" from the edit's context menu.
    const char* keys;
    // What the table holds afterwards, in the edit's text form; kCut: the first characters of
    // the clipboard up to the field's width. nullptr: the case is refused and the table keeps
    // `before`.
    const char* stored;
    // A part of the one German message the case shows (nullptr: none). "{W}" stands for the
    // field's width.
    const char* notice;
    // The edit's text right after the refusal, trimmed (nullptr: not checked): what was typed
    // stays for the clerk to correct.
    const char* kept = nullptr;
    // Only for fields that take a sign.
    bool negative = false;
    // The clerk clicks into the edit a second time before typing.
    bool clickTwice = false;
};

inline constexpr const char* kLong = "\x01long";
inline constexpr const char* kCut = "\x01cut";
inline constexpr const char* kMenuPaste = "\x01menu";
// `stored` of a text typed: what stands in the field after the keys, each key's text made plain
// and taken whole while it fits the field; the case tells the width when a key did not fit.
inline constexpr const char* kUpToWidth = "\x01width";
// `before`: a text 14 characters shorter than the field.
inline constexpr const char* kNearlyFull = "\x01nearly";
// `before`: a text as long as the field.
inline constexpr const char* kFull = "\x01full";

// The cases, kind by kind. Amounts and numbers are written as the edit shows them.
inline const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // --- amounts -----------------------------------------------------------------------
        {Edit::Amount, "thousands point", "238,00", "", "1.234,50", "1234,50", nullptr},
        {Edit::Amount, "point as decimal mark", "238,00", "", "1234.50", "1234,50", nullptr},
        {Edit::Amount, "plain comma", "238,00", "", "1234,50", "1234,50", nullptr},
        {Edit::Amount, "typed after a click into a filled amount", "238,00", "", "119,00", "119,00",
         nullptr},
        {Edit::Amount, "Ctrl+V of a German amount", "238,00", "1.234,56", "^V", "1234,56", nullptr},
        {Edit::Amount, "context menu paste of a German amount", "238,00", "1.234,56", kMenuPaste,
         "1234,56", nullptr},
        {Edit::Amount, "pasted letters around an amount", "238,00", "abc 1.234,56 EUR", "^V",
         nullptr, "abc 1.234,56 EUR\" ist keine Zahl"},
        {Edit::Amount, "pasted merged figures", "238,00", "12,5,5", kMenuPaste, nullptr,
         "ist keine Zahl"},
        {Edit::Amount, "a paste with more digits than the field holds", "238,00",
         "1.234.567.890.123,00", "^V", nullptr, "Stellen vor dem Komma"},
        // The whole figure is refused and the words say so: never "the digit" while the field
        // goes back to the amount before it.
        {Edit::Amount, "a third decimal", "238,00", "", "12,345", nullptr,
         "hat zu viele Stellen nach dem Komma.\r\nEs sind höchstens 2 Stellen"},
        {Edit::Amount, "a whole amount written with a comma and a dash", "238,00", "", "12,-",
         "12,00", nullptr},
        {Edit::Amount, "a negative amount", "238,00", "", "-1.234,56", "-1234,56", nullptr, nullptr,
         true},
        // --- amounts and texts a clerk meant otherwise than they once came out --------------
        {Edit::Amount, "a blank behind the amount", "238,00", "", "^A12 ", "12,00", nullptr},
        {Edit::Amount, "blanks around the amount", "238,00", "", "^A 12 ", "12,00", nullptr},
        {Edit::Amount, "a letter inside the amount", "238,00", "", "^A1e5", nullptr,
         "ist keine Zahl"},
        {Edit::Amount, "more digits typed than the field holds", "238,00", "", "^A123456789012",
         nullptr, "Stellen vor dem Komma"},
        {Edit::Amount, "a negative amount wider than the field", "238,00", "", "^A−999999999,99",
         nullptr, "Stellen vor dem Komma", nullptr, true},
        {Edit::Amount, "typed after a second click into the amount", "238,00", "", "119,00",
         "119,00", nullptr, nullptr, false, true},
        {Edit::Text, "a long name typed", "", "", "^ACharlotte von Hohenzollern-Sigmaringen-Bayern",
         kUpToWidth, "höchstens {W} Zeichen"},
        {Edit::Text, "typographic characters typed that grow past the width", kNearlyFull, "",
         "^E – „dringend“…", kUpToWidth, "höchstens {W} Zeichen"},
        // A keyboard tool or a compose key hands the characters to the edit as an input
        // method's text, not as keys: the same road, the same refusal.
        {Edit::Text, "typographic characters an input method commits past the width", kNearlyFull,
         "", "^E ^I–^I „^Id^Ir^Ii^In^Ig^Ie^In^Id^I“^I…", kUpToWidth, "höchstens {W} Zeichen"},
        {Edit::Text, "an emoji pasted", "Alt", "Termin \U0001F600", "^A^V", nullptr,
         "Das Zeichen „\U0001F600“ kann in der Tabelle", "Termin \U0001F600"},
        {Edit::Notes, "an emoji pasted", "Alt", "Termin \U0001F600", "^A^V", nullptr,
         "Das Zeichen „\U0001F600“ kann in der Tabelle", "Termin \U0001F600"},
        {Edit::Notes, "typographic quotes, dash and ellipsis pasted", "", "„Bad“ Tölz – Süd…",
         "^A^V", "\"Bad\" Tölz - Süd...", nullptr},
        {Edit::Notes, "a character no table holds", "Alt", "", "^AAngebot ✓", nullptr,
         "Das Zeichen „✓“ kann in der Tabelle", "Angebot ✓"},
        // --- dates -------------------------------------------------------------------------
        {Edit::Date, "digits without dots", "", "", "15031968", "15.03.1968", nullptr},
        {Edit::Date, "a short date", "", "", "1.3.68", "01.03.1968", nullptr},
        {Edit::Date, "a date typed over a filled one after a click into it", "31.12.2017", "",
         "01.01.2017", "01.01.2017", nullptr},
        {Edit::Date, "a date pasted over a filled one", "31.12.2017", "24.12.2016", "^V",
         "24.12.2016", nullptr},
        {Edit::Date, "a year with a digit missing", "31.12.2017", "", "^A01.03.202", nullptr,
         "Im Datum \"01.03.202\" fehlt eine Ziffer des Jahres.", "01.03.202"},
        {Edit::Date, "a year before 1900", "31.12.2017", "", "^A31.10.1012", nullptr,
         "liegt nicht zwischen 1900 und 2099", "31.10.1012"},
        {Edit::Date, "a day that does not exist", "31.12.2017", "", "^A31.02.2025", nullptr,
         "Das Datum \"31.02.2025\" gibt es nicht.", "31.02.2025"},
        // --- two-digit years, a year with a gap, a paste that is no date --------------------
        // A two-digit year is the near year (up to 20 years ahead), shown in full on leaving.
        {Edit::Date, "a two-digit year typed with dots", "", "", "1.1.27", "01.01.2027", nullptr},
        {Edit::Date, "a two-digit year typed as six digits", "", "", "010127", "01.01.2027",
         nullptr},
        // The "9" of 1968 selected and deleted leaves a gap, never the year 2001.
        {Edit::Date, "the 9 of the year selected and deleted", "01.03.1968", "",
         "^H^R^R^R^R^R^R^R^S^D", nullptr, "Im Datum \"01.03.1 68\" hat das Jahr eine Lücke.",
         "01.03.1 68"},
        {Edit::Date, "a paste that is no date over the selected date", "31.12.2017", "k.A.", "^V",
         nullptr, "Der eingefügte Text \"k.A.\" ist kein Datum."},
        // --- texts -------------------------------------------------------------------------
        {Edit::Text, "an ampersand", "", "", "^AMüller & Söhne", "Müller & Söhne", nullptr},
        {Edit::Text, "typed behind a filled text", "Alt", "", "^E neu", "Alt neu", nullptr},
        {Edit::Text, "a paste wider than the field", "", kLong, "^A^V", kCut,
         "die ersten {W} Zeichen"},
        {Edit::Text, "a pasted tab and line break", "", "Am Markt\t4\r\n", "^A^V", "Am Markt 4",
         nullptr},
        {Edit::Text, "typographic quotes, dash and ellipsis", "", "„Bad“ Tölz – Süd…", "^A^V",
         "\"Bad\" Tölz - Süd...", nullptr},
        {Edit::Text, "a non-breaking space and single quotes", "", "Kauf\u00A0‚Export’", "^A^V",
         "Kauf 'Export'", nullptr},
        {Edit::Text, "a character no table holds", "Alt", "", "^AAngebot ✓", nullptr,
         "Das Zeichen „✓“ kann in der Tabelle", "Angebot ✓"},
        // --- postcodes ---------------------------------------------------------------------
        {Edit::Postcode, "five digits", "", "", "^A80331", "80331", nullptr},
        {Edit::Postcode, "a paste with a country letter and letters", "80331", "D-12a4b5", "^A^V",
         nullptr, "", nullptr},
        {Edit::Postcode, "three digits", "80331", "", "^A123", nullptr, "", nullptr},
    };
    return table;
}

// The cases of what a German keyboard types beside the letters, for the text edits each
// program's test picks: one-line edits and an editable combo box of each program (the platform's
// typing test types such keys into every kind of edit).
inline const std::vector<Case>& keyboardCases() {
    static const std::vector<Case> table = {
        // What a German keyboard types with AltGr (E, Q, V, B, minus, and "…" with the point)
        // reaches the edit as an X server sends it, the key with Qt::GroupSwitchModifier: in a
        // full field each is refused with the width's notice, as a plain letter is, and the
        // table keeps the field as it was.
        {Edit::Text, "AltGr+E (€) typed into a full field", kFull, "", "^E€", kUpToWidth,
         "höchstens {W} Zeichen"},
        {Edit::Text, "AltGr+Q (@) typed into a full field", kFull, "", "^E@", kUpToWidth,
         "höchstens {W} Zeichen"},
        {Edit::Text, "AltGr+V („) typed into a full field", kFull, "", "^E„", kUpToWidth,
         "höchstens {W} Zeichen"},
        {Edit::Text, "AltGr+B (“) typed into a full field", kFull, "", "^E“", kUpToWidth,
         "höchstens {W} Zeichen"},
        {Edit::Text, "AltGr+minus (–) typed into a full field", kFull, "", "^E–", kUpToWidth,
         "höchstens {W} Zeichen"},
        {Edit::Text, "AltGr+point (…) typed into a full field", kFull, "", "^E…", kUpToWidth,
         "höchstens {W} Zeichen"},
        // Words an input method commits at once are taken whole or refused whole, never in part.
        {Edit::Text, "words an input method commits, the second past the width", kNearlyFull, "",
         "^E^M„Kö“ - Akte^MMit freundlichen Grüßen", kUpToWidth, "höchstens {W} Zeichen"},
        {Edit::Text, "AltGr characters typed where they fit", "", "", "^A€ 12 @Büro – „neu“…",
         kUpToWidth, "höchstens {W} Zeichen"},
    };
    return table;
}

// Whether the case is meant for a text field of that width: one whose fixed outcome (the text
// stored or kept) is longer than the field tells about characters, not about the width, and is
// for wider fields (the width's own cases run on every field).
inline bool meantForWidth(const Case& c, int width) {
    if (c.edit != Edit::Text && c.edit != Edit::Notes) return true;
    for (const char* text : {c.stored, c.kept})
        if (text != nullptr && text[0] != '\x01' && rt::length(text) > std::size_t(width))
            return false;
    return true;
}

// Whether the case stores a date after today: a window that asks about such a date (a birth
// date, a voucher's date) does not run it as a plain case.
inline bool storesDateAhead(const Case& c) {
    return c.edit == Edit::Date && c.stored != nullptr && rt::today() < rt::ctod(c.stored);
}

// The text of a field of that many characters that a paste of kLong leaves.
inline std::string longText() {
    std::string text;
    while (text.size() < 300) text += "Bemerkung zum Kunden. ";
    return text;
}

inline std::string widthFilled(std::string text, int width) {
    const std::string::size_type at = text.find("{W}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(width));
    return text;
}

// What the clipboard holds for the case.
inline void putClipboard(const Case& c) {
    const std::string text = c.clipboard == kLong ? longText() : std::string(c.clipboard);
    QApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

// The table's value in the form the cases write it: amounts with their decimals and a comma,
// dates as dd.mm.yyyy, texts trimmed.
inline std::string asCaseText(const rt::Value& v, int decimals) {
    if (v.isDate()) return v.asDate().isEmpty() ? std::string() : rt::dtoc(v.asDate());
    if (v.isNumber()) {
        std::string text = rt::ntrim(v.asNumber(), decimals);
        for (char& ch : text)
            if (ch == '.') ch = ',';
        return text;
    }
    return rt::trim(v.asString());
}

// Integer digits an amount field of that width and decimals holds (a minus takes one).
inline int integerRoom(int width, int decimals, bool negative) {
    const int digits = decimals > 0 ? width - decimals - 1 : width;
    return negative ? digits - 1 : digits;
}

inline bool fits(double amount, int width, int decimals) {
    const std::string digits = rt::ntrim(std::floor(std::fabs(amount)), 0);
    return int(digits.size()) <= integerRoom(width, decimals, amount < 0);
}

// A text the cases hold for as long as the tests run.
inline const char* held(const std::string& text) {
    static std::vector<std::unique_ptr<std::string>> texts;
    texts.push_back(std::make_unique<std::string>(text));
    return texts.back()->c_str();
}

// The case as it meets an amount field of that width and decimals: an old amount wider than the
// field keeps its last integer digits ("238,00" becomes "38,00" in a field of two), and an
// amount meant that does not fit is refused, saying how many places the field has. Other
// cases stay as they are.
inline Case forTextField(Case c, int width);
inline Case forField(Case c, int width, int decimals) {
    if (c.edit == Edit::Text) return forTextField(c, width);
    if (c.edit != Edit::Amount && c.edit != Edit::Number) return c;
    if (const auto old = rt::readTypedNumber(c.before); old && !fits(old->value, width, decimals)) {
        const double room = std::pow(10.0, integerRoom(width, decimals, old->value < 0));
        const double fitted = std::fmod(old->value, room);
        std::string text = rt::ntrim(fitted, decimals);
        for (char& ch : text)
            if (ch == '.') ch = ',';
        c.before = held(text);
    }
    if (c.stored == nullptr) return c;
    if (const auto meant = rt::readTypedNumber(c.stored);
        meant && !fits(meant->value, width, decimals)) {
        c.stored = nullptr;
        c.notice = "Stellen vor dem Komma";
    }
    return c;
}

// What the table must hold after the case in a field of that width and decimals.
inline std::string expectedStored(const Case& c, int width, int decimals) {
    const char* text = c.stored != nullptr ? c.stored : c.before;
    if (text == kCut) return rt::trim(longText().substr(0, std::size_t(width)));
    if (c.edit != Edit::Amount && c.edit != Edit::Number) return text;
    // An amount written with fewer decimals than the field has ("1234,50" in a field with 0).
    const std::optional<rt::TypedNumber> n = rt::readTypedNumber(text);
    if (!n) return text;
    return asCaseText(rt::Value(n->value), decimals);
}

// Saves the window as its own button does; false when the window stayed open.
using Save = std::function<bool()>;

// The keys one by one as testsupport::typeKeys reads them: "^X", one character, "^I" with the
// character an input method commits, or "^M" with the characters it commits at once.
inline std::vector<std::string> keyStrokes(const std::string& keys) {
    std::vector<std::string> strokes;
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t end = i + 1;
        if (keys[i] == '^' && end < keys.size() && keys[end] == 'M') {
            end = std::min(keys.find('^', end + 1), keys.size());
        } else if (keys[i] == '^' && end < keys.size() && keys[end] != 'I') {
            ++end;
        } else {
            if (keys[i] == '^' && end < keys.size()) end += 2;
            while (end < keys.size() && (static_cast<unsigned char>(keys[end]) & 0xC0) == 0x80)
                ++end;
        }
        strokes.push_back(keys.substr(i, end - i));
        i = end;
    }
    return strokes;
}

inline std::size_t codePoints(const std::string& text) {
    return std::size_t(QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4().size());
}

// The text case as it meets a text field of that width: the text 14 characters shorter than the
// field for kNearlyFull, as long as the field for kFull, and for kUpToWidth what the keys leave
// in it (each key's or commit's text made plain, taken whole while it fits) and whether it tells.
inline Case forTextField(Case c, int width) {
    if (c.before == kNearlyFull || c.before == kFull) {
        const int length = std::max(c.before == kFull ? width : width - 14, 0);
        std::string text;
        while (int(text.size()) < length) text += "Akte";
        c.before = held(text.substr(0, std::size_t(length)));
    }
    if (c.stored != kUpToWidth) return c;
    std::string text;
    bool told = false;
    for (const std::string& stroke : keyStrokes(c.keys)) {
        if (stroke == "^A") text.clear();
        if (stroke == "^E") text = c.before;
        const bool committed = stroke.rfind("^I", 0) == 0 || stroke.rfind("^M", 0) == 0;
        if (stroke[0] == '^' && !committed) continue;
        const std::string plain = dbf::plainText(committed ? stroke.substr(2) : stroke);
        if (int(codePoints(text + plain)) > width) {
            told = true;
            break;
        }
        text += plain;
    }
    c.stored = held(text);
    c.notice = told ? c.notice : nullptr;
    return c;
}

// Types the keys until a message shows: the keys that follow reach the box that shows it, not
// the edit (a window under a modal box takes no keys).
inline void typeUntilTold(QWidget* widget, const std::string& keys,
                          const gui::test::ModalScript& boxes) {
    const std::size_t told = boxes.shown().size();
    for (const std::string& stroke : keyStrokes(keys)) {
        testsupport::typeKeys(widget, stroke);
        if (boxes.shown().size() != told) return;
    }
}

// The clerk's case on the edit of the window that holds it: a click into the edit, the keys,
// Tab, and the window saved. A refused case is told once (on leaving the field or on saving),
// the clerk stays with the typed text, puts the old value back and saves again.
inline void clerkTypes(gui::Window& w, const char* control, const Case& c, int width,
                       const Save& save) {
    gui::Control* edit = w.control(control);
    ASSERT_NE(edit, nullptr) << control;
    QWidget* widget = edit->widget();
    fwtest::activate(w);
    QApplication::setActiveWindow(w.frameWidget()->window());
    fwtest::clickInto(widget, QPoint(8, widget->height() / 2));
    fwtest::settle();
    ASSERT_TRUE(widget->hasFocus()) << "the click put the clerk into the edit";
    if (c.clickTwice) {
        fwtest::clickInto(widget, QPoint(8, widget->height() / 2));
        fwtest::settle();
    }
    gui::test::ModalScript boxes;
    // The box over an amount takes the focus while it is shown, as on the desktop: that ends
    // the figure being typed.
    const bool amount = c.edit == Edit::Amount || c.edit == Edit::Number;
    if (c.notice != nullptr)
        boxes.expectBox(gui::BoxAnswer::Ok, widthFilled(c.notice, width), [widget, amount] {
            if (!amount) return;
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(widget, &out);
        });
    if (c.keys == kMenuPaste)
        fwtest::pasteByContextMenu(widget);
    else
        typeUntilTold(widget, c.keys, boxes);
    testsupport::typeKeys(widget, "^T");
    fwtest::settle();
    if (c.stored != nullptr) {
        EXPECT_TRUE(save()) << "the window was saved";
        EXPECT_EQ(boxes.shown().size(), c.notice != nullptr ? 1u : 0u);
        return;
    }
    if (c.edit == Edit::Amount || c.edit == Edit::Number) {
        // An amount is refused as it is typed or pasted: the field shows its old amount again,
        // never half a figure, and the clerk who leaves it and saves stores nothing new.
        EXPECT_EQ(rt::trim(edit->text()), c.before) << "the old amount shown again";
        EXPECT_TRUE(save()) << "the window was saved";
        EXPECT_EQ(boxes.shown().size(), 1u) << "told once";
        return;
    }
    if (boxes.shown().empty()) {
        const bool saved = save();
        EXPECT_FALSE(saved) << "the window refused to save";
        // A window that saved the refused text is gone, and its edit with it.
        if (saved) return;
        fwtest::settle();
    }
    EXPECT_EQ(boxes.shown().size(), 1u) << "told once";
    if (c.kept != nullptr) {
        EXPECT_TRUE(widget->hasFocus()) << "the clerk stays in the refused field";
        EXPECT_EQ(rt::trim(edit->text()), c.kept);
    }
    // The clerk puts the old value back and saves.
    fwtest::clickInto(widget, QPoint(8, widget->height() / 2));
    testsupport::typeKeys(widget, std::string("^A") + c.before + "^T");
    fwtest::settle();
    EXPECT_TRUE(save()) << "the corrected window was saved";
    EXPECT_EQ(boxes.shown().size(), 1u) << "told once";
}

}  // namespace typingcases
