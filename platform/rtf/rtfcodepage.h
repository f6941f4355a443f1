#pragma once
// Code page 1252, the code page of RTF text escapes (\'xx), both ways.

#include <cstdint>

namespace rtf::detail {

// The Unicode character of a 1252 byte. The five bytes 1252 leaves unassigned come back as the
// C1 control characters of the same number, as Windows maps them.
char16_t fromCp1252(std::uint8_t byte);

// The 1252 byte of a Unicode character, or -1 when 1252 has no such character.
int toCp1252(char32_t c);

}  // namespace rtf::detail
