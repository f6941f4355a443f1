// DbtFile: memo texts of every size come back whole; new memos go to the next free block,
// rewrites reuse blocks only where the text fits, and two writers never overlap.

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbtfile.h"
#include "store_testutil.h"

#include <string>
#include <vector>

namespace dbf {
namespace {

using storetest::TempDir;

std::string text(std::size_t n, char seed) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (seed + i) % 26);
    return s;
}

TEST(DbtFileTest, TextsAroundTheBlockSizeComeBackWholeAndTakeTheirBlocks) {
    TempDir dir;
    auto memo = DbtFile::create(realFileSystem(), dir.file("Notiz.dbt"));
    struct Case {
        std::size_t size;
        std::uint32_t blocks;  // 512-byte blocks with the two end marks
    };
    const std::vector<Case> cases = {{1, 1},    {509, 1},  {510, 1},   {511, 2},
                                     {1022, 2}, {1023, 3}, {5000, 10}, {200000, 391}};
    std::vector<std::pair<std::uint32_t, std::string>> written;
    std::uint32_t expectedBlock = 1;
    for (const Case& c : cases) {
        std::string t = text(c.size, static_cast<char>(c.size % 26));
        std::optional<std::uint32_t> block = memo->write(t);
        ASSERT_EQ(block, expectedBlock) << c.size;
        expectedBlock += c.blocks;
        EXPECT_EQ(memo->nextFreeBlock(), expectedBlock);
        written.emplace_back(*block, t);
    }
    EXPECT_EQ(storetest::readBytes(dir.file("Notiz.dbt")).size(), expectedBlock * 512u);
    memo.reset();
    memo = DbtFile::open(realFileSystem(), dir.file("notiz.DBT"));
    for (const auto& [block, t] : written) EXPECT_EQ(memo->read(block), t) << block;
    // Umlauts in code page 850 and line breaks are bytes like any other.
    std::string german =
        "Gr\x81\xE1"
        "e\r\nK\x94ln";
    EXPECT_EQ(memo->read(*memo->write(german)), german);
}

TEST(DbtFileTest, EmptyTextTakesNoBlockAndBlockZeroIsNoMemo) {
    TempDir dir;
    auto memo = DbtFile::create(realFileSystem(), dir.file("Leer.dbt"));
    EXPECT_EQ(memo->write(""), 0u);
    EXPECT_EQ(memo->nextFreeBlock(), 1u);
    EXPECT_EQ(memo->read(0), "");
    EXPECT_EQ(storetest::readBytes(dir.file("Leer.dbt")).size(), 512u);
    EXPECT_THROW(memo->write(std::string("ab\x1A"
                                         "cd")),
                 std::invalid_argument);
}

// A record names its old memo, complete, until the record itself is written: memos never go
// over the blocks of another, even when the new text would fit there.
TEST(DbtFileTest, EveryMemoGoesToFreshBlocks) {
    TempDir dir;
    auto memo = DbtFile::create(realFileSystem(), dir.file("Wieder.dbt"));
    std::uint32_t first = *memo->write(text(900, 1));   // blocks 1-2
    std::uint32_t second = *memo->write(text(100, 2));  // block 3
    ASSERT_EQ(second, 3u);
    EXPECT_EQ(memo->write("kurz"), 4u);
    EXPECT_EQ(memo->write(text(1100, 4)), 5u);
    EXPECT_EQ(memo->read(first), text(900, 1));
    EXPECT_EQ(memo->read(second), text(100, 2));
    EXPECT_EQ(memo->read(4), "kurz");
    EXPECT_EQ(memo->read(5), text(1100, 4));
    EXPECT_EQ(memo->nextFreeBlock(), 8u);
}

TEST(DbtFileTest, TwoWritersTakeTurnsWithoutOverlapping) {
    TempDir dir;
    const std::string path = dir.file("Zwei.dbt");
    auto a = DbtFile::create(realFileSystem(), path);
    auto b = DbtFile::open(realFileSystem(), path);
    std::vector<std::pair<std::uint32_t, std::string>> written;
    for (int i = 0; i < 30; ++i) {
        std::string t = text(static_cast<std::size_t>(100 + i * 97), static_cast<char>(i));
        std::optional<std::uint32_t> block = (i % 2 ? *a : *b).write(t);
        ASSERT_TRUE(block);
        written.emplace_back(*block, t);
    }
    for (const auto& [block, t] : written) {
        EXPECT_EQ(a->read(block), t);
        EXPECT_EQ(b->read(block), t);
    }

    // A third program holds the allocation lock at its documented byte.
    auto other = realFileSystem().open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(other->tryLock(layout::kAppendLockOffset, 1, true));
    EXPECT_EQ(b->write("wartet"), std::nullopt);
    other->unlock(layout::kAppendLockOffset, 1);
    EXPECT_TRUE(b->write("wartet"));
}

TEST(DbtFileTest, StaleNextFreeNumberNeverOverwritesMemos) {
    // Another program left the next-free number behind the end of the file.
    TempDir dir;
    const std::string path = dir.file("Alt.dbt");
    auto memo = DbtFile::create(realFileSystem(), path);
    std::uint32_t first = *memo->write(text(600, 5));
    auto raw = realFileSystem().open(path, OpenMode::ReadWrite);
    const std::uint8_t one[4] = {1, 0, 0, 0};
    raw->writeAt(0, one, 4);
    std::uint32_t next = *memo->write("neu");
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(memo->read(first), text(600, 5));
    EXPECT_EQ(memo->nextFreeBlock(), 4u);
}

}  // namespace
}  // namespace dbf
