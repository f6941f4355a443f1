// Crashes at random moments. A writer process (appends, updates and deletes with memos, pack,
// zap, index builds; shared or exclusive, durable or not) is killed at a random moment, again and
// again; after each kill the table is opened as a program would open it, and the engine's full
// validation must find the table and its three indexes sound, with every change committed before
// the kill there and the change in flight either all there or not at all. A power loss is
// simulated by the fault-injecting file system: everything not synced may be lost, in any order.
//
// The short forms run in CI. The long forms are run by hand:
//   TARVIK_KILLS=2000 build/bin/test_dbf --gtest_also_run_disabled_tests
//       --gtest_filter='ServerCrash.DISABLED_*'
// and the kill run ends with a line that says where the kills landed (the kind of change in
// flight, "+" when it made it). TARVIK_CRASH_SEED repeats a run whose seed a failure printed.

#include "crash_workload.h"
#include "server_testutil.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/tablecheck.h"
#include "platform/runtime/error.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using crashtest::Files;
using crashtest::Model;
using crashtest::Op;
using servertest::TempDir;

// The customer table's records: nearly all of them span a page boundary of the file.
constexpr int kLongRecord = 3811;

unsigned seedFromEnvironment() {
    if (const char* text = std::getenv("TARVIK_CRASH_SEED")) {
        return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    }
    return std::random_device{}();
}

// The writer in the child process: changes the table until it is killed, logging each change
// before it starts ("B" and the change) and after it was committed ("D"; "F" when refused, "E"
// for every error the handler saw). It tells through ready when it has opened the table and its
// indexes. No test assertions here.
[[noreturn]] void writer(const Files& files, const std::string& logPath, int ready,
                         std::uint64_t firstId, unsigned seed, bool exclusive, bool durable) {
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    auto log = [&](const std::string& text) {
        const std::string line = text + "\n";
        if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
    };
    rt::setErrorHandler([&](rt::ErrorObject& e) {
        log("E " + e.operation + " " + e.fileName + ": " + e.description);
        return rt::ErrorAnswer::byDefault();
    });
    dbf::dbSettings().durable = durable;
    std::mt19937 rng(seed);
    dbf::DbServer s;
    if (!s.open(files.table, !exclusive)) _exit(1);
    for (const std::string& index : files.indexes) {
        if (!s.setIndex(index)) _exit(2);
    }
    if (::write(ready, "R", 1) != 1) _exit(4);
    for (std::uint64_t id = firstId; id < firstId + 100000; ++id) {
        const Op op = crashtest::choose(rng, id, s.lastRec(), exclusive);
        log("B " + crashtest::encode(op));
        log(crashtest::perform(s, files, op) ? "D" : "F");
    }
    _exit(0);
}

struct Replay {
    std::vector<Op> done;        // every change the writer finished, in order
    std::optional<Op> inFlight;  // the change it had begun
    std::vector<std::string> errors;
};

Replay replay(const std::string& logPath) {
    Replay r;
    std::ifstream in(logPath);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == 'B') {
            r.inFlight = crashtest::decode(line.substr(2));
        } else if (line[0] == 'D' && r.inFlight) {
            r.done.push_back(*r.inFlight);
            r.inFlight.reset();
        } else {
            r.errors.push_back(line);
            r.inFlight.reset();
        }
    }
    return r;
}

// The states the table may be in after the writer's run, from each state it may have started
// in: its finished changes, with or without the one in flight.
std::vector<Model> outcomes(const std::vector<Model>& starts, const Replay& r) {
    std::vector<Model> out;
    for (const Model& start : starts) {
        try {
            Model done = start;
            for (const Op& op : r.done) crashtest::apply(done, op);
            if (r.inFlight) {
                Model whole = done;
                crashtest::apply(whole, *r.inFlight);
                if (std::find(out.begin(), out.end(), whole) == out.end()) out.push_back(whole);
            }
            if (std::find(out.begin(), out.end(), done) == out.end()) out.push_back(done);
        } catch (const std::out_of_range&) {
            // The writer's changes do not fit this start: it was not the table's state.
        }
    }
    return out;
}

