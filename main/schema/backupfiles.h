#pragma once
// File steps of the backup and restore, through the table engine's file system (so that a table
// another program holds open is refused, and tests can inject faults). They show nothing and
// raise nothing: a failure is their result.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class FileSystem;
class IoError;
}  // namespace dbf

namespace schema::detail {

// The *.dbt files of the folder, then its *.dbf files, each group sorted by name, without the
// two tables a backup never carries (SteuB.dbf, the user counter; Backup.dbf, the log).
std::vector<std::string> backupFilesOf(const std::string& folder);
// Whether the name is one of those two.
bool neverBackedUp(const std::string& name);
// Whether the folder holds a file a backup would carry.
bool holdsBackupFiles(const std::string& folder);

// The progress bar of a copy run over total kilobytes: steps of 100 KB, as the program always
// showed them; below 100 KB in all, steps of 1 KB, so that the bar still has a range to move
// through (with 100 KB steps it would have none).
struct ProgressScale {
    std::uint64_t unit = 1;  // kilobytes per step
    int maximum = 1;         // the bar runs from 0 to maximum
    // The bar's position after `kilobytes`, never beyond the maximum.
    int position(std::uint64_t kilobytes) const;
};
ProgressScale progressScale(std::uint64_t totalKilobytes);

// Copies from onto to through a temporary file beside the target that is renamed over it only
// when complete; an existing target of the same name in any case is the one replaced. False,
// with the old target untouched, when anything fails; failure (when given) then tells which
// file and why (failureText).
bool copyQuietly(dbf::FileSystem& fs, const std::string& from, const std::string& to,
                 std::string* failure = nullptr);

// What the user is told of a failed file step: the file and the reason in German, two lines
// joined by CR LF ("Datei: …", "Grund: …").
std::string failureText(const std::string& file, const dbf::IoError& error);
std::string failureText(const std::string& file, std::string_view reason);

}  // namespace schema::detail
