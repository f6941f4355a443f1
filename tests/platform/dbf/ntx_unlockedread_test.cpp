// Pages read without the index's read lock: a reader copies a page missing from its cache,
// then looks once at the index file's lock and at the header, and trusts the copy only when no
// writer holds the lock and the header stood still; otherwise it reads the page again under the
// lock, after the writer. Shown in one process (a writer that strikes in the middle of the
// reader's copy), with another program's writer in a process of its own that changes the index
// under its lock alone, and with two of our table servers.

#include "forwardingfile.h"
#include "ntx_testsupport.h"
#include "server_testutil.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/locks.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/ntxfilemap.h"
#include "platform/dbf/ntxindex.h"
#include "platform/dbf/ntxkeybatch.h"
#include "platform/runtime/error.h"
#include "tests/support/childprocesses.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace L = dbf::layout;

std::string seqKey(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "S%06d", i);
    return text;
}

// A file in memory whose header is in view and whose page reads call a hook first, so that a
// test can change the file in the middle of a reader's read.
class HookedReads : public dbftest::ForwardingFile, public dbf::MappableFile {
public:
    HookedReads(std::unique_ptr<dbf::File> inner, std::function<void(std::uint64_t)> hook)
        : ForwardingFile(std::move(inner)), hook_(std::move(hook)) {}
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
        if (offset >= dbf::kNtxPageSize) hook_(offset);
        return ForwardingFile::readAt(offset, buffer, n);
    }
    const unsigned char* mapReadOnly(std::uint64_t offset, std::size_t length) override {
        return dynamic_cast<dbf::MappableFile&>(inner()).mapReadOnly(offset, length);
    }

private:
    std::function<void(std::uint64_t)> hook_;
};

// A writer strikes while a reader without the lock copies a page: half-way (it holds the lock,
// the page scribbled over until it is done) or done (a split moved the keys the reader's cached
// parent points to, and the lock is free again). The reader never acts on what it copied then:
// it reads again under the lock, after the writer, and finds every key where it is.
TEST(NtxUnlockedRead, APageCopiedWhileAWriterStruckIsReadAgainUnderTheLock) {
    enum class Strike { HalfWay, Done };
    for (Strike strike : {Strike::HalfWay, Strike::Done}) {
        SCOPED_TRACE(strike == Strike::HalfWay ? "half-way" : "done");
        auto storage = std::make_shared<ntxtest::MemoryStorage>();
        std::vector<dbf::NtxEntry> entries;
        // Large enough that the leaf sought lies far from the pages the first seek read with
        // the pages around them.
        constexpr int kEntries = 20000;
        entries.reserve(kEntries);
        for (int i = 0; i < kEntries; ++i)
            entries.push_back({seqKey(2 * i), static_cast<std::uint32_t>(i + 1)});
        auto writer = dbf::NtxIndex::create(ntxtest::memoryFile(storage),
                                            {"KEY", 50, 0, false, false, ""}, entries);
        auto byteAt = [&](std::uint64_t at) -> unsigned char& {
            return (*storage->chunks[at / 1024])[at % 1024];
        };
        bool armed = false;
        bool writerHolds = false;
        int locks = 0;
        int looks = 0;
        std::vector<unsigned char> saved;
        std::uint64_t scribbled = 0;
        auto hook = [&](std::uint64_t offset) {
            if (!armed) return;
            armed = false;
            if (strike == Strike::Done) {
                // Keys before the one sought split its leaf and the leaves around it.
                for (int i = 0; i < 40; ++i)
                    ASSERT_TRUE(writer->insert(seqKey(kEntries + 1 + i), 90000U + i));
                return;
            }
            writerHolds = true;
            scribbled = offset;
            saved.assign(&byteAt(offset), &byteAt(offset) + dbf::kNtxPageSize);
            std::fill(&byteAt(offset), &byteAt(offset) + dbf::kNtxPageSize, 0xEE);
        };
        auto reader = dbf::NtxIndex::open(
            std::make_unique<HookedReads>(ntxtest::memoryFile(storage, true), hook));
        reader->setReadLock(
            [&] {
                ++locks;
                if (scribbled == 0) return;
                // The writer holds the lock until it is done: the page is whole again.
                std::copy(saved.begin(), saved.end(), &byteAt(scribbled));
                scribbled = 0;
                writerHolds = false;
            },
            [] {},
            [&] {
                ++looks;
                return writerHolds;
            });
        ASSERT_TRUE(reader->seek(seqKey(10)));  // the inner pages on the way are cached now
        locks = 0;
        looks = 0;

        armed = true;
        ASSERT_TRUE(reader->seek(seqKey(kEntries + 50)));
        EXPECT_EQ(reader->recno(), kEntries / 2 + 26u);
        EXPECT_FALSE(armed);
        EXPECT_EQ(looks, 1);
        // Done: once for the page, once more when the read starts again from the new header.
        EXPECT_EQ(locks, strike == Strike::HalfWay ? 1 : 2);
        for (int i = 0; i < kEntries; i += 7) {
            ASSERT_TRUE(reader->seek(seqKey(2 * i))) << i;
            ASSERT_EQ(reader->recno(), static_cast<std::uint32_t>(i + 1)) << i;
        }
        EXPECT_EQ(reader->validate(), "");
    }
}

