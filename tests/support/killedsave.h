#pragma once
// For the kill tests of the saves that write several tables: the save run whole once in a child
// process, to learn its writes of the tables' files, then again in a child that dies before one
// write of each kind (the file written after the file written before it: the first write, each
// move from one file to the next, each repeated write of a file), each round from the office as
// it was before, and after each round the next start's settling (the table replacements and the
// changes a killed program left). The tables, read by the test, must then be as before the save
// or as the whole save left them, never a mix, and the start must leave no change marker or undo
// journal of the save behind.

#include <functional>
#include <string>
#include <vector>

namespace killedsave {

struct Rounds {
    int killed = 0;          // rounds that died before the save ended
    bool completed = false;  // the whole round ran the save to its end (and it said it saved)
    std::string before;      // the state before the save
    std::string after;       // the state the whole save left
    // One line for each killed round whose state is neither: "killed before write n: <state>",
    // and for each round after whose start a change marker or journal was left.
    std::vector<std::string> mixed;
};

// The office's program folder (its tables, and those of the folders below it, are put back as
// they were before each round); files: the lower-case beginnings of the names of the files whose
// writes are counted (the tables the save writes and the group's journal); save: the save, run in
// the child, true when it saved; state: what the test compares of the tables, read in the test's
// process after the settling. most: the last write a round dies before.
Rounds killAtEachKindOfWrite(const std::string& programFolder,
                             const std::vector<std::string>& files,
                             const std::function<bool()>& save,
                             const std::function<std::string()>& state, int most = 250);

// "" when every killed round left the state before or after and a round completed; else what
// went wrong, for the test's message.
std::string problems(const Rounds& rounds);

}  // namespace killedsave
