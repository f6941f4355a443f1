// Walking an index larger than its page cache: a walk reads each page of the file once, under
// one read lock per read, as a walk over a small index does; seeks scattered over it read their
// leaf for themselves alone and still find their entries.

#include "ntx_testsupport.h"

#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/ntxindex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string walkKey(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "W%05d", i);
    return text;
}

TEST(NtxWalk, AWalkOverAnIndexLargerThanItsCacheReadsEachPageOnce) {
    auto storage = std::make_shared<ntxtest::MemoryStorage>();
    dbf::NtxKeyInfo info;
    info.expression = "KEY";
    info.keySize = 50;  // 16 keys a page: some 80 pages for the keys below
    std::vector<dbf::NtxEntry> entries;
    for (int i = 0; i < 1200; ++i)
        entries.push_back({walkKey(i), static_cast<std::uint32_t>(i + 1)});
    dbf::NtxIndex::create(ntxtest::memoryFile(storage), info, entries);
    const std::uint64_t pages = storage->size / dbf::kNtxPageSize;
    ASSERT_GT(pages, 64u);

    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction > 0 ? "forward" : "backward");
        // The header is checked through a view, so that the reads counted are the pages'.
        auto reader = dbf::NtxIndex::open(ntxtest::memoryFile(storage, true));
        reader->setCacheCapacity(16);
        int locks = 0;
        reader->setReadLock([&] { ++locks; }, [] {});
        const std::uint64_t before = storage->reads;
        std::vector<std::uint32_t> seen;
        bool on = direction > 0 ? reader->goTop() : reader->goBottom();
        for (; on; on = direction > 0 ? reader->next() : reader->skip(-1)) {
            seen.push_back(reader->recno());
        }
        ASSERT_EQ(seen.size(), entries.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const std::uint32_t want = direction > 0
                                           ? static_cast<std::uint32_t>(i + 1)
                                           : static_cast<std::uint32_t>(entries.size() - i);
            ASSERT_EQ(seen[i], want) << i;
        }
        // Going back reads the leaves before the one read ahead of, one read each.
        EXPECT_LE(storage->reads - before, pages + pages / 8) << "pages " << pages;
        EXPECT_LE(static_cast<std::uint64_t>(locks), pages + pages / 8);
    }

    auto reader = dbf::NtxIndex::open(ntxtest::memoryFile(storage));
    reader->setCacheCapacity(16);
    for (int i = 0; i < 1200; i += 7) {
        ASSERT_TRUE(reader->seek(walkKey(i))) << i;
        EXPECT_EQ(reader->recno(), static_cast<std::uint32_t>(i + 1));
    }
}

}  // namespace
