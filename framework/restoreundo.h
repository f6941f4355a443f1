#pragma once
// The undo list of a restore that puts files into several folders all or nothing, and the undo of
// a restore killed while it put them in place. Both programs undo such a restore at their start
// before they open a table: they share the program folder, and the restore fills the commission
// program's folder too.
//
// The list holds the steps that make the live folders what they were before the restore. The
// restore writes it, synced, into the set-aside folder of every folder it restores into before its
// first rename, and removes those copies after its last rename, the program folder's (the first)
// copy first: that removal is the restore's commit point. A copy found while the first one is
// still there belongs to a restore that did not finish, and is undone; a copy found without the
// first one is what a restore killed after its commit point left, and only goes. What a restore
// does before it writes the list (its staging copies, the work files beside the tables) and
// after its commit point (its index run) is in its journal (restorejournal.h), through which
// the starts call these.
//
// Each copy is written for the folder it lies in (restorelines.h) and read as untrusted input
// (restorecheck.h): it is carried out only when every step names what the restore made:
//   W <work file>              removed (what the table replacements left beside a table); a
//                              table's change marker only while the table is missing
//   K <kept> <inode> <live>    the kept live file, still the one kept (its inode number),
//                              renamed back over the live name
//   N <live> <inode>           removed when it is still the file the restore put there ("-":
//                              the restore put none there, nothing is removed)
//   M <undo list>              this list and its copies in the other folders, removed last

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/restorecheck.h"

namespace dbf {
class FileSystem;
}

namespace fw {

// The hidden folders a restore works in, inside each folder it restores into: the staged new files
// and the live files they replace, kept until the restore is complete.
inline constexpr const char* kRestoreStagingFolder = ".tarvik-restore";
inline constexpr const char* kRestoreSetAsideFolder = ".tarvik-restore-old";

// The steps, collected while the restore prepares its moves, then written into the set-aside
// folders.
class RestoreUndoList {
public:
    // A work file of the table replacements, removed.
    void work(const std::string& path);
    // The live file kept at `kept` (made already), renamed back over `live`.
    void kept(const std::string& kept, const std::string& live);
    // A file the restore adds at `live`, removed: the file now at `from`, which the restore
    // renames to `live` (none there: nothing is removed).
    void added(const std::string& live, const std::string& from);

    // A synced copy in each set-aside folder (the program folder's first), each written for the
    // folder it restores into, with `program` the office's program folder: whichever folder the
    // next program looks into finds it. Throws dbf::IoError.
    void write(dbf::FileSystem& fs, const std::string& program,
               const std::vector<std::string>& setAsideFolders);
    // The restore is complete (or undone): removes the copies in the order written. Throws
    // dbf::IoError.
    void remove(dbf::FileSystem& fs);
    bool written() const { return !paths_.empty(); }

private:
    struct Step {
        char kind;
        std::string path;
        std::string inode;
        std::string live;
    };
    std::vector<Step> steps_;
    std::vector<std::string> paths_;
};

// What carrying out an undo list found and did.
enum class RestoreUndo {
    None,      // no list in the folder (or one cut short, which was never acted on)
    Undone,    // a restore that had not reached its commit point: the data are as before it
    Finished,  // what a restore left after its commit point: gone, the restored files staying
    Failed,    // a file could not be put back; the steps stay for the next try
    Refused,   // the list failed its checks: set aside, nothing done
};

// An undo list found in a folder's set-aside folder, read and checked.
struct FoundUndoList {
    struct Step {
        char kind = 0;
        std::string path;
        std::string live;
        std::optional<std::uint64_t> inode;
        bool marker = false;  // W: a table's change marker, not a replacement's work file
    };
    std::string folder;   // the folder whose set-aside folder holds it
    std::string path;     // the list itself
    std::string refusal;  // why it is not acted on; "" when it may be
    std::vector<Step> steps;
    std::vector<std::string> copies;  // the M steps
};

// The list in the folder's set-aside folder, checked; nothing when there is none (or one cut
// short before its first step was complete, which was never acted on).
std::optional<FoundUndoList> findUndoList(dbf::FileSystem& fs, RestoreCheck& check,
                                          const std::string& folder);
// What a restore killed while it put its files in place left, through a list that passed its
// checks: the live files it had replaced come back, the files it had added and its work files go,
// and its staging and set-aside folders with them, in every folder it restored into. The data are
// then as before the restore. What a restore killed after its commit point left in the folder
// goes, the restored files staying.
RestoreUndo carryOutUndoList(dbf::FileSystem& fs, const FoundUndoList& list);

// Sets a list that failed its checks aside in its folder (kIgnoredUndoListName); a list reached
// through a set-aside folder that is a symbolic link moves nothing behind the link: the link goes
// aside. Returns where it went, "" when it could not be moved.
std::string setAsideUndoList(const FoundUndoList& list);

// Both for one folder of the office: a list that fails its checks is set aside and named in
// `refused` (when given). For the restore itself, before it works in a folder.
RestoreUndo undoRestoreThrough(dbf::FileSystem& fs, const TableFolders& office,
                               const std::string& folder,
                               std::vector<RefusedRestoreFile>* refused = nullptr);

// What the user is told when not every file of an interrupted restore could be put back.
inline constexpr const char* kRestoreNotUndoneText =
    "Eine abgebrochene Rücksicherung konnte nicht ganz rückgängig gemacht werden. Die bisherigen "
    "Dateien liegen im Ordner .tarvik-restore-old des Programmverzeichnisses.";
// The error box of a start that could not put every file of an undone restore back.
void tellRestoreNotUndone();

}  // namespace fw
