#pragma once
// Joining names as they stand on disk. A backslash or a drive-like "C:" is an ordinary character
// of a Linux name there ("Archiv\2023" is one folder); joinPath() of paths.h reads stored
// program paths and would take such a backslash for a separator.

#include <string>
#include <string_view>

namespace os {

// The folder and the name (or relative path) joined by exactly one "/"; nothing else changes.
// An empty folder gives the name, an empty name the folder.
std::string joinOnDisk(std::string_view folder, std::string_view name);

}  // namespace os
