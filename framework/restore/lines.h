#pragma once
// How a restore's journals and undo lists store their lines (journal.h, undo.h). A later start
// reads them as files that anybody with access to the folder may have written or copied, so
// their form is strict and is checked whole (check.h) before anything is acted on:
//
//   T <kind> <version> <folder> <inode>   the first line: which list, in which form, and the
//                                         folder it was written for (the folder that holds
//                                         it), with the folder's inode number, which tells a
//                                         copy of the folder apart
//   <letter> <field> …                    one entry a line
//
// Fields are separated by a tab and every line ends with a line feed. Inside a field the tab,
// the line end and the backslash are written as \t, \n, \r or \\, so that no name can end a
// field or a line; a raw control character in a line makes the line none of ours. A line names
// entries of the list's own folder by their plain names (os::isPlainName), never a path. A last
// line without its line feed was cut by a kill and counts as not written.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {
class Folder;
}

namespace fw::restorelines {

// The kinds the header names, and the form this build writes and reads.
inline constexpr std::string_view kJournalKind = "tarvik-restore-journal";
inline constexpr std::string_view kUndoKind = "tarvik-restore-undo";
inline constexpr std::string_view kVersion = "2";

std::string escape(std::string_view field);
// The field as written; nothing for a raw control character or an escape this form never writes
// (one that would yield another control character).
std::optional<std::string> unescape(std::string_view stored);

// One line: the letter, then each field escaped, tab-separated, with its line feed.
std::string line(char letter, const std::vector<std::string>& fields = {});
// The header line of a list of that kind written for the folder (absolute).
std::string header(std::string_view kind, const std::string& folder);

// A path as the header names a folder: absolute, lexically normal, without a trailing "/".
std::string normalPath(const std::string& path);

// One complete line of a list, fields unescaped.
struct StoredLine {
    std::size_t number = 0;  // 1 for the first line of the file
    std::vector<std::string> fields;
};
// The line (without its line feed) as its fields; why it is none of ours when it is not ("Zeile
// 3 enthält ein Steuerzeichen").
std::string parseLine(std::string_view raw, StoredLine& line);

// The longest line a restore writes: three names of 255 bytes, each byte at its longest escaped
// form (\xHH), and the letter and tabs.
inline constexpr std::size_t kLongestLine = 3 * 4 * 255 + 64;

// A list read line by line from its folder, never whole: it may have been written by anybody who
// can write the folder, at any size. Only a plain file with one name is read, opened without
// waiting (a FIFO, a device or a socket at the name is refused at once, never read), and only
// while it stays within the bounds; the memory it takes is one line.
struct ListRead {
    bool exists = false;  // an entry stands at the name
    std::uint64_t inode = 0;
    // Why it was not read, or why its reading stopped; "" when every line was taken.
    std::string refusal;
    // Its last line has no line feed: a kill cut it, and it counts as not written.
    bool cut = false;
    std::size_t lines = 0;  // the complete lines handed over
};
// Reads the list `name` of the folder: no larger than `bound` bytes, no line longer than
// kLongestLine, no more than maxLines lines. Each complete line goes to `take` as it is read, the
// header first; take returns why the list is refused ("" to go on), which ends the reading.
ListRead readLines(const os::Folder& folder, std::string_view name, std::uint64_t bound,
                   std::uint64_t maxLines,
                   const std::function<std::string(const StoredLine&)>& take);

}  // namespace fw::restorelines
