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

#include <string>
#include <vector>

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
    // The live file kept at `kept`, renamed back over `live`.
    void kept(const std::string& kept, const std::string& live);
    // A file the restore adds, removed.
    void added(const std::string& live);

    // A synced copy in each set-aside folder (the program folder's first): whichever folder the
    // next program looks into finds it. Throws dbf::IoError.
    void write(dbf::FileSystem& fs, const std::vector<std::string>& setAsideFolders);
    // The restore is complete (or undone): removes the copies in the order written. Throws
    // dbf::IoError.
    void remove(dbf::FileSystem& fs);
    bool written() const { return !paths_.empty(); }

private:
    std::string text_;
    std::vector<std::string> paths_;
};

// What undoRestoreThrough found and did.
enum class RestoreUndo {
    None,      // no list in the folder (or one cut short, which was never acted on)
    Undone,    // a restore that had not reached its commit point: the data are as before it
    Finished,  // what a restore left after its commit point: gone, the restored files staying
    Failed,    // a file could not be put back; the steps stay for the next try
};

// What a restore killed while it put its files in place left, found through one of its target
// folders: the live files it had replaced come back, the files it had added and its work files
// go, and its staging and set-aside folders with them, in every folder it restored into. The data
// are then as before the restore. What a restore killed after its commit point left in the folder
// goes, the restored files staying.
RestoreUndo undoRestoreThrough(dbf::FileSystem& fs, const std::string& folder);
// The same; true when there was nothing to undo or all is undone, false when it Failed.
bool undoInterruptedRestore(dbf::FileSystem& fs, const std::string& folder);

// What the user is told when not every file of an interrupted restore could be put back.
inline constexpr const char* kRestoreNotUndoneText =
    "Eine abgebrochene Rücksicherung konnte nicht ganz rückgängig gemacht werden. Die bisherigen "
    "Dateien liegen im Ordner .tarvik-restore-old des Programmverzeichnisses.";
// The error box of a start that could not put every file of an undone restore back.
void tellRestoreNotUndone();

namespace detail {
// The fields of one line of a restore's lists, which separate them by tabs.
std::vector<std::string> tabFields(const std::string& line);
}  // namespace detail

}  // namespace fw
