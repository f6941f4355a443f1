// Writing NTX files: bulk build, record-by-record inserts and removes, the free list, the update
// counter, and the page layout other xBase tools expect.

#include "ntx_testsupport.h"

#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using ntxtest::FixtureIndex;

dbf::NtxKeyInfo infoOf(const FixtureIndex& fx) {
    dbf::NtxKeyInfo info;
    info.expression = fx.expression;
    info.keySize = fx.keySize;
    info.decimals = fx.decimals;
    return info;
}

std::vector<std::uint32_t> walk(dbf::NtxIndex& index) {
    std::vector<std::uint32_t> recnos;
    for (bool on = index.goTop(); on; on = index.next()) recnos.push_back(index.recno());
    return recnos;
}

std::vector<std::uint32_t> fixtureOrder(const FixtureIndex& fx) {
    if (fx.records == 0) return {};
    return ntxtest::readOrder(
        ntxtest::fixturePath(fx.file.substr(0, fx.file.size() - 4) + ".order.txt"));
}

using ntxtest::u16At;
using ntxtest::u32At;

TEST(NtxWrite, BulkBuildLaysOutFilesAsTheFixtureTool) {
    for (const FixtureIndex& fx : ntxtest::fixtureIndexes()) {
        SCOPED_TRACE(fx.file);
        std::vector<dbf::NtxEntry> entries;
        for (std::uint32_t i = fx.records; i >= 1; --i) entries.push_back({fx.key(i), i});

        ntxtest::TempDir dir;
        std::string path = dir.file(fx.file);
        auto index = dbf::NtxIndex::create(dbf::realFileSystem().open(path, dbf::OpenMode::Create),
                                           infoOf(fx), entries);
        EXPECT_EQ(index->updateCounter(), 1);
        EXPECT_EQ(walk(*index), fixtureOrder(fx));
        EXPECT_EQ(index->validate(), "");

        std::vector<std::uint8_t> ours = ntxtest::readFile(path);
        std::vector<std::uint8_t> theirs = ntxtest::readFile(ntxtest::fixturePath(fx.file));
        // Signature, item and key size, decimals, max and half keys, texts and flags.
        EXPECT_EQ(u16At(ours, 0), 6u);
        EXPECT_TRUE(std::equal(ours.begin() + 12, ours.begin() + 1024, theirs.begin() + 12));
        if (fx.file.rfind("kunden", 0) == 0 || fx.file == "leer.ntx") {
            // These were bulk-built by the other tool: the same pages filled the same way.
            EXPECT_EQ(ntxtest::treeShape(ours), ntxtest::treeShape(theirs));
            EXPECT_EQ(ours.size(), theirs.size());
            EXPECT_EQ(u32At(ours, 4), u32At(theirs, 4));  // the root is the last page
        }
        if (fx.file == "leer.ntx") {
            EXPECT_EQ(ours, theirs);
        }
    }
}

TEST(NtxWrite, RecordByRecordInsertsGiveTheFixtureOrder) {
    for (const FixtureIndex& fx : ntxtest::fixtureIndexes()) {
        SCOPED_TRACE(fx.file);
        auto storage = std::make_shared<ntxtest::MemoryStorage>();
        auto index = dbf::NtxIndex::create(ntxtest::memoryFile(storage), infoOf(fx));
        // The contract table's history: appended with one address number, every seventh
        // record changed to another one afterwards.
        const bool history = fx.file == "vertrag_adr.ntx";
        auto appendedKey = [&](std::uint32_t i) {
            return std::to_string(200000 + (i * 13) % 997) + fx.key(i).substr(6);
        };
        for (std::uint32_t i = 1; i <= fx.records; ++i) {
            ASSERT_TRUE(index->insert(history ? appendedKey(i) : fx.key(i), i));
        }
        for (std::uint32_t i = 1; history && i <= fx.records; i += 7) {
            ASSERT_TRUE(index->remove(appendedKey(i), i));
            ASSERT_TRUE(index->insert(fx.key(i), i));
        }
        EXPECT_EQ(walk(*index), fixtureOrder(fx));
        EXPECT_EQ(index->validate(), "");
        EXPECT_EQ(index->keyCount(), fx.records);
    }
}

