#pragma once
// Paths of the files a backup carries and a restore puts back, as they are on disk.
//
// The names below a data folder or a backup are the system's: on Linux a backslash, a colon or
// a drive-letter-like prefix is an ordinary character of a name ("Angebot 1\2.rtf"). The os
// layer reads every path in the program's stored form, where a backslash separates folders;
// a name read from a folder must therefore never pass through it, or "Angebot 1\2.rtf" becomes
// the file "2.rtf" in a folder "Angebot 1". These functions join and look up such paths as they
// stand, and tell where a path runs through a symbolic link. They only look: a folder is listed
// through the folder itself (os::Folder), and nothing is made, written or removed here.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder/diskpath.h"

namespace schema::detail {

using os::pathParts;
// The absolute path with its parts joined by single "/" ("//a//b/" gives "/a/b").
std::string collapsedPath(std::string_view absolute);
// What stands at the path, a link as itself; nothing when nothing does.
std::optional<struct stat> entryOnDisk(const std::string& path);
// Whether an ordinary file / a folder is there (following a link at the last step).
bool fileOnDisk(const std::string& path);
bool folderOnDisk(const std::string& path);
// The size of an ordinary file in kilobytes, rounded up; 0 when there is none.
std::uint64_t kilobytesOnDisk(const std::string& path);

// An entry of a folder that is no file of one name: a symbolic link, a FIFO, a socket, a folder,
// a device, or a second name of another file (a hard link), as the system describes it.
struct OddEntry {
    std::string name;  // its name, or its path relative to the folder walked
    struct stat info;
};

// The names of the regular files of one name in the folder that match one of the masks
// (ignoring case, as os::matchesMask), names beginning with "." left out, sorted, each once. The
// folder is read through itself, as its path leads there; no entry in it is followed. Entries
// that match and are anything else go to odd (when given), sorted by name. A name with a control
// character, which the folder cannot look at, is among the names: whoever takes them refuses it
// by name (holdsControlCharacter).
std::vector<std::string> namesOnDisk(const std::string& folder,
                                     const std::vector<std::string_view>& masks,
                                     std::vector<OddEntry>* odd = nullptr);

// The relative path below the folder with each part that exists in another case replaced by
// the entry found (the exact name wins, else the first ignoring case in sorted order), joined
// to the folder; parts from the first missing one on stay as given.
std::string foundBelow(const std::string& folder, std::string_view relative);

// The path as the system finds it, every link followed (parts that do not exist yet as
// written); the path itself when the system cannot tell.
std::string realPathOf(const std::string& path);
// Whether the path is the folder or lies below it, both compared as the system finds them.
bool realInside(const std::string& path, const std::string& folder);

// The first symbolic link on the way from the folder down to the path, the path itself
// included (the folder itself is not looked at); nothing when there is none. The path must lie
// below the folder as written.
std::optional<std::string> linkBelow(const std::string& folder, const std::string& path);
// The first symbolic link on the way from the root to the absolute path, the path included.
std::optional<std::string> linkOnTheWay(const std::string& path);

// Whether the name holds a control character (below 32, or 127): a line end or a tab in a
// name would end a line or a field in the lists a restore writes.
bool holdsControlCharacter(std::string_view name);
// The name as a message shows it: each control character as a word in angle brackets
// ("<Zeilenende>", "<Tabulator>", "<Zeichen 27>").
std::string visibleName(std::string_view name);

// The longest name a folder entry may have, in bytes.
inline constexpr std::size_t kLongestName = 255;

}  // namespace schema::detail
