#pragma once
// Text as the tables hold it: one byte per character in code page 858 (850 with the euro at
// 0xD5). A text holding a character outside it is refused by the table server before anything
// is written, and windows check what the user typed the same way before they put it.

#include <cstddef>
#include <string>
#include <string_view>

namespace dbf {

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

}  // namespace dbf
