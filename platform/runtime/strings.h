#pragma once
// Text functions with the runtime's rules. Texts are UTF-8; every length and position counts
// characters (code points), not bytes, and positions are 1-based as in the program's code.

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Number of characters.
std::size_t length(std::string_view s);

// Trailing blanks removed (`trim` and `rtrim` are the same function of the runtime).
std::string trim(std::string_view s);
std::string rtrim(std::string_view s);
std::string ltrim(std::string_view s);
std::string alltrim(std::string_view s);

// Padded with fill (or cut) to exactly len characters: text left (padR), right (padL) or
// centred (padC, an odd blank goes to the right). A negative len gives "".
std::string padR(std::string_view s, long len, char32_t fill = U' ');
std::string padL(std::string_view s, long len, char32_t fill = U' ');
std::string padC(std::string_view s, long len, char32_t fill = U' ');

// The first / last n characters; n <= 0 gives "", n beyond the length gives the whole text.
std::string left(std::string_view s, long n);
std::string right(std::string_view s, long n);
// Characters from start (1-based). A negative start counts from the end (-1 is the last
// character; a start before the first character begins at the first); start 0 is 1; a start
// beyond the end gives "". Without count the rest of the text; count <= 0 gives "".
std::string substr(std::string_view s, long start);
std::string substr(std::string_view s, long start, long count);

// Position (1-based) of the first / last occurrence of needle in s; 0 when it does not occur
// or needle is empty.
std::size_t at(std::string_view needle, std::string_view s);
std::size_t rat(std::string_view needle, std::string_view s);
// Every occurrence of search replaced by replacement, left to right, never rescanning inserted
// text. An empty search leaves the text as it is.
std::string strTran(std::string_view s, std::string_view search, std::string_view replacement);

// Case changes of a-z / A-Z ONLY. Umlauts and other letters keep their bytes: index keys
// written by other tools were built that way, and a different upper case would misplace keys.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// Upper case for display, input and paths: a-z and the Latin-1 letters as well ("müller" ->
// "MÜLLER"); ß and ÿ, which have no upper-case letter of their own there, stay. Never for index
// keys (see upper).
char32_t upperLatin1(char32_t c);
std::string upperLatin1(std::string_view s);
// First letter of each word upper case, the other letters lower case; a word starts after
// anything that is not a letter or digit. Umlauts also change case here (ä -> Ä), since the
// result is for display and never an index key.
std::string proper(std::string_view s);

std::string replicate(std::string_view s, long n);
std::string space(long n);

// Splits at each occurrence of sep: n occurrences give n + 1 elements; an empty text gives one
// empty element; a text ending with sep gives an empty last element. An empty sep gives the
// whole text as the only element.
std::vector<std::string> string2Array(std::string_view s, std::string_view sep = ",");
// The characters of the text without leading and trailing blanks, sorted ascending by code
// point and joined, again without leading and trailing blanks; repeated characters stay.
std::string stringSort(std::string_view s);

// `=` on texts: compares over the length of the right-hand text b, so a equals b when it
// begins with b; the empty b matches everything. Not symmetric.
bool equalsPrefix(std::string_view a, std::string_view b);
// `==` on texts: the same characters and the same length (trailing blanks count).
bool equalsExact(std::string_view a, std::string_view b);
// Order for `<`, `<=`, `>`, `>=` with the rule of `=`: a is compared with b over b's length
// only; a text shorter than b sorts before it when it is b's beginning. Characters compare by
// code point. Returns <0, 0 or >0; 0 exactly when equalsPrefix(a, b).
int compareXbase(std::string_view a, std::string_view b);

// True when the text holds nothing but blanks (also tabs, CR, LF), or nothing.
bool isBlank(std::string_view s);

}  // namespace rt
