#pragma once
// Code pages at the program's borders. Tables hold text in code page 850 (OEM) in its euro
// variant 858; files written for other programs use Windows-1252 (ANSI); inside the program
// every string is UTF-8. Conversion happens only where text enters or leaves the program.

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Oem850 is code page 858: 850 with '€' at 0xD5, where 850 has the dotless 'ı' that no German
// text uses. Every other byte is the same in both.
enum class CodePage { Oem850, Ansi1252 };

// Bytes in the code page to UTF-8. Every byte has a character, so this never fails.
std::string toUtf8(std::string_view bytes, CodePage cp);
// toUtf8 into a string that exists already, replacing its content and keeping its buffer.
void toUtf8Into(std::string& out, std::string_view bytes, CodePage cp);
// UTF-8 to bytes in the code page; a character the code page lacks becomes '?'.
// Bytes that are not valid UTF-8 are taken as Latin-1.
std::string fromUtf8(std::string_view utf8, CodePage cp);
// The first character among the first `limit` characters of utf8 that the code page lacks (the
// one fromUtf8 would turn into '?'); 0 when the code page holds them all. Each character is one
// byte in the code page, so `limit` is the number of bytes a caller keeps of the conversion.
char32_t firstMissingChar(std::string_view utf8, CodePage cp,
                          std::size_t limit = std::string_view::npos);

// The conversions between the two single-byte code pages, for INI values kept in OEM.
std::string oemToAnsi(std::string_view oem);
std::string ansiToOem(std::string_view ansi);

bool isAscii(std::string_view s);
// True when s is well-formed UTF-8: no stray or missing continuation bytes, no overlong forms,
// no surrogates, nothing beyond U+10FFFF.
bool isWellFormedUtf8(std::string_view s);

// Decodes one code point at s[i] and advances i; invalid bytes come back one at a time.
char32_t decodeUtf8(std::string_view s, std::size_t& i);
// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t c);

}  // namespace rt
