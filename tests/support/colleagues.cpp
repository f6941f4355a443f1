// Colleagues working in child processes beside a test's reorganisation.
#include "tests/support/colleagues.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/platform/dbf/otherprogram.h"

namespace colleagues {

namespace {

// Whether the test asked the child to stop (a byte, or the pipe closed).
bool stopAsked(int pipe) {
    // The zero timeout makes this a mere look. The byte is left unread, so once asked, the answer
    // stays yes; a closed pipe counts too, as poll then reports a hang-up.
    pollfd look{pipe, POLLIN, 0};
    return ::poll(&look, 1, 0) > 0;
}

void writeLine(int fd, const std::string& line) {
    std::size_t done = 0;
    // A write may take only part of the line, so the loop goes on from what was taken. An error
    // drops the rest without a word.
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

// Errors the table layer raises in a colleague: the clerk there was told; the save is none.
bool g_failed = false;

}  // namespace

std::map<std::string, std::string> lastValues(const std::vector<Save>& saves) {
    std::map<std::string, std::string> last;
    // Saves come in the order they were made, so a later one of the same key replaces the earlier.
    for (const Save& save : saves) last[save.key] = save.value;
    return last;
}

std::map<std::string, std::vector<std::string>> valuesByKey(const std::string& table,
                                                            const std::string& keyField,
                                                            const std::string& valueField) {
    std::map<std::string, std::vector<std::string>> values;
    dbf::DbServer server;
    // A table that cannot be opened gives an empty map, and lostWork then reports every key as
    // standing 0 times.
    if (!server.open(table, /*shared=*/true, /*readOnly=*/true)) return values;
    for (std::uint32_t r = 1; r <= server.lastRec(); ++r) {
        server.goTo(r);
        // A key in several undeleted records gets one value for each, which is how lostWork sees
        // duplicates.
        if (!server.deleted())
            values[server.fieldTrimmed(keyField)].push_back(server.fieldTrimmed(valueField));
    }
    server.close();
    return values;
}

std::string lostWork(const std::map<std::string, std::vector<std::string>>& values,
                     const std::vector<Save>& saved, const std::vector<Save>& appended) {
    std::string problems;
    const auto standing = [&](const std::string& key) {
        const auto found = values.find(key);
        return found == values.end() ? std::vector<std::string>{} : found->second;
    };
    // Only the last save of a key must stand, and exactly once. After saves K=A1 and K=A4, a table
    // still holding A1 gives "K: saved A4, stands 1 times as A1".
    for (const auto& [key, value] : lastValues(saved)) {
        const std::vector<std::string> there = standing(key);
        if (there.size() == 1 && there[0] == value) continue;
        problems += key;
        problems += ": saved " + value;
        problems += ", stands " + std::to_string(there.size()) + " times";
        if (!there.empty()) problems += " as " + there[0];
        problems += "\n";
    }
    for (const Save& append : appended) {
        const std::size_t times = standing(append.key).size();
        // Both 0 (lost) and 2 (doubled) are problems; the value is not compared here.
        if (times != 1)
            problems += append.key + ": appended, stands " + std::to_string(times) + " times\n";
    }
    return problems;
}

Colleague::~Colleague() {
    // A colleague the test did not stop is stopped here, and the list of its saves is dropped.
    if (pid_ > 0) stop();
}

// `once` runs in the child alone, so nothing it changes in memory reaches the test. Its saves come
// back through a temporary file, made before the fork so that the child inherits the descriptor
// and the parent keeps the name for stop().
void Colleague::start(const std::function<Save(int)>& once) {
    char name[] = "/tmp/tarvik-colleague-XXXXXX";
    const int report = ::mkstemp(name);
    if (report < 0) std::abort();
    report_ = name;
    int control[2];
    if (::pipe(control) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ < 0) std::abort();
    if (pid_ > 0) {
        ::close(report);
        ::close(control[0]);
        stopPipe_ = control[1];
        return;
    }
    // The child: no window, no box; the engine's notices would reach for the test's windows.
    ::close(control[1]);
    // The fork gave the child its own copy of the settings, so the test's notices stay as they
    // are.
    dbf::DbSettings& settings = dbf::dbSettings();
    settings.hiddenRecordsNotice = nullptr;
    settings.indexKeyNotice = nullptr;
    rt::setErrorHandler([](rt::ErrorObject&) {
        // An error answered by default may still let `once` return a save; the flag makes the loop
        // below discard it.
        g_failed = true;
        return rt::ErrorAnswer::byDefault();
    });
    int tries = 0;
    // The stop is looked for only between two tries, so a save under way is finished and reported
    // before the child ends.
    for (int n = 1; !stopAsked(control[0]); ++n) {
        g_failed = false;
        Save save;
        try {
            save = once(n);
        } catch (...) {
            save = {};
        }
        ++tries;
        // Reported only after `once` has returned, one line a save. The format needs keys without
        // a tab, values without a line break, and no key called "tries", which stop() takes for
        // the count.
        if (!save.key.empty() && !g_failed) writeLine(report, save.key + "\t" + save.value + "\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    writeLine(report, "tries\t" + std::to_string(tries) + "\n");
    ::close(report);
    ::_exit(0);
}

// The order matters: ask, close the pipe, wait for the child, and only then read the report, which
// is complete by that time. A second call finds no child and returns an empty list.
std::vector<Save> Colleague::stop() {
    std::vector<Save> saves;
    if (pid_ <= 0) return saves;
    const char byte = 1;
    if (::write(stopPipe_, &byte, 1) != 1) {
        // Closing the pipe tells it as well.
    }
    ::close(stopPipe_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    std::ifstream in(report_);
    for (std::string line; std::getline(in, line);) {
        // The first tab divides the line, so a value may itself contain tabs.
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        Save save{line.substr(0, tab), line.substr(tab + 1)};
        if (save.key == "tries") {
            tries_ = std::atoi(save.value.c_str());
        } else {
            saves.push_back(std::move(save));
        }
    }
    ::unlink(report_.c_str());
    return saves;
}

SavingWorkstation::SavingWorkstation(const std::string& table,
                                     const std::vector<std::string>& indexes,
                                     const std::string& keyField, const std::string& valueField,
                                     const std::vector<std::string>& keys, const std::string& tag) {
    start([=](int n) -> Save {
        // The keys are taken in turn: with three keys, tries 1 to 4 use keys 0, 1, 2 and 0. `keys`
        // must not be empty, as the remainder would divide by zero. The number in the value makes
        // each try's value different.
        const std::string& key = keys[std::size_t(n - 1) % keys.size()];
        const std::string value = tag + std::to_string(n);
        dbf::DbServer server;
        if (!server.open(table, /*shared=*/true)) return {};
        for (const std::string& index : indexes) {
            if (!server.setIndex(index)) return {};
        }
        // The record of the key, as the clerk's window finds it.
        std::uint32_t found = 0;
        // Goes through the records by number and stops at the first undeleted one with the key.
        for (std::uint32_t r = 1; r <= server.lastRec() && found == 0; ++r) {
            server.goTo(r);
            if (!server.deleted() && rt::alltrim(server.fieldGet(keyField).asString()) == key)
                found = r;
        }
        // A missing key or a refused lock gives an empty Save, which start() counts as a try but
        // does not report.
        if (found == 0 || !server.rlock(found)) return {};
        server.fieldPut(valueField, rt::Value(value));
        const bool written = server.commit();
        server.unlock();
        // Reported only when both commit and close succeeded, since lostWork holds the table to
        // every reported save.
        if (!server.close() || !written) return {};
        return {key, value};
    });
}

AppendingProgram::AppendingProgram(const std::string& table,
                                   const std::vector<std::string>& indexes,
                                   const std::string& keyField, const std::string& tag) {
    start([=](int n) -> Save {
        // The try's number makes the key new each time, so lostWork can expect exactly one record
        // for it.
        const std::string key = tag + std::to_string(n);
        dbftest::OtherProgram other(table, indexes);
        const auto field = std::find_if(
            other.fields().begin(), other.fields().end(),
            [&](const dbf::Field& f) { return rt::upper(f.name) == rt::upper(keyField); });
        if (field == other.fields().end()) return {};
        const auto appended = other.append([&](std::uint8_t* record) {
            std::string text = key;
            // Pads the key with blanks to the field's full width: "A12" in a field of 8 gets five.
            // Tag and number together must fit the field, because resize would cut a longer key
            // while the report keeps it whole.
            text.resize(field->length, ' ');
            std::copy(text.begin(), text.end(), record + field->offset);
        });
        if (!appended) return {};
        return {key, key};
    });
}

}  // namespace colleagues
