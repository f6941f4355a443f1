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
// first one is what a restore killed after its commit point left, and only goes.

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

// What a restore killed while it put its files in place left, found through one of its target
// folders: the live files it had replaced come back, the files it had added and its work files
// go, and its staging and set-aside folders with them, in every folder it restored into. The data
// are then as before the restore. What a restore killed after its commit point left in the folder
// goes, the restored files staying. True when there was nothing to undo or all is undone; false
// when a file could not be put back (the steps stay for the next try).
bool undoInterruptedRestore(dbf::FileSystem& fs, const std::string& folder);

// A program's start, before it opens a table: undoes an interrupted restore found through any of
// the folders. When a file could not be put back, an error box without owner says so, once;
// the answer is then false.
bool undoInterruptedRestoreAtStart(const std::vector<std::string>& folders);

}  // namespace fw
