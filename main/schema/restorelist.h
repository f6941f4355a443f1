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
//     TextVor.dbf) names, each back to the absolute path the register gives: inside the data
//     folders only into a sub-folder that holds none of the program's own files (not into a
//     data folder itself, the texts folder, a hidden folder, nor as a table, memo file, index,
//     settings or counter file, which the lists above handle); outside them (OutsideDocument)
//     only after every file of the data folders is in place, without asking where the live
//     office's own registers place the same document, else only when the clerk confirms it.
// Names are taken as they are on disk (backuppaths.h): a backslash is an ordinary character.
// Refused, and with them the whole backup: a name that the program, reading a backslash as a
// separator, would take for an absolute path or one leaving its folder (a leading backslash, a
// drive letter, a part "." or ".."); a name with a control character (a line end, a tab); a
// document no register of the backup names, or one placed among the program's own files or in
// the backup folder; and a file whose way from its data folder runs through a symbolic link,
// the last step included: nothing is written through one. A document outside the data folders
// whose way runs through a link is left out and named.

#include <string>
#include <string_view>
#include <vector>

#include "framework/restore/indexes.h"
#include "main/schema/backuprestore.h"

namespace dbf {
class FileSystem;
}
namespace gui {
class Window;
}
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

// A document the backup files outside the data folders: written after every file of the data
// folders is in place (so that the restore's journal only ever names folders of the office).
struct OutsideDocument {
    std::string from;
    std::string path;  // absolute, native
    // The live office's registers do not place this document here: the clerk must confirm it.
    bool toConfirm = false;
};

struct RestoreList {
    std::vector<RestoredFile> files;
    std::vector<OutsideDocument> outside;
    // What is told of the documents left out (failureText each).
    std::vector<std::string> leftOut;
    // The places the clerk declined: the restored registers no longer name them.
    std::vector<std::string> declined;
    // Why the backup is refused (failureText naming the backup's file); empty when it is not.
    std::string refusal;
};

// Whether a relative path of a backup stays inside the folder it is read against: parts joined
// by "/", none empty, "." or "..", and nothing the program, reading a backslash as a separator,
// would take for a way out (a leading backslash, a drive letter, a part "." or ".." between
// backslashes). Other backslashes are part of a name.
bool staysInFolder(std::string_view relative);

// The files of the weekday folder a restore puts back, in the order they are copied: the
// program folder's, the commission folder's, the address folder's, the texts folder's and the
// filed documents inside the data folders; then the documents outside them. Refused as
// described above; the registers are checked as tables before their documents are read from
// them. The live office's registers are read now, before anything is replaced.
RestoreList restoreList(const BackupContext& ctx, const std::string& weekday);

// The declaration a table restored into that live folder must fit: the main program's tables in
// the program and address-data folders where they are declared, the commission tables in the
// commission folder; nullptr for any other table.
const TableDecl* declaredIn(const BackupContext& ctx, const std::string& folder,
                            std::string_view tableName);

// The first table of the list (a file *.dbf) that is damaged (backupcheck.h), as the user is
// told; empty when all are sound.
std::string firstDamagedTable(const BackupContext& ctx, const RestoreList& list);

// The documents outside the data folders that the live registers do not place there: asked
// about once, in a German yes/no box through the modal seam naming each path ("Nein"
// preselected). Those not confirmed leave the list for `declined`; what the clerk is then told
// of them is returned (empty when every one was confirmed, or none was asked about).
std::string confirmOutsideDocuments(gui::Window* owner, RestoreList& list);
// Marks deleted, in the staged copy of a register (DokVW.dbf, TextVor.dbf) about to be put in
// place, every record that files a document at a declined place: the office then does not name
// a place the clerk refused, so that a later restore does not take it for one of its own and
// write there unasked. False, with failure telling why, when the copy cannot be changed.
bool forgetDeclinedPlaces(dbf::FileSystem& fs, const std::string& stagedRegister,
                          const std::vector<std::string>& declined, std::string* failure);
// Writes the documents outside the data folders (after every file of the data folders is in
// place): each through a temporary file beside it, its folders made when missing, never through
// a symbolic link (looked at again now). What could not be written is added to leftOut.
void writeOutsideDocuments(dbf::FileSystem& fs, RestoreList& list);
// What the clerk is told after a successful restore of what was left out: the declined text and
// the documents of leftOut; empty when nothing was.
std::string leftOutNote(const std::string& declined, const RestoreList& list);

// The index run after the restore: every declared index of every table of the list, in the
// table's live folder, in list and declaration order.
std::vector<fw::RestoredIndex> restoreIndexPlan(const BackupContext& ctx, const RestoreList& list);

}  // namespace schema::detail
