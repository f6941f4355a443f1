#pragma once
// Joining names as they stand on disk. A backslash or a drive-like "C:" is an ordinary character
// of a Linux name there ("Archiv\2023" is one folder); joinPath() of paths.h reads stored
// program paths and would take such a backslash for a separator.

#include <string>
#include <string_view>
#include <vector>

namespace os {

// The folder and the name (or relative path) joined by exactly one "/"; nothing else changes.
// An empty folder gives the name, an empty name the folder.
std::string joinOnDisk(std::string_view folder, std::string_view name);
// The parts of a path between its "/" (empty parts left out).
std::vector<std::string> pathParts(std::string_view path);

// A control character: below 32, and 127. No name the program writes or carries holds one.
constexpr bool isControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
}
bool holdsControlCharacter(std::string_view name);
// One plain name of a folder's entry: not empty, not "." or "..", without "/" and without a
// control character (NUL included).
bool isPlainName(std::string_view name);

}  // namespace os
