#pragma once
// Profile (INI) files with the rules of the profile functions the firm's files were written
// with; see profiledocument.h for how a file is read.
//
// Files hold Windows-1252 bytes, or UTF-8 (with or without a byte order mark) or UTF-16 (little
// or big endian, after its byte order mark); a file is written back in its own encoding, and one
// that is not well-formed UTF-16 reads as empty and is never written (profilefile.h). Texts go
// in and come out as UTF-8. The raw variants pass the value's bytes through unconverted, for
// callers that keep text in another code page (OEM) or scrambled bytes. Nothing is cached: every
// call reads the file, so each read sees the last write of any object or program.
//
// Writes change only the lines they concern and go through a temporary file and a rename in the
// file's folder (os::Folder::replaceWith): a write that fails returns false, leaves the old file as
// it was and a failure text in lastError(). The file name may be in stored form and is resolved
// case-insensitively; a missing file reads as empty and is created by the first write (its
// folder is not).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// At most this many characters of a value are returned unless the caller asks for another limit.
inline constexpr std::size_t kProfileValueLimit = 2047;

// The entry's value; defaultValue (less trailing blanks) when the file, the section or the
// entry is missing. Cut to maxChars characters.
std::string getProfileString(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view defaultValue = {},
                             std::size_t maxChars = kProfileValueLimit);
// The same without conversion: the value's bytes as the file holds them (cut to maxBytes).
std::string getProfileBytes(std::string_view file, std::string_view section, std::string_view key,
                            std::string_view defaultBytes = {},
                            std::size_t maxBytes = kProfileValueLimit);

// The number the value begins with, as an unsigned 32-bit number: optional blanks, an optional
// "+", decimal digits (taken modulo 2^32, as the original function's arithmetic wraps). A
// value that begins with "-" gives 0, as does a value without a leading number;
// defaultValue when the entry is missing.
std::uint32_t getProfileInt(std::string_view file, std::string_view section, std::string_view key,
                            std::uint32_t defaultValue = 0);

// The key names of the section in file order; empty when the section is missing or has none.
std::vector<std::string> getProfileKeys(std::string_view file, std::string_view section);

// Sets the entry (see ProfileDocument::set). A section name holding "]", a key holding "=" or
// beginning with "[" or ";", an empty name, and a line break or NUL in any of the three would
// change other entries of the file or be unreadable; such a write is refused (false).
bool writeProfileString(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view value);
bool writeProfileBytes(std::string_view file, std::string_view section, std::string_view key,
                       std::string_view bytes);

// Removes the entry (every entry of that key in the section) or the whole section. Nothing to
// remove is a success and leaves the file untouched (a missing file is not created).
bool deleteProfileEntry(std::string_view file, std::string_view section, std::string_view key);
bool deleteProfileSection(std::string_view file, std::string_view section);

}  // namespace os
