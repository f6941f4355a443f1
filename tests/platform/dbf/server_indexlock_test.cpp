// An index file's own lock, byte 1,000,000,000 of the .ntx, as other xBase programs take it.
// Every index page of a change goes out while another program finds that index's lock taken; a
// change locks only the indexes whose key changed; another program holding an index's lock keeps
// our writes of that index waiting (or failing with the lock error once the wait runs out) and
// our readers from reading its pages from the file, while moves over pages read before go on;
// a writer killed in the middle of a change leaves nothing locked.

#include "forwardingfile.h"
#include "server_testutil.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablecheck.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using servertest::TempDir;
namespace L = dbf::layout;

bool isIndexPath(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".ntx") == 0;
}

// Calls a hook before every write into an index file and counts every lock call.
class LockWatchFileSystem : public dbftest::ForwardingFileSystem {
public:
    std::function<void(const std::string& index)> beforeIndexWrite;
    int lockCalls = 0;

private:
    class Watched : public dbftest::ForwardingFile {
    public:
        Watched(std::unique_ptr<dbf::File> inner, LockWatchFileSystem& owner)
            : ForwardingFile(std::move(inner)), owner_(owner) {}
        void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
            if (isIndexPath(path()) && owner_.beforeIndexWrite) owner_.beforeIndexWrite(path());
            ForwardingFile::writeAt(offset, data, n);
        }
        bool tryLock(std::uint64_t offset, std::uint64_t length, bool exclusive) override {
            ++owner_.lockCalls;
            return ForwardingFile::tryLock(offset, length, exclusive);
        }
        void unlock(std::uint64_t offset, std::uint64_t length) override {
            ++owner_.lockCalls;
            ForwardingFile::unlock(offset, length);
        }

    private:
        LockWatchFileSystem& owner_;
    };

    std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) override {
        return std::make_unique<Watched>(std::move(file), *this);
    }
};

// Whether another open file holds the index's lock: looked at from a file description of its own.
bool lockedElsewhere(const std::string& index) {
    auto probe = dbf::realFileSystem().open(index, dbf::OpenMode::ReadOnly);
    return probe->lockedElsewhere(L::kNtxLockOffset, L::kNtxLockLength, false);
}

// Another program, in a process of its own, holds an index file's lock as it does while it
// changes the index: every tree page of the file is scribbled over meanwhile, as a change
// half-way leaves pages, and put back as it was before the lock goes.
class OtherProgramHolding {
public:
    explicit OtherProgramHolding(const std::string& index)
        : child_(
              [this, index] {
                  file_ = dbf::realFileSystem().open(index, dbf::OpenMode::ReadWrite);
                  if (!file_->tryLock(L::kNtxLockOffset, L::kNtxLockLength, true)) return false;
                  pages_.resize(static_cast<std::size_t>(file_->size()) - 1024);
                  file_->readAt(1024, pages_.data(), pages_.size());
                  const std::vector<unsigned char> scribbled(pages_.size(), 0xEE);
                  file_->writeAt(1024, scribbled.data(), scribbled.size());
                  return true;
              },
              [this] {
                  file_->writeAt(1024, pages_.data(), pages_.size());
                  file_->unlock(L::kNtxLockOffset, L::kNtxLockLength);
              }) {}
    bool held() const { return child_.held(); }
    void letGoAfter(int milliseconds) { child_.letGoAfter(milliseconds); }

private:
    // The child's alone.
    std::unique_ptr<dbf::File> file_;
    std::vector<unsigned char> pages_;
    servertest::HeldInChild child_;
};

const char* const kIndexLockFiles[] = {"name.ntx", "num.ntx", "datum.ntx"};
const char* const kIndexLockKeys[] = {"NAME", "NUMMER", "DTOS(DATUM)"};

// Enough records for an index of more pages than an open reads at once.
constexpr int kLockRows = 20000;

