#pragma once
// The work files of everything that replaces a table's files by new ones (pack, zap, index
// builds, TableReplacement): their one naming, their removal, and the renames that put them in
// place under the change marker's gate.
//
// The new version of a file goes beside it as <file>.<slot>.tmp, named after the slot of the
// change marker that the replacing server holds dirty meanwhile; a new table written there by a
// table server has its own memo file and change marker as companions (<table>.<slot>.dbt,
// <table>.<slot>.dbj, and the side file of its marker's one slot, <table>.<slot>.tmp.0.img), and
// an index built over it by a table server passes through
// <index>.<slot>.tmp.0.tmp (the new table's own marker has only that one server, in slot 0).
// An index build over a table too large for its memory keeps its keys meanwhile in
// <index work file>.runs.
// A process that dies leaves the slot dirty; whoever opens the table for writing next removes
// every such file of the slot (workFilesOf) while repairing.

#include "platform/dbf/changejournal.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/fileio.h"

#include <string>
#include <vector>

namespace dbf::detail {

// The work file in which the keys of an index build whose new index goes to `work` wait in
// sorted runs (keyruns.h): <work>.runs.
std::string keyRunsPath(const std::string& work);

// Every work file a replacement under `slot` may leave beside the table, its memo file (empty:
// none) and the given indexes.
std::vector<std::string> workFilesOf(const std::string& tablePath, const std::string& memoPath,
                                     const std::vector<std::string>& indexPaths, int slot);

// Whether what stands at path is none of the files the engine opens there: a link, a FIFO or
// device, a folder, or a second name of a file elsewhere. A file merely in use is no such entry.
bool isPlanted(FileSystem& fs, const std::string& path);

// Moves what stands at path, and is no file the engine would open or write there, into its
// folder's set-aside folder and tells the set-aside listener (os::tellSetAside), with `what`
// saying what it was (opened: it was opened and looked at first); throws IoError when it cannot
// be moved.
void setAsideStranger(FileSystem& fs, const std::string& path, const std::string& what,
                      bool opened = false);

// Removes those that exist, the last first: a table's work file goes after its memo file's, so
// that a memo work file without its table's tells that the table was put in place
// (memoLeftBehind). What stands at a work name and is no plain file (a link, a FIFO, a second
// name of another file) is no work file of ours: it is set aside and told
// (os::tellSetAside). False when one of them stays (open elsewhere, or not removable).
bool removeWorkFiles(FileSystem& fs, const std::vector<std::string>& paths);

// The new memo file that a replacement under `slot` left beside the table when it died between
// renaming the new table into place and renaming its memo file after it: the table there then
// reads its memos only from this file. "" when there is none.
std::string memoLeftBehind(FileSystem& fs, const std::string& tablePath, int slot);

// The work files of one run, removed unless they were renamed into place.
class WorkFiles {
public:
    explicit WorkFiles(FileSystem& fs) : fs_(fs) {}
    ~WorkFiles() { removeWorkFiles(fs_, paths_); }
    WorkFiles(const WorkFiles&) = delete;
    WorkFiles& operator=(const WorkFiles&) = delete;

    void add(const std::string& path) { paths_.push_back(path); }
    void renamed(const std::string& path) { std::erase(paths_, path); }
    // Removes them now; false when one stays.
    bool removeNow();

private:
    FileSystem& fs_;
    std::vector<std::string> paths_;
};

// Gives the gate back on every way out.
class GateRelease {
public:
    explicit GateRelease(ChangeJournal& journal) : journal_(&journal) {}
    ~GateRelease() { now(); }
    GateRelease(const GateRelease&) = delete;
    GateRelease& operator=(const GateRelease&) = delete;

    // Before the journal goes away.
    void now();

private:
    ChangeJournal* journal_;
};

// Renames, waiting briefly while another server still holds the file to be replaced; throws
// IoError EBUSY when it stays in use, or the rename's own error.
void renameBriefly(FileSystem& fs, const std::string& from, const std::string& to);

// Runs open (which opens files of a table without wanting them to itself) again while it meets
// a file held exclusively for a moment, as a rename or removal of a replacement holds the file
// it replaces, for at most a quarter of a second; a file held longer makes it throw as it did.
void openPastRenames(FunctionRef<void()> open);

}  // namespace dbf::detail