// Dirty slots left in the change marker, and temporary files left in the folder.
std::vector<std::string> leftovers(const TempDir& dir) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        for (const char* ext : {".tmp", ".img"}) {
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ext) == 0)
                found.push_back(name);
        }
    }
    const std::vector<std::uint8_t> marker = storetest::readBytes(dir.file("crash.dbj"));
    for (std::size_t at = 0; at < marker.size(); at += dbf::layout::kJournalSlotSize) {
        if (marker[at] == dbf::layout::kJournalDirty) {
            found.push_back("dirty slot " + std::to_string(at / dbf::layout::kJournalSlotSize));
        }
    }
    return found;
}

// Opens the table after a crash and checks it: sound, and in one of the states it may be in.
// Returns the table as found.
Model checkAfterCrash(const TempDir& dir, const Files& files, const std::vector<Model>& expected,
                      const Replay& r, const std::string& context) {
    std::vector<std::string> problems;
    Model actual = crashtest::readTable(files, problems);
    for (const std::string& p : dbf::validateTable(files.table, files.indexes)) {
        problems.push_back(p);
    }
    for (const std::string& p : leftovers(dir)) problems.push_back("left over: " + p);
    for (const std::string& e : r.errors) problems.push_back("writer: " + e);
    EXPECT_TRUE(problems.empty()) << context << ": " << ::testing::PrintToString(problems);
    const bool whole = std::find(expected.begin(), expected.end(), actual) != expected.end();
    EXPECT_TRUE(whole) << context << ", change in flight: "
                       << (r.inFlight ? crashtest::encode(*r.inFlight) : "none") << "\n"
                       << (expected.empty() ? std::string("no state fits the writer's log")
                                            : crashtest::difference(expected.front(), actual));
    return actual;
}

