#pragma once
// How a restore's journal and undo lists store their lines (restorejournal.h, restoreundo.h).
// A later start reads them as files that anybody with access to the data folder may have written
// or copied, so their form is strict and is checked whole (restorecheck.h) before anything is
// acted on:
//
//   T <kind> <version> <folder> <inode>   the first line: which list, in which form, and the
//                                         folder it was written for: the folder the file lies
//                                         in (the program folder for the journal, the folder
//                                         whose set-aside folder holds an undo list), with the
//                                         inode number that tells a copy of the folder apart
//   <letter> <field> …                    one entry a line
//
// Fields are separated by a tab and every line ends with a line feed. Inside a field every
// control character (below 32, and 127) and the backslash are written as \t, \n, \r, \\ or \xHH,
// so that no name can end a field or a line; a raw control character in a line makes the line
// none of ours. A path is stored relative to the folder of the header when it lies inside the
// program folder ("." for that folder itself, "../Vertrag.dbf" from the commission folder), so
// that a workstation that reaches the shared folder by another path reads the same files, and
// absolute otherwise. A last line without its line feed was cut by a kill and counts as not
// written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class File;
}

namespace fw::restorelines {

// The kinds the header names, and the form this build writes and reads.
inline constexpr std::string_view kJournalKind = "tarvik-restore-journal";
inline constexpr std::string_view kUndoKind = "tarvik-restore-undo";
inline constexpr std::string_view kVersion = "1";

std::string escape(std::string_view field);
// The field as written; nothing for a raw control character or an escape this form never writes.
std::optional<std::string> unescape(std::string_view stored);

// One line: the letter, then each field escaped, tab-separated, with its line feed.
std::string line(char letter, const std::vector<std::string>& fields = {});
// The header line of a list of that kind written for the folder (absolute).
std::string header(std::string_view kind, const std::string& folder);

// The form of `path` (absolute) in a list written for `folder`, with `program` the program folder
// of the office (all three lexically normal, without a trailing "/").
std::string storedPath(const std::string& folder, const std::string& program,
                       const std::string& path);
// The absolute, lexically normal path a stored path names, read against the folder of the
// list; "" for an empty field.
std::string resolvedPath(const std::string& folder, const std::string& stored);

// A path as the lists compare paths: absolute, lexically normal, without a trailing "/".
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

// The file's text when it holds at most `bound` bytes, read piece by piece (a file that claims
// to be larger is not read at all); nothing when it holds more.
std::optional<std::string> readAtMost(dbf::File& file, std::uint64_t bound);

}  // namespace fw::restorelines
