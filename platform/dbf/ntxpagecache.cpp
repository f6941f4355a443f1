// The in-memory NTX pages in slabs, found by page number, with dirty marks and subtree counts.
#include "platform/dbf/ntxpagecache.h"

#include <algorithm>
#include <cstring>

namespace dbf::detail {

namespace {

// In pages: slabs run 16, 32, 64 and so on up to 2048, where the doubling in addSlab() stops.
constexpr std::size_t kFirstSlab = 16;
constexpr std::size_t kLargestSlab = 2048;  // 2 MB of pages: one huge page

}  // namespace

// Yields the directory cell itself, so place() can assign through it. With 512 pages to a block,
// offset 525312 is page number 513, which lies in block 1 at index 1.
NtxPageCache::Page*& NtxPageCache::entry(std::uint32_t offset) {
    const std::uint32_t number = offset / kNtxPageSize;
    const std::size_t block = number >> kBlockBits;
    if (block >= blocks_.size()) blocks_.resize(block + 1);
    Block& pages = blocks_[block];
    if (!pages) pages = std::make_unique<Page*[]>(kBlockPages);  // all nullptr
    return pages[number & (kBlockPages - 1)];
}

// Unlike entry(), this never grows the directory, so looking for an absent page allocates nothing.
NtxPageCache::Page** NtxPageCache::slot(std::uint32_t offset) {
    const std::uint32_t number = offset / kNtxPageSize;
    const std::size_t block = number >> kBlockBits;
    if (block >= blocks_.size() || !blocks_[block]) return nullptr;
    Page** at = &blocks_[block][number & (kBlockPages - 1)];
    // An offset inside a page is no page's offset.
    return *at != nullptr && (*at)->offset == offset ? at : nullptr;
}

NtxPageCache::Page* NtxPageCache::find(std::uint32_t offset) {
    // Pages whose numbers differ by a multiple of 64 share this entry, so the full offset is
    // compared before it is believed; a later find simply replaces it.
    Recent& r = recent_[(offset / kNtxPageSize) % kRecent];
    if (r.page != nullptr && r.offset == offset) {
        r.page->lastUse = ++tick_;
        return r.page;
    }
    Page** at = slot(offset);
    if (at == nullptr) return nullptr;
    Page* page = *at;
    page->lastUse = ++tick_;
    r = Recent{offset, page};
    return page;
}

NtxPageCache::Page& NtxPageCache::add(std::uint32_t offset) {
    Page& page = place(offset);
    std::memset(page.bytes, 0, kNtxPageSize);
    return page;
}

NtxPageCache::Page& NtxPageCache::add(std::uint32_t offset, const unsigned char* bytes) {
    Page& page = place(offset);
    std::memcpy(page.bytes, bytes, kNtxPageSize);
    return page;
}

// An offset already cached keeps its Page object and byte buffer, so pointers to it stay valid
// while the contents are replaced.
NtxPageCache::Page& NtxPageCache::place(std::uint32_t offset) {
    Page* page = find(offset);
    if (page == nullptr) {
        if (free_.empty()) addSlab();
        page = free_.back();
        free_.pop_back();
        // slot() accepts an entry only when the page's own offset matches, so both this and the
        // directory entry must be set for the page to be found.
        page->offset = offset;
        entry(offset) = page;
        ++used_;
    }
    page->dirty = false;
    page->written = false;
    page->lastUse = ++tick_;
    page->added = tick_;
    recent_[(offset / kNtxPageSize) % kRecent] = Recent{offset, page};
    return *page;
}

void NtxPageCache::erase(std::uint32_t offset) {
    // drop() does not touch the recent entries, so each caller must clear them first or find()
    // could return a page already back in the free list.
    forgetRecent();
    subtreeKeys_.erase(offset);
    drop(offset);
}

void NtxPageCache::release(std::uint32_t offset) {
    // An offset can sit in just one recent entry, so the others keep their use.
    Recent& r = recent_[(offset / kNtxPageSize) % kRecent];
    if (r.offset == offset) r = Recent{};
    drop(offset);
}

void NtxPageCache::drop(std::uint32_t offset) {
    Page** at = slot(offset);
    if (at == nullptr) return;
    Page* page = *at;
    *at = nullptr;
    // Offset 0 is what makes forEachHeld() pass over the page from now on.
    page->offset = 0;
    page->dirty = false;
    page->written = false;
    free_.push_back(page);
    --used_;
}

void NtxPageCache::clear() {
    forgetRecent();
    // The blocks stay, emptied: memory used before costs less than fresh memory.
    for (Block& block : blocks_) {
        if (block) std::fill(block.get(), block.get() + kBlockPages, nullptr);
    }
    used_ = 0;
    // Every slab page is pushed again below, so entries left here would put a page in the list
    // twice. The clock is not reset, so earlier readings of now() still compare correctly.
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
    const std::size_t pages =
        slabs_.empty() ? kFirstSlab
                       : std::min(kLargestSlab, 2 * (slabs_.back().bytes.size() / kNtxPageSize));
    Slab slab;
    slab.bytes = BigBuffer(pages * kNtxPageSize);
    slab.pages = std::make_unique<Page[]>(pages);
    // Pushed from last to first because place() takes from the back: the lowest page of the slab
    // is handed out first.
    for (std::size_t i = pages; i-- > 0;) {
        slab.pages[i].bytes = slab.bytes.data() + i * kNtxPageSize;
        free_.push_back(&slab.pages[i]);
    }
    slabs_.push_back(std::move(slab));
}

template <typename Visit>
void NtxPageCache::forEachHeld(Visit visit) {
    for (Slab& slab : slabs_) {
        const std::size_t n = slab.bytes.size() / kNtxPageSize;
        for (std::size_t i = 0; i < n; ++i) {
            if (slab.pages[i].offset != 0) visit(slab.pages[i]);
        }
    }
}

void NtxPageCache::trim() {
    if (used_ <= capacity_) return;
    // Keep the newest half of the capacity, so that trimming happens seldom.
    std::vector<std::uint64_t> uses;
    uses.reserve(used_);
    forEachHeld([&](Page& page) { uses.push_back(page.lastUse); });
    const std::size_t keep = capacity_ / 2;
    // With capacity 16 and 20 pages held, keep is 8 and cut is position 12: the twelve oldest uses
    // end up before it. The capacity is at least 16 and more pages than that are held, so cut
    // always points at an element.
    auto cut = uses.end() - static_cast<std::ptrdiff_t>(keep);
    std::nth_element(uses.begin(), cut, uses.end());
    const std::uint64_t oldestKept = *cut;
    // The known key counts stay: they do not go stale with the bytes. A page let go stays in
    // its slab, so the walk goes on past it.
    forgetRecent();
    forEachHeld([&](Page& page) {
        // Dirty pages stay however old they are, so more than half the capacity can remain.
        if (!page.dirty && page.lastUse < oldestKept) drop(page.offset);
    });
}

void NtxPageCache::markDirty(Page& page) {
    // The flag keeps a page changed many times from being listed each time.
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
    // A page marked, replaced through place() and marked again is listed twice, since place()
    // resets the flag but not the list.
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
    out.clear();
    for (std::uint32_t offset : dirty_) {
        Page* page = find(offset);
        // The list may still name pages that were erased or replaced since they were marked; they
        // are skipped here. The find() also counts as a use, which makes the dirty pages recent
        // for the next trim().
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
    // An unknown count stays unknown: storing the delta alone would pass off a change of 1 as a
    // subtree of one key.
    if (it != subtreeKeys_.end()) it->second += delta;
}

}  // namespace dbf::detail