// The names of records 1 … kLockRows: every name once, out of record order.
std::string lockName(int i) {
    return "N" + std::to_string(i * 7 % kLockRows + 1000);
}

class IndexLock : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::pair<std::string, double>> rows;
        for (int i = 1; i <= kLockRows; ++i) rows.emplace_back(lockName(i), i);
        path_ = servertest::smallTable(dir_, "t.dbf", rows);
        dbf::DbServer build;
        ASSERT_TRUE(build.open(path_));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(build.createIndex(index(i), kIndexLockKeys[i]));
    }
    std::string index(int i) const { return dir_.file(kIndexLockFiles[i]); }
    std::vector<std::string> indexes() const { return {index(0), index(1), index(2)}; }
    bool openWithIndexes(dbf::DbServer& s) const {
        if (!s.open(path_)) return false;
        for (int i = 0; i < 3; ++i) {
            if (!s.setIndex(index(i))) return false;
        }
        return true;
    }

    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
    std::string path_;
};

// Another program probes the lock of the index being written through a file description of its
// own at every index page the writer puts out: it must find it taken, from the first page to the
// last, in both indexes whose key changed, with the record lock released by unlock() or by the
// write itself. A change takes and gives back the lock of each index it changes, one at a time.
TEST_F(IndexLock, EveryIndexPageOfAChangeGoesOutUnderThatIndexFilesLock) {
    LockWatchFileSystem fs;
    std::vector<std::unique_ptr<dbf::File>> probes;
    probes.reserve(3);
    for (int i = 0; i < 3; ++i)
        probes.push_back(dbf::realFileSystem().open(index(i), dbf::OpenMode::ReadWrite));
    int pages = 0;
    int unguarded = 0;
    fs.beforeIndexWrite = [&](const std::string& written) {
        ++pages;
        for (int i = 0; i < 3; ++i) {
            if (written != index(i)) continue;
            if (probes[i]->tryLock(L::kNtxLockOffset, 1, false)) {
                ++unguarded;
                probes[i]->unlock(L::kNtxLockOffset, 1);
            }
        }
    };
    dbf::DbServer s(&fs);
    ASSERT_TRUE(openWithIndexes(s));
    // The first change claims the server's slot of the change marker; count from the second.
    s.goTo(1);
    s.fieldPut("NOTIZ", rt::Value("erste"));
    ASSERT_TRUE(s.commit());
    for (bool explicitLock : {true, false}) {
        SCOPED_TRACE(explicitLock ? "rlock and unlock" : "the write's own lock");
        for (int i = 1; i <= 20; ++i) {
            s.goTo(static_cast<std::uint32_t>(i * 13));
            if (explicitLock) {
                ASSERT_TRUE(s.rlock());
            }
            fs.lockCalls = 0;
            s.fieldPut("NAME", rt::Value("X" + std::to_string(i) + (explicitLock ? "a" : "b")));
            s.fieldPut("NUMMER", rt::Value((explicitLock ? 1000.0 : 2000.0) + i));
            if (explicitLock) {
                ASSERT_TRUE(s.unlock());
                // Each of the two indexes' locks and its release, then the record's release.
                EXPECT_EQ(fs.lockCalls, 5);
            } else {
                ASSERT_TRUE(s.commit());
                // The record lock, the two indexes' locks and releases, the record's release.
                EXPECT_EQ(fs.lockCalls, 6);
            }
        }
    }
    EXPECT_GE(pages, 80);
    EXPECT_EQ(unguarded, 0);
    // Nothing stays locked: another program takes every index's lock and the record at once.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(lockedElsewhere(index(i))) << index(i);
    auto table = dbf::realFileSystem().open(path_, dbf::OpenMode::ReadWrite);
    EXPECT_TRUE(table->tryLock(L::kLockBase + 13, 1, true));
    s.close();
    EXPECT_EQ(dbf::validateTable(path_, indexes()), std::vector<std::string>{});
    EXPECT_TRUE(handler_.seen.empty());
}

