// Pages read without the index's read lock: a reader trusts such a page only when the header's
// change sequence stood still and even around the read, and reads it again under the lock
// otherwise. Shown in one process (a writer that strikes in the middle of the reader's read),
// with two processes (one writing keys in a loop, one seeking), and with a writer killed between
// its marks.

#include "forwardingfile.h"
#include "ntx_testsupport.h"
#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/endian.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/ntxfilemap.h"
#include "platform/dbf/ntxindex.h"
#include "platform/dbf/ntxkeybatch.h"
#include "platform/runtime/error.h"
#include "tests/support/childprocesses.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

std::string seqKey(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "S%06d", i);
    return text;
}

std::uint32_t sequenceOf(const std::string& path) {
    auto file = dbf::realFileSystem().open(path, dbf::OpenMode::ReadOnly);
    unsigned char bytes[4] = {};
    file->readAt(dbf::kNtxHdrChangeSequence, bytes, sizeof bytes);
    return dbf::detail::loadU32(bytes);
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

// A writer strikes while a reader without the lock copies a page: half-way (the sequence odd,
// the page scribbled over until the writer is done) or done (a split moved the keys the
// reader's cached parent points to). The reader never acts on what it read then: it reads
// again under the lock, after the writer, and finds every key where it is.
TEST(NtxChangeSequence, APageReadWhileAWriterStruckIsReadAgainUnderTheLock) {
    enum class Strike { HalfWay, Done };
    for (Strike strike : {Strike::HalfWay, Strike::Done}) {
        SCOPED_TRACE(strike == Strike::HalfWay ? "half-way" : "done");
        auto storage = std::make_shared<ntxtest::MemoryStorage>();
        std::vector<dbf::NtxEntry> entries;
        entries.reserve(2000);
        for (int i = 0; i < 2000; ++i)
            entries.push_back({seqKey(2 * i), static_cast<std::uint32_t>(i + 1)});
        auto writer = dbf::NtxIndex::create(ntxtest::memoryFile(storage),
                                            {"KEY", 50, 0, false, false, ""}, entries);
        auto byteAt = [&](std::uint64_t at) -> unsigned char& {
            return (*storage->chunks[at / 1024])[at % 1024];
        };
        bool armed = false;
        int locks = 0;
        std::vector<unsigned char> saved;
        std::uint64_t scribbled = 0;
        auto hook = [&](std::uint64_t offset) {
            if (!armed) return;
            armed = false;
            if (strike == Strike::Done) {
                // Keys before the one sought split its leaf and the leaves around it.
                for (int i = 0; i < 40; ++i)
                    ASSERT_TRUE(writer->insert(seqKey(2001 + i), 9000U + i));
                return;
            }
            const std::uint64_t seq = dbf::kNtxHdrChangeSequence;
            byteAt(seq) = static_cast<unsigned char>(byteAt(seq) | 1);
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
                // The writer holds the lock until it is done: page back, sequence even again.
                std::copy(saved.begin(), saved.end(), &byteAt(scribbled));
                byteAt(dbf::kNtxHdrChangeSequence) += 1;
                scribbled = 0;
            },
            [] {});
        ASSERT_TRUE(reader->seek(seqKey(10)));  // the inner pages on the way are cached now
        locks = 0;

        armed = true;
        ASSERT_TRUE(reader->seek(seqKey(2050)));
        EXPECT_EQ(reader->recno(), 1026u);
        EXPECT_FALSE(armed);
        // Done: once for the page, once more when the read starts again from the new header.
        EXPECT_EQ(locks, strike == Strike::HalfWay ? 1 : 2);
        for (int i = 0; i < 2000; i += 7) {
            ASSERT_TRUE(reader->seek(seqKey(2 * i))) << i;
            ASSERT_EQ(reader->recno(), static_cast<std::uint32_t>(i + 1)) << i;
        }
        EXPECT_EQ(reader->validate(), "");
    }
}

