#pragma once
// The journal of a restore: one file in the program folder that the restore writes from before
// it makes its first folder until its very end, so that whatever ends it, the next start of
// either program (or the next restore) knows what it left and finishes it before anything else.
//
//   the restore:   take (created, locked) ──▶ area(folder) before the staging and set-aside
//                  folders of each folder it restores into are made ──▶ workFile(path) before
//                  each work file beside a live table is made ──▶ plan(indexes) at the commit
//                  point, complete, before the undo list goes (restoreundo.h) ──▶ the index run
//                  ──▶ finished(): the journal goes. A restore that fails ends the same way.
//
//   a later start: no journal ──▶ nothing to do.
//                  the journal locked by another process ──▶ a restore runs there now: nothing
//                  is touched.
//                  a journal left by a restore that died ──▶ finishLeftOver(): the restore is
//                  undone through its undo list when it had not reached its commit point (and
//                  the work files it made beside live tables go), or what it left after that
//                  point goes; the staging and set-aside folders of every folder it named go;
//                  past the commit point with a plan the index run follows, behind a progress
//                  dialog that says why the start takes longer. Only the end of that run
//                  removes the journal: a start killed in it, or one that could not build an
//                  index, runs it again next time.
//
// One line per entry, tab-separated, each written and synced before the step it announces:
//   A <folder>                  a folder the restore works in
//   W <path>                    a work file beside a live table
//   I <table> <index> <key>     one index of the index run; the plan ends with
//   P                           the plan is complete (written just before the commit point)
//   D                           the restore is over and left nothing to do
// A last line without its line end was cut by the kill and counts as not written.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/restoreindexes.h"

namespace dbf {
class File;
class FileSystem;
}  // namespace dbf
namespace gui {
class Window;
}

namespace fw {

inline constexpr const char* kRestoreJournalName = ".tarvik-restore.journal";

// The index run's caption when a start finishes a restore, and its caption within a restore.
inline constexpr std::string_view kFinishRestoreCaption =
    "Abgebrochene Datenwiederherstellung wird abgeschlossen";
inline constexpr std::string_view kRestoreIndexCaption = "Datenwiederherstellung";

class RestoreJournal {
public:
    // The journal of the program folder, opened and locked for this process. create: a restore
    // takes it (made when missing); otherwise a start looks at the one there is. Nothing when
    // there is none to look at, when it cannot be opened, or when another process holds it
    // (busy, when given, then says so: a restore runs there now). Throws nothing.
    static std::unique_ptr<RestoreJournal> take(dbf::FileSystem& fs,
                                                const std::string& programFolder, bool create,
                                                bool* busy = nullptr);
    // Lets the file go; the journal stays for the next look unless finished() removed it.
    ~RestoreJournal();
    RestoreJournal(const RestoreJournal&) = delete;
    RestoreJournal& operator=(const RestoreJournal&) = delete;

    // The journal holds what a restore that died left (or a start that died in its index run).
    bool leftOver() const;
    // Finishes what it left (see above); the index run's dialog is owned by owner.
    enum class LeftOver {
        Finished,     // nothing left to do: finished() may let the journal go
        NotUndone,    // a file could not be put back: the journal and the undo list stay
        IndexesLeft,  // an index could not be built (told by the table layer): the run is
                      // tried again at the next start
    };
    LeftOver finishLeftOver(gui::Window* owner);

    // The entries of a restore; each throws dbf::IoError when it cannot be written. begin()
    // empties a journal whose left-over work is finished, so that a restore starts a new one.
    void begin();
    void area(const std::string& folder);
    void workFile(const std::string& path);
    void plan(const std::vector<RestoredIndex>& indexes);
    const std::vector<RestoredIndex>& indexes() const { return indexes_; }

    // The restore (or the finished left-over) is over: the journal goes. Throws nothing; a
    // journal that cannot be removed is marked done and goes at the next look.
    void finished();

private:
    RestoreJournal(dbf::FileSystem& fs, std::string path, std::unique_ptr<dbf::File> file);
    void read();
    void append(const std::string& line);

    dbf::FileSystem& fs_;
    std::string path_;
    std::unique_ptr<dbf::File> file_;
    std::uint64_t end_ = 0;
    std::vector<std::string> areas_;
    std::vector<std::string> workFiles_;
    std::vector<RestoredIndex> indexes_;
    bool planned_ = false;
    bool done_ = false;
};

// A program's start, before it opens a table: finishes a restore that died, through the journal
// of the program folder (folders.front()), or without one undoes a restore found through any of
// the folders. When a file could not be put back, an error box without owner says so, once; the
// answer is then false.
bool finishInterruptedRestoreAtStart(const std::vector<std::string>& folders);

}  // namespace fw