// Another program changes two of the indexes for long: writes that change no key, or only the
// key of the third index, go through at once; one that changes a key of a held index waits,
// and once the wait runs out the handler hears of that index.
TEST_F(IndexLock, AChangeLocksOnlyTheIndexesWhoseKeyChanged) {
    dbf::DbServer s;
    ASSERT_TRUE(openWithIndexes(s));
    std::vector<std::unique_ptr<dbf::File>> others;
    for (int i : {1, 2}) {
        others.push_back(dbf::realFileSystem().open(index(i), dbf::OpenMode::ReadWrite));
        ASSERT_TRUE(others.back()->tryLock(L::kNtxLockOffset, 1, true));
    }
    s.goTo(5);
    s.fieldPut("NOTIZ", rt::Value("ohne Schluessel"));
    EXPECT_TRUE(s.commit());
    s.fieldPut("NAME", rt::Value("NUR NAME"));
    EXPECT_TRUE(s.commit());
    EXPECT_TRUE(handler_.seen.empty());
    s.fieldPut("NUMMER", rt::Value(4711.0));
    EXPECT_FALSE(s.commit());
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenLock);
    EXPECT_EQ(handler_.seen[0].fileName, index(1));
    others.clear();
    EXPECT_TRUE(s.commit());
    s.close();
    EXPECT_EQ(dbf::validateTable(path_, indexes()), std::vector<std::string>{});
}

// Another process holds the name index's lock, its pages scribbled over as a change half-way
// leaves them. A reader whose pages are in its cache moves over them at once: a change shows in
// the header only when it is done, so the pages it read before are the index as it was. A
// reader that must read pages from the file waits for the lock and then finds every entry; a
// write that changes a name waits too, and fails with the lock error when the hold outlasts the
// wait the settings allow, its edit kept for the next try.
TEST_F(IndexLock, AnotherProgramsIndexLockKeepsOurWritesAndPageReadsOfThatIndexWaiting) {
    dbf::dbSettings().lockWaitMilliseconds = 5000;
    dbf::DbServer warm, cold, s;
    ASSERT_TRUE(openWithIndexes(warm));
    ASSERT_TRUE(openWithIndexes(cold));
    ASSERT_TRUE(openWithIndexes(s));
    warm.setOrder(1);
    cold.setOrder(1);
    int walked = 0;
    for (warm.goTop(); !warm.eof(); warm.skip(1)) ++walked;
    ASSERT_EQ(walked, kLockRows);
    // A name half-way: a leaf the cold reader has not read, far from the pages it read (the
    // first leaf and the root, each with the pages around it).
    std::vector<std::string> names;
    for (int i = 1; i <= kLockRows; ++i) names.push_back(lockName(i));
    std::sort(names.begin(), names.end());
    int middle = 1;
    while (lockName(middle) != names[names.size() / 2]) ++middle;
    {
        OtherProgramHolding other(index(0));
        ASSERT_TRUE(other.held());
        for (int i = 1; i <= kLockRows; i += 37) {
            ASSERT_TRUE(warm.seek(rt::Value(lockName(i)))) << i;
            EXPECT_EQ(warm.recNo(), static_cast<std::uint32_t>(i));
        }
        EXPECT_TRUE(lockedElsewhere(index(0)));
        other.letGoAfter(300);
        ASSERT_TRUE(cold.seek(rt::Value(lockName(middle))));
        EXPECT_EQ(cold.recNo(), static_cast<std::uint32_t>(middle));
        EXPECT_FALSE(lockedElsewhere(index(0)));
    }
    {
        OtherProgramHolding other(index(0));
        ASSERT_TRUE(other.held());
        other.letGoAfter(300);
        dbf::DbServer opener;
        ASSERT_TRUE(openWithIndexes(opener));
        EXPECT_FALSE(lockedElsewhere(index(0)));
        ASSERT_TRUE(opener.seek(rt::Value(lockName(middle))));
        EXPECT_EQ(opener.recNo(), static_cast<std::uint32_t>(middle));
    }
    for (int i = 1; i <= kLockRows; i += 31) {
        ASSERT_TRUE(cold.seek(rt::Value(lockName(i)))) << i;
        EXPECT_EQ(cold.recNo(), static_cast<std::uint32_t>(i));
    }

    s.goTo(7);
    ASSERT_TRUE(s.rlock());
    s.fieldPut("NAME", rt::Value("GEWARTET"));
    {
        OtherProgramHolding other(index(0));
        ASSERT_TRUE(other.held());
        other.letGoAfter(300);
        ASSERT_TRUE(s.unlock());
        EXPECT_FALSE(lockedElsewhere(index(0)));
    }
    EXPECT_TRUE(handler_.seen.empty());

    dbf::dbSettings().lockWaitMilliseconds = 100;
    s.goTo(8);
    s.fieldPut("NAME", rt::Value("ZU LANG"));
    {
        OtherProgramHolding other(index(0));
        ASSERT_TRUE(other.held());
        EXPECT_FALSE(s.commit());
        ASSERT_EQ(handler_.seen.size(), 1u);
        EXPECT_EQ(handler_.seen[0].genCode, rt::kGenLock);
        EXPECT_EQ(handler_.seen[0].fileName, index(0));
        EXPECT_TRUE(handler_.seen[0].canRetry);
    }
    EXPECT_EQ(rt::trim(s.fieldGet("NAME").asString()), "ZU LANG");
    EXPECT_TRUE(s.commit());
    for (dbf::DbServer* reader : {&warm, &cold}) {
        ASSERT_TRUE(reader->seek(rt::Value("GEWARTET")));
        EXPECT_EQ(reader->recNo(), 7u);
        ASSERT_TRUE(reader->seek(rt::Value("ZU LANG")));
        EXPECT_EQ(reader->recNo(), 8u);
    }
    s.close();
    EXPECT_EQ(dbf::validateTable(path_, indexes()), std::vector<std::string>{});
}