// A page keeps its items where they were written; inserting and removing keys moves offsets.
TEST(NtxWrite, InsertAndRemoveMoveOffsetsNotItems) {
    auto storage = std::make_shared<ntxtest::MemoryStorage>();
    dbf::NtxKeyInfo info;
    info.expression = "NAME";
    info.keySize = 10;
    auto index = dbf::NtxIndex::create(ntxtest::memoryFile(storage), info);
    // Key size 10: 50 keys a page, offsets table of 51 entries, slots of 18 bytes from 104.
    ASSERT_EQ(index->maxKeysPerPage(), 50);
    ASSERT_TRUE(index->insert("M", 1));
    ASSERT_TRUE(index->insert("C", 2));
    ASSERT_TRUE(index->insert("X", 3));

    // A new entry takes the first free slot (the one after the last child's); the slots of
    // the others stay. Slots: M 1, C 2, X 3, the last child keeps slot 0.
    std::vector<std::uint8_t> file = storage->bytes();
    const std::size_t page = 1024;
    auto slot = [](unsigned n) { return 104u + 18 * n; };
    EXPECT_EQ(u16At(file, page), 3u);
    EXPECT_EQ(u16At(file, page + 2), slot(2));   // C
    EXPECT_EQ(u16At(file, page + 4), slot(1));   // M
    EXPECT_EQ(u16At(file, page + 6), slot(3));   // X
    EXPECT_EQ(u16At(file, page + 8), slot(0));   // the last child
    EXPECT_EQ(u16At(file, page + 10), slot(4));  // the next free slot
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[page + slot(1) + 8]), 10),
              "M         ");
    EXPECT_EQ(u32At(file, page + slot(1) + 4), 1u);

    ASSERT_TRUE(index->remove("M", 1));
    file = storage->bytes();
    EXPECT_EQ(u16At(file, page), 2u);
    EXPECT_EQ(u16At(file, page + 2), slot(2));  // C
    EXPECT_EQ(u16At(file, page + 4), slot(3));  // X
    EXPECT_EQ(u16At(file, page + 6), slot(0));  // the last child
    EXPECT_EQ(u16At(file, page + 8), slot(1));  // M's slot is the first free one
    EXPECT_EQ(u16At(file, page + 10), slot(4));
}

TEST(NtxWrite, UpdateCounterRisesOncePerChangeAndNotForNoOps) {
    auto storage = std::make_shared<ntxtest::MemoryStorage>();
    dbf::NtxKeyInfo info;
    info.keySize = 50;  // 16 keys a page: the inserts below split pages
    auto index = dbf::NtxIndex::create(ntxtest::memoryFile(storage), info);
    EXPECT_EQ(u16At(storage->bytes(), 2), 1u);
    for (std::uint32_t i = 1; i <= 100; ++i) ASSERT_TRUE(index->insert(std::to_string(i), i));
    EXPECT_EQ(u16At(storage->bytes(), 2), 101u);
    EXPECT_FALSE(index->insert("7", 7));    // already there
    EXPECT_FALSE(index->remove("7", 8));    // no such entry
    EXPECT_FALSE(index->remove("700", 7));  // no such key
    EXPECT_EQ(u16At(storage->bytes(), 2), 101u);
    EXPECT_TRUE(index->remove("7", 7));
    EXPECT_EQ(u16At(storage->bytes(), 2), 102u);
    EXPECT_EQ(index->updateCounter(), 102);
    index->rebuild({{"A", 1}});
    EXPECT_EQ(u16At(storage->bytes(), 2), 1u);
}

