#pragma once
// The saves and runs of both programs on a disk that is full, as one table: each row is a save
// (or a run) as the clerk starts it, and each row runs once for every point where the disk may
// turn out to be full while it works:
//
//   Journal          the change's undo journal (<anchor>.dbu) cannot be written: the change
//                    cannot begin
//   JournalEntry     the journal was made, but cannot take an entry (a table of the change, a
//                    record's old bytes): a write cannot be noted before it is made
//   FirstTableWrite  the first write into a table's files (table, memo file, index, or their
//                    work files) fails, after the journal was made where there is one
//   CommitMark       every table was written, but the journal's committed mark cannot be
//
// The table engine's file system fails there with ENOSPC (the rest goes to the real files).
// Whatever the point, a row must leave its tables as they were (and its office folder with no file
// more or less), must have told the clerk that the
// disk is full ("Datenträger voll" / "Der Datenträger ist voll") and to make room ("Bitte schaffen
// Sie Platz auf dem Datenträger"), and must never have said it in other words: another user or
// workstation at work, a retry at once, closing windows, or the engine's English. Nothing of it
// reaches the program's error box: the handler installed around a row hears no full disk.
//
// The rows live beside the fixtures of their saves (tests/main/customers, …); each test program
// runs its rows with runRows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/dbf/forwardingfile.h"

namespace fulldisk {

enum class Point { Journal, JournalEntry, FirstTableWrite, CommitMark };
std::string nameOf(Point point);
// Every point, for a save of several tables.
inline const std::vector<Point> kEveryPoint = {Point::Journal, Point::JournalEntry,
                                               Point::FirstTableWrite, Point::CommitMark};

// The table engine's files with a full disk at one point (see above).
class FullDiskAt final : public dbftest::ForwardingFileSystem {
public:
    // afterJournal: the first table write counts only once a journal was written (a save of
    // several tables); false for a run, which writes no journal.
    FullDiskAt(Point point, bool afterJournal);
    // How many writes were refused.
    int refused() const { return state_->refused; }

    struct State {
        Point point;
        bool afterJournal;
        bool journalWritten = false;
        bool tableRefused = false;
        int refused = 0;
    };

private:
    std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) override;
    std::shared_ptr<State> state_;
};

struct Row {
    std::string name;
    // The points the row meets: a save of several tables every one (kEveryPoint), a run (no
    // journal) only FirstTableWrite.
    std::vector<Point> points;
    // Puts the office as it is before the save (called before each point).
    std::function<void()> prepare;
    // What the tables hold, compared before and after.
    std::function<std::string()> state;
    // The save as the clerk makes it; returns everything the clerk was told (the texts of the
    // boxes shown, a window's words), in order.
    std::function<std::string()> save;
    // Whether the row writes a change's journal before its tables (FullDiskAt's afterJournal).
    bool writesJournal = true;
    // The office's folder: the files in it and below it must be the same after the save (no
    // journal, work file or copy of it left); empty: not looked at.
    std::string folder;
};

// Each row at each of its points, as described above.
void runRows(const std::vector<Row>& rows);
// The rows with the office's folder given (Row::folder).
std::vector<Row> inFolder(const std::string& folder, std::vector<Row> rows);

// "" when the words tell a full disk as a full disk with what to do, else what is wrong with
// them.
std::string wordsProblem(const std::string& words);

}  // namespace fulldisk