// A writer process dies as the first index page of a change is about to go out, holding the
// record lock and that index's lock: the locks go with it, the next open repairs the indexes,
// and another process's writes go through.
TEST_F(IndexLock, AWriterKilledInTheMiddleOfAChangeLeavesNothingLockedAndIsRepaired) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LockWatchFileSystem fs;
        dbf::DbServer s(&fs);
        if (!openWithIndexes(s)) _exit(2);
        for (int i = 1; i <= 10; ++i) {
            s.goTo(static_cast<std::uint32_t>(i * 17));
            if (!s.rlock()) _exit(3);
            if (i == 10)
                fs.beforeIndexWrite = [](const std::string&) { ::kill(::getpid(), SIGKILL); };
            s.fieldPut("NAME", rt::Value("TOT" + std::to_string(i)));
            s.fieldPut("NUMMER", rt::Value(5000.0 + i));
            s.unlock();
        }
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    // The record is written, the first index half changed: damage until the repair.
    EXPECT_FALSE(dbf::validateTable(path_, indexes()).empty());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(lockedElsewhere(index(i))) << index(i);
    dbf::DbServer s;
    ASSERT_TRUE(openWithIndexes(s));
    EXPECT_EQ(dbf::validateTable(path_, indexes()), std::vector<std::string>{});
    ASSERT_TRUE(s.seek(rt::Value("TOT10")));
    EXPECT_EQ(s.recNo(), 170u);
    ASSERT_TRUE(s.rlock());
    s.fieldPut("NAME", rt::Value("LEBT"));
    ASSERT_TRUE(s.unlock());
    s.close();
    EXPECT_EQ(dbf::validateTable(path_, indexes()), std::vector<std::string>{});
    EXPECT_TRUE(handler_.seen.empty());
}

}  // namespace