// With the sequence even and nobody writing, seeks over pages not cached read them without the
// lock; a writer killed between its marks leaves the sequence odd, and every such read takes
// the lock until the repair has rebuilt the index.
TEST(NtxChangeSequence, AWriterKilledHalfWayMakesReadersLockUntilTheRepair) {
    ntxtest::TempDir dir;
    const std::string path = dir.file("abbruch.ntx");
    const dbf::NtxKeyInfo info{"KEY", 50, 0, false, false, ""};
    dbf::NtxKeyBatch batch(50);
    for (int i = 0; i < 3000; ++i) batch.add(seqKey(2 * i), static_cast<std::uint32_t>(i + 1));
    dbf::NtxIndex::create(dbf::realFileSystem().open(path, dbf::OpenMode::Create), info, batch);
    const std::uint32_t before = sequenceOf(path);
    EXPECT_EQ(before % 2, 0u);

    auto reader = dbf::NtxIndex::open(dbf::realFileSystem().open(path, dbf::OpenMode::ReadWrite));
    int locks = 0;
    reader->setReadLock([&] { ++locks; }, [] {});
    reader->setCacheCapacity(16);
    auto seekAround = [&] {
        locks = 0;
        for (int i = 0; i < 3000; i += 97) {
            EXPECT_TRUE(reader->seek(seqKey(2 * i))) << i;
            EXPECT_EQ(reader->recno(), static_cast<std::uint32_t>(i + 1)) << i;
        }
        return locks;
    };
    EXPECT_EQ(seekAround(), 0);

    // The writer dies at its first page, after it marked the change.
    class DiesAtAPage : public dbftest::ForwardingFile, public dbf::MappableFile {
    public:
        using ForwardingFile::ForwardingFile;
        void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
            if (offset >= dbf::kNtxPageSize) ::_exit(0);
            ForwardingFile::writeAt(offset, data, n);
        }
        const unsigned char* mapReadOnly(std::uint64_t offset, std::size_t length) override {
            return dynamic_cast<dbf::MappableFile&>(inner()).mapReadOnly(offset, length);
        }
        unsigned char* mapReadWrite(std::uint64_t offset, std::size_t length) override {
            return dynamic_cast<dbf::MappableFile&>(inner()).mapReadWrite(offset, length);
        }
    };
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto writer = dbf::NtxIndex::open(std::make_unique<DiesAtAPage>(
            dbf::realFileSystem().open(path, dbf::OpenMode::ReadWrite)));
        writer->insert(seqKey(1), 7777);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(sequenceOf(path) % 2, 1u);
    EXPECT_GT(seekAround(), 20);

    // The repair rebuilds the index in its own file, as the next open for writing does.
    auto repairer = dbf::realFileSystem().open(path, dbf::OpenMode::ReadWrite);
    dbf::NtxIndex::rebuildShared(std::move(repairer), info, batch);
    const std::uint32_t after = sequenceOf(path);
    EXPECT_EQ(after % 2, 0u);
    EXPECT_NE(after, before);
    seekAround();  // the first seek finds the header changed and reads it under the lock
    EXPECT_EQ(seekAround(), 0);
}

// One process appends records and changes their keys in a loop, the other seeks the keys of
// records nobody changes, through the table server, and checks every record it lands on.
TEST(NtxChangeSequence, SeeksWhileAnotherProcessWritesKeysLandOnTheirRecords) {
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
    auto run = [&](bool writes) -> int {
        int failures = 0;
        servertest::workBesideAnother(failures);
        dbf::DbServer s;
        if (!s.open(table) || !s.setIndex(index)) return 1;
        std::mt19937 rng(writes ? 5 : 9);
        const auto start = std::chrono::steady_clock::now();
        long seeks = 0;
        for (int round = 0; writes ? round < 1500 : ::access(done.c_str(), F_OK) != 0; ++round) {
            if (!writes && std::chrono::steady_clock::now() - start > std::chrono::seconds(60))
                return 9;
            if (writes) {
                // New keys between the fixed ones split leaves all over the tree.
                if (!s.append()) return 2;
                s.fieldPut("NAME", rt::Value(seqKey(3 * static_cast<int>(rng() % kFixed) + 1)));
                if (!s.commit() || !s.unlock()) return 3;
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
