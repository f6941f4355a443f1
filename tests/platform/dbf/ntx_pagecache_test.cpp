// The page cache of an index against a model: pages found by offset through every add, erase,
// trim and clear, over page numbers far apart as in a large file, dirty pages never trimmed away
// and listed in offset order, and the known key counts kept apart from the bytes.

#include "platform/dbf/ntxpagecache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using dbf::detail::NtxPageCache;

std::uint32_t pageAt(unsigned n) {
    return static_cast<std::uint32_t>(n * dbf::kNtxPageSize);
}

// The pages of the model: 400 page numbers spread over a file of about 3 GB, neighbours among
// them, a page at the very start and the last page a 32-bit offset can name.
std::uint32_t modelPage(unsigned n) {
    if (n == 400) return pageAt(0xFFFFFFFFu / dbf::kNtxPageSize);
    return pageAt(n % 4 == 0 ? n : n * 7919);
}

// Every cached page carries its own offset in its first bytes, so a page found under the wrong
// offset shows.
void stamp(NtxPageCache::Page& page, std::uint32_t offset) {
    std::memcpy(page.bytes, &offset, sizeof offset);
}

std::uint32_t stampOf(const NtxPageCache::Page& page) {
    std::uint32_t offset;
    std::memcpy(&offset, page.bytes, sizeof offset);
    return offset;
}

TEST(NtxPageCache, FindsWhatItHoldsThroughAddsErasesTrimsAndClears) {
    std::mt19937 rng(42);
    NtxPageCache cache(64);
    std::set<std::uint32_t> held;
    std::set<std::uint32_t> dirty;
    for (int op = 1; op <= 20000 && !::testing::Test::HasFailure(); ++op) {
        // Pages a few times the capacity, so that the cache fills, trims and reuses its pages.
        const std::uint32_t offset = modelPage(1 + rng() % 400);
        const unsigned dice = rng() % 100;
        if (dice < 45) {
            NtxPageCache::Page& page = cache.add(offset);
            EXPECT_EQ(page.offset, offset);
            EXPECT_FALSE(page.dirty);
            EXPECT_EQ(stampOf(page), 0u) << "a page comes zeroed";
            stamp(page, offset);
            held.insert(offset);
            dirty.erase(offset);
        } else if (dice < 65) {
            cache.erase(offset);
            held.erase(offset);
            dirty.erase(offset);
        } else if (dice < 75) {
            if (NtxPageCache::Page* page = cache.find(offset)) {
                cache.markDirty(*page);
                dirty.insert(offset);
            }
        } else if (dice < 80) {
            std::vector<std::uint32_t> listed;
            for (const NtxPageCache::Page* page : cache.dirtyPages())
                listed.push_back(page->offset);
            EXPECT_EQ(listed, std::vector<std::uint32_t>(dirty.begin(), dirty.end()));
            cache.clearDirty();
            dirty.clear();
        } else if (dice < 97) {
            // Between operations the cache drops old clean pages; dirty ones always stay.
            cache.trim();
            std::set<std::uint32_t> still;
            for (std::uint32_t o : held) {
                if (cache.find(o) != nullptr) still.insert(o);
            }
            for (std::uint32_t o : dirty) EXPECT_EQ(still.count(o), 1u);
            held = still;
        } else if (dice < 98) {
            cache.clear();
            held.clear();
            dirty.clear();
        }
        if (op % 97 == 0) {
            ASSERT_EQ(cache.size(), held.size());
            for (unsigned n = 1; n <= 400; ++n) {
                const std::uint32_t at = modelPage(n);
                NtxPageCache::Page* page = cache.find(at);
                ASSERT_EQ(page != nullptr, held.count(at) == 1) << "page " << n;
                if (page != nullptr) {
                    ASSERT_EQ(stampOf(*page), at);
                }
                // An offset inside a held page is no page of the cache.
                ASSERT_EQ(cache.find(at + 1), nullptr);
            }
        }
    }
}

TEST(NtxPageCache, KnownKeyCountsOutliveTrimmingButNotErasing) {
    NtxPageCache cache(16);
    for (unsigned n = 1; n <= 40; ++n) {
        cache.add(pageAt(n));
        cache.setSubtreeKeys(pageAt(n), n * 10);
    }
    cache.trim();
    EXPECT_LT(cache.size(), 40u);
    EXPECT_EQ(cache.subtreeKeys(pageAt(1)), 10);
    cache.adjustSubtreeKeys(pageAt(1), +1);
    EXPECT_EQ(cache.subtreeKeys(pageAt(1)), 11);
    cache.erase(pageAt(2));
    EXPECT_EQ(cache.subtreeKeys(pageAt(2)), -1);
    cache.clear();
    EXPECT_EQ(cache.subtreeKeys(pageAt(1)), -1);
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
