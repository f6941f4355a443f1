#pragma once
// Files, folders and disks.
//
// Every path may be in stored form (backslashes, drive letter) and is resolved case-insensitively
// inside its folder (see paths.h). A function that fails returns false (or nothing) and leaves a
// German text for the caller's message box in lastError() (see oserror.h); a success clears it.
//
// Nothing here creates, writes, renames or removes a file or folder: every such act goes through
// the folder held open (os::Folder, platform/folder/folder.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// True when path names an ordinary file (also through a link).
bool fileExists(std::string_view path);
// True when path names a folder (also through a link).
bool folderExists(std::string_view path);

// The names (without folder) of the ordinary files in folder whose names match mask, sorted by
// name. Names beginning with "." count as hidden (the temporary files of the replacements, for
// one) and are not listed. A missing or unreadable folder gives an empty list and a failure
// text; a folder without matches gives an empty list and no failure text.
std::vector<std::string> listFiles(std::string_view folder, std::string_view mask);

// True when name matches mask ignoring case: "*" stands for any run of characters, "?" for one
// character. As on the system the data comes from, "*.*" matches every name (also one without a
// dot), and a mask ending in "." matches names without an extension ("*." matches "README").
bool matchesMask(std::string_view name, std::string_view mask);

// Space of the file system that holds path, in bytes: what an ordinary user may still write
// (free) and the size of the file system (total).
struct DiskSpace {
    std::uint64_t free = 0;
    std::uint64_t total = 0;
};
std::optional<DiskSpace> diskSpace(std::string_view path);

}  // namespace os