// Seeks scattered over an index that the cache can hold whole copy its pages without the lock
// a run at a time: each run costs one read and one look at the lock, every page of the index
// is copied once however the seeks jump about, and the lock itself is never taken.
TEST(NtxUnlockedRead, ScatteredSeeksCopyTheIndexInRunsWithOneLookAtTheLockEach) {
    constexpr int kEntries = 20000;
    auto storage = std::make_shared<ntxtest::MemoryStorage>();
    std::vector<dbf::NtxEntry> entries;
    entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i)
        entries.push_back({seqKey(i), static_cast<std::uint32_t>(i + 1)});
    const auto pages = [&] {
        auto built = dbf::NtxIndex::create(ntxtest::memoryFile(storage),
                                           {"KEY", 50, 0, false, false, ""}, entries);
        return static_cast<int>(built->file().size() / dbf::kNtxPageSize);
    }();
    ASSERT_GT(pages, 256);
    int reads = 0;
    auto reader = dbf::NtxIndex::open(std::make_unique<HookedReads>(
        ntxtest::memoryFile(storage, true), [&](std::uint64_t) { ++reads; }));
    reads = 0;  // the open's own
    int locks = 0;
    int looks = 0;
    reader->setReadLock([&] { ++locks; }, [] {},
                        [&] {
                            ++looks;
                            return false;
                        });
    for (int i = 0; i < 2000; ++i) {
        const int entry = static_cast<int>(static_cast<long>(i) * 7919 % kEntries);
        ASSERT_TRUE(reader->seek(seqKey(entry))) << entry;
        ASSERT_EQ(reader->recno(), static_cast<std::uint32_t>(entry + 1));
    }
    const int runs = (pages + 63) / 64;
    EXPECT_LE(reads, runs);
    EXPECT_EQ(looks, reads);
    EXPECT_EQ(locks, 0);
}

// A file whose page writes take a while, as those of a program on a slow disk or share do: a
// change stands half-way for longer between its first page and its header.
class SlowPageWrites : public dbftest::ForwardingFile {
public:
    using ForwardingFile::ForwardingFile;
    void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
        ForwardingFile::writeAt(offset, data, n);
        if (offset >= dbf::kNtxPageSize)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
};

