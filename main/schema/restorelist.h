#pragma once
// What a restore puts back, and where: the files of one weekday folder as the backup's layout
// (backuprestore.h) and its own registers name them, each checked before anything is replaced.
//
// A backup folder is read, not trusted: it may lie on a shared drive, have been copied by hand,
// or be damaged. A restore therefore writes only
//   - into the program folder, the commission folder and the address-data folder the files
//     of the kinds a backup holds there (tables, memo files, settings, counters), by plain
//     names;
//   - below the texts folder the files below the backup's "Texte", by plain relative paths;
//   - for "Ablage", only the documents a register of the backup itself (its DokVW.dbf or
//     TextVor.dbf) names, each back to the absolute path the register gives.
// A name that the program would read as absolute or as leaving its folder (a backslash, a
// drive letter, a part "." or "..") and a document no register of the backup names are refused,
// and with them the whole backup.

#include <string>
#include <string_view>
#include <vector>

#include "framework/restoreindexes.h"
#include "main/schema/backuprestore.h"

namespace schema {
struct TableDecl;
}

namespace schema::detail {

// One file of the backup that a restore puts back: where it lies in the backup, the live folder
// it goes into (native, resolved), and its name there.
struct RestoredFile {
    std::string from;
    std::string folder;
    std::string name;
};

struct RestoreList {
    std::vector<RestoredFile> files;
    // Why the backup is refused (failureText naming the backup's file); empty when it is not.
    std::string refusal;
};

// Whether a relative path of a backup stays inside the folder it is read against, as the
// program reads paths: parts joined by "/", none empty, "." or "..", and nothing nativePath
// would change (a backslash, a drive letter).
bool staysInFolder(std::string_view relative);

// The files of the weekday folder a restore puts back, in the order they are copied: the
// program folder's, the commission folder's, the address folder's, the texts folder's and the
// filed documents. Refused as described above; the registers are checked as tables before
// their documents are read from them.
RestoreList restoreList(const BackupContext& ctx, const std::string& weekday);

// The declaration a table restored into that live folder must fit: the main program's tables in
// the program and address-data folders where they are declared, the commission tables in the
// commission folder; nullptr for any other table.
const TableDecl* declaredIn(const BackupContext& ctx, const std::string& folder,
                            std::string_view tableName);

// The first table of the list (a file *.dbf) that is damaged (backupcheck.h), as the user is
// told; empty when all are sound.
std::string firstDamagedTable(const BackupContext& ctx, const RestoreList& list);

// The index run after the restore: every declared index of every table of the list, in the
// table's live folder, in list and declaration order.
std::vector<fw::RestoredIndex> restoreIndexPlan(const BackupContext& ctx, const RestoreList& list);

}  // namespace schema::detail
