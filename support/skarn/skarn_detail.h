#pragma once
// Helpers shared by the modules of Skarn; none of them is exported.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skarn::detail {

// The text of a C argument; null gives "".
std::string textArg(const char* text);
// Backslashes turned into "/".
std::string withSlashes(std::string_view path);
// Writes text into the caller's buffer as snprintf does; returns the text's whole length.
std::size_t putText(std::string_view text, char* out, std::size_t size);

// Whether a file name matches a mask, ignoring the case of A-Z and the Latin-1 letters: "*" any
// run of characters, "?" one character, "*.*" every name, a mask ending in "." names without
// an extension. A name beginning with "." matches only a mask that begins with ".".
bool matchesMask(std::string_view name, std::string_view mask);

// The ordinary files (also through a link) matching a path whose last part may be a mask, as
// full paths: an entry whose name equals the mask exactly comes first, then the others sorted
// by name. Empty when the folder cannot be read.
std::vector<std::string> matchingFiles(std::string_view pathWithMask);
// Size in bytes of an ordinary file; nothing when there is none.
std::optional<std::uint64_t> fileBytes(const std::string& path);
// Bytes in kilobytes of 1024, rounded up.
inline std::uint64_t kilobytesUp(std::uint64_t bytes) {
    return bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
}

// One line of the system's mount table.
struct Mount {
    std::string point;   // the mount point
    std::string source;  // the device or share
    std::string type;    // the file-system type ("ext4", "tmpfs", "nfs4" ...)
};
// The mounted file systems in the order of the mount table.
std::vector<Mount> mountTable();
// The mount that holds path (its nearest existing folder when the path itself does not exist):
// the one with the longest mount point that contains it, the later one when two are equal.
std::optional<Mount> mountHolding(std::string_view path);

}  // namespace skarn::detail
