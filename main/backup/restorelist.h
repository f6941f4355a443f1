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
//     TextVor.dbf) names, each back to the absolute path the register gives (documentPlace):
//     inside the data folders only into a sub-folder that holds none of the program's own files
//     (not into a data folder itself, the texts folder, the mail-template folder, a hidden
//     folder, nor as a table, memo file, index, settings or counter file, which the lists above
//     handle); outside them (OutsideDocument) only after every file of the data folders is in
//     place, never into a hidden folder or as a hidden file, without asking only where the clerk
//     of this workstation confirmed the place before (confirmedplaces.h), else only when the
//     clerk confirms it now. What a register says never confirms a place: a register may come
//     from a backup.
// Names are taken as they are on disk (backuppaths.h): a backslash, a colon or a drive letter is
// an ordinary character of a name, and only a part "", "." or ".." between the "/" leaves a
// folder. Refused, and with them the whole backup: such a part; a name with a control character
// (a line end, a tab); a document no register of the backup names, or one placed among the
// program's own files or in the backup folder; and a file whose way from its data folder runs
// through a symbolic link: nothing is written through one. Whatever stands at a file's own name
// in the data folders and is no file of one name (a link, a FIFO, a socket, a folder, a second
// name of another file) is set aside when the restore puts the file there (stagedrestore.h). A
// document outside the data folders whose way runs through a link, its own name included, or
// that lies in a hidden folder, is left out and named, and so is anything but a file the backup
// holds (a backup never writes one).
//
// The backup runs the same checks over what it wrote (restoreRefusals) before it calls itself
// successful, and leaves out the documents that the rules above would not put back.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/restore/indexes.h"
#include "main/backup/backuporigin.h"
#include "main/backup/backuprestore.h"
#include "main/backup/namefinder.h"

namespace dbf {
class DbfFile;
class FileSystem;
}  // namespace dbf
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
    // Absolute and native, as it will be written: its parts as the system finds them now.
    std::string path;
    // The clerk has not confirmed this place before: the clerk must confirm it now.
    bool toConfirm = false;
};

struct RestoreList {
    std::vector<RestoredFile> files;
    std::vector<OutsideDocument> outside;
    // What is told of the documents left out (failureText each).
    std::vector<std::string> leftOut;
    // Why the backup is refused, each naming the backup's file (failureText); empty when it is
    // not.
    std::vector<std::string> refusals;
    // The folders the backup was made from, when it says (backuporigin.h): its documents and its
    // registers' places below them are the office's own.
    std::optional<BackupOrigin> origin;
};

// Whether a relative path of a backup stays inside the folder it is read against: parts joined
// by "/", none empty, "." or "..". A backslash or a colon is part of a name.
bool staysInFolder(std::string_view relative);

// Where a document that a register names at an absolute path goes, by the rules above.
struct DocumentPlace {
    enum class Kind {
        Inside,   // into a data folder: `folder` (native, resolved) under `name`
        Outside,  // outside the data folders, at `path` as it will be written
        Refused,  // never: the whole backup is refused (`why`)
        LeftOut,  // not there, the rest of the backup is (`why`)
    };
    Kind kind = Kind::Refused;
    std::string folder;
    std::string name;
    std::string path;
    // Why it is refused or left out, in German, without the consequence.
    std::string why;
};
// backupFolder: the folder of the weekday folders, where no document goes (empty: not known).
DocumentPlace documentPlace(const BackupContext& ctx, const std::string& backupFolder,
                            const std::string& document);
// The same for the many documents of a register: the office's folders are found once, and each
// folder of the documents' places is read once.
class DocumentPlaces {
public:
    DocumentPlaces(const BackupContext& ctx, const std::string& backupFolder);
    DocumentPlace place(const std::string& document);
    // The lookups it keeps, for the caller's own lookups of the same documents.
    NameFinder& names() { return finder_; }

private:
    struct DataFolder {
        std::string path;
        std::string real;  // as the system finds it
        bool program = false;
    };
    // A document inside the data folder: only into a sub-folder of the office's documents, never
    // among the program's own files.
    DocumentPlace inside(const std::string& document, const std::string& real,
                         const DataFolder& folder);

