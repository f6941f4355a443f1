#pragma once
// StagedRestore: files put into several folders at once, all or nothing.
//
//   1. stage: the caller copies each new file into the staging folder of its target folder
//      (stagingFolder(), a hidden folder inside the target, so the moves below stay on one
//      file system and cannot fail for want of space);
//   2. commit(): the staged tables (each with the memo file of its name) take their places as
//      the table engine replaces a table (dbf::commitTogether): all together under their gates,
//      renamed over the live ones, so that an opener never meets a missing table and a process
//      killed half-way leaves each table old or new, its leftovers removed at its next open;
//      every other staged file is renamed over its live file. The live files they replace are
//      kept in a second hidden folder until all are in place; when any step fails (a table
//      another program holds open is refused), they are put back and the live files are
//      exactly as before. The steps that undo the restore are written, synced, into each
//      set-aside folder (each folder's own steps) before the first rename and removed after the
//      last: a restore killed in
//      between is undone whole by the next restore or either program's next start
//      (fw::undoRestoreThrough, framework/restore/undo.h), so that the data are the old ones or
//      the restored ones, never a mix of both;
//   3. the object's end removes the staging and set-aside folders, whatever happened; a
//      set-aside folder that still holds a live file a failed put-back could not return goes
//      into the kept folder of its folder (kRestoreKeptFolder), where no restore empties it.
// A file of the live folder that the backup does not hold is left alone. Every folder is reached
// from the office's data folders without following a link (fw::OfficeRoots), and every file is
// made, kept, renamed and removed through the folder that holds it: a link put at a live, kept or
// staged name is replaced or set aside as itself, never written through. An entry at a live name
// that is no file of one name (a link, a FIFO, a socket, a folder, a second name of another file)
// is set aside before the restore's file takes its place, and so is whatever somebody put at a
// name in the restore's own set-aside folder (a kept file's, an undo list's): each goes into the
// set-aside folder of its data folder, is named (notes()), and the restore goes on. Names are
// taken exactly: a live file whose name differs in case is another file.
//
// With a journal (framework/restore/journal.h), each target folder is written into it before its
// staging and set-aside folders are made, and each work file beside a live table before it is
// made, so that what a restore killed before it wrote its undo list left goes at the next start
// too; the caller's step at the commit point (the journal's index plan) runs after the last
// rename and before the undo list goes.

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "framework/officefolders.h"
#include "framework/restore/folder.h"

namespace dbf {
class FileSystem;
class IoError;
}  // namespace dbf
namespace fw {
class RestoreJournal;
}
namespace gui {
class Window;
}

namespace schema::detail {

class StagedRestore {
public:
    // office: the folders of the office restored into; its program folder's undo list is
    // written first and goes first (framework/restore/undo.h). roots: its data folders, held
    // open while the object lives.
    StagedRestore(dbf::FileSystem& fs, fw::OfficeFolders office, const fw::OfficeRoots& roots,
                  fw::RestoreJournal* journal = nullptr);
    ~StagedRestore();
    StagedRestore(const StagedRestore&) = delete;
    StagedRestore& operator=(const StagedRestore&) = delete;

    // The staging folder of a target folder, made empty on first use; empty when it cannot be
    // made (failure() then tells why when it was an undo list left there that failed its checks,
    // which went aside).
    std::string stagingFolder(const std::string& targetFolder);
    // Moves every staged file over its target, all or nothing. True when all are in place;
    // otherwise failure() tells which file could not be moved and why, and whether the live
    // files are as before. atCommitPoint (when given) runs once every file is in place, before
    // the undo list goes; a dbf::IoError it throws undoes the restore and fails the commit.
    bool commit(const std::function<void()>& atCommitPoint = {});
    const std::string& failure() const { return failure_; }
    // A folder of the office the restore works in (a staging folder to copy into), held open from
    // the first time it was reached; nothing when it cannot be reached.
    std::optional<fw::RestoreFolder> folder(const std::string& path) const;
    // What the restore set aside to make room (named, one a line); empty when nothing.
    const std::vector<std::string>& notes() const { return notes_; }

private:
    struct Area {
        std::string target;
        std::string staging;
        std::string setAside;
    };
    // A rename the restore made: back from `to` to `from` when it is undone.
    struct Move {
        std::string fromFolder;
        std::string from;
        std::string toFolder;
        std::string to;
    };
    void undo(const std::vector<Move>& done);

