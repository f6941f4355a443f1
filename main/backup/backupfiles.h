#pragma once
// File steps of the backup and restore, through the table engine's file system (so that a table
// another program holds open is refused, and tests can inject faults). They show nothing and
// raise nothing: a failure is their result.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/restore/folder.h"
#include "main/schema/backuppaths.h"

namespace dbf {
class FileSystem;
class IoError;
}  // namespace dbf
namespace os {
class Folder;
}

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
// SteuB.dbf (the user counter), Backup.dbf (the log) and Backup.ini (where backups go). Only
// regular files of one name: an entry of such a name that is anything else (a link, a FIFO, a
// socket, a folder, a second name of another file) is never read, and goes to odd (when given).
std::vector<std::string> backupFilesOf(const std::string& folder,
                                       std::vector<OddEntry>* odd = nullptr);
// Whether the name is one of those three.
bool neverBackedUp(const std::string& name);
// Whether the folder holds a table or memo file, the mark of a backup or of a data folder.
bool holdsBackupFiles(const std::string& folder);
// Every regular file of one name below the folder at any depth, as paths relative to it
// ("Kunden/K.RTF"), sorted; names beginning with "." (the restore's work folders, temporary
// copies) are left out with everything below them. The folders are entered through each other,
// never following a link at any step: an entry that is no such file nor a folder (a symbolic
// link, a FIFO, a socket, a second name of another file), and a folder deeper than
// kDeepestFolder, is left out and added to odd (when given) by its relative path. Empty for a
// missing folder or one that is itself a link.
inline constexpr std::size_t kDeepestFolder = 64;
std::vector<std::string> filesBelow(const std::string& folder,
                                    std::vector<OddEntry>* odd = nullptr);
// The files the programs set aside below the folder (in a folder's .tarvik-beiseitegelegt or
// .tarvik-restore-beiseitegelegt, at any depth, everything below it), as paths relative to the
// folder, sorted: regular files of one name. No link is followed or listed, and no other hidden
// folder is entered.
std::vector<std::string> setAsideFilesBelow(const std::string& folder);
// Removes the folder with everything below it, through the folders' descriptors: a link is
// removed as a link, never followed, and nothing that is one of the untouchable folders (the data
// folders, compared as the system knows them) is entered or removed. True when it is gone (or
// was not there); failure (when given) otherwise tells which folder and why.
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
// The ABLAGE of every visible record of the registers in the folder that names anything,
// native, as stored (not resolved, whether or not the file exists), in register order.
std::vector<std::string> registeredNames(const std::string& folder);
// Of them the absolute ones: a relative one lies in the texts folder, which travels whole.
std::vector<std::string> registeredDocuments(const std::string& folder);
// Where a backup keeps such a document below the weekday folder: "Ablage" and the document's
// absolute path below it ("<weekday>/Ablage/home/…/Scan.pdf").
std::string keptDocument(const std::string& weekday, const std::string& document);

// The live folders a restore had to make for the files it puts back (a texts sub-folder
// deleted since the backup): a restore that fails removes those it left empty. Each is made
// below its data folder without following a link (fw::OfficeRoots).
class MadeFolders {
public:
    explicit MadeFolders(const fw::OfficeRoots& roots) : roots_(roots) {}
    // Makes the folder with the folders above it that are missing; false when it cannot (why,
    // when given, says why: a link where a folder should be is named).
    bool make(const std::string& folder, std::string* why = nullptr);
    // Removes the folders made, deepest first, where they are empty.
    void removeEmpty();

private:
    const fw::OfficeRoots& roots_;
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

// Copies the file `from` (read through the table engine, which reads no link, FIFO or device)
// into the folder `into` as `name`: written under a scratch name of that folder
// (kCopyScratchName, made fresh, one copy at a time per folder), synced, then renamed to `name`
// through the folder's descriptor. The target is the entry of exactly that name: with replace
// the entry there is replaced itself (a link there included, never what it leads to); without,
// a name that stands already is refused, *taken then set (the same name twice, or a disk that
// does not tell upper and lower case apart). False, with the old target untouched, when anything
// fails; failure (when given) then tells which file and why (failureText).
inline constexpr const char* kCopyScratchName = ".tarvik-copy.tmp";
bool copyQuietly(dbf::FileSystem& fs, const std::string& from, const os::Folder& into,
                 const std::string& name, bool replace, std::string* failure = nullptr,
                 bool* taken = nullptr);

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
