// Damaged index files, a few bytes each: refused with dbf::FormatError, never read beyond the
// file, never walked in a circle.
//
// The files use key size 256, the largest: 2 keys a page, offsets table of 3 entries, item
// slots of 264 bytes at page offsets 8, 272 (0x110) and 536 (0x218).

#include "ntx_testsupport.h"
#include "store_testutil.h"

#include "platform/dbf/formaterror.h"
#include "platform/dbf/ntxindex.h"
#include "platform/dbf/tablecheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Parts = std::vector<std::pair<std::size_t, std::string>>;

// Header: signature 6, counter 1, root 0x400, no free page, item 264, key 256, no decimals,
// max 2, half 1, expression "KEY".
const char* const kNtxBrokenHeader =
    "06 00 01 00 00 04 00 00 00 00 00 00 08 01 00 01 00 00 02 00 01 00 4B 45 59";
// A leaf with one key "A" for record 1.
const char* const kLeafA = "01 00 08 00 10 01 18 02";
const char* const kItemA = "00 00 00 00 01 00 00 00 41";

Parts soundParts() {
    return {{0, kNtxBrokenHeader}, {1024, kLeafA}, {1024 + 8, kItemA}};
}

std::unique_ptr<dbf::NtxIndex> openBytes(const std::vector<std::uint8_t>& bytes) {
    return dbf::NtxIndex::open(ntxtest::memoryFile(ntxtest::storageOf(bytes)));
}

TEST(NtxBroken, TheSoundFileOfTheseTestsOpens) {
    auto index = openBytes(ntxtest::hexFile(2048, soundParts()));
    EXPECT_EQ(index->info().expression, "KEY");
    ASSERT_TRUE(index->goTop());
    EXPECT_EQ(index->recno(), 1u);
    EXPECT_EQ(index->validate(), "");
}

// A leaf of two keys: equal keys are sound in either record order, as other programs leave
// them; a smaller key after a greater one is damage.
TEST(NtxBroken, EqualKeysInAnyRecordOrderAreSound) {
    struct Case {
        const char* first;
        const char* second;
        bool sound;
    };
    const Case cases[] = {
        {"00 00 00 00 01 00 00 00 41", "00 00 00 00 02 00 00 00 41", true},
        {"00 00 00 00 02 00 00 00 41", "00 00 00 00 01 00 00 00 41", true},
        {"00 00 00 00 01 00 00 00 42", "00 00 00 00 02 00 00 00 41", false},
    };
    for (const Case& c : cases) {
        auto index = openBytes(ntxtest::hexFile(2048, {{0, kNtxBrokenHeader},
                                                       {1024, "02 00 08 00 10 01 18 02"},
                                                       {1024 + 8, c.first},
                                                       {1024 + 0x110, c.second}}));
        EXPECT_EQ(index->validate().empty(), c.sound) << c.first << " / " << c.second;
        if (c.sound) {
            EXPECT_TRUE(index->seek("A"));
        }
    }
}

