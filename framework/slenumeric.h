#pragma once
// SLENUMERIC: the edit for amounts and other numbers.
//
// Its text is always the fixed form that PICTURE gives: an optional "-", one or more integer
// digits, and for a field with decimals the decimal comma followed by exactly that many digits;
// no digit grouping, right-aligned. The text is formed again after every key: digits are
// inserted at the caret (typing over the decimals overwrites them), "," and "." jump behind
// the decimal comma, "-" (or the minus sign U+2212) and "+" set and clear the sign where the
// field takes negatives (NEGATIVE), the blank as the first key of a figure resets to zero; a
// leading zero is refused. A dash right behind the comma is no sign: "12,-" and "12,--" are the
// whole amount 12, as a price is written, and a digit behind them makes no number. A blank behind
// the figure is no part of it ("12 " is 12). What makes no number is refused in the words of every
// number field (gui::typedNumberNotice): a letter or any other character ("1e5" is never 15), a key
// behind such a blank ("12 5"), a comma in a field without decimals ("12,5" is never 125). Ctrl+A
// selects the whole text and Ctrl+C copies, as in any edit; typing over a selection replaces it,
// and entering the field selects it (gui::SingleLineEdit).
//
// The field reads what a clerk types as gui::readAmount reads it: "1.234,50", "1234,50" and
// "1234.50" all give 1234,50. A point typed behind the integer part first jumps behind the
// comma; when more digits follow it than the field has decimals (three behind one to three
// integer digits), or a comma follows it, it was a thousands point and the digits typed behind
// it join the integer part. A paste (Ctrl+V or "Einfügen") is read as a whole by the same rule
// and then replaces the field's number; a text that is no amount is refused with a message.
//
// Nothing typed is cut: a digit that would make the integer part wider than the field (a minus
// sign takes one place, as in the table field), a decimal behind the last one, a sign where the
// field takes none, and a paste that does not fit are refused with a message. A refused key
// ends the figure typed with it: the field shows the number it held before the first key of
// that figure again, selected, so that half a figure (12,34 of 12,345) is never stored, and the
// words of a decimal too many say that the entry is not taken (a figure is the keys typed in a
// row; entering the field, moving the caret or selecting begins a new one). So does
// a number the window refuses (its EDITCHANGE puts another one back, as a window does whose
// computed amounts would no longer fit their fields): the figure is refused whole, as a paste
// is. A read-only field takes no typing. Forms give the field its size with SETLEN right after
// creating it (the table field's length and decimals); the windows read and write the number
// through VALUE.
//
// An amount field, one of two decimals (SETLEN gives every such field of both programs the same
// form), shows German thousands points ("1.425,00") while it is not being edited, as every amount
// shown elsewhere does; once the focus is in it, it shows the plain form above, on which the keys,
// a paste and the caret work, and it keeps that form while a box about a figure is up. VALUE reads
// either form. A window may switch the points on or off for a field after its SETLEN (GROUPED).
//
// A field made with a type code other than "N" is a plain edit: it types as the platform edit
// does and shows the number its value is given.

#include <optional>
#include <string>
#include <string_view>

#include "framework/winmessage.h"
#include "platform/gui/singlelineedit.h"

namespace fw {

// Every occurrence of search replaced, left to right, never searching a replacement again; an
// empty search leaves the text as it is.
std::string STR_REPLACE(std::string_view text, std::string_view search,
                        std::string_view replacement);

class SLENUMERIC : public gui::SingleLineEdit {
public:
    // INIT: the platform edit (tab stop, scrolling text, right-aligned for "N").
    SLENUMERIC(gui::Window& owner, int id, std::string_view name = {}, std::string_view type = "N");
    ~SLENUMERIC() override;

    const std::string& typeCode() const { return type_; }
    unsigned decimals() const { return decimals_; }
    unsigned integerDigits() const { return integerDigits_; }

    // Total length and decimals: the integer digits are the total length, less the decimals
    // and the decimal point when there are decimals ((12, 2): 9 digits, 2 decimals). Two
    // decimals make an amount field (GROUPED). The text takes the new form at once. Returns
    // true.
    bool SETLEN(unsigned total = 10, unsigned decimals = 0);
    // A number as text ("." or "," as decimal mark, optional leading "-") in the field's form:
    // surplus decimals are cut off, not rounded; the integer digits stay whole (a field
    // without a size shows "0"); an empty integer part is "0".
    std::string PICTURE(std::string_view number) const;