TEST(NtxWrite, EmptiedPagesJoinTheFreeListAndAreReused) {
    auto storage = std::make_shared<ntxtest::MemoryStorage>();
    dbf::NtxKeyInfo info;
    info.keySize = 50;
    auto index = dbf::NtxIndex::create(ntxtest::memoryFile(storage), info);
    auto key = [](std::uint32_t i) { return "K" + std::to_string(100000 + i * 7919 % 3000); };
    for (std::uint32_t i = 1; i <= 3000; ++i) ASSERT_TRUE(index->insert(key(i), i));
    ASSERT_EQ(u32At(storage->bytes(), 8), 0u);

    for (std::uint32_t i = 1; i <= 3000; i += 2) ASSERT_TRUE(index->remove(key(i), i));
    ASSERT_EQ(index->validate(), "");  // every page is in the tree or on the free list
    std::vector<std::uint8_t> file = storage->bytes();
    std::uint32_t firstFree = u32At(file, 8);
    ASSERT_NE(firstFree, 0u);
    EXPECT_EQ(u16At(file, firstFree), 0u);  // a free page holds no keys

    // Free pages serve new splits first: the file grows only once the free list is empty.
    for (std::uint32_t i = 1; i <= 3000; i += 2) {
        std::uint64_t size = storage->size;
        ASSERT_TRUE(index->insert(key(i), i));
        if (storage->size > size) {
            ASSERT_EQ(u32At(storage->bytes(), 8), 0u) << "record " << i;
        }
    }
    EXPECT_EQ(index->validate(), "");
    EXPECT_EQ(index->keyCount(), 3000u);

    for (std::uint32_t i = 1; i <= 3000; ++i) ASSERT_TRUE(index->remove(key(i), i));
    EXPECT_EQ(index->validate(), "");
    EXPECT_FALSE(index->goTop());
    EXPECT_EQ(index->keyCount(), 0u);
}

// vertrag_adr.ntx comes with four free pages chained by the other tool.
TEST(NtxWrite, FreePagesOfAnotherToolAreReusedFirst) {
    auto storage = ntxtest::storageOf(ntxtest::readFile(ntxtest::fixturePath("vertrag_adr.ntx")));
    auto index = dbf::NtxIndex::open(ntxtest::memoryFile(storage));
    std::uint32_t recno = 5000;
    int grown = 0;
    for (; recno < 5300; ++recno) {
        std::uint64_t before = storage->size;
        ASSERT_TRUE(index->insert("200500" + std::to_string(10000000 + recno), recno));
        if (storage->size > before) {
            ASSERT_EQ(u32At(storage->bytes(), 8), 0u) << "grew while free pages were left";
            ++grown;
        }
    }
    EXPECT_GT(grown, 0);
    EXPECT_EQ(index->validate(), "");
    EXPECT_EQ(index->keyCount(), 3000u + (recno - 5000));
}

TEST(NtxWrite, UniqueIndexKeepsTheFirstRecordOfEachKey) {
    auto storage = std::make_shared<ntxtest::MemoryStorage>();
    dbf::NtxKeyInfo info;
    info.keySize = 4;
    info.unique = true;
    auto index = dbf::NtxIndex::create(ntxtest::memoryFile(storage), info,
                                       {{"BB", 7}, {"AA", 5}, {"BB", 3}, {"AA", 9}, {"CC", 1}});
    EXPECT_EQ(walk(*index), (std::vector<std::uint32_t>{5, 3, 1}));
    EXPECT_FALSE(index->insert("CC", 4));
    EXPECT_TRUE(index->insert("DD", 4));
    EXPECT_EQ(walk(*index), (std::vector<std::uint32_t>{5, 3, 1, 4}));
    // A key change of a record the index does not hold (not the first of its key) is no error.
    EXPECT_TRUE(index->replace("AA", "EE", 9).inserted);
    EXPECT_FALSE(index->replace("AA", "BB", 5).inserted);  // BB is held by 3: AA goes, 5 stays out
    EXPECT_EQ(walk(*index), (std::vector<std::uint32_t>{3, 1, 4, 9}));
    EXPECT_EQ(index->validate(), "");
    EXPECT_EQ(storage->bytes()[278], 1);  // the unique flag as stored
    EXPECT_TRUE(dbf::NtxIndex::open(ntxtest::memoryFile(storage))->info().unique);
}

TEST(NtxWrite, KeysAreCutOrPaddedToTheKeySize) {
    auto storage = std::make_shared<ntxtest::MemoryStorage>();
    dbf::NtxKeyInfo info;
    info.keySize = 4;
    auto index = dbf::NtxIndex::create(ntxtest::memoryFile(storage), info);
    ASSERT_TRUE(index->insert("AB", 1));
    ASSERT_TRUE(index->insert("ABCDEF", 2));
    ASSERT_TRUE(index->goTop());
    EXPECT_EQ(index->key(), "AB  ");
    ASSERT_TRUE(index->next());
    EXPECT_EQ(index->key(), "ABCD");
    EXPECT_TRUE(index->remove("ABCDXYZ", 2));  // the same cut key
    EXPECT_TRUE(index->seek("AB  "));
    EXPECT_FALSE(index->seek("ABC"));
}

