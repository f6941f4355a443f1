// Reading an NTX index: the header, pages through the cache, the cursor's seeks, skips and counts.
#include "platform/dbf/ntxindex.h"

#include "platform/dbf/formaterror.h"
#include "platform/dbf/ntxfilemap.h"
#include "platform/dbf/viewread.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace dbf {

using detail::loadU16;
using detail::loadU32;
using detail::NtxPage;

namespace {

// Pages read from the file at once when one is missing from the cache.
constexpr std::size_t kReadAheadPages = 16;
// How many entries ahead a step hints the table at the record it will land on.
constexpr int kHintAhead = 4;
// Pages copied without the read lock, in an index the cache holds whole, come in aligned runs
// of this many: one look at the lock stands for the whole run, and every page of the file is
// copied once.
constexpr std::size_t kCopyRunPages = 64;

std::string readText(const unsigned char* p) {
    std::size_t n = 0;
    while (n < kNtxTextSize && p[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

// --- operations ------------------------------------------------------------------------------

NtxIndex::Operation::Operation(NtxIndex& index, bool writes)
    : index_(index), exceptions_(std::uncaught_exceptions()), writes_(writes) {
    index_.writing_ = writes;
    index_.cache_.trim();
    if (!index_.headerStale_ && !index_.headerMoved()) return;
    // Another program changed the index (or our own write failed half-way): read what it
    // wrote, the header too, only once it is done (a rebuild cuts the file before it writes
    // the new tree and header).
    if (!writes && index_.readLock_) index_.lockForReading();
    index_.headerStale_ = true;
    index_.refresh();
}

NtxIndex::Operation::~Operation() {
    index_.writing_ = false;
    index_.stepping_ = 0;
    index_.passingUsed_ = 0;
    if (index_.readLockHeld_) {
        index_.readLockHeld_ = false;
        try {
            index_.readUnlock_();
        } catch (...) {
            // Closing the file releases it at the latest.
        }
    }
    if (std::uncaught_exceptions() <= exceptions_) return;
    // The cursor's path may be half built: find the position again by its key next time.
    ++index_.generation_;
    if (writes_) {
        // Pages changed in the cache may not be on disk: forget them and read the header anew.
        index_.dropCache();
        index_.headerStale_ = true;
        index_.fileEnd_ = 0;
    }
}

// --- opening -----------------------------------------------------------------------------------

NtxIndex::NtxIndex(std::unique_ptr<File> file) : file_(std::move(file)), filePath_(file_->path()) {
    if (auto* mappable = dynamic_cast<MappableFile*>(file_.get())) {
        // Page offsets are 32 bits: a view of 4 GB covers every page the index can have.
        view_ = mappable->mapReadWrite(0, std::size_t{1} << 32);
        pageView_ = view_ != nullptr ? view_ : mappable->mapGrowing(0, std::size_t{1} << 32);
        firstWritesThroughView_ = view_ != nullptr && mappable->viewStaysWritable();
    }
}

void NtxIndex::viewHeader() {
    if (view_ != nullptr) {
        mappedHeader_ = view_;
    } else if (auto* mappable = dynamic_cast<MappableFile*>(file_.get())) {
        mappedHeader_ = mappable->mapReadOnly(0, kNtxPageSize);
    }
}

NtxIndex::~NtxIndex() = default;

std::unique_ptr<NtxIndex> NtxIndex::create(std::unique_ptr<File> file, NtxKeyInfo info,
                                           const std::vector<NtxEntry>& entries) {
    NtxKeyBatch batch(
        info.keySize >= 1 && info.keySize <= static_cast<int>(kNtxMaxKeySize) ? info.keySize : 1);
    batch.reserve(entries.size());
    for (const NtxEntry& e : entries) batch.add(e.key, e.recno);
    return create(std::move(file), std::move(info), std::move(batch));
}

std::unique_ptr<NtxIndex> NtxIndex::create(std::unique_ptr<File> file, NtxKeyInfo info,
                                           const NtxKeyBatch& entries) {
    auto index = described(std::move(file), std::move(info));
    NtxKeyBatch::Order order = index->orderOf(entries);
    index->build(order, 1, false, false);
    return index;
}

std::unique_ptr<NtxIndex> NtxIndex::create(std::unique_ptr<File> file, NtxKeyInfo info,
                                           NtxKeyBatch&& entries) {
    auto index = described(std::move(file), std::move(info));
    NtxKeyBatch::Order order = index->orderOf(std::move(entries));
    index->build(order, 1, false, false);
    return index;
}

std::unique_ptr<NtxIndex> NtxIndex::create(std::unique_ptr<File> file, NtxKeyInfo info,
                                           NtxSortedEntries& entries) {
    auto index = described(std::move(file), std::move(info));
    index->build(entries, 1, false, false);
    return index;
}

std::unique_ptr<NtxIndex> NtxIndex::rebuildShared(std::unique_ptr<File> file, NtxKeyInfo info,
                                                  NtxSortedEntries& entries, bool durable) {
    unsigned char h[kNtxHdrRoot] = {};
    file->readAt(0, h, sizeof h);
    const auto counter = static_cast<std::uint16_t>(loadU16(h + kNtxHdrUpdateCounter) + 1);
    auto index = described(std::move(file), std::move(info));
    index->build(entries, counter, true, durable);
    return index;
}

std::unique_ptr<NtxIndex> NtxIndex::described(std::unique_ptr<File> file, NtxKeyInfo info) {
    if (info.keySize < 1 || info.keySize > static_cast<int>(kNtxMaxKeySize)) {
        throw std::invalid_argument("NTX key size must be 1 to 256");
    }
    if (info.expression.size() >= kNtxTextSize || info.condition.size() >= kNtxTextSize) {
        throw std::invalid_argument("NTX key expression or condition longer than 255 bytes");
    }
    std::unique_ptr<NtxIndex> index(new NtxIndex(std::move(file)));
    index->info_ = std::move(info);
    index->geometry_ = {index->info_.keySize, dbf::maxKeysPerPage(index->info_.keySize)};
    return index;
}

void NtxIndex::build(NtxSortedEntries& entries, std::uint16_t counter, bool besideOldTree,
                     bool syncBetween) {
    buildCounter_ = counter;
    rebuildTree(entries, besideOldTree, syncBetween);
    buildCounter_ = 1;
    // The header page exists now; a view of it spares the header check a read.
    viewHeader();
}

std::unique_ptr<NtxIndex> NtxIndex::open(std::unique_ptr<File> file) {
    std::unique_ptr<NtxIndex> index(new NtxIndex(std::move(file)));
    index->readHeader();
    index->viewHeader();
    index->page(index->root_);
    return index;
}

void NtxIndex::fail(const std::string& reason) const {
    throw FormatError(filePath_, reason);
}

namespace {

// Checks the key geometry of a header page and takes the key's description from it; returns the
// maximum of keys per page. Throws FormatError.
int parseKeyInfo(const unsigned char* h, const std::string& path, NtxKeyInfo& info) {
    auto fail = [&](const std::string& reason) { throw FormatError(path, reason); };
    char text[160];
    unsigned signature = loadU16(h + kNtxHdrSignature);
    if (signature != kNtxSignature) {
        std::snprintf(text, sizeof text, "not an NTX index (signature %u)", signature);
        fail(text);
    }
    int keySize = loadU16(h + kNtxHdrKeySize);
    int itemSize = loadU16(h + kNtxHdrItemSize);
    int maxKeys = loadU16(h + kNtxHdrMaxKeys);
    if (keySize < 1 || keySize > static_cast<int>(kNtxMaxKeySize)) {
        std::snprintf(text, sizeof text, "key size %d is not between 1 and 256", keySize);
        fail(text);
    }
    if (itemSize != keySize + static_cast<int>(kNtxItemOverhead)) {
        std::snprintf(text, sizeof text, "item size %d does not match key size %d", itemSize,
                      keySize);
        fail(text);
    }
    // Besides the even maximum that we write, accept the odd one a tool may write without
    // lowering it: the page holds that many slots just as well.
    int unlowered = static_cast<int>(kNtxPageSize - kNtxPageOffsets) / (keySize + 10) - 1;
    if (maxKeys != dbf::maxKeysPerPage(keySize) && maxKeys != unlowered) {
        std::snprintf(text, sizeof text, "maximum of %d keys per page does not fit key size %d",
                      maxKeys, keySize);
        fail(text);
    }
    info.expression = readText(h + kNtxHdrExpression);
    info.keySize = keySize;
    info.decimals = loadU16(h + kNtxHdrKeyDecimals);
    info.unique = h[kNtxHdrUnique] != 0;
    info.descending = h[kNtxHdrDescending] != 0;
    info.condition = readText(h + kNtxHdrCondition);
    return maxKeys;
}

}  // namespace

NtxKeyInfo NtxIndex::readKeyInfo(File& file) {
    unsigned char h[kNtxPageSize];
    if (file.readAt(0, h, sizeof h) < sizeof h) {
        throw FormatError(file.path(), "the file is too short for an index header");
    }
    NtxKeyInfo info;
    parseKeyInfo(h, file.path(), info);
    return info;
}

void NtxIndex::readHeader() {
    unsigned char h[kNtxPageSize];
    if (file_->readAt(0, h, sizeof h) < sizeof h) fail("the file is too short for an index header");

    NtxKeyInfo info;
    const int maxKeys = parseKeyInfo(h, filePath_, info);
    char text[160];
    std::uint32_t root = loadU32(h + kNtxHdrRoot);
    std::uint32_t freePage = loadU32(h + kNtxHdrFreePage);
    std::uint64_t size = file_->size();
    knownSize_ = size;
    if (root == 0 || root % kNtxPageSize != 0 || root + kNtxPageSize > size) {
        std::snprintf(text, sizeof text, "root page offset %u is not a page of the file",
                      static_cast<unsigned>(root));
        fail(text);
    }
    if (freePage != 0 && (freePage % kNtxPageSize != 0 || freePage + kNtxPageSize > size)) {
        std::snprintf(text, sizeof text, "free page offset %u is not a page of the file",
                      static_cast<unsigned>(freePage));
        fail(text);
    }

    info_ = std::move(info);
    geometry_ = {info_.keySize, maxKeys};
    counter_ = loadU16(h + kNtxHdrUpdateCounter);
    root_ = root;
    freePage_ = freePage;
    std::memcpy(seenHeader_, h, sizeof seenHeader_);
    headerStale_ = false;
}

void NtxIndex::writeHeader() {
    unsigned char h[kNtxPageSize] = {};
    detail::storeU16(h + kNtxHdrSignature, kNtxSignature);
    detail::storeU16(h + kNtxHdrUpdateCounter, counter_);
    detail::storeU32(h + kNtxHdrRoot, root_);
    detail::storeU32(h + kNtxHdrFreePage, freePage_);
    detail::storeU16(h + kNtxHdrItemSize, static_cast<std::uint16_t>(geometry_.itemSize()));
    detail::storeU16(h + kNtxHdrKeySize, static_cast<std::uint16_t>(info_.keySize));
    detail::storeU16(h + kNtxHdrKeyDecimals, static_cast<std::uint16_t>(info_.decimals));
    detail::storeU16(h + kNtxHdrMaxKeys, static_cast<std::uint16_t>(geometry_.maxKeys));
    detail::storeU16(h + kNtxHdrHalfKeys, static_cast<std::uint16_t>(geometry_.maxKeys / 2));
    std::memcpy(h + kNtxHdrExpression, info_.expression.data(), info_.expression.size());
    h[kNtxHdrUnique] = info_.unique ? 1 : 0;
    h[kNtxHdrDescending] = info_.descending ? 1 : 0;
    std::memcpy(h + kNtxHdrCondition, info_.condition.data(), info_.condition.size());
    unsynced_ = true;
    file_->writeAt(0, h, sizeof h);
    std::memcpy(seenHeader_, h, sizeof seenHeader_);
    headerStale_ = false;
}

// --- the cache ---------------------------------------------------------------------------------

bool NtxIndex::headerMoved() {
    unsigned char now[sizeof seenHeader_];
    if (mappedHeader_ != nullptr) {
        std::memcpy(now, mappedHeader_, sizeof now);
    } else if (file_->readAt(0, now, sizeof now) < sizeof now) {
        fail("the file is too short for an index header");
    }
    return std::memcmp(now, seenHeader_, sizeof now) != 0;
}

bool NtxIndex::refresh() {
    if (!headerStale_ && !headerMoved()) return false;
    // Another program changed the index (or our own write failed half-way): nothing cached
    // can be trusted any more.
    dropCache();
    headerStale_ = true;
    readHeader();
    return true;
}

void NtxIndex::setReadLock(std::function<void()> lock, std::function<void()> unlock,
                           std::function<bool()> writerElsewhere) {
    readLock_ = std::move(lock);
    readUnlock_ = std::move(unlock);
    writerElsewhere_ = std::move(writerElsewhere);
}

void NtxIndex::lockForReading() {
    if (readLockHeld_ || !readLock_) return;
    readLock_();
    readLockHeld_ = true;
}

template <class F>
auto NtxIndex::reading(F&& body) -> decltype(body()) {
    const bool eof = eof_, bof = bof_;
    restartKey_.assign(key_);  // a member, so that its buffer is reused from call to call
    const std::uint32_t recno = recno_;
    for (int attempt = 0;; ++attempt) {
        try {
            Operation op(*this, false);
            return body();
        } catch (const RestartRead&) {
            // The cursor goes back to where the operation found it; its path is rebuilt from
            // the entry, since the pages it ran through have been forgotten.
            eof_ = eof;
            bof_ = bof;
            key_.assign(restartKey_);
            recno_ = recno;
            if (attempt >= 16) fail("the index kept changing while it was read");
        }
    }
}

void NtxIndex::dropCache() {
    cache_.clear();
    ++generation_;
}

unsigned char* NtxIndex::loadPage(std::uint32_t offset, bool keep) {
    if (auto* cached = cache_.find(offset)) return cached->bytes;
    for (std::size_t i = 0; i < passingUsed_; ++i) {
        if (passingOffsets_[i] != offset) continue;
        unsigned char* bytes = passing_.get() + i * kNtxPageSize;
        if (!keep) return bytes;
        return cache_.add(offset, bytes).bytes;
    }
    if (offset == 0 || offset % kNtxPageSize != 0) {
        char text[120];
        std::snprintf(text, sizeof text, "page offset %u is not a page of the file",
                      static_cast<unsigned>(offset));
        fail(text);
    }
    if (readLock_ && !writing_ && !readLockHeld_) {
        // Where the header is in view, a copy made without the lock is checked afterwards by one
        // look at the lock and at the header; only when a writer came between is the page read
        // again under the lock.
        if (mappedHeader_ != nullptr && writerElsewhere_) {
            if (unsigned char* bytes = readPages(offset, keep, true)) return bytes;
        }
        // The page's bytes are asked for now, so that they come while the lock is taken; they
        // are read only under it.
        if (pageView_ != nullptr && std::uint64_t{offset} + kNtxPageSize <= knownSize_) {
            for (std::size_t at = 0; at < kNtxPageSize; at += 64)
                __builtin_prefetch(pageView_ + offset + at);
        }
        // Pages come from the file only under the read lock; what was cached before it is
        // good only when nobody changed the index meanwhile.
        lockForReading();
        if (headerMoved()) {
            dropCache();
            headerStale_ = true;
            throw RestartRead{};
        }
    }
    return readPages(offset, keep, false);
}

unsigned char* NtxIndex::readPages(std::uint32_t offset, bool keep, bool unlocked) {
    // The page comes with the pages after it, as far as the cache has room: they are read
    // under the same lock and header, and a cold index then costs one read per run of pages.
    // That pays where the cache holds the whole index, or where the index is walked page after
    // page of the file; seeks scattered over an index larger than the cache read their page
    // alone, since pages read on speculation would only push out the inner pages that the
    // next seeks need.
    const bool walking = stepping_ != 0 || (lastMiss_ != 0 && offset > lastMiss_ &&
                                            offset - lastMiss_ <= kReadAheadPages * kNtxPageSize);
    // A write reads the pages on its way one by one: scattered changes would fill memory with
    // pages read on speculation that they seldom meet again, every new page costing the system
    // a page of fresh memory.
    const bool wholeFits = !writing_ && knownSize_ / kNtxPageSize <= cache_.capacity();
    // A page copied without the lock costs a look at the lock afterwards, a system call. Where
    // the cache holds the whole index, the copy takes the aligned run of pages around the page,
    // so that scattered seeks pay that look once per run and the next seeks find their pages
    // kept. The run comes with one read of the file: the first touch of each memory page of the
    // view costs a fault, on a virtual machine as much as several reads, and scattered seeks
    // would touch nearly every page once. Only on a RAM disk does it come through the view:
    // there the pages it touched stay writable, and the changes that follow store into them
    // instead of writing each page once more (commit).
    const bool copyRun = unlocked && wholeFits && cache_.hasRoom(kCopyRunPages);
    std::uint32_t start = offset;
    std::size_t pages = 1;
    if (copyRun) {
        constexpr std::uint32_t run = kCopyRunPages * kNtxPageSize;
        const std::uint32_t runStart = offset - offset % run;
        start = std::max<std::uint32_t>(kNtxPageSize, runStart);  // page 0 is the header
        pages = (runStart + run - start) / kNtxPageSize;
    } else if ((walking || wholeFits) && cache_.hasRoom(kReadAheadPages)) {
        pages = kReadAheadPages;
    }
    if (copyRun && firstWritesThroughView_ && pageView_ != nullptr)
        return copyRunFromView(offset, start, pages);
    const std::size_t at = (offset - start) / kNtxPageSize;  // the page asked for in the run
    // A single page that a read may pass over is read straight into a page of its own.
    const bool mayPass =
        !walking && !wholeFits && !keep && !writing_ && passingUsed_ < kPassingPages;
    unsigned char* to = nullptr;
    if (mayPass) {
        if (!passing_) passing_ = std::make_unique<unsigned char[]>(kPassingPages * kNtxPageSize);
        to = passing_.get() + passingUsed_ * kNtxPageSize;
    } else {
        readAhead_.resize(pages * kNtxPageSize);
        to = readAhead_.data();
    }
    std::size_t want = pages * kNtxPageSize;
    // Pages the file is known to hold come from its view, a copy without a system call; the
    // view fails only where the file was cut short meanwhile, and the read then says so.
    std::size_t got = 0;
    if (unlocked && pageView_ != nullptr && std::uint64_t{start} + want > knownSize_ &&
        std::uint64_t{offset} + kNtxPageSize <= knownSize_) {
        want = static_cast<std::size_t>(knownSize_ - start) / kNtxPageSize * kNtxPageSize;
    }
    if (pageView_ != nullptr && std::uint64_t{start} + want <= knownSize_ &&
        (!copyRun || firstWritesThroughView_) && detail::readView(to, pageView_ + start, want)) {
        got = want;
    } else {
        got = file_->readAt(start, to, want);
    }
    const std::size_t need = (at + 1) * kNtxPageSize;  // bytes that hold the page asked for
    if (unlocked) {
        // Every writer (ours, another program's) changes pages only while it holds the index's
        // lock, and raises the header's counter before it gives the lock back. So when nobody
        // holds the lock now, a writer whose pages the copy may have met has finished and let
        // go, which shows in the header; only a copy that no writer met passes both looks.
        if (writerElsewhere_()) return nullptr;
        std::atomic_thread_fence(std::memory_order_acquire);
        if (headerMoved() || got < need) return nullptr;
    }
    char text[120];
    if (got < need) {
        std::snprintf(text, sizeof text, "page at offset %u lies beyond the end of the file",
                      static_cast<unsigned>(offset));
        fail(text);
    }
    lastMiss_ = offset;
    knownSize_ = std::max(knownSize_, std::uint64_t{start} + got / kNtxPageSize * kNtxPageSize);
    unsigned char* const asked = to + at * kNtxPageSize;
    const NtxPage read(asked, geometry_);
    std::string problem = read.problem();
    if (!problem.empty()) {
        std::snprintf(text, sizeof text, "page at offset %u: ", static_cast<unsigned>(offset));
        fail(text + problem);
    }
    if (mayPass && read.isLeaf()) {
        passingOffsets_[passingUsed_++] = offset;
        return asked;
    }
    for (std::size_t i = 0; i < got / kNtxPageSize; ++i) {
        // Pages that are cached already (perhaps changed) stay as they are; one that fails its
        // check is left to be read, and reported, when something asks for it.
        if (i == at) continue;
        const auto next = static_cast<std::uint32_t>(start + i * kNtxPageSize);
        unsigned char* bytes = to + i * kNtxPageSize;
        if (cache_.find(next) != nullptr || !NtxPage(bytes, geometry_).problem().empty()) continue;
        cache_.add(next, bytes);
    }
    return cache_.add(offset, asked).bytes;
}

unsigned char* NtxIndex::copyRunFromView(std::uint32_t offset, std::uint32_t start,
                                         std::size_t pages) {
    // Each page goes from the view straight into its place in the cache, and the places are
    // given back when the looks find that a writer may have met the copy: a run of a large
    // index is copied once, not into a buffer first and then again.
    const std::uint64_t held = knownSize_ / kNtxPageSize * kNtxPageSize;
    const std::uint64_t end = std::min<std::uint64_t>(start + pages * kNtxPageSize, held);
    if (std::uint64_t{offset} + kNtxPageSize > end) return nullptr;
    placed_.clear();
    bool copied = true;
    for (std::uint64_t at = start; at < end && copied; at += kNtxPageSize) {
        const auto next = static_cast<std::uint32_t>(at);
        // Pages that are cached already (perhaps changed) stay as they are.
        if (cache_.find(next) != nullptr) continue;
        placed_.push_back(next);
        copied = detail::readView(cache_.place(next).bytes, pageView_ + at, kNtxPageSize);
    }
    // The same two looks as for a copy made into a buffer (readPages).
    bool good = copied && !writerElsewhere_();
    if (good) {
        std::atomic_thread_fence(std::memory_order_acquire);
        good = !headerMoved();
    }
    if (!good) {
        for (std::uint32_t placed : placed_) cache_.release(placed);
        return nullptr;
    }
    // A page that fails its check is left to be read, and reported, when something asks for it;
    // the one asked for is reported now.
    for (std::uint32_t placed : placed_) {
        if (placed == offset) continue;
        if (!NtxPage(cache_.find(placed)->bytes, geometry_).problem().empty())
            cache_.release(placed);
    }
    lastMiss_ = offset;
    unsigned char* const asked = cache_.find(offset)->bytes;
    const std::string problem = NtxPage(asked, geometry_).problem();
    if (!problem.empty()) {
        cache_.release(offset);
        char text[120];
        std::snprintf(text, sizeof text, "page at offset %u: ", static_cast<unsigned>(offset));
        fail(text + problem);
    }
    return asked;
}

NtxPage NtxIndex::page(std::uint32_t offset) {
    return NtxPage(loadPage(offset), geometry_);
}

NtxPage NtxIndex::writablePage(std::uint32_t offset) {
    unsigned char* bytes = loadPage(offset, true);
    cache_.markDirty(*cache_.find(offset));
    return NtxPage(bytes, geometry_);
}

std::string NtxIndex::normalizeKey(std::string_view key) const {
    std::string k(key.substr(0, static_cast<std::size_t>(info_.keySize)));
    k.resize(static_cast<std::size_t>(info_.keySize), ' ');
    return k;
}

std::string_view NtxIndex::fittedKey(std::string_view key, std::string& storage) const {
    if (key.size() == static_cast<std::size_t>(info_.keySize)) return key;
    storage = normalizeKey(key);
    return storage;
}

void NtxIndex::enter(Path& path, std::uint32_t page, int index) const {
    for (const Level& level : path) {
        if (level.page == page) {
            char text[100];
            std::snprintf(text, sizeof text, "the page at offset %u is its own descendant",
                          static_cast<unsigned>(page));
            fail(text);
        }
    }
    if (path.size() >= Path::kMaxDepth) fail("the tree is deeper than a valid index can be");
    path.push_back({page, index});
}

std::int64_t NtxIndex::subtreeKeys(std::uint32_t offset, Path& guard) {
    NtxPage p = page(offset);
    if (p.isLeaf()) return p.count();
    std::int64_t known = cache_.subtreeKeys(offset);
    if (known >= 0) return known;
    enter(guard, offset, 0);
    std::int64_t total = p.count();
    for (int i = 0; i <= p.count(); ++i) total += subtreeKeys(p.child(i), guard);
    guard.pop_back();
    cache_.setSubtreeKeys(offset, total);
    return total;
}

// --- the cursor --------------------------------------------------------------------------------
//
// path_ runs from the root to the current entry. The last level names the entry (page, index);
// each level above names the child it descended into, which is also the index of the entry that
// follows that child's subtree in the order.

void NtxIndex::setEof() {
    path_.clear();
    eof_ = true;
    key_.clear();
    recno_ = 0;
    pathGeneration_ = generation_;
}

void NtxIndex::setCurrent() {
    const Level& at = path_.back();
    NtxPage p = page(at.page);
    key_.assign(p.key(at.index));
    recno_ = p.recno(at.index);
    eof_ = false;
    pathGeneration_ = generation_;
    if (!landingHint_ || writing_) return;
    landingHint_(recno_);
    // Records of an order lie all over the table: asking for the one some steps ahead now lets
    // its bytes come while the steps between are taken.
    const int ahead = at.index + stepping_ * kHintAhead;
    if (stepping_ != 0 && p.isLeaf() && ahead >= 0 && ahead < p.count())
        landingHint_(p.recno(ahead));
}

void NtxIndex::land(bool onEntry) {
    if (onEntry)
        setCurrent();
    else
        setEof();
}

bool NtxIndex::settleForward(Path& path) {
    while (!path.empty() && path.back().index >= page(path.back().page).count()) path.pop_back();
    return !path.empty();
}

bool NtxIndex::settleBackward(Path& path) {
    while (!path.empty() && path.back().index < 0) {
        path.pop_back();
        if (!path.empty()) path.back().index -= 1;
    }
    return !path.empty();
}

bool NtxIndex::descendFirst(Path& path, std::uint32_t offset) {
    for (;;) {
        NtxPage p = page(offset);
        enter(path, offset, 0);
        if (p.isLeaf()) break;
        offset = p.child(0);
    }
    return settleForward(path);
}

bool NtxIndex::descendLast(Path& path, std::uint32_t offset) {
    for (;;) {
        NtxPage p = page(offset);
        if (p.isLeaf()) {
            enter(path, offset, p.count() - 1);
            break;
        }
        enter(path, offset, p.count());
        offset = p.child(p.count());
    }
    return settleBackward(path);
}

bool NtxIndex::stepForward(Path& path) {
    Level& top = path.back();
    NtxPage p = page(top.page);
    top.index += 1;
    return p.isLeaf() ? settleForward(path) : descendFirst(path, p.child(top.index));
}

bool NtxIndex::stepBackward(Path& path) {
    Level& top = path.back();
    NtxPage p = page(top.page);
    if (!p.isLeaf()) return descendLast(path, p.child(top.index));
    top.index -= 1;
    return settleBackward(path);
}

bool NtxIndex::findEntry(std::string_view key, std::uint32_t recno, Path& path) {
    path.clear();
    std::uint32_t offset = root_;
    for (;;) {
        NtxPage p = page(offset);
        int i = p.lowerBound(key, recno);
        enter(path, offset, i);
        if (i < p.count() && p.compare(i, key, recno) == 0) return true;
        if (p.isLeaf()) break;
        offset = p.child(i);
    }
    // Not where record order puts it. Another program may have kept the index with equal keys
    // out of record order (a key changed to a value that other records have goes after them),
    // so the entry may stand anywhere in the run of its key: walk the run outwards from here,
    // both ways at once, across pages.
    Path ahead = path;
    Path behind = path;
    behind.back().index -= 1;
    bool forward = settleForward(ahead);
    bool backward = settleBackward(behind);
    auto matches = [&](const Path& at, bool& inRun) {
        NtxPage p = page(at.back().page);
        inRun = p.key(at.back().index) == key;
        return inRun && p.recno(at.back().index) == recno;
    };
    while (forward || backward) {
        if (forward) {
            if (matches(ahead, forward)) {
                path = ahead;
                return true;
            }
            forward = forward && stepForward(ahead);
        }
        if (backward) {
            if (matches(behind, backward)) {
                path = behind;
                return true;
            }
            backward = backward && stepBackward(behind);
        }
    }
    return false;
}

bool NtxIndex::lowerBound(const std::string& key, std::uint32_t recno) {
    if (findEntry(key, recno, path_)) {
        setCurrent();
        return true;
    }
    land(settleForward(path_));
    return false;
}

void NtxIndex::seekPrefix(std::string_view prefix, bool upper) {
    path_.clear();
    std::uint32_t offset = root_;
    for (;;) {
        NtxPage p = page(offset);
        int i = upper ? p.upperBoundPrefix(prefix) : p.lowerBoundPrefix(prefix);
        enter(path_, offset, i);
        if (p.isLeaf()) break;
        offset = p.child(i);
    }
    land(settleForward(path_));
}

bool NtxIndex::ensurePosition() {
    if (eof_ || pathGeneration_ == generation_) return true;
    return lowerBound(normalizeKey(key_), recno_);
}

bool NtxIndex::doNext() {
    bof_ = false;
    if (eof_) return false;
    // When the current entry has gone, the cursor already stands on the one that followed it.
    if (!ensurePosition()) return !eof_;
    land(stepForward(path_));
    return !eof_;
}

bool NtxIndex::doPrev() {
    if (!eof_) ensurePosition();
    if (eof_) {
        path_.clear();
        land(descendLast(path_, root_));
        bof_ = eof_;
        return !eof_;
    }
    Path saved = path_;
    land(stepBackward(path_));
    if (eof_) {
        path_ = saved;
        setCurrent();
        bof_ = true;
        return false;
    }
    bof_ = false;
    return true;
}

bool NtxIndex::goTop() {
    return reading([&] {
        path_.clear();
        land(descendFirst(path_, root_));
        bof_ = eof_;
        return !eof_;
    });
}

bool NtxIndex::goBottom() {
    return reading([&] {
        path_.clear();
        land(descendLast(path_, root_));
        bof_ = eof_;
        return !eof_;
    });
}

std::vector<std::uint32_t> NtxIndex::recordsWithPrefix(std::string_view prefixIn,
                                                       std::string_view scope) {
    return reading([&] {
        std::vector<std::uint32_t> records;
        bof_ = false;
        const std::string_view prefix = prefixIn.substr(0, static_cast<std::size_t>(info_.keySize));
        seekPrefix(prefix, false);
        while (!eof_ && std::string_view(key_).starts_with(prefix) &&
               std::string_view(key_).starts_with(scope)) {
            records.push_back(recno_);
            if (!doNext()) break;
        }
        return records;
    });
}

bool NtxIndex::seek(std::string_view prefixIn, bool last) {
    return reading([&] {
        bof_ = false;
        std::string_view prefix = prefixIn.substr(0, static_cast<std::size_t>(info_.keySize));
        if (!last) {
            seekPrefix(prefix, false);
            return !eof_ && std::string_view(key_).starts_with(prefix);
        }
        // The last entry with the prefix is the one before the first entry beyond it.
        seekPrefix(prefix, true);
        Path beyond = path_;
        bool beyondEof = eof_;
        land(eof_ ? descendLast(path_, root_) : stepBackward(path_));
        if (!eof_ && std::string_view(key_).starts_with(prefix)) return true;
        path_ = beyond;
        if (beyondEof)
            setEof();
        else
            setCurrent();
        return false;
    });
}

bool NtxIndex::locate(std::string_view key, std::uint32_t recno) {
    return reading([&] {
        bof_ = false;
        return lowerBound(normalizeKey(key), recno);
    });
}

bool NtxIndex::next() {
    return reading([&] {
        stepping_ = 1;
        return doNext();
    });
}

bool NtxIndex::prev() {
    return reading([&] {
        stepping_ = -1;
        return doPrev();
    });
}

bool NtxIndex::skip(std::int64_t n) {
    return reading([&] {
        stepping_ = n < 0 ? -1 : 1;
        std::int64_t left = n;  // a restarted read counts again
        for (; left > 0; --left) {
            if (!doNext()) return false;
        }
        for (; left < 0; ++left) {
            if (!doPrev()) return false;
        }
        return !eof_;
    });
}

std::uint32_t NtxIndex::keyNo() {
    return reading([&]() -> std::uint32_t {
        if (!eof_) ensurePosition();
        if (eof_) return 0;
        Path guard;
        std::int64_t before = 0;
        for (std::size_t l = 0; l < path_.size(); ++l) {
            NtxPage p = page(path_[l].page);
            int index = path_[l].index;
            if (p.isLeaf()) {
                before += index;
                continue;
            }
            for (int k = 0; k < index; ++k) before += subtreeKeys(p.child(k), guard) + 1;
            if (l + 1 == path_.size()) before += subtreeKeys(p.child(index), guard);
        }
        return static_cast<std::uint32_t>(before + 1);
    });
}

bool NtxIndex::goKeyNo(std::uint32_t n) {
    return reading([&] {
        bof_ = false;
        path_.clear();
        if (n == 0) {
            setEof();
            return false;
        }
        std::int64_t rest = static_cast<std::int64_t>(n) - 1;
        std::uint32_t offset = root_;
        Path guard;
        for (;;) {
            NtxPage p = page(offset);
            if (p.isLeaf()) {
                if (rest >= p.count()) break;
                enter(path_, offset, static_cast<int>(rest));
                setCurrent();
                return true;
            }
            bool descended = false;
            for (int k = 0; k <= p.count() && !descended; ++k) {
                std::int64_t below = subtreeKeys(p.child(k), guard);
                if (rest < below) {
                    enter(path_, offset, k);
                    offset = p.child(k);
                    descended = true;
                } else if (k < p.count() && rest == below) {
                    enter(path_, offset, k);
                    setCurrent();
                    return true;
                } else {
                    rest -= below + 1;
                }
            }
            if (!descended) break;
        }
        setEof();
        return false;
    });
}

std::uint32_t NtxIndex::keyCount() {
    return reading([&] {
        Path guard;
        return static_cast<std::uint32_t>(subtreeKeys(root_, guard));
    });
}

}  // namespace dbf