// Now and then the next writer opens the table right after a kill, without the test opening it
// in between: then that writer repairs what the last one left, and may be killed doing so.
// recordLength: Files::kNarrow or kLongRecord.
void killRepeatedly(int kills, bool summary, int recordLength) {
    servertest::Settings settings;
    servertest::Handler handler;
    const unsigned seed = seedFromEnvironment();
    TempDir dir;
    const Files files(dir.path().string(), recordLength);
    crashtest::createTable(files);
    const std::string logPath = dir.file("writer.log");
    std::mt19937 rng(seed);
    std::vector<Model> states{Model{}};
    std::map<std::string, int> hits;
    for (int kill = 0; kill < kills; ++kill) {
        const bool exclusive = rng() % 3 == 0;
        const bool durable = rng() % 4 == 0;
        const unsigned childSeed = static_cast<unsigned>(rng());
        // Most kills land among the changes, the others while the writer opens the table (and
        // repairs what the last one left, when the test did not open it in between).
        const bool duringChanges = rng() % 4 != 0;
        const auto delay = std::chrono::microseconds(duringChanges ? rng() % 6000 : rng() % 4000);
        const bool check = kill + 1 == kills || states.size() > 1 || rng() % 4 != 0;
        std::filesystem::remove(logPath);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            writer(files, logPath, ready[1], std::uint64_t(kill + 1) * 1000000, childSeed,
                   exclusive, durable);
        }
        ::close(ready[1]);
        char signal = 0;
        if (duringChanges && ::read(ready[0], &signal, 1) != 1) {
            ADD_FAILURE() << "the writer did not open the table";
        }
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        ::close(ready[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        const std::string context =
            "seed " + std::to_string(seed) + ", kill " + std::to_string(kill) +
            (exclusive ? ", exclusive" : ", shared") + (durable ? ", durable" : "");
        ASSERT_TRUE(WIFSIGNALED(status))
            << context << ": the writer ended by itself with " << WEXITSTATUS(status);
        const Replay r = replay(logPath);
        const std::vector<Model> before = states;
        states = outcomes(states, r);
        if (check) {
            states = {checkAfterCrash(dir, files, states, r, context)};
            // Whether the change in flight made it, for the summary.
            const char kind = r.inFlight ? r.inFlight->kind : '-';
            bool applied = false;
            if (r.inFlight && before.size() == 1) {
                Model whole = before.front();
                for (const Op& op : r.done) crashtest::apply(whole, op);
                crashtest::apply(whole, *r.inFlight);
                applied = whole == states.front();
            }
            ++hits[std::string(1, kind) + (applied ? "+" : "")];
        } else {
            ASSERT_FALSE(states.empty()) << context << ": no state fits the writer's log";
            ++hits["unchecked"];
        }
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_TRUE(handler.seen.empty());
    if (summary) {
        // Where the kills landed: the kind of change in flight, "+" when it made it.
        std::string line = "seed " + std::to_string(seed) + ", records of " +
                           std::to_string(recordLength) + " bytes, kills by change in flight:";
        for (const auto& [what, count] : hits) line += " " + what + " " + std::to_string(count);
        std::printf("%s\n", line.c_str());
    }
}

TEST(ServerCrash, KilledWriterLeavesEveryCommittedChangeAndNoHalfChange) {
    killRepeatedly(150, false, Files::kNarrow);
    if (::testing::Test::HasFailure()) return;
    killRepeatedly(50, false, kLongRecord);
}

TEST(ServerCrash, DISABLED_KilledWriterLongRun) {
    const char* count = std::getenv("TARVIK_KILLS");
    const int kills = count != nullptr ? std::atoi(count) : 2000;
    killRepeatedly(kills, true, Files::kNarrow);
    if (::testing::Test::HasFailure()) return;
    killRepeatedly(kills, true, kLongRecord);
}

// A power loss at every moment: the writer's file system crashes after a random number of writes,
// and of what was not synced, a random part reaches the disk, in any order. With durable on,
// every change committed before the crash is there afterwards.
void loseThePowerRepeatedly(int trials) {
    servertest::Settings settings;
    servertest::Handler handler;
    const unsigned seed = seedFromEnvironment();
    std::mt19937 rng(seed);
    for (int trial = 0; trial < trials; ++trial) {
        TempDir dir;
        // Every third table has records of 3,811 bytes.
        const Files files(dir.path().string(), trial % 3 == 2 ? kLongRecord : Files::kNarrow);
        crashtest::createTable(files);
        const bool exclusive = rng() % 3 == 0;
        const int crashAfter = static_cast<int>(rng() % 400);
        const std::string context = "seed " + std::to_string(seed) + ", trial " +
                                    std::to_string(trial) + ", records of " +
                                    std::to_string(files.recordLength) + " bytes" +
                                    (exclusive ? ", exclusive" : ", shared") + ", crash after " +
                                    std::to_string(crashAfter) + " writes";
        Replay r;
        dbf::FaultyFileSystem fs;
        fs.setRealSyncs(false);
        {
            dbf::dbSettings().durable = true;
            dbf::DbServer s(&fs);
            ASSERT_TRUE(s.open(files.table, !exclusive)) << context;
            for (const std::string& index : files.indexes) ASSERT_TRUE(s.setIndex(index));
            fs.crashAfterWrites(crashAfter);
            for (std::uint64_t id = 1; id < 200; ++id) {
                const Op op = crashtest::choose(rng, id, s.lastRec(), exclusive);
                const bool ok = crashtest::perform(s, files, op);
                if (fs.crashed()) {
                    r.inFlight = op;
                    break;
                }
                ASSERT_TRUE(ok) << context << ": " << crashtest::encode(op);
                r.done.push_back(op);
            }
            dbf::dbSettings().durable = false;
        }
        fs.recover([&](std::size_t) { return rng() % 2 == 0; });
        handler.seen.clear();
        checkAfterCrash(dir, files, outcomes({Model{}}, r), r, context);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(ServerCrash, PowerLossLeavesEveryCommittedChangeAndNoHalfChange) {
    loseThePowerRepeatedly(60);
}

TEST(ServerCrash, DISABLED_PowerLossLongRun) {
    const char* count = std::getenv("TARVIK_KILLS");
    loseThePowerRepeatedly(count != nullptr ? std::atoi(count) : 1000);
}

}  // namespace