// Another program changes the index in a process of its own under the index file's lock alone
// (nothing else tells a reader about its changes), its page writes slow: each round takes the
// lock, puts in a new key and takes out the one of the round before, and lets go. Our reader
// copies pages without the lock all the time: with few pages in its cache, the leaf of each
// seek; with room for the whole index, a run of pages after each change the header shows (with
// the index open for writing too, as a shared table opens it: on a RAM disk each page of the run
// then goes from the writable view straight into the cache). Every seek of a key nobody changes
// lands on its record, and the index always counts the fixed keys and exactly one of the
// writer's.
void seeksBesideAnotherProgramsWriter(bool wholeCache, dbf::OpenMode readerMode) {
    ntxtest::TempDir dir;
    const std::string path = dir.file("fremd.ntx");
    constexpr int kFixed = 6000;
    constexpr int kSeeks = 30000;
    dbf::NtxKeyBatch batch(50);
    for (int i = 0; i < kFixed; ++i) batch.add(seqKey(3 * i), static_cast<std::uint32_t>(i + 1));
    batch.add(seqKey(1), 1000000);
    dbf::NtxIndex::create(dbf::realFileSystem().open(path, dbf::OpenMode::Create),
                          {"KEY", 50, 0, false, false, ""}, batch);
    const std::string done = dir.file("fertig");
    // The writer has changed the index often enough beside the reader; on a busy machine the
    // reader goes on seeking until then.
    const std::string written = dir.file("geschrieben");
    auto writer = [&]() -> int {
        auto index = dbf::NtxIndex::open(std::make_unique<SlowPageWrites>(
            dbf::realFileSystem().open(path, dbf::OpenMode::ReadWrite)));
        dbf::File& file = index->file();
        std::mt19937 rng(5);
        std::string before = seqKey(1);
        std::uint32_t round = 1000000;
        while (::access(done.c_str(), F_OK) != 0) {
            while (!file.tryLock(L::kNtxLockOffset, L::kNtxLockLength, true))
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            const std::string key = seqKey(3 * static_cast<int>(rng() % kFixed) + 1 + round % 2);
            if (!index->insert(key, round + 1)) return 1;
            if (!index->remove(before, round)) return 2;
            before = key;
            ++round;
            file.unlock(L::kNtxLockOffset, L::kNtxLockLength);
            if (round == 1000050) std::fclose(std::fopen(written.c_str(), "w"));
            // The program does other work before its next change.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return round >= 1000050 ? 0 : 3;
    };
    auto reader = [&]() -> int {
        auto index = dbf::NtxIndex::open(dbf::realFileSystem().open(path, readerMode));
        index->setCacheCapacity(wholeCache ? 4096 : 16);
        dbf::IndexLock lock;
        lock.attach(&index->file());
        long looks = 0;
        index->setReadLock(
            [&] {
                while (!lock.lock(false))
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
            },
            [&] { lock.unlock(); },
            [&] {
                ++looks;
                return lock.writerElsewhere();
            });
        std::mt19937 rng(9);
        int result = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int seek = 1; (seek <= kSeeks || ::access(written.c_str(), F_OK) != 0) && result == 0;
             ++seek) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) return 16;
            const int i = static_cast<int>(rng() % kFixed);
            if (!index->seek(seqKey(3 * i)))
                result = 12;
            else if (index->recno() != static_cast<std::uint32_t>(i + 1))
                result = 13;
            else if (seek % 100 == 0 && index->keyCount() != kFixed + 1U)
                result = 14;
        }
        std::fclose(std::fopen(done.c_str(), "w"));
        // Each change of the writer's that the reader meets costs it a copy and a look.
        return result != 0 ? result : looks >= (wholeCache ? 50 : kSeeks / 2) ? 0 : 15;
    };
    testsupport::runSideBySide({writer, reader});
    auto check = dbf::NtxIndex::open(dbf::realFileSystem().open(path, dbf::OpenMode::ReadOnly));
    EXPECT_EQ(check->validate(), "");
    EXPECT_EQ(check->keyCount(), static_cast<std::uint32_t>(kFixed + 1));
}

