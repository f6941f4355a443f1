#pragma once
// Files, folders and disks.
//
// Every path may be in stored form (backslashes, drive letter) and is resolved case-insensitively
// inside its folder (see paths.h). A function that fails returns false (or nothing) and leaves a
// German text for the caller's message box in lastError() (see oserror.h); a success clears it.
//
// Not for new code where a function acts on a file (copyFile, moveFile, deleteFile, makeFolder):
// those act by path and follow links on the way. Every file act goes through the folder held
// open (os::Folder, platform/folder/folder.h); only the callers tools/file-access-allowed.txt
// lists as not yet converted still use them, and they go with the last of them.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

using FileTime = std::chrono::system_clock::time_point;

// True when path names an ordinary file (also through a link).
bool fileExists(std::string_view path);
// True when path names a folder (also through a link).
bool folderExists(std::string_view path);

// Copies from to to, replacing an existing target. The copy is written beside the target and
// renamed over it only when complete, so a failed copy leaves the old target (or none) and never
// a half file under the target's name. The target takes the source's permission bits and
// modification time. Copying a file onto itself succeeds without writing.
bool copyFile(std::string_view from, std::string_view to);

// Moves (renames) a file. An existing target is replaced only when replace is true; otherwise
// the move fails and both files stay as they are. Across file systems the file is copied (as
// copyFile does) and the source removed afterwards.
bool moveFile(std::string_view from, std::string_view to, bool replace = false);

// Removes an ordinary file. A missing file is a failure.
bool deleteFile(std::string_view path);

// The names (without folder) of the ordinary files in folder whose names match mask, sorted by
// name. Names beginning with "." count as hidden (the temporary files of the replacements, for
// one) and are not listed. A missing or unreadable folder gives an empty list and a failure
// text; a folder without matches gives an empty list and no failure text.
std::vector<std::string> listFiles(std::string_view folder, std::string_view mask);

// True when name matches mask ignoring case: "*" stands for any run of characters, "?" for one
// character. As on the system the data comes from, "*.*" matches every name (also one without a
// dot), and a mask ending in "." matches names without an extension ("*." matches "README").
bool matchesMask(std::string_view name, std::string_view mask);

// Size in bytes; nothing when the file does not exist or is not an ordinary file.
std::optional<std::uint64_t> fileSize(std::string_view path);
// Last modification time; nothing when the file does not exist.
std::optional<FileTime> fileModified(std::string_view path);
// Sets the last modification time (the access time stays).
bool setFileModified(std::string_view path, FileTime time);

// Space of the file system that holds path, in bytes: what an ordinary user may still write
// (free) and the size of the file system (total).
struct DiskSpace {
    std::uint64_t free = 0;
    std::uint64_t total = 0;
};
std::optional<DiskSpace> diskSpace(std::string_view path);

// Creates the folder and every missing parent. An existing folder is a success.
bool makeFolder(std::string_view path);

// Creates a new empty file with a unique name that begins with prefix in folder (the system's
// temporary folder when folder is empty) and returns its path; nothing when that fails.
std::optional<std::string> makeTempFile(std::string_view folder, std::string_view prefix);

}  // namespace os
