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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The complete lines of a list, fields unescaped.
struct StoredLine {
    std::size_t number = 0;  // 1 for the first line of the file
    std::vector<std::string> fields;
};
struct StoredLines {
    std::vector<StoredLine> lines;
    // The bytes up to the end of the last complete line.
    std::uint64_t end = 0;
    // Why the text holds lines none of ours (the first such line named); "" when it does not.
    std::string refusal;
};
StoredLines parse(std::string_view text);

}  // namespace fw::restorelines
