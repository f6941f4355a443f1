#pragma once
// The pages of one NTX index held in memory, so that a seek or a skip does not read the file
// again for pages it has. NtxIndex drops the whole cache when the header shows that another
// program changed the index; this class only keeps the bytes, the dirty marks and the known
// key counts of subtrees.
//
// Memory: the page bytes live in slabs that grow from 16 pages to 2048 pages (2 MB, taken in
// huge pages, see bigbuffer.h), found by page number in blocks of pointers that come as pages
// of their range come in. A cache of thousands of pages thus touches few memory pages and
// needs few address translations, which on virtual machines cost far more than the lookups
// themselves; a lookup goes straight to its entry, with no probing. Slabs are kept until the
// cache goes: pages that leave it are reused.

#include "platform/dbf/bigbuffer.h"
#include "platform/dbf/ntx_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dbf::detail {

class NtxPageCache {
public:
    struct Page {
        unsigned char* bytes = nullptr;  // kNtxPageSize bytes in a slab
        std::uint32_t offset = 0;        // 0 while the page is not in use
        bool dirty = false;
        // Written to the file by the index since it came into the cache: its next write may
        // go through the index's view of the file (NtxIndex::commit).
        bool written = false;
        std::uint64_t lastUse = 0;
        std::uint64_t added = 0;  // now() when the page came into the cache
    };

    explicit NtxPageCache(std::size_t capacity) { setCapacity(capacity); }
    NtxPageCache(const NtxPageCache&) = delete;
    NtxPageCache& operator=(const NtxPageCache&) = delete;

    // The cached page at a file offset, or nullptr. The returned object stays at its address
    // until it is erased, cleared or trimmed away.
    Page* find(std::uint32_t offset);
    // A new zeroed page at the offset (replacing any cached one). The offset is never 0.
    Page& add(std::uint32_t offset);
    // As add(), the page holding a copy of bytes (kNtxPageSize of them) instead of zeros: a
    // page read from the file is written once, not cleared first.
    Page& add(std::uint32_t offset, const unsigned char* bytes);
    // The page at the offset, taken from the free pages when it is not cached, its marks reset
    // and its bytes as they were, for a caller that fills all of them itself.
    Page& place(std::uint32_t offset);
    void erase(std::uint32_t offset);
    // Lets a clean page go as trimming does (its known key count stays).
    void release(std::uint32_t offset);
    // A clock that every find and add moves on: pages added after a reading of it are newer.
    std::uint64_t now() const { return tick_; }
    void clear();
    // Forgets the least recently used clean pages when more than the capacity are held. Called
    // between operations only, never while an operation holds page references.
    void trim();
    void setCapacity(std::size_t pages) { capacity_ = pages < 16 ? 16 : pages; }
    std::size_t size() const { return used_; }
    std::size_t capacity() const { return capacity_; }
    // Whether that many pages more stay within the capacity.
    bool hasRoom(std::size_t pages) const { return used_ + pages <= capacity_; }

    // Marks a cached page as changed. The changed pages are kept in a list of their own, so
    // that a write does not look at every cached page.
    void markDirty(Page& page);
    // The changed pages in ascending order of offset; clearDirty() after they are written.
    std::vector<Page*> dirtyPages();
    void dirtyPages(std::vector<Page*>& out);
    void clearDirty();

    // Known numbers of keys below inner pages (the page's own keys included), kept apart from
    // the bytes so that trimming does not lose them. -1 when unknown.
    std::int64_t subtreeKeys(std::uint32_t offset) const;
    void setSubtreeKeys(std::uint32_t offset, std::int64_t keys) { subtreeKeys_[offset] = keys; }
    void forgetSubtreeKeys(std::uint32_t offset) { subtreeKeys_.erase(offset); }
    void adjustSubtreeKeys(std::uint32_t offset, int delta);

private:
    struct Slab {
        BigBuffer bytes;
        std::unique_ptr<Page[]> pages;
    };
    // The pages by page number: block n holds the pages numbered n * kBlockPages and on, a
    // block made when its first page comes in: one memory page of pointers for 512 KB of the
    // file, so that a small index costs one.
    static constexpr unsigned kBlockBits = 9;
    static constexpr std::size_t kBlockPages = std::size_t{1} << kBlockBits;
    using Block = std::unique_ptr<Page*[]>;

    Page*& entry(std::uint32_t offset);  // makes the block where it is missing
    // The entry that holds the page at the offset, or nullptr where no page has that offset.
    Page** slot(std::uint32_t offset);
    // Takes the page at the offset out of the directory and gives it back to the free pages.
    void drop(std::uint32_t offset);
    void addSlab();
    // Calls visit(Page&) for each page in use, slab by slab.
    template <typename Visit>
    void forEachHeld(Visit visit);

    // The last pages found, by offset: a walk from the root meets the same few pages again and
    // again, and looking them up here spares the directory. Cleared whenever pages leave.
    struct Recent {
        std::uint32_t offset = 0;
        Page* page = nullptr;
    };
    static constexpr std::size_t kRecent = 64;
    void forgetRecent() { recent_.fill(Recent{}); }

    std::array<Recent, kRecent> recent_{};
    std::vector<Slab> slabs_;
    std::vector<Page*> free_;  // pages of the slabs not in use
    std::vector<Block> blocks_;
    std::size_t used_ = 0;
    std::unordered_map<std::uint32_t, std::int64_t> subtreeKeys_;
    std::vector<std::uint32_t> dirty_;  // offsets marked since the last clearDirty()
    std::uint64_t tick_ = 0;
    std::size_t capacity_ = 16;
};

}  // namespace dbf::detail
