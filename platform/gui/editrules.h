#pragma once
// EditRules: what typing does in a single-line edit with a picture, in overwrite mode or with a
// maximum length. Plain text in, plain text out; the edit control applies it to its widget.
//
// With a template ("99.99.9999", "!XXXX", "@R 99999") the text always has the template's
// length and its literal characters stand in their places: a typed character goes to the next
// position the user types into, converted or refused as that position's template character
// says (rt::EditPicture); a typed literal character (the "." of a date) moves the caret past
// that literal. In insert mode the following characters move one place to the right, and a
// character that would be pushed out of the template (or land on a place that does not take
// it) refuses the insertion. Backspace blanks the position before the caret in overwrite mode
// and closes up the following characters in insert mode; Delete closes up in both. Literals
// are never touched.
//
// Without a template, overwrite mode replaces the character at the caret (and appends at the
// end), and a character typed over a selection takes the selection's place in either mode; the
// function "@!" makes typed letters capitals; a maximum length refuses characters that would make
// the text longer.
//
// A date edit (setDate) keeps its text as DD.MM.YYYY with fixed places for the digits, the
// blank mask "  .  .    " when empty, so that the dots never move and the user need not type
// them:
// - A digit goes to the next digit place at or behind the caret (in an empty date: the day's
//   first place, wherever the caret stands); the caret steps over a dot by itself. A digit typed at
//   the first place of the day, month or year begins that part anew (the rest of the part turns
//   blank), so that a date typed over another one never keeps digits of the old one.
// - Keys that do not line up with the date where the caret stood are typed anew as a whole date
//   from the day's first place: the keys typed since the caret was put there (the run) and this
//   one. That is a digit behind the year, and a "." in a year begun but not complete. So a click
//   into the month of "31.12.2027" and "01.01.2027" typed gives 01.01.2027, and a click behind
//   the year and a digit begin a new date. Keys that make no date even so are refused (a ninth
//   digit).
// - A typed "." (or ",") ends the day or month: a single digit typed into it becomes the
//   day's or month's second digit behind a 0 ("1.3." gives 01.03.) and the caret goes to the
//   start of the next part. Right behind a dot (where the caret stands after the second digit
//   of the day or month) and in the year it does nothing, so typing the dots does no harm.
// - Backspace removes the digit before the caret, Delete the one behind it; the rest of that
//   part closes up and a blank enters at its end. The other parts never move.
// - Typing over a selection replaces it: its digits turn blank, the dots stay, and the typed
//   digit goes to the selection's start; Backspace and Delete just blank it.
// - Any other character is refused.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/picture.h"

namespace gui {

// The text of an empty date in a date edit; the dots stand at offsets 2 and 5.
inline constexpr std::u32string_view kBlankDateText = U"  .  .    ";

// The text of a date edit in its fixed form: a text with the dots in their places stays as it
// is; any other (set by the program, or pasted) keeps its digits in order in the digit places.
std::u32string fixedDateText(std::u32string_view text);

// The years a typed date may have.
inline constexpr int kFirstDateYear = 1900;
inline constexpr int kLastDateYear = 2099;

// The German notice for a typed date that does not exist ("31.02.2025", "15.0 .1968"), whose
// year has a gap ("01.03.1 68"), three digits ("01.03.202") or one, or lies outside
// kFirstDateYear to kLastDateYear ("31.10.1012"); nothing for a date and for a text without any
// digit (the empty date). A year of two digits is the near year (rt::fullYear).
std::optional<std::string> wrongDateNotice(std::string_view typed);

// An amount pasted into a number edit of that many decimals, read as every number field and grid
// cell reads a typed number (gui::readFieldNumber, "1.234" a thousand and more in an amount) and
// refused in their words (gui::typedNumberNotice: no number, or more decimals than the field
// holds; the width is the edit's to check), naming the edit by its label.
struct AmountReading {
    // The number as "-1234.5" (no leading zeros, "." as decimal mark); nothing when refused.
    std::optional<std::string> plain;
    // The German notice for a refused text.
    std::string notice;
};
AmountReading readAmount(std::string_view typed, unsigned decimals, const std::string& label);

// The text of an edit with its caret and selection (positions in code points).
struct EditState {
    std::u32string text;
    std::size_t cursor = 0;
    std::size_t selectionStart = 0;
    std::size_t selectionLength = 0;
    // The keys typed in a row since the caret was put where the run began (date edits only):
    // the edit passes on what the previous key left; a click, a caret key or a selection
    // begins a new run (empty).
    std::u32string run;
};

class EditRules {
public:
    void setPicture(std::string_view picture);
    const rt::EditPicture& picture() const { return picture_; }
    bool hasTemplate() const { return !picture_.mask.empty(); }
    void setOverwrite(bool on) { overwrite_ = on; }
    bool overwrite() const { return overwrite_; }
    // The date typing above instead of the picture's and the overwrite mode's.
    void setDate(bool on) { date_ = on; }
    bool date() const { return date_; }
    // 0: no limit.
    void setMaxLength(std::size_t n) { maxLength_ = n; }
    std::size_t maxLength() const { return maxLength_; }
    // Whether typing needs these rules at all (else the widget's own editing is the same). A
    // maximum length needs them: the widget's own would also cut what the program shows.
    bool active() const;

    // The user types c. False when the edit refuses it (text, caret and selection are then
    // unchanged; a date edit's run counts the key all the same).
    bool type(EditState& s, char32_t c) const;
    // Why type(s, c) refuses c: no place is left for it within the width (the picture's places,
    // ended at the maximum length, are taken up to the end behind the caret, or typing in would
    // push the last one's character out; without a template the text is as long as the maximum
    // length), or the picture does not take it where it would go (a letter in a postcode). The
    // edits tell the clerk either in words; a date edit has rules of its own (None).
    enum class Refusal { None, PastWidth, NotHere };
    Refusal refusal(const EditState& s, char32_t c) const;
    // Backspace (backward) or Delete. False when there is nothing to erase.
    bool erase(EditState& s, bool backward) const;

    // A text the program sets, fitted to the template: literals in their places, the other
    // positions filled from the text in order of position, blanks where the text is short.
    // With "@R" a text that holds just the typed characters (no literals) is spread over the
    // positions the user types into. Without a template the text is returned unchanged.
    std::u32string format(std::u32string_view text) const;
    // The text without the template's literals when the picture has "@R", else unchanged.
    std::u32string unformat(std::u32string_view text) const;

private:
    bool editable(std::size_t pos) const { return picture_.isEditable(pos); }
    std::size_t nextEditable(std::size_t from) const;
    // The template's literal as shown: with "@E" the "," and "." of numbers trade places.
    char32_t shownLiteral(std::size_t pos) const;
    void blankSelection(EditState& s) const;
    bool typeDate(EditState& s, char32_t c) const;
    bool eraseDate(EditState& s, bool backward) const;

    rt::EditPicture picture_;
    bool overwrite_ = false;
    bool date_ = false;
    std::size_t maxLength_ = 0;
};

}  // namespace gui