TEST(NtxUnlockedRead, SeeksBesideAnotherProgramsWriterTrustNoCopyItMet) {
    struct Case {
        const char* name;
        bool whole;
        dbf::OpenMode mode;
    };
    for (const Case& c :
         {Case{"single leaves", false, dbf::OpenMode::ReadOnly},
          Case{"runs of pages", true, dbf::OpenMode::ReadOnly},
          Case{"runs of pages, open for writing", true, dbf::OpenMode::ReadWrite}}) {
        SCOPED_TRACE(c.name);
        seeksBesideAnotherProgramsWriter(c.whole, c.mode);
    }
}

// One process appends records and changes their keys in a loop, the other seeks the keys of
// records nobody changes, through the table server, and checks every record it lands on.
TEST(NtxUnlockedRead, SeeksWhileAnotherProcessWritesKeysLandOnTheirRecords) {
    servertest::Settings settings;
    servertest::Handler handler;
    servertest::TempDir dir;
    const std::string table = dir.file("folge.dbf");
    const std::string index = dir.file("folge.ntx");
    constexpr int kFixed = 6000;
    ASSERT_TRUE(dbf::DbServer::create(table, {{"NAME", 'C', 40, 0}}));
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(table));
        for (int i = 0; i < kFixed; ++i) {
            s.append();
            s.fieldPut("NAME", rt::Value(seqKey(3 * i)));
        }
        ASSERT_TRUE(s.createIndex(index, "NAME"));
    }
    const std::string done = dir.file("fertig");
    // The reader has sought often enough beside the writer; on a busy machine the writer goes on
    // changing keys (without appending more) until then.
    const std::string sought = dir.file("gesucht");
    auto run = [&](bool writes) -> int {
        int failures = 0;
        servertest::workBesideAnother(failures);
        dbf::DbServer s;
        if (!s.open(table) || !s.setIndex(index)) return 1;
        std::mt19937 rng(writes ? 5 : 9);
        const auto start = std::chrono::steady_clock::now();
        long seeks = 0;
        auto writing = [&](int round) {
            return round < 1500 || ::access(sought.c_str(), F_OK) != 0;
        };
        for (int round = 0; writes ? writing(round) : ::access(done.c_str(), F_OK) != 0; ++round) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) return 9;
            if (writes) {
                // New keys between the fixed ones split leaves all over the tree.
                if (round < 1500) {
                    if (!s.append()) return 2;
                    s.fieldPut("NAME", rt::Value(seqKey(3 * static_cast<int>(rng() % kFixed) + 1)));
                    if (!s.commit() || !s.unlock()) return 3;
                }
                if (!s.rlock()) continue;
                s.fieldPut("NAME", rt::Value(seqKey(3 * static_cast<int>(rng() % kFixed) + 2)));
                if (!s.commit() || !s.unlock()) return 4;
            } else {
                for (int k = 0; k < 8; ++k) {
                    const int i = static_cast<int>(rng() % kFixed);
                    if (!s.seek(rt::Value(seqKey(3 * i)))) return 5;
                    if (s.recNo() != static_cast<std::uint32_t>(i + 1)) return 6;
                    if (s.fieldGetRaw("NAME").substr(0, 7) != seqKey(3 * i)) return 7;
                    ++seeks;
                }
                if (seeks >= 1000 && seeks < 1008) std::fclose(std::fopen(sought.c_str(), "w"));
            }
        }
        if (writes) std::fclose(std::fopen(done.c_str(), "w"));
        if (!writes && seeks < 1000) return 10;
        return failures == 0 ? 0 : 8;
    };
    testsupport::runSideBySide({[&] { return run(true); }, [&] { return run(false); }});
    auto check = dbf::NtxIndex::open(dbf::realFileSystem().open(index, dbf::OpenMode::ReadOnly));
    EXPECT_EQ(check->validate(), "");
    EXPECT_EQ(check->keyCount(), static_cast<std::uint32_t>(kFixed + 1500));
}

}  // namespace
