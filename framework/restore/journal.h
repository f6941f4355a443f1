#pragma once
// The journals of a restore: one file in each folder the restore works in, written from before
// it makes anything there until its very end, so that whatever ends it, the next start of
// either program (or the next restore) knows what it left and finishes it before anything else.
// The program folder's journal is the restore's own: it is made first and goes last, and its
// lock tells that a restore runs.
//
//   the restore:   take (created afresh, locked) ──▶ begin() ──▶ area(folder) before the staging
//                  and set-aside folders of each folder it restores into are made ──▶
//                  workFile(path) before each work file beside a live table is made ──▶
//                  plan(indexes) at the commit point, complete, before the undo lists go
//                  (undo.h) ──▶ the index run ──▶ finished(): the journals go. A restore that
//                  fails ends the same way.
//
//   a later start: the program folder's journal locked by another process ──▶ a restore runs
//                  there now: nothing is touched. Otherwise finishInterruptedRestoreAtStart
//                  (finish.h) reads every folder's journal and undo list and finishes or undoes
//                  what they left, or refuses them all.
//
// The lines (lines.h: the header first, fields escaped), each written and synced before the
// step it announces, each naming plain entries of the journal's own folder:
//   T …                         which list, for which folder
//   A <name> …                  a folder below this one that the restore works in, one name a
//                               step (it carries its own journal and undo list)
//   W <name>                    a work file beside a live table of this folder
//   I <table> <index> <key>     one index of the index run, of a table of this folder
//   P                           the plan is complete (the program folder's journal, written
//                               just before the commit point)
//   D                           the restore is over and left nothing to do
// A last line without its line end was cut by the kill and counts as not written.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/officefolders.h"
#include "framework/restore/folder.h"
#include "framework/restore/indexes.h"
#include "framework/restore/names.h"

namespace dbf {
class FileSystem;
}  // namespace dbf
namespace gui {
class Window;
}

namespace fw {

// The index run's caption when a start finishes a restore, and its caption within a restore.
inline constexpr std::string_view kFinishRestoreCaption =
    "Abgebrochene Datenwiederherstellung wird abgeschlossen";
inline constexpr std::string_view kRestoreIndexCaption = "Datenwiederherstellung";

class RestoreJournal {
public:
    // The journal of the office's program folder, opened and locked for this process. create: a
    // restore takes it (made afresh when missing); otherwise a start looks at the one there is.
    // Nothing when there is none to look at, when it cannot be opened, or when another process
    // holds it (busy, when given, then says so: a restore runs there now). Throws nothing.
    static std::unique_ptr<RestoreJournal> take(dbf::FileSystem& fs, const OfficeFolders& office,
                                                bool create, bool* busy = nullptr);
    // Lets the file go; the journal stays for the next look unless finished() removed it.
    ~RestoreJournal();
    RestoreJournal(const RestoreJournal&) = delete;
    RestoreJournal& operator=(const RestoreJournal&) = delete;

    // The journal holds what a restore that died left (or a start that died in its index run),
    // or is no plain file with one name.
    bool leftOver() const;
    // Finishes what it left (finish.h); the index run's dialog and the boxes are owned by owner.
    enum class LeftOver {
        Finished,   // nothing left to do: finished() may let the journal go
        NotUndone,  // a file could not be put back: the journals and the undo lists stay
        Refused,    // a file of the restore failed its checks: all are set aside, the user told
    };
    LeftOver finishLeftOver(gui::Window* owner);

    // The entries of a restore; each throws dbf::IoError when it cannot be written. begin()
    // starts a new journal, made afresh, in place of one whose left-over work is finished or
    // set aside.
    void begin();
    void area(const std::string& folder);
    void workFile(const std::string& path);
    void plan(const std::vector<RestoredIndex>& indexes);

    // The restore (or the finished left-over) is over: the journals go. Throws nothing; a
    // journal that cannot be removed is marked done and goes at the next look.
    void finished();

    const std::string& path() const { return path_; }

private:
    friend class LeftRestore;
    // The journal of one folder the restore works in.
    struct Area {
        int fd = -1;
        std::uint64_t end = 0;
        std::uint64_t inode = 0;
    };
    RestoreJournal(dbf::FileSystem& fs, OfficeFolders office, RestoreFolder program, int fd,
                   bool fresh, bool followLinkedData);
    Area& areaOf(const std::string& folder);
    void append(Area& area, const std::string& path, const std::string& line);
    void makeFresh();

    dbf::FileSystem& fs_;
    OfficeFolders office_;
    // The program folder, and the data folders through which the other journals are reached.
    RestoreFolder program_;
    OfficeRoots roots_;
    std::string path_;
    // The program folder's journal: locked while this object lives.
    int fd_ = -1;
    bool fresh_ = false;
    bool leftOver_ = false;
    // The journal went aside (refused): its name is no longer this file's.
    bool setAside_ = false;
    bool done_ = false;
    std::uint64_t end_ = 0;
    // The other folders' journals, by folder.
    std::map<std::string, Area> areas_;
};

// The words for the indexes a start could not build after a restore.
std::string restoreIndexesFailedText(const std::vector<std::string>& failed);

}  // namespace fw