    fw::OfficeFolders office_;
    std::string backupFolder_;
    std::string mailReal_;
    // Innermost first.
    std::vector<DataFolder> data_;
    NameFinder finder_;
};

// The documents that the office's registers file outside the texts folder and that a backup
// into backupFolder carries: those the rules above would put back, and outside the data folders
// (fw::placeNamed, framework/namedplaces.h) only a regular file that others than its owner may
// read (no key, no private note) at a place the clerk of this workstation confirmed for documents
// (confirmedplaces.h, or the context's confirmedDocuments); never through a symbolic link, never
// a hidden file or one in a hidden folder, never a path with a part "." or "..". A registered
// file that is not there is no document to carry. Nothing outside is read before: a document at
// a place not confirmed is only named.
struct CarriedDocuments {
    // Absolute, native, as the system names them; sorted, each once.
    std::vector<std::string> files;
    // What is told of each document left out (failureText).
    std::vector<std::string> leftOut;
    // The places of the documents left out because they are not confirmed, sorted, each once.
    std::vector<std::string> unconfirmed;
};
CarriedDocuments documentsToCarry(const BackupContext& ctx, const std::string& backupFolder);
// With ctx.askAboutDocuments: the documents the backup into backupFolder would leave out only
// because their places are not confirmed, asked about once in a German yes/no box through the
// modal seam naming each place in the box's scrolled list ("Nein" preselected); on "Ja" they are
// kept as confirmed (confirmedplaces.h) and in the context. Nothing asked without the flag, or
// when there are none.
void confirmCarriedDocuments(BackupContext& ctx, gui::Window* owner,
                             const std::string& backupFolder);

// The files of the weekday folder a restore puts back, in the order they are copied: the
// program folder's, the commission folder's, the address folder's, the texts folder's and the
// filed documents inside the data folders; then the documents outside them. Refused as
// described above; the registers are checked as tables before their documents are read from
// them. The live office's registers are read now, before anything is replaced.
RestoreList restoreList(const BackupContext& ctx, const std::string& weekday);

// The declaration a table restored into that live folder must fit: the main program's tables in
// the program and address-data folders where they are declared, the commission tables in the
// commission folder; nullptr for any other table. A name that differs from the declared file
// name only in case is that table only where no file of exactly the declared name stands beside
// it (beside: the names of the folder): the table engine opens the exact name, and the other is
// a file of its own, never checked or indexed as the declared table.
const TableDecl* declaredIn(const BackupContext& ctx, const std::string& folder,
                            std::string_view tableName, const std::set<std::string>& beside = {});

// Every reason the restore refuses the backup of the weekday folder, as the clerk is told each:
// what the list refuses (see above), a weekday folder without tables, and every damaged table of
// the list (backupcheck.h). Empty when the restore takes it. Reads only.
std::vector<std::string> restoreRefusals(const BackupContext& ctx, const std::string& weekday,
                                         const RestoreList& list);

// The documents outside the data folders at places the clerk has not confirmed before: asked
// about once, in a German yes/no box through the modal seam naming each path as it will be
// written in the box's scrolled list, one an item ("Nein" preselected). On "Ja" the places are
// kept as confirmed (confirmedplaces.h). Those not confirmed leave the list: nothing is written
// there, and the registers and resubmissions that name them keep their rows. What the clerk is
// then told of them is returned (the first twenty named; empty when every one was confirmed, or
// none was asked about).
std::string confirmOutsideDocuments(const BackupContext& ctx, gui::Window* owner,
                                    RestoreList& list);
// Changes the records of the staged copy of a register (the restore's own file) in the file
// itself: each read, changed by `change` (the table, its number, its bytes) and written back,
// then the file synced. False, with failure telling why, when the copy cannot be changed.
bool changeStagedRecords(
    dbf::FileSystem& fs, const std::string& stagedRegister,
    const std::vector<std::uint32_t>& records,
    const std::function<void(const dbf::DbfFile&, std::uint32_t, std::uint8_t*)>& change,
    std::string* failure);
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
