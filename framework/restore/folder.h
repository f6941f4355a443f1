#pragma once
// RestoreFolder: one folder a restore or a start works in, held open. Everything a restore or a
// start does there goes through it (os::Folder): reading the lists, making, renaming, moving and
// removing entries, each a plain entry of the open folder, no symbolic link followed at any
// step. A folder is reached from the office's data folders (OfficeRoots), never by its path
// again once a check was made through it.
//
// Nothing a list names is removed: what a start takes out of a folder on a list's word is moved
// into that folder's set-aside or kept folder (names.h) under a free name, never over another
// file. What is removed are only the restore's own folders (its staging and set-aside folders),
// through their parent's descriptor, a link in them removed as itself (removeRestoreTree).

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/officefolders.h"
#include "platform/folder/folder.h"

namespace fw {

using RestoreFolder = os::Folder;

// The office's data folders (the program, commission and address folders) held open, and every
// folder below them reached from the deepest data folder above it without following a link at
// any step. A data folder is opened without following a link at its last step, one below the
// program folder from the program folder; with followLinkedData (the clerk confirmed where the
// office's links lead) every data folder is opened as the system resolves its path.
class OfficeRoots {
public:
    OfficeRoots(const OfficeFolders& office, bool followLinkedData);

    // The folder at path (absolute, as the office names its folders): a data folder or one below
    // it. Nothing when it lies in no data folder, when its data folder could not be opened, or
    // when a step below it is a link, no folder, or missing; why (when given) then says why.
    std::optional<RestoreFolder> open(const std::string& path, std::string* why = nullptr) const;
    // The same, every missing folder below the data folder made on the way.
    std::optional<RestoreFolder> made(const std::string& path, std::string* why = nullptr) const;

    // A data folder and why it could not be opened ("" when it was).
    struct Root {
        std::string path;
        std::optional<RestoreFolder> folder;
        std::string why;
    };
    const std::vector<Root>& roots() const { return roots_; }

private:
    std::optional<RestoreFolder> reach(const std::string& path, bool make, std::string* why) const;

    // Deepest first, so that a folder below a data folder inside another is reached from it.
    std::vector<Root> roots_;
};

// The folder below root at relative ("Texte/Kunden"), reached without following a link at any
// step; with make, each missing folder made on the way. Nothing (why says why) when it cannot be.
std::optional<RestoreFolder> folderBelow(const RestoreFolder& root, std::string_view relative,
                                         bool make, std::string* why = nullptr);

// What an entry is, in German words for the clerk ("eine symbolische Verknüpfung"): a link, a
// FIFO, a socket, a folder, a device, a second name of another file, or a file.
std::string entryWords(const struct stat& entry);
// What stood at a name the restore makes ("Dort stand eine symbolische Verknüpfung"); a file of
// one name there is one the program did not make.
std::string setAsideWords(const struct stat& entry);
// Moves the entry `name` of one of the restore's own folders `own` (something the restore did not
// put there) into the set-aside folder of the data folder `folder` (os::kSetAsideFolderName),
// where it stays for the clerk, under a free name; beside its place when that folder cannot be
// had. Returns the path it got, "" when it could not be moved.
std::string setAsideFromOwnFolder(const RestoreFolder& own, std::string_view name,
                                  const RestoreFolder& folder);

// A folder as the system knows it, whatever its path: its device and inode number.
struct FolderId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FolderId&) const = default;
};
// The folder's identity; nothing when it cannot be had.
std::optional<FolderId> folderIdOf(const std::string& path);

// What removeRestoreTree took away, or what stays of what it could not.
struct RestoreTreeSize {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};
// Removes the entry `name` of the folder with everything below it, through the descriptors of
// the folders it holds: a link, a FIFO or any other entry is removed as itself, never followed,
// and a folder is entered only without following a link. True when it is gone (or was not
// there); removed counts the files (links included) and their bytes that went, left those that
// stayed when something could not be removed.
// A folder of `spared` (a data folder) is neither entered nor removed.
bool removeRestoreTree(const RestoreFolder& folder, std::string_view name,
                       RestoreTreeSize* removed = nullptr, RestoreTreeSize* left = nullptr,
                       const std::vector<FolderId>& spared = {});
// The files below the entry (a link as itself) and their bytes, counted without entering a link.
RestoreTreeSize restoreTreeSize(const RestoreFolder& folder, std::string_view name);
// "2.191 Dateien, 232 MB" for such a size (one file "1 Datei"; less than one megabyte in KB).
std::string restoreTreeSizeText(const RestoreTreeSize& size);
// "2.191" for 2191: a count as the restore's words show it.
std::string groupedNumber(std::uint64_t number);

}  // namespace fw