TEST(NtxBroken, DamagedHeadersAndRootsAreRefusedAtOpen) {
    struct Case {
        const char* what;
        std::size_t size;
        Parts patch;
    };
    const Case cases[] = {
        {"bad signature", 2048, {{0, "07 00"}}},
        {"key size 0", 2048, {{14, "00 00"}}},
        {"key size over 256", 2048, {{12, "09 01 01 01"}}},
        {"item size not key size + 8", 2048, {{12, "09 01"}}},
        {"max keys not fitting the key size", 2048, {{18, "04 00"}}},
        {"root not a page offset", 2048, {{4, "01 04 00 00"}}},
        {"root zero", 2048, {{4, "00 00 00 00"}}},
        {"root beyond the end", 2048, {{4, "00 08 00 00"}}},
        {"free page not a page offset", 2048, {{8, "10 04 00 00"}}},
        {"free page beyond the end", 2048, {{8, "00 10 00 00"}}},
        {"header page only", 1024, {}},
        {"shorter than a header", 100, {}},
        {"count over the maximum", 2048, {{1024, "03 00"}}},
        {"item offset outside the page", 2048, {{1024 + 4, "00 04"}}},
        {"item offset inside the offsets table", 2048, {{1024 + 2, "02 00"}}},
        {"overlapping item slots", 2048, {{1024 + 4, "09 00"}}},
        {"child not a page offset", 2048, {{1024 + 8, "00 02 00 00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parts parts = c.size >= 2048 ? soundParts() : Parts{{0, kNtxBrokenHeader}};
        if (c.size < 1024) parts.clear();
        parts.insert(parts.end(), c.patch.begin(), c.patch.end());
        std::vector<std::uint8_t> bytes =
            ntxtest::hexFile(std::max<std::size_t>(c.size, 64), parts);
        bytes.resize(c.size);
        EXPECT_THROW(openBytes(bytes), dbf::FormatError);
    }
}

// Root 0x400 (one key "M") has the leaf 0x800 on its left and the inner page 0xC00 on its right,
// whose children lead back to the root.
TEST(NtxBroken, ACycleBetweenPagesIsRefusedNotWalked) {
    auto bytes = ntxtest::hexFile(4096, {{0, kNtxBrokenHeader},
                                         {1024, "01 00 08 00 10 01 18 02"},
                                         {1024 + 8, "00 08 00 00 02 00 00 00 4D"},
                                         {1024 + 0x110, "00 0C 00 00"},
                                         {2048, kLeafA},
                                         {2048 + 8, kItemA},
                                         {3072, "01 00 08 00 10 01 18 02"},
                                         {3072 + 8, "00 04 00 00 03 00 00 00 58"},
                                         {3072 + 0x110, "00 04 00 00"}});
    auto index = openBytes(bytes);
    ASSERT_TRUE(index->goTop());  // the left part is sound
    EXPECT_EQ(index->recno(), 1u);
    ASSERT_TRUE(index->next());
    EXPECT_EQ(index->recno(), 2u);
    EXPECT_THROW(index->next(), dbf::FormatError);
    EXPECT_THROW(index->goBottom(), dbf::FormatError);
    EXPECT_THROW(index->seek("Z"), dbf::FormatError);
    EXPECT_THROW(index->keyCount(), dbf::FormatError);
    EXPECT_THROW(index->insert("Z", 9), dbf::FormatError);
    EXPECT_NE(index->validate(), "");
    // What can be reached without the cycle still works.
    EXPECT_TRUE(index->seek("A"));
    EXPECT_EQ(index->recno(), 1u);
}

TEST(NtxBroken, APageThatIsItsOwnChildIsRefused) {
    auto bytes = ntxtest::hexFile(2048, {{0, kNtxBrokenHeader},
                                         {1024, "01 00 08 00 10 01 18 02"},
                                         {1024 + 8, "00 04 00 00 02 00 00 00 4D"},
                                         {1024 + 0x110, "00 04 00 00"}});
    auto index = openBytes(bytes);
    EXPECT_THROW(index->goTop(), dbf::FormatError);
    EXPECT_THROW(index->goKeyNo(1), dbf::FormatError);
    EXPECT_NE(index->validate(), "");
}

// The free list at 0x800 links back to itself: taking a page from it must not hand out the
// same page twice.
TEST(NtxBroken, AFreeListInACircleIsRefusedWhenUsed) {
    auto bytes = ntxtest::hexFile(3072, {{0, kNtxBrokenHeader},
                                         {8, "00 08 00 00"},
                                         {1024, kLeafA},
                                         {1024 + 8, kItemA},
                                         {2048, "00 00 08 00 10 01 18 02"},
                                         {2048 + 8, "00 08 00 00"}});
    auto storage = ntxtest::storageOf(bytes);
    auto index = dbf::NtxIndex::open(ntxtest::memoryFile(storage));
    EXPECT_NE(index->validate(), "");
    ASSERT_TRUE(index->insert("B", 2));  // fits the root leaf
    std::vector<std::uint8_t> before = storage->bytes();
    EXPECT_THROW(index->insert("C", 3), dbf::FormatError);  // the split needs a page
    EXPECT_EQ(storage->bytes(), before);
    EXPECT_TRUE(index->seek("B"));
    EXPECT_EQ(index->keyCount(), 2u);
}

// One byte of the shipped name index changed: an entry of the first leaf names the record of
// another entry there, so that this record stands twice and the entry's own is missing. The equal
// keys around it stay sound in any record order; the record twice is damage, to the index's own
// check and to the table's.
TEST(NtxBroken, ARecordListedTwiceIsDamage) {
    std::vector<std::uint8_t> bytes = ntxtest::readFile(ntxtest::fixturePath("kunden_name.ntx"));
    ASSERT_EQ(dbf::NtxIndex::open(ntxtest::memoryFile(ntxtest::storageOf(bytes)))->validate(), "");
    const auto u16 = [&](std::size_t at) { return std::size_t{bytes[at]} | bytes[at + 1] << 8; };
    const auto recnoAt = [&](std::size_t entry) {
        const std::size_t item = 1024 + u16(1024 + 2 + 2 * entry) + 4;
        return std::pair(item, std::uint32_t{bytes[item]} | std::uint32_t{bytes[item + 1]} << 8 |
                                   std::uint32_t{bytes[item + 2]} << 16);
    };
    // Two entries of the leaf whose record numbers differ in the lowest byte only.
    std::uint32_t twice = 0;
    for (std::size_t j = 1; j < u16(1024) && twice == 0; ++j) {
        for (std::size_t k = 0; k < j && twice == 0; ++k) {
            if (recnoAt(j).second >> 8 != recnoAt(k).second >> 8) continue;
            twice = recnoAt(k).second;
            bytes[recnoAt(j).first] = static_cast<std::uint8_t>(twice & 0xFF);
        }
    }
    ASSERT_NE(twice, 0u);
    auto index = dbf::NtxIndex::open(ntxtest::memoryFile(ntxtest::storageOf(bytes)));
    EXPECT_EQ(index->validate(), "record " + std::to_string(twice) + " twice");

    ntxtest::TempDir dir;
    std::filesystem::copy_file(ntxtest::fixturePath("kunden.dbf"), dir.file("kunden.dbf"));
    std::filesystem::copy_file(ntxtest::fixturePath("kunden.dbt"), dir.file("kunden.dbt"));
    storetest::writeBytes(dir.file("kunden_name.ntx"), bytes);
    const std::vector<std::string> problems =
        dbf::validateTable(dir.file("kunden.dbf"), {dir.file("kunden_name.ntx")});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("record " + std::to_string(twice) + " twice"), std::string::npos)
        << problems[0];
}

}  // namespace
