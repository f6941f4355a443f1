#pragma once
// For the tests of either program's reorganisation killed at any step of one table's rebuild:
// the run in a process of its own (reorg_killed, reorgkilled.cpp), the record counts of every
// table before and after, the check of their indexes and memos, and a folder put back as it was
// between two kills.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/buildcontext.h"
#include "framework/tableschema.h"

namespace dbf {
class DbServer;
}

namespace reorgkill {

// The reorganisation of one program ("main" over a program folder, "commission" over its data
// folder) in reorg_killed, dying at the step-th rename or removal of a file whose name
// begins with one of the prefixes (0: never). exit: 9 killed, 0 completed, 1 not completed, 3 a
// box or an error came up, -1 when it ended otherwise; steps: those it counted when it ended by
// itself.
struct Ended {
    int exit = -1;
    int steps = -1;
    // For each step, the file it acted on (a rename's target), in lower case.
    std::vector<std::string> stepFiles;
    // The number of the first step that acts on that file (lower case); 0 when none does.
    int stepOnto(std::string_view file) const;
};
Ended reorganiseAndDie(std::string_view program, const std::string& folder, std::string_view mode,
                       int step, const std::vector<std::string>& prefixes);

// The same run in reorg_killed, going on while the test does something else (a colleague's
// windows beside it): wait() ends it as reorganiseAndDie does.
class BackgroundRun {
public:
    BackgroundRun(std::string_view program, const std::string& folder, std::string_view mode,
                  int step = 0, const std::vector<std::string>& prefixes = {});
    // Waits for the run if the test did not.
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // The run's process has not ended yet.
    bool running() const;
    Ended wait();

private:
    std::string folder_;
    pid_t pid_ = -1;
    int output_ = -1;
};

// The records of a table: in its file, and those not marked as deleted.
struct Count {
    std::uint32_t physical = 0;
    std::uint32_t visible = 0;
    bool operator==(const Count&) const = default;
};
// The table at that path, opened for writing as the next window or run opens it (which mends
// what a killed writer left); every count ~0 when it cannot be opened.
Count countTable(const std::string& path);
// Every table of the list that is there, by file name.
std::map<std::string, Count> countTables(const schema::BuildContext& ctx,
                                         const std::vector<const schema::TableDecl*>& tables);
// What differs from before, one line a table: a table gone or new, a table whose records are
// neither those it had (as many in the file and visible) nor its visible ones alone, rebuilt;
// "" when every table counts as before or as rebuilt.
std::string countProblems(const std::map<std::string, Count>& before,
                          const std::map<std::string, Count>& now);
// The table engine's full check of every table of the list that is there, with its declared
// indexes (each must hold every record once, with the key the record computes now), one line a
// problem; "" when all are sound.
std::string indexProblems(const schema::BuildContext& ctx,
                          const std::vector<const schema::TableDecl*>& tables);
// The lighter look, for a table just rebuilt: each declared index of every table of the list
// holds as many keys as the table holds records; one line a problem, "" when all do.
std::string keyCountProblems(const schema::BuildContext& ctx,
                             const std::vector<const schema::TableDecl*>& tables);
// The files of the folder that a run leaves nowhere: work files ("*.<n>.tmp", "*.<n>.dbt",
// "*.<n>.dbj") and change markers ("*.dbj"), joined by blanks; "" when there are none.
std::string leftovers(const std::filesystem::path& folder);

// Every visible record's memo in memoField read back read-only (nothing is repaired on the
// way), each compared with what expected says the record must hold; one line a record whose
// memo differs or cannot be read, "" when every memo reads right.
std::string memoProblems(const std::string& table, const std::string& memoField,
                         const std::function<std::string(dbf::DbServer& record)>& expected);

// The files of a folder (not its subfolders), kept to be put back as they were.
class SavedFolder {
public:
    explicit SavedFolder(const std::filesystem::path& folder);
    // Every file of the folder as it was saved; files made since are removed.
    void putBack() const;
    // The same files with the same bytes.
    bool operator==(const SavedFolder&) const = default;

private:
    std::filesystem::path folder_;
    std::map<std::string, std::string> files_;
};

}  // namespace reorgkill
