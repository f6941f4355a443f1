// The full structural check of an NTX index, for tests and for diagnosing a damaged file.

#include "platform/dbf/ntxindex.h"

#include "platform/dbf/formaterror.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

namespace dbf {

using detail::NtxPage;

struct NtxIndex::ValidationWalk {
    std::unordered_set<std::uint32_t> treePages;
    int leafDepth = -1;
    bool havePrevious = false;
    NtxEntry previous;
    std::int64_t entries = 0;
    std::vector<std::uint32_t> recnos;  // of every entry, in walk order
};

namespace {

std::string pageFault(std::uint32_t offset, const char* what) {
    char text[160];
    std::snprintf(text, sizeof text, "page at offset %u: %s", static_cast<unsigned>(offset), what);
    return text;
}

}  // namespace

std::string NtxIndex::validateSubtree(ValidationWalk& walk, std::uint32_t offset, int depth) {
    if (depth > 32) return "the tree is deeper than a valid index can be";
    if (!walk.treePages.insert(offset).second) return pageFault(offset, "reached twice");
    NtxPage p = page(offset);
    const int n = p.count();
    if (offset != root_ && n < geometry_.maxKeys / 2) {
        return pageFault(offset, "holds fewer keys than half the maximum");
    }
    if (p.isLeaf()) {
        if (walk.leafDepth < 0) walk.leafDepth = depth;
        if (walk.leafDepth != depth) return pageFault(offset, "leaf at another depth");
    } else if (n == 0) {
        return pageFault(offset, "inner page without keys");
    }
    for (int i = 0; i <= n; ++i) {
        if (!p.isLeaf()) {
            std::string fault = validateSubtree(walk, p.child(i), depth + 1);
            if (!fault.empty()) return fault;
        }
        if (i == n) break;
        if (walk.havePrevious) {
            // Equal keys may stand in any record order: other programs keep them in the order
            // they were added, and seeking and updating take them so.
            const int c = p.key(i).compare(walk.previous.key);
            const bool sameKey = c == 0;
            if (c < 0) return pageFault(offset, "entries out of order");
            if (info_.unique && sameKey) return pageFault(offset, "key twice in a unique index");
        }
        walk.previous.key.assign(p.key(i));
        walk.previous.recno = p.recno(i);
        walk.havePrevious = true;
        walk.recnos.push_back(p.recno(i));
        ++walk.entries;
    }
    return {};
}

std::string NtxIndex::validate() {
    Operation op(*this, false);
    try {
        ValidationWalk walk;
        std::string fault = validateSubtree(walk, root_, 0);
        if (!fault.empty()) return fault;
        // Equal keys may stand in any record order, but a record stands in an index once: an
        // entry that names a record twice has taken the place of another record's entry.
        std::sort(walk.recnos.begin(), walk.recnos.end());
        const auto twice = std::adjacent_find(walk.recnos.begin(), walk.recnos.end());
        if (twice != walk.recnos.end()) return "record " + std::to_string(*twice) + " twice";

        Path guard;
        if (subtreeKeys(root_, guard) != walk.entries) {
            return "the known key counts of the subtrees do not match the tree";
        }

        const std::uint64_t size = file_->size();
        if (size % kNtxPageSize != 0) return "the file size is not a multiple of the page size";
        std::unordered_set<std::uint32_t> freePages;
        for (std::uint32_t offset = freePage_; offset != 0;) {
            if (offset % kNtxPageSize != 0 || offset + kNtxPageSize > size) {
                return pageFault(offset, "on the free list but not a page of the file");
            }
            if (walk.treePages.count(offset) != 0) {
                return pageFault(offset, "on the free list and in the tree");
            }
            if (!freePages.insert(offset).second) return "the free list runs in a circle";
            NtxPage p = page(offset);
            if (p.count() != 0) return pageFault(offset, "on the free list but holds keys");
            offset = p.child(0);
        }
        for (std::uint64_t offset = kNtxPageSize; offset < size; offset += kNtxPageSize) {
            auto o = static_cast<std::uint32_t>(offset);
            if (walk.treePages.count(o) == 0 && freePages.count(o) == 0) {
                return pageFault(o, "neither in the tree nor on the free list");
            }
        }
    } catch (const FormatError& e) {
        return e.reason();
    }
    return {};
}

}  // namespace dbf
