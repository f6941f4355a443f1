#pragma once
// Colleagues at work on the office's tables while a test runs a reorganisation: another
// workstation of this program saving in a loop, and another xBase program appending in a loop,
// each in a child process of its own (the test's own process paints the run's progress dialog).
// Each reports only what went through without an error: a save or append that was refused (the
// table held by the run, a lock not had) was told to that colleague and is no save.

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace colleagues {

// One save or append that went through: the record's key and the value it stored.
struct Save {
    std::string key;
    std::string value;
};

// The last value each key was given.
std::map<std::string, std::string> lastValues(const std::vector<Save>& saves);

// The values of valueField by the trimmed keyField of every visible record of the table, read
// read-only; a key that stands twice has two values.
std::map<std::string, std::vector<std::string>> valuesByKey(const std::string& table,
                                                            const std::string& keyField,
                                                            const std::string& valueField);

// What of the colleagues' work the table's values (valuesByKey) lack, one line a problem: a key
// saved that does not stand once with the value saved last, a key appended that does not stand
// once. "" when every save and append that went through is there.
std::string lostWork(const std::map<std::string, std::vector<std::string>>& values,
                     const std::vector<Save>& saved, const std::vector<Save>& appended);

// A child process doing one thing again and again until the test stops it.
class Colleague {
public:
    Colleague(const Colleague&) = delete;
    Colleague& operator=(const Colleague&) = delete;
    // Stops the child if the test did not.
    virtual ~Colleague();
    // Stops the child, waits for it, and returns what went through, in order; also how many
    // tries it made (saves refused included).
    std::vector<Save> stop();
    int tries() const { return tries_; }

protected:
    Colleague() = default;
    // Starts the child, which calls once(n) for n = 1, 2, … until it is stopped; once returns
    // the save it made, or one with an empty key when nothing went through.
    void start(const std::function<Save(int n)>& once);

private:
    pid_t pid_ = -1;
    int stopPipe_ = -1;
    std::string report_;
    int tries_ = 0;
};

// Another workstation of this program: opens the table shared with the given indexes, finds the
// record whose keyField holds the next of keys (in turn), locks it, puts "<tag><n>" into
// valueField, commits and closes, with a short pause between saves.
class SavingWorkstation : public Colleague {
public:
    SavingWorkstation(const std::string& table, const std::vector<std::string>& indexes,
                      const std::string& keyField, const std::string& valueField,
                      const std::vector<std::string>& keys, const std::string& tag);
};

// Another xBase program (tests/platform/dbf/otherprogram.h: its own locks, a whole-file lock
// while it has the table open, no change marker): opens the table and the given indexes, appends
// one record whose keyField holds "<tag><n>" (the other fields blank), closes, with a short
// pause between appends.
class AppendingProgram : public Colleague {
public:
    AppendingProgram(const std::string& table, const std::vector<std::string>& indexes,
                     const std::string& keyField, const std::string& tag);
};

}  // namespace colleagues
