#pragma once
// The undo lists of a restore that puts files into several folders all or nothing, and the undo
// of a restore killed while it put them in place. Both programs undo such a restore at their
// start before they open a table: they share the program folder, and the restore fills the
// commission program's folder too.
//
// Each folder the restore puts files into carries its own list, in its set-aside folder: the
// steps that make that folder what it was before the restore, each naming a plain entry of the
// folder (or of its set-aside folder). The restore writes them, synced, before its first rename,
// and removes them after its last rename, the program folder's first: that removal is the
// restore's commit point. A list read while the program folder's list is still there belongs to a
// restore that did not finish, and is undone; a list found after it is what a restore killed
// after its commit point left, and only goes. What a restore does before it writes the lists (its
// staging copies, the work files beside the tables) and after its commit point (its index run)
// is in its journals (journal.h).
//
// A list is read as untrusted input (check.h), and nothing on its word is removed: what its steps
// take out of the folder is moved into the folder's set-aside folder when the restore undoes its
// own run, and into the folder's kept folder (kRestoreKeptFolder, which no restore empties) when
// the list was left by a run that died, or by anybody else.
//   W <name>                 a work file the table replacements left beside a table: moved
//                            aside; a table's change marker only while the table is missing
//   K <kept> <inode> <live>  the kept live file (in the set-aside folder), still that file (its
//                            inode number), renamed back over <live>; the file that stood at
//                            <live> stays in the set-aside folder under a name of its own
//   N <live> <inode>         moved aside when it is still the file the restore put there ("-":
//                            the restore put none there)

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/officefolders.h"
#include "framework/restore/check.h"
#include "framework/restore/folder.h"

namespace dbf {
class FileSystem;
}

namespace fw {

// The steps, collected while the restore prepares its moves, then written into the set-aside
// folders.
class RestoreUndoList {
public:
    // A work file of the table replacements.
    void work(const std::string& path);
    // The live file kept at `kept` (made already, in the set-aside folder of its folder), renamed
    // back over `live`.
    void kept(const std::string& kept, const std::string& live);
    // A file the restore adds at `live`: the file now at `from`, which the restore renames to
    // `live` (none there: nothing is moved).
    void added(const std::string& live, const std::string& from);

    // A synced list in the set-aside folder of each target folder (the program folder's first),
    // each with the steps of that folder, created afresh there, each folder reached through
    // roots. Throws dbf::IoError.
    void write(dbf::FileSystem& fs, const OfficeRoots& roots,
               const std::vector<std::string>& targets);
    // The restore is complete (or undone): removes the lists in the order written, each only
    // while it is still the list written, through the folder it was written in. Throws
    // dbf::IoError.
    void remove(dbf::FileSystem& fs);
    bool written() const { return !written_.empty(); }

private:
    struct Step {
        char kind;
        std::string path;
        std::string inode;
        std::string live;
    };
    // A list written, and the set-aside folder it lies in, held open until it goes.
    struct Written {
        std::string folder;
        std::uint64_t inode = 0;
        std::optional<RestoreFolder> aside;
    };
    std::vector<Step> steps_;
    std::vector<Written> written_;
};

// What carrying out an undo list found and did.
enum class RestoreUndo {
    None,       // no list in the folder (or one cut short, which was never acted on)
    Undone,     // a restore that had not reached its commit point: its steps are undone
    Finished,   // what a restore left after its commit point: gone, the restored files staying
    Failed,     // a file another program holds could not be put back; the list stays for the
                // next try
    Abandoned,  // a file could not be put back for good (named in the notice); the list is
                // none to try again
    Refused,    // the list failed its checks: set aside, nothing done
};

// The undo list of one folder, read and checked. Only the steps that find something to act on
// are kept (each once), so that the memory a list takes is bounded by what the folder holds,
// not by what the list says.
struct FolderUndoList {
    struct Step {
        char kind = 0;
        std::string name;  // W, N: the entry of the folder; K: the kept file's name
        std::string live;  // K: the live name
        std::optional<std::uint64_t> inode;
        bool marker = false;  // W: a table's change marker, not a replacement's work file
    };
    bool exists = false;
    std::string path;  // the list itself
    std::uint64_t inode = 0;
    std::string refusal;       // why it is not acted on; "" when it may be
    bool asideLinked = false;  // the set-aside folder itself is no plain folder
    std::vector<Step> steps;
};
FolderUndoList readUndoList(const RestoreFolder& folder);

// Where an undo moves what it takes out of a folder: the set-aside folder, which the restore
// empties, for a run undoing its own steps; the kept folder, which nothing empties, for a list
// found on disk.
enum class UndoMovesInto { SetAside, Kept };

// Carries out the list of the folder (not committed: the restore is undone there; committed:
// nothing is undone). Files the steps moved on the list's word are added to notice.moved, files
// that could not be put back for good to notice.notPutBack. Failed when a file another program
// holds could not be put back. The list stays: letUndoListGo lets it go once every folder's list
// is carried out, the program folder's last, so that a start that could not put a file back (or
// died) finds the restore still before its commit point and undoes it again; an Abandoned list
// goes aside instead (setAsideUndoList), so that it blocks no later start or restore.
RestoreUndo carryOutUndoList(dbf::FileSystem& fs, const RestoreFolder& folder,
                             const FolderUndoList& list, bool committed, LeftRestoreNotice& notice,
                             UndoMovesInto into = UndoMovesInto::Kept);
void letUndoListGo(const RestoreFolder& folder, const FolderUndoList& list);
// Sets a list aside in its folder (kIgnoredUndoListName; a set-aside folder that is no plain
// folder goes aside itself). Returns the path it got, "" when it could not be moved.
std::string setAsideUndoList(const RestoreFolder& folder, const FolderUndoList& list);

// Moves the folder's set-aside folder, with the files a list could not put back, into its kept
// folder, where no restore empties it. Returns the path it got, "" when it could not be moved.
std::string keepSetAsideFolder(const RestoreFolder& folder);

// Both for one folder of the office, for the restore itself before it works in a folder (a list
// left there: what it takes out goes into the kept folder and is added to `notice`) or when it
// undoes what it did (`notice` not given: into the set-aside folder): a list that fails its
// checks, or that cannot be carried out for good, is set aside and named in `refused` (when
// given); one that passes is undone.
RestoreUndo undoRestoreThrough(dbf::FileSystem& fs, const RestoreFolder& folder,
                               std::vector<RefusedRestoreFile>* refused = nullptr,
                               LeftRestoreNotice* notice = nullptr);

// The name an entry called `name` is moved under into another folder: the name itself, or for a
// name too long to take ".1" behind it, the name cut to leave room (at a character's border).
std::string roomyName(const std::string& name);

// What the user is told when not every file of an interrupted restore could be put back.
std::string restoreNotUndoneText();
// The error box of a start that could not put every file of an undone restore back.
void tellRestoreNotUndone();

}  // namespace fw
