#pragma once
// The pages of one NTX index held in memory, so that a seek or a skip does not read the file
// again for pages it has. NtxIndex drops the whole cache when the header shows that another
// program changed the index; this class only keeps the bytes, the dirty marks and the known
// key counts of subtrees.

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
        std::array<unsigned char, kNtxPageSize> bytes{};
        bool dirty = false;
        std::uint64_t lastUse = 0;
    };

    explicit NtxPageCache(std::size_t capacity) { setCapacity(capacity); }

    // The cached page at a file offset, or nullptr. The returned object stays at its address
    // until it is erased, cleared or trimmed away.
    Page* find(std::uint32_t offset);
    // A new zeroed page at the offset (replacing any cached one).
    Page& add(std::uint32_t offset);
    void erase(std::uint32_t offset);
    void clear();
    // Forgets the least recently used clean pages when more than the capacity are held. Called
    // between operations only, never while an operation holds page references.
    void trim();
    void setCapacity(std::size_t pages) { capacity_ = pages < 16 ? 16 : pages; }
    std::size_t size() const { return pages_.size(); }

    // Marks a cached page as changed. The changed pages are kept in a list of their own, so
    // that a write does not look at every cached page.
    void markDirty(std::uint32_t offset, Page& page);
    // Offsets of the changed pages in ascending order; clearDirty() after they are written.
    std::vector<std::uint32_t> dirtyPages() const;
    void clearDirty();

    // Known numbers of keys below inner pages (the page's own keys included), kept apart from
    // the bytes so that trimming does not lose them. -1 when unknown.
    std::int64_t subtreeKeys(std::uint32_t offset) const;
    void setSubtreeKeys(std::uint32_t offset, std::int64_t keys) { subtreeKeys_[offset] = keys; }
    void forgetSubtreeKeys(std::uint32_t offset) { subtreeKeys_.erase(offset); }
    void adjustSubtreeKeys(std::uint32_t offset, int delta);

private:
    // The last pages found, by offset: a walk from the root meets the same few pages again and
    // again, and looking them up here spares the hash map. Cleared whenever pages leave.
    struct Recent {
        std::uint32_t offset = 0;
        Page* page = nullptr;
    };
    static constexpr std::size_t kRecent = 64;
    void forgetRecent() { recent_.fill(Recent{}); }

    std::array<Recent, kRecent> recent_{};
    std::unordered_map<std::uint32_t, std::unique_ptr<Page>> pages_;
    std::unordered_map<std::uint32_t, std::int64_t> subtreeKeys_;
    std::vector<std::uint32_t> dirty_;  // offsets marked since the last clearDirty()
    std::uint64_t tick_ = 0;
    std::size_t capacity_ = 16;
};

}  // namespace dbf::detail
