#pragma once
// Text as the tables hold it: one byte per character in code page 858 (850 with the euro at
// 0xD5). A text holding a character outside it is refused by the table server before anything
// is written, and windows check what the user typed the same way before they put it.

#include <cstddef>
#include <string>
#include <string_view>

namespace dbf {

class DbServer;

// SUBCODE of the error the table server raises for such a text (GENCODE: data type, 33). Its
// DESCRIPTION is the sentence of unstorableCharText, meant for the person at the screen.
inline constexpr int kSubCodeUnstorableChar = 1;

// The first character among the first `limit` characters of text (UTF-8) that a table cannot
// hold; 0 when it holds them all.
char32_t firstUnstorableChar(std::string_view text, std::size_t limit = std::string_view::npos);

// "Das Zeichen „✓“ kann in der Tabelle Adressen.dbf nicht gespeichert werden. Bitte ersetzen Sie
// es." A character that shows nothing on its own (a control or format character, a combining
// mark, a special space) is named by its code point as well.
std::string unstorableCharText(char32_t c, std::string_view tablePath);

// The text (UTF-8) with the typographic characters that letters and e-mails carry put as the
// plain characters every table holds: dashes and the minus sign as "-", the double quotes
// („ “ ” » «) as '"', the single quotes (‚ ‘ ’ ‹ ›) as "'", the ellipsis as "...", the
// non-breaking and the thin spaces as a blank. Every other character stays as it is.
std::string plainText(std::string_view text);

// How many characters of a text field the text (UTF-8) takes: one for each character, as the
// table stores each in one byte, with its trailing blanks not counted (the table pads with them).
std::size_t fieldLength(std::string_view text);

// Whether a text field `width` characters wide holds the text whole: the one measure by which
// the table server refuses a text longer than its field and every window refuses it in words.
bool fitsField(std::string_view text, std::size_t width);

// A text the program composes for a field too narrow for it (a resubmission named after a long
// file name), shortened so that whoever reads it sees it is not whole: its first characters and
// "..." (the ellipsis as the tables hold it), `width` characters in all, its trailing blanks
// removed. A text that fits comes back without its trailing blanks.
std::string shortenedToField(std::string_view text, std::size_t width);
// The same for the text field of that name in the table (a field of another type, or one the
// table lacks, takes the text as it is).
std::string shortenedToField(const DbServer& table, std::string_view field, std::string_view text);

// A copy of a wider text kept in a narrower field as part of an index key, which every program
// writing the table keeps as its first `width` characters (the customer's name in each of the
// customer's contracts, claims and line rows): that cut, made on purpose and by name. Only for
// such copies, whose field nobody types into and whose whole text the table they were copied
// from keeps: a text the clerk typed is refused in words, any other text the program composes is
// shortened visibly (shortenedToField).
std::string keyCopy(std::string_view text, std::size_t width);
// The same for the text field of that name in the table.
std::string keyCopy(const DbServer& table, std::string_view field, std::string_view text);

}  // namespace dbf
