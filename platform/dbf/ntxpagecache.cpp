// The in-memory NTX pages in slabs, found by file offset, with dirty marks and subtree counts.
#include "platform/dbf/ntxpagecache.h"

#include <algorithm>
#include <cstring>

namespace dbf::detail {

namespace {

constexpr std::size_t kFirstSlab = 16;
constexpr std::size_t kLargestSlab = 2048;  // 2 MB of pages: one huge page

}  // namespace

std::size_t NtxPageCache::home(std::uint32_t offset) const {
    // Fibonacci hashing of the page number: neighbouring pages land far apart.
    const std::uint64_t h = std::uint64_t{offset / kNtxPageSize} * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(h >> 32) & (table_.size() - 1);
}

NtxPageCache::Page* NtxPageCache::find(std::uint32_t offset) {
    Recent& r = recent_[(offset / kNtxPageSize) % kRecent];
    if (r.page != nullptr && r.offset == offset) {
        r.page->lastUse = ++tick_;
        return r.page;
    }
    if (used_ == 0) return nullptr;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = home(offset);; i = (i + 1) & mask) {
        const Slot& s = table_[i];
        if (s.offset == offset) {
            s.page->lastUse = ++tick_;
            r = Recent{offset, s.page};
            return s.page;
        }
        if (s.offset == 0) return nullptr;
    }
}

NtxPageCache::Page& NtxPageCache::add(std::uint32_t offset) {
    Page* page = find(offset);
    if (page == nullptr) {
        if (free_.empty()) addSlab();
        page = free_.back();
        free_.pop_back();
        page->offset = offset;
        insert(page);
        ++used_;
    }
    std::memset(page->bytes, 0, kNtxPageSize);
    page->dirty = false;
    page->written = false;
    page->lastUse = ++tick_;
    page->added = tick_;
    recent_[(offset / kNtxPageSize) % kRecent] = Recent{offset, page};
    return *page;
}

void NtxPageCache::insert(Page* page) {
    const std::size_t mask = table_.size() - 1;
    std::size_t i = home(page->offset);
    while (table_[i].offset != 0) i = (i + 1) & mask;
    table_[i] = Slot{page->offset, page};
}

// Empties entry `at` and moves later entries of its probe sequence back, so that every entry
// stays reachable from its home without markers for removed ones.
void NtxPageCache::removeSlot(std::size_t at) {
    const std::size_t mask = table_.size() - 1;
    std::size_t hole = at;
    table_[hole] = Slot{};
    for (std::size_t j = (hole + 1) & mask; table_[j].offset != 0; j = (j + 1) & mask) {
        const std::size_t k = home(table_[j].offset);
        // Entry j may fill the hole unless its home lies cyclically in (hole, j].
        const bool staysBehind = hole <= j ? (hole < k && k <= j) : (hole < k || k <= j);
        if (staysBehind) continue;
        table_[hole] = table_[j];
        table_[j] = Slot{};
        hole = j;
    }
}

void NtxPageCache::erase(std::uint32_t offset) {
    forgetRecent();
    subtreeKeys_.erase(offset);
    drop(offset);
}

void NtxPageCache::release(std::uint32_t offset) {
    Recent& r = recent_[(offset / kNtxPageSize) % kRecent];
    if (r.offset == offset) r = Recent{};
    drop(offset);
}

void NtxPageCache::drop(std::uint32_t offset) {
    if (used_ == 0) return;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = home(offset); table_[i].offset != 0; i = (i + 1) & mask) {
        if (table_[i].offset != offset) continue;
        Page* page = table_[i].page;
        removeSlot(i);
        page->offset = 0;
        page->dirty = false;
        page->written = false;
        free_.push_back(page);
        --used_;
        return;
    }
}

void NtxPageCache::clear() {
    forgetRecent();
    std::fill(table_.begin(), table_.end(), Slot{});
    used_ = 0;
    free_.clear();
    // Low addresses are handed out first again, so that a small index stays in few pages.
    for (auto slab = slabs_.rbegin(); slab != slabs_.rend(); ++slab) {
        const std::size_t n = slab->bytes.size() / kNtxPageSize;
        for (std::size_t i = n; i-- > 0;) {
            Page& page = slab->pages[i];
            page.offset = 0;
            page.dirty = false;
            page.written = false;
            free_.push_back(&page);
        }
    }
    subtreeKeys_.clear();
    dirty_.clear();
}

void NtxPageCache::addSlab() {
    std::size_t total = 0;
    for (const Slab& s : slabs_) total += s.bytes.size() / kNtxPageSize;
    const std::size_t pages =
        slabs_.empty() ? kFirstSlab
                       : std::min(kLargestSlab, 2 * (slabs_.back().bytes.size() / kNtxPageSize));
    Slab slab;
    slab.bytes = BigBuffer(pages * kNtxPageSize);
    slab.pages = std::make_unique<Page[]>(pages);
    for (std::size_t i = pages; i-- > 0;) {
        slab.pages[i].bytes = slab.bytes.data() + i * kNtxPageSize;
        free_.push_back(&slab.pages[i]);
    }
    slabs_.push_back(std::move(slab));
    total += pages;
    if (table_.size() < 2 * total) {
        std::size_t size = 64;
        while (size < 2 * total) size *= 2;
        std::vector<Slot> old(size);
        old.swap(table_);
        for (const Slot& s : old) {
            if (s.offset != 0) insert(s.page);
        }
    }
}

void NtxPageCache::trim() {
    if (used_ <= capacity_) return;
    // Keep the newest half of the capacity, so that trimming happens seldom.
    std::vector<std::uint64_t> uses;
    uses.reserve(used_);
    for (const Slot& s : table_) {
        if (s.offset != 0) uses.push_back(s.page->lastUse);
    }
    const std::size_t keep = capacity_ / 2;
    auto cut = uses.end() - static_cast<std::ptrdiff_t>(keep);
    std::nth_element(uses.begin(), cut, uses.end());
    const std::uint64_t oldestKept = *cut;
    std::vector<std::uint32_t> gone;
    for (const Slot& s : table_) {
        if (s.offset != 0 && !s.page->dirty && s.page->lastUse < oldestKept)
            gone.push_back(s.offset);
    }
    // The known key counts stay: they do not go stale with the bytes.
    forgetRecent();
    for (std::uint32_t offset : gone) drop(offset);
}

void NtxPageCache::markDirty(Page& page) {
    if (!page.dirty) dirty_.push_back(page.offset);
    page.dirty = true;
}

std::vector<NtxPageCache::Page*> NtxPageCache::dirtyPages() {
    std::vector<Page*> result;
    dirtyPages(result);
    return result;
}

void NtxPageCache::dirtyPages(std::vector<Page*>& out) {
    std::sort(dirty_.begin(), dirty_.end());
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
    out.clear();
    for (std::uint32_t offset : dirty_) {
        Page* page = find(offset);
        if (page != nullptr && page->dirty) out.push_back(page);
    }
}

void NtxPageCache::clearDirty() {
    for (std::uint32_t offset : dirty_) {
        if (Page* page = find(offset)) page->dirty = false;
    }
    dirty_.clear();
}

std::int64_t NtxPageCache::subtreeKeys(std::uint32_t offset) const {
    auto it = subtreeKeys_.find(offset);
    return it == subtreeKeys_.end() ? -1 : it->second;
}

void NtxPageCache::adjustSubtreeKeys(std::uint32_t offset, int delta) {
    auto it = subtreeKeys_.find(offset);
    if (it != subtreeKeys_.end()) it->second += delta;
}

}  // namespace dbf::detail