TEST(NtxWrite, CreateRefusesKeySizesAndTextsThatDoNotFit) {
    for (int keySize : {0, 257}) {
        dbf::NtxKeyInfo info;
        info.keySize = keySize;
        EXPECT_THROW(dbf::NtxIndex::create(
                         ntxtest::memoryFile(std::make_shared<ntxtest::MemoryStorage>()), info),
                     std::invalid_argument);
    }
    dbf::NtxKeyInfo info;
    info.keySize = 10;
    info.expression = std::string(256, 'X');
    EXPECT_THROW(dbf::NtxIndex::create(
                     ntxtest::memoryFile(std::make_shared<ntxtest::MemoryStorage>()), info),
                 std::invalid_argument);
}

// A large build writes its blocks of pages on a thread while it fills the next ones: the file
// is the same as one written block by block, and a block that cannot be written fails the build
// (whichever block it is) instead of being lost on the thread.
TEST(NtxWrite, ABuildWrittenOnAThreadIsTheSameAndFailsWithAnyBlock) {
    dbf::NtxKeyInfo info;
    info.keySize = 10;
    std::vector<dbf::NtxEntry> entries;
    for (std::uint32_t i = 1; i <= 120000; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%010u", (i * 7919u) % 1000003u);
        entries.push_back({key, i});
    }
    auto plain = std::make_shared<ntxtest::MemoryStorage>();
    auto index = dbf::NtxIndex::create(ntxtest::memoryFile(plain), info, entries);
    EXPECT_EQ(index->validate(), "");
    ASSERT_GT(plain->size, 8u * 256 * 1024) << "too few blocks for the build to use its thread";

    auto threaded = std::make_shared<ntxtest::MemoryStorage>();
    threaded->writesFromAnyThread = true;
    dbf::NtxIndex::create(ntxtest::memoryFile(threaded), info, entries);
    EXPECT_EQ(threaded->bytes(), plain->bytes());

    ntxtest::TempDir dir;
    const std::string path = dir.file("threaded.ntx");
    dbf::NtxIndex::create(dbf::realFileSystem().open(path, dbf::OpenMode::Create), info, entries);
    EXPECT_EQ(ntxtest::readFile(path), plain->bytes());

    const auto blocks = static_cast<int>(plain->writes);
    for (int failing : {1, 2, blocks / 2, blocks - 2}) {
        SCOPED_TRACE(failing);
        auto failed = std::make_shared<ntxtest::MemoryStorage>();
        failed->writesFromAnyThread = true;
        failed->writesBeforeFailure = failing;
        failed->failsOnce = true;
        EXPECT_THROW(dbf::NtxIndex::create(ntxtest::memoryFile(failed), info, entries),
                     dbf::IoError);
    }
}

// A write that fails half-way must not leave the object believing in pages the file lacks.
TEST(NtxWrite, FailedWriteLeavesTheIndexAsTheFileHasIt) {
    auto storage = std::make_shared<ntxtest::MemoryStorage>();
    dbf::NtxKeyInfo info;
    info.keySize = 50;
    auto index = dbf::NtxIndex::create(ntxtest::memoryFile(storage), info);
    for (std::uint32_t i = 1; i <= 16; ++i) ASSERT_TRUE(index->insert(std::to_string(i), i));
    std::vector<std::uint8_t> before = storage->bytes();

    storage->writesBeforeFailure = 0;  // the 17th key splits the root: the first write fails
    EXPECT_THROW(index->insert("17", 17), dbf::IoError);
    storage->writesBeforeFailure = -1;
    EXPECT_EQ(storage->bytes(), before);
    EXPECT_EQ(index->keyCount(), 16u);
    EXPECT_FALSE(index->seek("17"));
    EXPECT_EQ(index->validate(), "");
    EXPECT_TRUE(index->insert("17", 17));
    EXPECT_EQ(index->keyCount(), 17u);
    EXPECT_EQ(index->validate(), "");
}

}  // namespace