    // The steps of commit(), in their order, over the state of one commit.
    struct CommitRun;
    // What each staged file does at its live name; an entry there that is no file of one name is
    // set aside first (named in notes()). Throws dbf::IoError.
    void placeStagedFiles(CommitRun& run);
    // Each staged table (with its memo file) moved to the work names of a table replacement.
    bool beginTableReplacements(CommitRun& run);
    // While the tables' gates are held: the live files kept beside, the undo lists written, the
    // staged files renamed into place. False (the renames made undone) when a step failed.
    bool putInPlace(CommitRun& run);
    void keepLiveTables(CommitRun& run);
    void keepLiveFiles(CommitRun& run);
    void writeUndoLists(CommitRun& run);
    void renameStagedFiles(CommitRun& run);
    // The tables renamed before one that could not be get their kept files back.
    void putTablesBack(CommitRun& run, std::size_t inPlace);
    // The caller's step, then the undo lists go: the commit point.
    bool passCommitPoint(CommitRun& run, const std::function<void()>& atCommitPoint);
    // Sets failure() for the file and the error; always false.
    bool failed(CommitRun& run, const std::string& file, const dbf::IoError& error);
    // Keeps the live file `name` of the folder also under `kept` in the set-aside folder without
    // taking it from its place: a second name of the same file where the file system offers it,
    // else a copy written beside it and renamed in place. Throws dbf::IoError.
    void keepBeside(const fw::RestoreFolder& folder, const std::string& name,
                    const fw::RestoreFolder& aside, const std::string& kept);
    // What stands at `name` in the restore's own folder `own` of the target folder was not put
    // there by the restore: it goes into the target's set-aside folder, named in notes().
    // Throws dbf::IoError when it cannot be moved.
    void setAsideStranger(const fw::RestoreFolder& target, const fw::RestoreFolder& own,
                          const std::string& name);
    // Renames the entry `from` of the folder fromFolder to `to` of toFolder (folders by path,
    // each reached through the roots). Throws dbf::IoError.
    void renameThrough(const std::string& fromFolder, const std::string& from,
                       const std::string& toFolder, const std::string& to);
    fw::RestoreFolder folderAt(const std::string& path, const char* operation) const;
    // The folders whose undo lists the restore writes, the program folder's first.
    std::vector<std::string> undoTargets() const;

    dbf::FileSystem& fs_;
    fw::OfficeFolders office_;
    const fw::OfficeRoots& roots_;
    fw::RestoreJournal* journal_;
    std::vector<Area> areas_;
    // The folders reached so far, held open (at most kMostHeldFolders, so that a restore into
    // thousands of folders does not run out of descriptors).
    static constexpr std::size_t kMostHeldFolders = 300;
    mutable std::map<std::string, fw::RestoreFolder> held_;
    bool undoFailed_ = false;
    std::string failure_;
    std::vector<std::string> notes_;
};

// A data folder of the office that is a symbolic link leads the restore's writes into another
// folder (another office's, or any the clerk may write): each such folder, with where it leads,
// one a line ("" when there is none).
std::string linkedDataFolders(const fw::OfficeFolders& office);
// Asks the clerk whether the restore may write through those links (default: no); true when
// there are none or the clerk confirmed them.
bool confirmLinkedDataFolders(gui::Window* owner, const fw::OfficeFolders& office);
inline constexpr std::string_view kLinkedDataFolderQuestion =
    "Diese Datenverzeichnisse sind symbolische Verknüpfungen. Die Datenwiederherstellung würde "
    "die Dateien dort hineinschreiben, wohin sie führen:";
inline constexpr std::string_view kLinkedDataFolderQuestionEnd =
    "Sollen die Daten trotzdem dorthin wiederhergestellt werden?";
inline constexpr std::string_view kLinkedDataFolderDeclined =
    "Die Datenwiederherstellung wurde nicht ausgeführt: ein Datenverzeichnis ist eine "
    "symbolische Verknüpfung, und die Sicherung wurde nicht dorthin zurückgeschrieben.";

}  // namespace schema::detail
