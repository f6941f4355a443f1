// Changing an NTX index: the bulk build and the B-tree insert and remove.
//
// Page states during a write (all in the cache until commit):
//   1. every page the change touches is loaded, checked and marked dirty;
//   2. splits, borrows and merges rewrite pages in the cache; freed pages join the free list,
//      new pages come from the free list or from the end of the file;
//   3. commit writes the dirty pages, then the header with the update counter raised by one.
// When anything fails before the header is written, the cache is dropped (Operation) and the
// next operation reads the header and pages from the file again.

#include "platform/dbf/ntxindex.h"

#include "platform/dbf/bigbuffer.h"
#include "platform/dbf/blockwriter.h"
#include "platform/dbf/formaterror.h"
#include "platform/dbf/ntxkeybatch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <cstdio>
#include <limits>
#include <utility>

namespace dbf {

using detail::NtxPage;

namespace {

// Builds of this many blocks of pages and more write them on a thread of their own.
constexpr std::size_t kWriteOnAThreadFrom = 4;

// How many keys each page of one level of a bulk build holds: pages filled completely, one
// key between two pages going up to the next level; when the last page would hold fewer than
// half, the last two share their keys evenly.
std::vector<std::size_t> bulkPageSizes(std::size_t n, std::size_t maxKeys) {
    if (n <= maxKeys) return {n};
    std::size_t pages = (n + 1 + maxKeys) / (maxKeys + 1);
    std::size_t inPages = n - (pages - 1);
    std::vector<std::size_t> sizes(pages, maxKeys);
    std::size_t last = inPages - (pages - 1) * maxKeys;
    sizes.back() = last;
    if (last < maxKeys / 2) {
        std::size_t pool = maxKeys + last;
        sizes[pages - 2] = (pool + 1) / 2;
        sizes[pages - 1] = pool / 2;
    }
    return sizes;
}

// Writes a page afresh with n entries, entry j being entryAt(j) (a record number and its key),
// and the children around them (children[0..n], or none in a leaf): entry j in slot j and the
// last child in slot n, as bulk-built pages of other tools are laid out.
template <class EntryAt>
void fillPage(NtxPage page, std::size_t n, const std::uint32_t* children, EntryAt entryAt) {
    page.format();
    page.setCount(static_cast<int>(n));
    for (std::size_t j = 0; j < n; ++j) {
        const auto [recno, key] = entryAt(j);
        if (children != nullptr) page.setChild(static_cast<int>(j), children[j]);
        page.setEntry(static_cast<int>(j), recno, key);
    }
    if (children != nullptr) page.setChild(static_cast<int>(n), children[n]);
}

}  // namespace

// --- bulk build --------------------------------------------------------------------------------

void NtxIndex::rebuild(const std::vector<NtxEntry>& entries) {
    NtxKeyBatch batch(info_.keySize);
    batch.reserve(entries.size());
    for (const NtxEntry& e : entries) batch.add(e.key, e.recno);
    NtxKeyBatch::Order order = orderOf(std::move(batch));
    rebuildTree(order, false, false);
}

void NtxIndex::rebuild(const NtxKeyBatch& batch) {
    NtxKeyBatch::Order order = orderOf(batch);
    rebuildTree(order, false, false);
}

NtxKeyBatch::Order NtxIndex::orderOf(const NtxKeyBatch& batch) const {
    if (batch.keySize() == info_.keySize) return batch.sortedOrder(info_.unique);
    NtxKeyBatch fitted(info_.keySize);
    fitted.reserve(batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i) fitted.add(batch.key(i), batch.recno(i));
    return std::move(fitted).takeSortedOrder(info_.unique);
}

NtxKeyBatch::Order NtxIndex::orderOf(NtxKeyBatch&& batch) const {
    if (batch.keySize() != info_.keySize) return orderOf(static_cast<const NtxKeyBatch&>(batch));
    return std::move(batch).takeSortedOrder(info_.unique);
}

void NtxIndex::rebuildTree(NtxSortedEntries& entries, bool besideOldTree, bool syncBetween) {
    try {
        const std::size_t maxKeys = static_cast<std::size_t>(geometry_.maxKeys);
        const std::uint64_t treeEnd = kNtxPageSize * (1 + treePageCount(entries.size(), maxKeys));
        dropCache();
        unsynced_ = true;
        if (besideOldTree) {
            // Whatever a kill interrupts, the header names a whole tree: the old one until the
            // new one stands complete after the end of the file (or of the place the new tree
            // will have at the front), then that copy until the same tree stands complete at
            // the front, where a fresh build puts it; only then is the file cut to it.
            knownSize_ = file_->size();
            std::uint64_t end = knownSize_;
            const std::uint64_t beside =
                std::max((end + kNtxPageSize - 1) / kNtxPageSize * kNtxPageSize, treeEnd);
            const std::uint32_t besideRoot = writeTree(entries, beside, end);
            if (syncBetween) file_->sync();
            knownSize_ = end;
            setBuiltHeader(besideRoot, buildCounter_);
            const std::uint32_t frontRoot = writeTree(entries, kNtxPageSize, end);
            if (syncBetween) file_->sync();
            setBuiltHeader(frontRoot, static_cast<std::uint16_t>(buildCounter_ + 1));
            file_->truncate(treeEnd);
        } else {
            file_->truncate(kNtxPageSize);
            knownSize_ = kNtxPageSize;
            std::uint64_t end = kNtxPageSize;
            const std::uint32_t root = writeTree(entries, kNtxPageSize, end);
            setBuiltHeader(root, buildCounter_);
        }
        knownSize_ = treeEnd;
        fileEnd_ = 0;
        ++generation_;
    } catch (...) {
        dropCache();
        headerStale_ = true;
        throw;
    }
}

// The pages a bulk build of n entries writes, every level's.
std::uint64_t NtxIndex::treePageCount(std::size_t n, std::size_t maxKeys) {
    std::uint64_t pages = 0;
    for (;;) {
        const std::size_t level = bulkPageSizes(n, maxKeys).size();
        pages += level;
        if (level == 1) return pages;
        n = level - 1;
    }
}

void NtxIndex::setBuiltHeader(std::uint32_t root, std::uint16_t counter) {
    counter_ = counter;
    root_ = root;
    freePage_ = 0;
    writeHeader();
}

// Writes the tree of the sorted entries as pages from `base` on, one level at a time, leaves
// first; returns the root (the last page written) and raises `end` to the end of what it wrote.
std::uint32_t NtxIndex::writeTree(NtxSortedEntries& entries, std::uint64_t base,
                                  std::uint64_t& end) {
    entries.rewind();
    std::size_t count = entries.size();
    std::uint64_t next = base;
    const std::size_t maxKeys = static_cast<std::size_t>(geometry_.maxKeys);
    const std::size_t itemSize = static_cast<std::size_t>(geometry_.itemSize());
    // An entry of a level above the leaves as it stands in its page after its child: record
    // number and key.
    const std::size_t entrySize = itemSize - 4;
    // The level being written above the leaves: the entries between the pages below, and the
    // children around them.
    std::vector<unsigned char> level;
    std::vector<std::uint32_t> children;
    // Every page starts as a formatted one: offsets naming the slots in order, all else zero. A
    // leaf starts with the bytes every key has in each key place, where the entries know them,
    // so that only the bits in which keys differ are written.
    unsigned char blank[kNtxPageSize];
    NtxPage(blank, geometry_).format();
    unsigned char leafBlank[kNtxPageSize];
    std::memcpy(leafBlank, blank, kNtxPageSize);
    const std::vector<unsigned char> keyBase = entries.keyBase();
    const bool overBase = !keyBase.empty();
    for (std::size_t j = 0; overBase && j < maxKeys; ++j) {
        std::memcpy(leafBlank + geometry_.slotsBegin() + j * itemSize + 8, keyBase.data(),
                    keyBase.size());
    }
    // Pages go out in blocks of up to 256 KB; a build of several blocks has each written on a
    // thread while the next one is filled.
    constexpr std::size_t kImagePages = 256;
    const std::size_t imagePages = std::min(kImagePages, count / maxKeys + 1);
    detail::BlockWriter out(*file_, imagePages * kNtxPageSize,
                            count / maxKeys >= kWriteOnAThreadFrom * kImagePages);
    bool leaves = true;
    for (;;) {
        std::vector<std::size_t> sizes = bulkPageSizes(count, maxKeys);
        if (next + sizes.size() * kNtxPageSize > std::numeric_limits<std::uint32_t>::max()) {
            fail("the index would grow beyond 4 GB");
        }
        std::vector<unsigned char> upper((sizes.size() - 1) * entrySize);
        std::vector<std::uint32_t> upperChildren;
        upperChildren.reserve(sizes.size());
        std::size_t from = 0;
        std::size_t inImage = 0;
        const std::uint64_t levelStart = next;
        for (std::size_t p = 0; p < sizes.size(); ++p) {
            const std::size_t n = sizes[p];
            // Entry j in slot j and the last child in slot n, as bulk-built pages of other tools
            // are laid out.
            unsigned char* page = out.block() + inImage * kNtxPageSize;
            std::memcpy(page, leaves ? leafBlank : blank, kNtxPageSize);
            detail::storeU16(page, static_cast<std::uint16_t>(n));
            unsigned char* slot = page + geometry_.slotsBegin();
            unsigned char* between = p + 1 < sizes.size() ? upper.data() + p * entrySize : nullptr;
            if (leaves) {
                entries.next(n, slot + 4, itemSize, overBase);
                // The places beyond the page's keys stay as a formatted page has them.
                std::memset(slot + n * itemSize, 0,
                            kNtxPageSize - geometry_.slotsBegin() - n * itemSize);
                if (between != nullptr) entries.next(1, between, entrySize, false);
            } else {
                for (std::size_t j = 0; j < n; ++j, slot += itemSize) {
                    detail::storeU32(slot, children[from + j]);
                    std::memcpy(slot + 4, level.data() + (from + j) * entrySize, entrySize);
                }
                detail::storeU32(slot, children[from + n]);
                if (between != nullptr) {
                    std::memcpy(between, level.data() + (from + n) * entrySize, entrySize);
                }
            }
            ++inImage;
            from += n + 1;
            upperChildren.push_back(static_cast<std::uint32_t>(levelStart + p * kNtxPageSize));
            if (inImage == imagePages || p + 1 == sizes.size()) {
                out.write(next, inImage * kNtxPageSize);
                next += inImage * kNtxPageSize;
                inImage = 0;
            }
        }
        if (sizes.size() == 1) break;
        level = std::move(upper);
        count = sizes.size() - 1;
        children = std::move(upperChildren);
        leaves = false;
    }
    out.finish();
    end = std::max(end, next);
    return static_cast<std::uint32_t>(next - kNtxPageSize);
}

// Leaves that changes read are kept in indexes of up to this size, whose leaves scattered
// changes meet again often enough that reading them again costs more than the memory (20,000
// updates of the benchmark: 10 % slower letting go at a 4.5 MB index, 11 % faster at 45 MB).
constexpr std::uint64_t kKeepLeavesUpTo = std::uint64_t{16} << 20;

// --- pages of a write --------------------------------------------------------------------------

std::uint32_t NtxIndex::allocatePage() {
    std::uint32_t offset;
    if (freePage_ != 0) {
        offset = freePage_;
        NtxPage p = page(offset);
        std::uint32_t next = p.child(0);
        if (p.count() != 0 || offset == root_ || next == offset) {
            char text[100];
            std::snprintf(text, sizeof text, "free page at offset %u is in use",
                          static_cast<unsigned>(offset));
            fail(text);
        }
        freePage_ = next;
    } else {
        if (fileEnd_ == 0) {
            // The size read with the header, grown by our own writes: another program that
            // added pages has changed the header, which made this operation read both again.
            fileEnd_ = (knownSize_ + kNtxPageSize - 1) / kNtxPageSize * kNtxPageSize;
        }
        if (fileEnd_ + kNtxPageSize > std::numeric_limits<std::uint32_t>::max()) {
            fail("the index would grow beyond 4 GB");
        }
        offset = static_cast<std::uint32_t>(fileEnd_);
        fileEnd_ += kNtxPageSize;
        cache_.add(offset);
    }
    writablePage(offset).format();
    cache_.forgetSubtreeKeys(offset);
    return offset;
}

void NtxIndex::freePage(std::uint32_t offset) {
    writablePage(offset).makeFree(freePage_);
    freePage_ = offset;
    cache_.forgetSubtreeKeys(offset);
}

void NtxIndex::commit(std::uint64_t since) {
    // Pages new at the end of the file go first: until a page that is in use names them, a
    // failure leaves the index as it was. The header goes last, through the view where there
    // is one. A page goes out with a plain write the first time this object writes it: the
    // first store into a page of a shared view costs a page fault, and most pages of an index
    // are changed once in a long while (the system takes the write permission back from a page
    // each time it writes it to disk), so a write costs less than a store into the view, on a
    // virtual machine several times less. A page written again (the leaf that takes key after
    // key of a run of changes, the header) is worth the fault: it stays writable, and its next
    // changes are stores without a system call. On a RAM disk every page goes into the view:
    // the page was read through it, which left it writable, and nothing takes that back.
    cache_.dirtyPages(dirty_);
    unsynced_ = true;
    const std::vector<detail::NtxPageCache::Page*>& dirty = dirty_;
    const bool throughView = view_ != nullptr && writeThroughView_;
    const std::uint64_t held = knownSize_;  // the pages the file holds already
    for (bool fresh : {true, false}) {
        for (auto* page : dirty) {
            const std::uint64_t end = std::uint64_t{page->offset} + kNtxPageSize;
            if ((end > held) != fresh) continue;
            // Only pages the file holds already are stored into the view (it never lengthens
            // the file); stores and writes alike come before the header, in this order for
            // readers in other programs.
            const bool intoView =
                !fresh && throughView && (page->written || firstWritesThroughView_);
            if (intoView) {
                std::memcpy(view_ + page->offset, page->bytes, kNtxPageSize);
            } else {
                file_->writeAt(page->offset, page->bytes, kNtxPageSize);
            }
            if (!intoView || !page->written) {
                // A leaf of a large index read for this change alone, which no change met
                // lately, is let go: scattered changes would otherwise fill memory with leaves
                // they seldom meet again, every new page costing the system fresh memory.
                std::uint32_t& lately = letGoLately_[page->offset / kNtxPageSize % kLetGo];
                if (!fresh && knownSize_ > kKeepLeavesUpTo && page->added > since &&
                    NtxPage(page->bytes, geometry_).isLeaf()) {
                    if (lately == page->offset) {
                        lately = 0;
                    } else {
                        lately = page->offset;
                        letGo_.push_back(page->offset);
                    }
                }
            }
            page->written = true;
            knownSize_ = std::max(knownSize_, end);
        }
    }
    counter_ = static_cast<std::uint16_t>(counter_ + 1);
    unsigned char h[kNtxHdrVolatileEnd];
    detail::storeU16(h + kNtxHdrSignature, kNtxSignature);
    detail::storeU16(h + kNtxHdrUpdateCounter, counter_);
    detail::storeU32(h + kNtxHdrRoot, root_);
    detail::storeU32(h + kNtxHdrFreePage, freePage_);
    if (throughView) {
        // The pages are in the file before the header that announces them.
        std::atomic_thread_fence(std::memory_order_release);
        std::memcpy(view_, h, sizeof h);
    } else {
        file_->writeAt(0, h, sizeof h);
    }
    std::copy(h, h + sizeof h, seenHeader_);
    cache_.clearDirty();
    for (std::uint32_t offset : letGo_) cache_.release(offset);
    letGo_.clear();
    fileEnd_ = 0;
    ++generation_;
}

// --- insert ------------------------------------------------------------------------------------

bool NtxIndex::containsKey(std::string_view key) {
    Path guard;
    std::uint32_t offset = root_;
    for (;;) {
        NtxPage p = page(offset);
        int i = p.lowerBound(key, 0);
        if (i < p.count() && p.key(i) == key) return true;
        enter(guard, offset, i);
        if (p.isLeaf()) return false;
        offset = p.child(i);
    }
}

bool NtxIndex::insert(std::string_view key, std::uint32_t recno) {
    Operation op(*this, true);
    const std::uint64_t since = cache_.now();
    if (!insertEntry(key, recno)) return false;
    commit(since);
    return true;
}

bool NtxIndex::remove(std::string_view key, std::uint32_t recno) {
    Operation op(*this, true);
    const std::uint64_t since = cache_.now();
    if (!removeEntry(key, recno)) return false;
    commit(since);
    return true;
}

NtxIndex::Replaced NtxIndex::replace(std::string_view oldKey, std::string_view newKey,
                                     std::uint32_t recno) {
    Operation op(*this, true);
    const std::uint64_t since = cache_.now();
    Replaced done;
    done.removed = removeEntry(oldKey, recno);
    // A unique index holds only the first record of a key, so others are missing by right; in
    // any other index a missing entry means the index does not match the table, and nothing
    // changes so that the caller can report it.
    if (!done.removed && !info_.unique) return done;
    done.inserted = insertEntry(newKey, recno);
    if (done.removed || done.inserted) commit(since);
    return done;
}

bool NtxIndex::insertEntry(std::string_view keyIn, std::uint32_t recno) {
    std::string storage;
    const std::string_view key = fittedKey(keyIn, storage);
    if (info_.unique && containsKey(key)) return false;

    Path path;
    std::uint32_t offset = root_;
    for (;;) {
        NtxPage p = page(offset);
        int i = p.lowerBound(key, recno);
        if (i < p.count() && p.compare(i, key, recno) == 0) return false;
        enter(path, offset, i);
        if (p.isLeaf()) break;
        offset = p.child(i);
    }
    // Every page on the way down gains one key below it, whatever splits follow.
    for (const Level& level : path) cache_.adjustSubtreeKeys(level.page, +1);
    insertInto(path, path.size() - 1, 0, recno, key, 0);
    return true;
}

// Puts (child, recno, key) at path[level]; rightChild, when not 0, becomes the child after the
// new entry (the right half of a split below). A full page splits: its lower half stays, the
// upper half moves to a new page, and the middle entry goes up to the parent.
void NtxIndex::insertInto(Path& path, std::size_t level, std::uint32_t child, std::uint32_t recno,
                          std::string_view key, std::uint32_t rightChild) {
    const std::uint32_t offset = path[level].page;
    const int pos = path[level].index;
    NtxPage p = writablePage(offset);
    if (p.count() < geometry_.maxKeys) {
        p.insertAt(pos, child, recno, key);
        if (rightChild != 0) p.setChild(pos + 1, rightChild);
        return;
    }

    // The full page's entries with the new one at pos, read from a copy of the page (the keys
    // are views into it), and the children around them.
    unsigned char copy[kNtxPageSize];
    std::memcpy(copy, loadPage(offset), kNtxPageSize);
    const NtxPage old(copy, geometry_);
    const int total = old.count() + 1;
    auto entry = [&](int j) {
        if (j == pos) return std::pair(recno, key);
        const int i = j < pos ? j : j - 1;
        return std::pair(old.recno(i), old.key(i));
    };
    std::array<std::uint32_t, kNtxPageSize / kNtxItemOverhead + 2> children{};
    for (int j = 0, i = 0; j <= total; ++j) {
        children[static_cast<std::size_t>(j)] = j == pos ? child : old.child(i++);
    }
    if (rightChild != 0) children[static_cast<std::size_t>(pos) + 1] = rightChild;

    const int mid = geometry_.maxKeys / 2;
    const std::uint32_t right = allocatePage();
    fillPage(writablePage(offset), static_cast<std::size_t>(mid), children.data(),
             [&](std::size_t j) { return entry(static_cast<int>(j)); });
    fillPage(writablePage(right), static_cast<std::size_t>(total - mid - 1),
             children.data() + mid + 1,
             [&](std::size_t j) { return entry(mid + 1 + static_cast<int>(j)); });
    cache_.forgetSubtreeKeys(offset);

    const auto [middleRecno, middleKey] = entry(mid);
    if (level == 0) {
        const std::uint32_t newRoot = allocatePage();
        NtxPage r = writablePage(newRoot);
        r.insertAt(0, offset, middleRecno, middleKey);
        r.setChild(1, right);
        root_ = newRoot;
        return;
    }
    insertInto(path, level - 1, offset, middleRecno, middleKey, right);
}

// --- remove ------------------------------------------------------------------------------------

bool NtxIndex::removeEntry(std::string_view keyIn, std::uint32_t recno) {
    Path path;
    std::string storage;
    if (!findEntry(fittedKey(keyIn, storage), recno, path)) return false;

    const Level hit = path.back();
    NtxPage hitPage = writablePage(hit.page);
    if (hitPage.isLeaf()) {
        hitPage.removeAt(hit.index);
    } else {
        // An inner entry is replaced by its predecessor, the last entry of the leaf that ends
        // its left subtree; the key then leaves that leaf.
        std::uint32_t offset = hitPage.child(hit.index);
        for (;;) {
            NtxPage p = page(offset);
            if (p.isLeaf()) {
                enter(path, offset, p.count() - 1);
                break;
            }
            enter(path, offset, p.count());
            offset = p.child(p.count());
        }
        NtxPage leaf = writablePage(path.back().page);
        if (leaf.count() == 0) fail("an inner entry has an empty leaf below it");
        const int last = leaf.count() - 1;
        hitPage.setEntry(hit.index, leaf.recno(last), std::string(leaf.key(last)));
        leaf.removeAt(last);
    }
    for (const Level& level : path) cache_.adjustSubtreeKeys(level.page, -1);
    fixUnderflow(path, path.size() - 1);
    return true;
}

// Restores at least half the maximum in every page from path[level] up: borrow one entry from
// a sibling that has more than half (through the parent), or merge with a sibling. A root
// without keys but with a child gives way to that child.
void NtxIndex::fixUnderflow(Path& path, std::size_t level) {
    const int half = geometry_.maxKeys / 2;
    for (; level > 0; --level) {
        if (page(path[level].page).count() >= half) break;
        const std::uint32_t parentOffset = path[level - 1].page;
        const int index = path[level - 1].index;
        NtxPage parent = page(parentOffset);
        if (parent.count() == 0) fail("an inner page has no keys");
        if (index > 0 && page(parent.child(index - 1)).count() > half) {
            borrowFromLeft(parentOffset, index);
            break;
        }
        if (index < parent.count() && page(parent.child(index + 1)).count() > half) {
            borrowFromRight(parentOffset, index);
            break;
        }
        mergeChildren(parentOffset, index > 0 ? index - 1 : index);
    }
    NtxPage root = page(root_);
    if (root.count() == 0 && !root.isLeaf()) {
        const std::uint32_t old = root_;
        root_ = root.child(0);
        freePage(old);
    }
}

void NtxIndex::borrowFromLeft(std::uint32_t parentOffset, int index) {
    NtxPage parent = writablePage(parentOffset);
    const std::uint32_t leftOffset = parent.child(index - 1);
    const std::uint32_t pageOffset = parent.child(index);
    NtxPage left = writablePage(leftOffset);
    NtxPage p = writablePage(pageOffset);

    // The separator comes down in front of the page, the left sibling's last key goes up.
    const int n = left.count();
    p.insertAt(0, left.child(n), parent.recno(index - 1), std::string(parent.key(index - 1)));
    const std::string upKey(left.key(n - 1));
    const std::uint32_t upRecno = left.recno(n - 1);
    const std::uint32_t upChild = left.child(n - 1);
    left.removeAt(n - 1);
    left.setChild(n - 1, upChild);
    parent.setEntry(index - 1, upRecno, upKey);
    cache_.forgetSubtreeKeys(leftOffset);
    cache_.forgetSubtreeKeys(pageOffset);
}

void NtxIndex::borrowFromRight(std::uint32_t parentOffset, int index) {
    NtxPage parent = writablePage(parentOffset);
    const std::uint32_t pageOffset = parent.child(index);
    const std::uint32_t rightOffset = parent.child(index + 1);
    NtxPage p = writablePage(pageOffset);
    NtxPage right = writablePage(rightOffset);

    // The separator comes down behind the page, the right sibling's first key goes up.
    const int n = p.count();
    p.insertAt(n, p.child(n), parent.recno(index), std::string(parent.key(index)));
    p.setChild(n + 1, right.child(0));
    parent.setEntry(index, right.recno(0), std::string(right.key(0)));
    right.removeAt(0);
    cache_.forgetSubtreeKeys(pageOffset);
    cache_.forgetSubtreeKeys(rightOffset);
}

// Merges child index + 1 of the parent into child index, with the separator between them.
void NtxIndex::mergeChildren(std::uint32_t parentOffset, int index) {
    NtxPage parent = writablePage(parentOffset);
    const std::uint32_t leftOffset = parent.child(index);
    const std::uint32_t rightOffset = parent.child(index + 1);
    NtxPage left = writablePage(leftOffset);
    NtxPage right = writablePage(rightOffset);
    if (left.count() + 1 + right.count() > geometry_.maxKeys) {
        fail("sibling pages are too full to merge");
    }

    int n = left.count();
    left.insertAt(n, left.child(n), parent.recno(index), std::string(parent.key(index)));
    for (int j = 0; j < right.count(); ++j) {
        n = left.count();
        left.insertAt(n, right.child(j), right.recno(j), right.key(j));
    }
    left.setChild(left.count(), right.child(right.count()));
    parent.removeAt(index);
    parent.setChild(index, leftOffset);
    freePage(rightOffset);
    cache_.forgetSubtreeKeys(leftOffset);
}

}  // namespace dbf