    // Whether the user may type a negative number ("-"); off unless the window allows it.
    void NEGATIVE(bool allowed) { negative_ = allowed; }
    bool negativeAllowed() const { return negative_; }
    // Whether the field shows thousands points while it is not being edited; SETLEN turns them
    // on for an amount (two decimals) and off for any other size. The text takes the form at
    // once.
    void GROUPED(bool grouped);
    bool grouped() const { return grouped_; }
    // The text in the plain form, without thousands points, whichever form it shows.
    std::string plainText() const;

    // The number the text denotes (an empty text is 0).
    double VALUE() const;
    // Shows the number in the field's form; returns it.
    double VALUE(double number);

    // For the type "N" the number typing; other types leave every message to the edit.
    long DISPATCH(WinEvent& event);
    // The number typing: character messages and the Delete key's key-down; answers 1 for them.
    long NUMDISPATCH(WinEvent& event);
    // The caret offset adjusted by the separators in the text before it (subtracted with the
    // flag, added without). The field has no separator, so the offset comes back as it is.
    int SETPOS(int offset, int otherOffset, bool subtract, std::string_view text) const;
    // Keeps a copy of the formatted text; returns true.
    bool SETBUFFER(std::string_view text);
    const std::string& buffer() const { return buffer_; }

    // The platform edit's text and value, kept in the field's form for the type "N" (a bound
    // field is filled through these); a text set by the program leaves the caret at the start. A
    // text with a decimal comma takes its points as thousands points ("10.000,00" is 10000), so
    // that what the field showed sets the same number again.
    void setText(std::string_view text) override;
    rt::Value value() const override;
    void setValue(const rt::Value& value) override;

protected:
    bool pasteText(const std::string& text) override;

private:
    // The keys typed in a row just before: a point that may still turn out a thousands point,
    // or a number whose thousands points were typed. It holds while nothing else changed the
    // text or moved the caret.
    struct Typing {
        enum class Kind { PointTyped, Grouped } kind;
        std::string text;
        int caret = 0;
        // PointTyped: the integer digits in front of the point and the digits typed behind it.
        std::u32string integer;
        unsigned typedBehind = 0;
    };

    // Integer digits the field holds for a number of that sign (the minus takes one place).
    unsigned integerRoom(bool negative) const;
    // The words for a number that does not fit the field, and for a decimal more than it has.
    std::string tooWideNotice() const;
    std::string decimalNotice() const;
    // A refused key: back to the number before the figure (backToEntry), then the notice.
    void refuseFigure(const std::string& notice);
    // Shows a formed text typed by the user, the caret at q; false when the window put another
    // number back at once.
    bool showTyped(const std::u32string& t, std::size_t q);
    // The number's text with a point before every third integer digit; another text as it is.
    static std::string withThousandsPoints(const std::string& plain);
    // The plain form as shown text: grouped while the field is not being edited.
    std::string shownForm(const std::string& plain) const;
    // Shows the plain (or the grouped) form of the text, the caret and selection on the same
    // digits, the value's changed flag as it was, and the window not told of it.
    void showForm(bool plain);
    // After a refused key: the number the field held when the user began typing into it
    // shown again and selected, so that half a figure is never left to be stored; a field the
    // user has not changed yet stays as it is.
    void backToEntry();

    bool negative_ = false;
    bool grouped_ = false;
    // The focus is in the field (or a box over its window took it for a while).
    bool editing_ = false;
    unsigned decimals_ = 0;
    unsigned integerDigits_ = 0;
    std::string buffer_;
    std::string type_;
    unsigned length_ = 0;
    std::string separator_;
    std::optional<Typing> typing_;
    // The figure being typed: the number shown when its first key came, and the text and caret
    // its last key left. It goes on while nothing but its keys touched the field.
    struct Entry {
        std::string shown;
        std::string text;
        int caret = 0;
        // The characters typed for it, blanks included.
        std::u32string keys;
    };
    std::optional<Entry> entry_;
    MessageHook hook_;
};

}  // namespace fw
