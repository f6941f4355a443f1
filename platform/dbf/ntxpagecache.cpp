#include "platform/dbf/ntxpagecache.h"

#include <algorithm>

namespace dbf::detail {

NtxPageCache::Page* NtxPageCache::find(std::uint32_t offset) {
    Recent& r = recent_[(offset / kNtxPageSize) % kRecent];
    if (r.page != nullptr && r.offset == offset) {
        r.page->lastUse = ++tick_;
        return r.page;
    }
    auto it = pages_.find(offset);
    if (it == pages_.end()) return nullptr;
    it->second->lastUse = ++tick_;
    r = Recent{offset, it->second.get()};
    return it->second.get();
}

NtxPageCache::Page& NtxPageCache::add(std::uint32_t offset) {
    auto& slot = pages_[offset];
    slot = std::make_unique<Page>();
    slot->lastUse = ++tick_;
    recent_[(offset / kNtxPageSize) % kRecent] = Recent{offset, slot.get()};
    return *slot;
}

void NtxPageCache::erase(std::uint32_t offset) {
    pages_.erase(offset);
    subtreeKeys_.erase(offset);
    forgetRecent();
}

void NtxPageCache::clear() {
    forgetRecent();
    pages_.clear();
    subtreeKeys_.clear();
    dirty_.clear();
}

void NtxPageCache::trim() {
    if (pages_.size() <= capacity_) return;
    // Keep the newest half of the capacity, so that trimming happens seldom.
    std::vector<std::uint64_t> uses;
    uses.reserve(pages_.size());
    for (const auto& [offset, page] : pages_) uses.push_back(page->lastUse);
    std::size_t keep = capacity_ / 2;
    auto cut = uses.end() - static_cast<std::ptrdiff_t>(keep);
    std::nth_element(uses.begin(), cut, uses.end());
    std::uint64_t oldestKept = *cut;
    forgetRecent();
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (!it->second->dirty && it->second->lastUse < oldestKept)
            it = pages_.erase(it);
        else
            ++it;
    }
}

void NtxPageCache::markDirty(std::uint32_t offset, Page& page) {
    if (!page.dirty) dirty_.push_back(offset);
    page.dirty = true;
}

std::vector<std::uint32_t> NtxPageCache::dirtyPages() const {
    std::vector<std::uint32_t> result;
    for (std::uint32_t offset : dirty_) {
        auto it = pages_.find(offset);
        if (it != pages_.end() && it->second->dirty) result.push_back(offset);
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

void NtxPageCache::clearDirty() {
    for (std::uint32_t offset : dirty_) {
        auto it = pages_.find(offset);
        if (it != pages_.end()) it->second->dirty = false;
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
