#pragma once
// The journal of a restore: one file in the program folder that the restore writes from before
// it makes its first folder until its very end, so that whatever ends it, the next start of
// either program (or the next restore) knows what it left and finishes it before anything else.
//
//   the restore:   take (created, locked) ──▶ begin() ──▶ area(folder) before the staging and
//                  set-aside folders of each folder it restores into are made ──▶ workFile(path)
//                  before each work file beside a live table is made ──▶ plan(indexes) at the
//                  commit point, complete, before the undo list goes (restoreundo.h) ──▶ the
//                  index run ──▶ finished(): the journal goes. A restore that fails ends the
//                  same way.
//
//   a later start: no journal ──▶ the undo lists of the data folders, if any, are undone.
//                  the journal locked by another process ──▶ a restore runs there now: nothing
//                  is touched.
//                  a journal left by a restore that died ──▶ finishLeftOver(): the journal and
//                  every undo list it leads to are checked first (restorecheck.h); when one
//                  fails, none is acted on: all are set aside and the user is told once why.
//                  Otherwise the restore is undone through its undo list when it had not reached
//                  its commit point (and the work files it made beside live tables go), or what
//                  it left after that point goes; the staging and set-aside folders of every
//                  folder it named go; past the commit point with a plan the index run follows,
//                  behind a progress dialog that says why the start takes longer, each index
//                  given by the table declarations. An index that cannot be built is named to
//                  the user, and the others are built. Only the end of that run removes the
//                  journal: a start killed in it runs it again next time. The backup log says
//                  what became of the restore (restorelog.h).
//
// The lines (restorelines.h: the header first, fields escaped, paths relative to the program
// folder where they lie inside it), each written and synced before the step it announces:
//   T …                         which list, for which folder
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
#include "framework/tablefolders.h"

namespace dbf {
class File;
class FileSystem;
}  // namespace dbf
namespace gui {
class Window;
}

namespace fw {

class RestoreCheck;

inline constexpr const char* kRestoreJournalName = ".tarvik-restore.journal";

// The index run's caption when a start finishes a restore, and its caption within a restore.
inline constexpr std::string_view kFinishRestoreCaption =
    "Abgebrochene Datenwiederherstellung wird abgeschlossen";
inline constexpr std::string_view kRestoreIndexCaption = "Datenwiederherstellung";

class RestoreJournal {
public:
    // The journal of the office's program folder, opened and locked for this process. create: a
    // restore takes it (made when missing); otherwise a start looks at the one there is. Nothing
    // when there is none to look at, when it cannot be opened, or when another process holds it
    // (busy, when given, then says so: a restore runs there now). A journal that is a symbolic
    // link, a folder or anything but a plain file is not opened: it is handed back to be refused
    // by finishLeftOver. Throws nothing.
    static std::unique_ptr<RestoreJournal> take(dbf::FileSystem& fs, const TableFolders& office,
                                                bool create, bool* busy = nullptr);
    // Lets the file go; the journal stays for the next look unless finished() removed it.
    ~RestoreJournal();
    RestoreJournal(const RestoreJournal&) = delete;
    RestoreJournal& operator=(const RestoreJournal&) = delete;

    // The journal holds what a restore that died left (or a start that died in its index run),
    // or is to be refused.
    bool leftOver() const;
    // Finishes what it left (see above); the index run's dialog and the boxes are owned by owner.
    enum class LeftOver {
        Finished,   // nothing left to do: finished() may let the journal go
        NotUndone,  // a file could not be put back: the journal and the undo list stay
        Refused,    // a file of the restore failed its checks: all are set aside, the user told
    };
    LeftOver finishLeftOver(gui::Window* owner);

    // The entries of a restore; each throws dbf::IoError when it cannot be written. begin()
    // starts a new journal in place of one whose left-over work is finished or set aside.
    void begin();
    void area(const std::string& folder);
    void workFile(const std::string& path);
    void plan(const std::vector<RestoredIndex>& indexes);
    const std::vector<RestoredIndex>& indexes() const { return indexes_; }

    // The restore (or the finished left-over) is over: the journal goes. Throws nothing; a
    // journal that cannot be removed is marked done and goes at the next look.
    void finished();

private:
    friend class LeftRestore;
    struct WorkFile {
        std::string path;
        bool marker = false;  // a table's change marker, removed only while the table is missing
    };

    RestoreJournal(dbf::FileSystem& fs, const TableFolders& office, std::string path,
                   std::unique_ptr<dbf::File> file);
    void read(RestoreCheck& check);
    void readLine(RestoreCheck& check, const std::vector<std::string>& fields, std::size_t number);
    void append(const std::string& line);
    std::string stored(const std::string& path) const;

    dbf::FileSystem& fs_;
    TableFolders office_;
    std::string program_;
    std::string path_;
    std::unique_ptr<dbf::File> file_;
    std::uint64_t end_ = 0;
    std::vector<std::string> areas_;
    std::vector<WorkFile> workFiles_;
    std::vector<RestoredIndex> indexes_;
    bool planned_ = false;
    bool done_ = false;
    // Why the journal is not acted on ("" when it may be), and whether it was set aside.
    std::string refusal_;
    bool setAside_ = false;
};

// A program's start, before it opens a table: finishes a restore that died, through the journal
// of the office's program folder, or without one undoes a restore found through any of its data
// folders (restorecheck.h). A file that fails its checks is set aside and told in a warning box
// without owner; when a file could not be put back, an error box says so, once; the answer is
// then false.
bool finishInterruptedRestoreAtStart(const TableFolders& office);

// The words for the indexes a start could not build after a restore.
std::string restoreIndexesFailedText(const std::vector<std::string>& failed);

}  // namespace fw
