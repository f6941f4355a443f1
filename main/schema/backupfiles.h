#pragma once
// File steps of the backup and restore, through the table engine's file system (so that a table
// another program holds open is refused, and tests can inject faults). They show nothing and
// raise nothing: a failure is their result.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class FileSystem;
class IoError;
}  // namespace dbf

namespace schema::detail {

// One file of a copy run: from where to where, and its size in kilobytes (rounded up).
struct FileCopy {
    std::string from;
    std::string to;
    std::uint64_t kilobytes = 0;
};

// What a backup carries of one data folder: its *.dbt files, then its *.dbf files, then its
// settings (*.ini) and the registers' counters (*.num), each group sorted by name, without the
// three files that belong to the backup itself and that a restore must never bring back:
// SteuB.dbf (the user counter), Backup.dbf (the log) and Backup.ini (where backups go).
std::vector<std::string> backupFilesOf(const std::string& folder);
// Whether the name is one of those three.
bool neverBackedUp(const std::string& name);
// Whether the folder holds a table or memo file, the mark of a backup or of a data folder.
bool holdsBackupFiles(const std::string& folder);
// Every ordinary file below the folder at any depth, as paths relative to it ("Kunden/K.RTF"),
// sorted; names beginning with "." (the restore's work folders, temporary copies) are left out
// with everything below them. A symbolic link below the folder is never followed: it is left
// out, and added to links (when given) by its relative path. Empty for a missing folder or one
// that is itself a link.
std::vector<std::string> filesBelow(const std::string& folder,
                                    std::vector<std::string>* links = nullptr);
// Removes from the folder every file at any depth that is not one of kept (paths as written,
// any case of an existing name), hidden ones included, and each sub-folder this leaves empty; the
// folder itself stays. Nothing that lies in one of the untouchable folders (the data folders) or
// is one of them is removed or entered, compared as the system finds them: a link is removed as
// a link, never followed. False when something cannot be removed; failure (when given) then
// tells which file and why.
bool keepOnly(dbf::FileSystem& fs, const std::string& folder, const std::vector<std::string>& kept,
              const std::vector<std::string>& untouchable, std::string* failure = nullptr);
// Removes the folder with everything below it, in the same way: nothing in an untouchable
// folder. True when it is gone (or was not there).
bool removeTree(dbf::FileSystem& fs, const std::string& folder,
                const std::vector<std::string>& untouchable, std::string* failure = nullptr);
// Whether the path is the folder or lies below it, both taken as the system finds them (links
// and "." or ".." followed; a part that does not exist yet as written).
bool insideFolder(const std::string& path, const std::string& folder);

// The registers of filed documents, DokVW.dbf and TextVor.dbf, which name each document by its
// ABLAGE: relative to the texts folder, or any file by its absolute path.
const std::array<std::string_view, 2>& documentRegisters();
// Whether the file name is one of them, in any case.
bool isDocumentRegister(std::string_view name);
// The absolute ABLAGE of every visible record of the registers in the folder, native, as
// stored (not resolved, whether or not the file exists), in register order.
std::vector<std::string> registeredDocuments(const std::string& folder);
// Where a backup keeps such a document below the weekday folder: "Ablage" and the document's
// absolute path below it ("<weekday>/Ablage/home/…/Scan.pdf").
std::string keptDocument(const std::string& weekday, const std::string& document);

// The live folders a restore had to make for the files it puts back (a texts sub-folder
// deleted since the backup): a restore that fails removes those it left empty.
class MadeFolders {
public:
    // Makes the folder with the folders above it that are missing; false when it cannot.
    bool make(const std::string& folder);
    // Removes the folders made, deepest first, where they are empty.
    void removeEmpty();

private:
    std::vector<std::string> made_;
};

// "10.502" for 10502: the digits in groups of three, as the program writes sizes.
std::string groupedDigits(std::uint64_t number);

// The file from → to with its size.
FileCopy fileCopy(const std::string& from, const std::string& to);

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
// when complete; an existing target of the same name in any case is the one replaced. The
// temporary file has a short name of its own (kCopyScratchName), so that a target whose name
// has the longest length a folder allows can be copied too; one copy at a time per folder. False,
// with the old target untouched, when anything fails; failure (when given) then tells which
// file and why (failureText).
inline constexpr const char* kCopyScratchName = ".tarvik-copy.tmp";
bool copyQuietly(dbf::FileSystem& fs, const std::string& from, const std::string& to,
                 std::string* failure = nullptr);

// What the user is told of a failed file step: the file (control characters of its name shown
// as words, visibleName) and the reason in German, two lines joined by CR LF ("Datei: …",
// "Grund: …"). A system error is told in the words of the table engine's error codes, never in
// the system's English.
std::string failureText(const std::string& file, const dbf::IoError& error);
std::string failureText(const std::string& file, std::string_view reason);
// Several such texts, one below the other; past the twentieth only how many more there are, so
// that a box stays readable.
std::string listedFailures(const std::vector<std::string>& texts);

}  // namespace schema::detail
