#pragma once
// One NTX index file: a B-tree of 1024-byte pages holding (key, record number) entries in
// ascending order of the key bytes, equal keys in record-number order. This layer works on key
// bytes; the table server evaluates the key expression and hands over the bytes.
//
// Keys: every key given to this class is brought to the index's key size first, cut or padded
// with blanks, as the key expression's value is when it is stored.
//
// Sharing: other programs may change the file while it is open here. Each public operation
// that reads pages first compares the header's changing fields (update counter, root, free
// list) with what it saw last and forgets every cached page when they differ. Writes (rebuild,
// insert, remove) must run under the index file's lock, held exclusively by the caller; they
// write the changed pages first and the header, with the counter raised by one, last.
//
// Cursor: the index has one current position, an entry or end of file. It is kept as the
// entry's (key, record number), so that it survives changes by others and by our own writes:
// after a change the position is found again by that pair, and when the entry has gone the
// cursor stands on the entry that followed it.
//
// Damaged files: open() refuses a header that does not describe a usable index, and every
// page is checked when it is read; a fault throws dbf::FormatError and never makes the index
// read beyond the file or walk in a circle. File errors come as dbf::IoError from the File.

#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxkeybatch.h"
#include "platform/dbf/ntxpage.h"
#include "platform/dbf/ntxpagecache.h"
#include "platform/dbf/ntxsortedentries.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

// The description of an index that its header keeps.
struct NtxKeyInfo {
    std::string expression;   // key expression text as stored (bytes, at most 255)
    int keySize = 0;          // 1..256
    int decimals = 0;         // decimals of a numeric key
    bool unique = false;      // only the first record of each key is in the index
    bool descending = false;  // kept in the header; the tree itself is always ascending
    std::string condition;    // condition text as stored (at most 255 bytes), not evaluated here
};

struct NtxEntry {
    std::string key;
    std::uint32_t recno = 0;
};

class NtxIndex {
public:
    // Writes a new index into the (empty or to be replaced) file: the header and the entries,
    // filled into pages as a bulk build does. Throws std::invalid_argument for a key size
    // outside 1..256 or a text longer than 255 bytes.
    static std::unique_ptr<NtxIndex> create(std::unique_ptr<File> file, NtxKeyInfo info,
                                            const std::vector<NtxEntry>& entries = {});
    static std::unique_ptr<NtxIndex> create(std::unique_ptr<File> file, NtxKeyInfo info,
                                            const NtxKeyBatch& entries);
    // The same, using the batch up: its memory serves the build.
    static std::unique_ptr<NtxIndex> create(std::unique_ptr<File> file, NtxKeyInfo info,
                                            NtxKeyBatch&& entries);
    // The same from entries in the index's order already (its key size, its unique flag).
    static std::unique_ptr<NtxIndex> create(std::unique_ptr<File> file, NtxKeyInfo info,
                                            NtxSortedEntries& entries);
    // As create(), over an index file that other programs may have open (the repair after a
    // crash), under its write lock: the update counter becomes the one the file held plus two
    // instead of 1, so that each of them finds the header changed and reads the new tree, even
    // one that last saw a tree of the same shape. A kill at any moment leaves the file with a
    // header that names a whole tree, the old one or the new one: the new tree is written after
    // the old one and named there, then written again at the front and named there, and only
    // then is the file cut to it. durable: each copy is synced before the header names it.
    static std::unique_ptr<NtxIndex> rebuildShared(std::unique_ptr<File> file, NtxKeyInfo info,
                                                   NtxSortedEntries& entries, bool durable);
    // Opens an existing index; checks its header and root page (FormatError when damaged).
    static std::unique_ptr<NtxIndex> open(std::unique_ptr<File> file);
    // The description an index file's header keeps, read without the checks of the tree that
    // open() makes, for rebuilding a file whose tree is not to be trusted (a rebuild cut short
    // leaves a root beyond the end of the file). Throws FormatError when even the key geometry
    // is unusable.
    static NtxKeyInfo readKeyInfo(File& file);

    ~NtxIndex();
    NtxIndex(const NtxIndex&) = delete;
    NtxIndex& operator=(const NtxIndex&) = delete;

    const std::string& path() const { return filePath_; }
    const NtxKeyInfo& info() const { return info_; }
    int keySize() const { return info_.keySize; }
    int maxKeysPerPage() const { return geometry_.maxKeys; }
    int halfKeysPerPage() const { return geometry_.maxKeys / 2; }
    // The update counter as this object last saw or wrote it.
    std::uint16_t updateCounter() const { return counter_; }

    // --- writes (under the index file's lock) ---------------------------------------------
    // Replaces the whole index by the given entries: sorted (equal keys by record number),
    // pages filled completely and the last two of each level shared evenly, the root last.
    // The update counter becomes 1. In a unique index only the lowest record of a key stays.
    void rebuild(const std::vector<NtxEntry>& entries);
    void rebuild(const NtxKeyBatch& entries);
    // Adds an entry. Returns false and changes nothing when the entry is already there or,
    // in a unique index, when another record has that key.
    bool insert(std::string_view key, std::uint32_t recno);
    // Takes out the entry with exactly this key (the one inserted) and record number. Returns
    // false when there is no such entry. The entry is looked for where record order puts it
    // and, when it is not there, in the whole run of its key: indexes kept by other programs
    // do not always hold equal keys in record order.
    bool remove(std::string_view key, std::uint32_t recno);
    // What replace() did.
    struct Replaced {
        bool removed = false;   // the old entry was there and is gone
        bool inserted = false;  // the new entry went in
    };
    // A record's key changed: removes (oldKey, recno) and inserts (newKey, recno) as one change,
    // with one write of each page touched and one raise of the counter. When the old entry is
    // not there nothing changes (removed false), and the caller decides whether that is damage;
    // a unique index, which holds only the first record of a key, still takes the new entry.
    // inserted is false when the new entry was there already or, in a unique index, another
    // record has the key.
    Replaced replace(std::string_view oldKey, std::string_view newKey, std::uint32_t recno);

    // --- cursor ---------------------------------------------------------------------------
    // Each returns whether the cursor stands on an entry afterwards (false: end of file).
    bool goTop();
    bool goBottom();
    // Goes to the first entry whose key, compared over the prefix's length, is not less than
    // the prefix (the last entry with the prefix when `last`) and returns whether that entry
    // begins with the prefix. When none does, the cursor stands on the first greater entry
    // or at end of file.
    bool seek(std::string_view prefix, bool last = false);
    // Seeks the first entry with the prefix and collects the record numbers of it and the
    // entries after it while their keys begin with `prefix` and with `scope`, in one operation
    // (as seek() and a next() per entry would, without checking the header between entries).
    // The cursor stays on the first entry beyond them.
    std::vector<std::uint32_t> recordsWithPrefix(std::string_view prefix, std::string_view scope);
    // Goes to the entry (key, recno), for instance after the record's key changed. Returns
    // false when it is not there; the cursor then stands on the entry that would follow it.
    bool locate(std::string_view key, std::uint32_t recno);
    // One entry forward; at the last entry the cursor goes to end of file and returns false.
    bool next();
    // One entry back; from end of file to the last entry. At the first entry it stays there,
    // sets bof() and returns false.
    bool prev();
    // Moves by n entries (negative: back); returns false when it ran off either end.
    bool skip(std::int64_t n);
    // The 1-based position of the current entry in the order; 0 at end of file.
    std::uint32_t keyNo();
    // Goes to the n-th entry (1-based); end of file and false when there is none.
    bool goKeyNo(std::uint32_t n);
    // Number of entries in the index.
    std::uint32_t keyCount();

    bool eof() const { return eof_; }
    // Set by prev() at the first entry and by moves in an empty index; cleared by other moves.
    bool bof() const { return bof_; }
    std::uint32_t recno() const { return eof_ ? 0 : recno_; }
    const std::string& key() const { return key_; }

    // --- maintenance ------------------------------------------------------------------------
    // A full structural check: every page readable, entries in key order (equal keys in any
    // record order), no record twice, every leaf at the same depth, key counts within half and
    // maximum outside the root, no page used twice, the free list made of unused pages and every
    // page of the file either in the tree or free. Returns the first fault found, or "" when sound.
    std::string validate();
    // Reading while other programs write (FORMAT.md, "Index lock"). When a read must take pages
    // from the file (the header shows a change, or a page is not cached), it first calls lock(),
    // which takes a shared lock on the index, waiting as its owner sees fit and throwing when it
    // gives up, and it calls unlock() when the operation ends; a writer holding the exclusive
    // lock is thus never caught half-way. A change found once the lock is held makes the
    // operation start again from the header. Where the header is in view and writerElsewhere is
    // given, a missing page is first copied without the lock: the copy counts only when
    // writerElsewhere() then says that no writer holds the index's lock and the header stood
    // still, else the page is read under the lock. Without a lock (the default) pages are read
    // unlocked, for callers that keep readers and writers apart themselves. Writes (insert,
    // remove) never take it: their caller holds the exclusive lock.
    void setReadLock(std::function<void()> lock, std::function<void()> unlock,
                     std::function<bool()> writerElsewhere = {});
    // Told the record number of every entry the cursor lands on, while the operation still
    // runs: the table can start fetching the record then, and the fetch overlaps the rest of
    // the operation (the read lock's release above all).
    void setLandingHint(std::function<void(std::uint32_t)> hint) { landingHint_ = std::move(hint); }
    // How many pages the cache keeps between operations (default 4096, at least 16).
    void setCacheCapacity(std::size_t pages) { cache_.setCapacity(pages); }
    // Forces written pages to disk. An index that is synced writes its pages with writeAt from
    // then on, not through the view: a sync takes the write permission back from every page
    // written through the view, so that the next store into each of them faults again, and a
    // write that is synced after every change is cheaper as a plain write.
    // An index this object changed nothing in since its last sync has nothing of ours to
    // force.
    void sync() {
        if (!unsynced_) return;
        writeThroughView_ = false;
        file_->sync();
        unsynced_ = false;
    }
    // The open file, for the locks the table server takes around changes (FORMAT.md).
    File& file() { return *file_; }

private:
    // The index object with its header's description, before anything is written.
    static std::unique_ptr<NtxIndex> described(std::unique_ptr<File> file, NtxKeyInfo info);
    // Writes the tree of the entries in order; the update counter becomes `counter`.
    void build(NtxSortedEntries& entries, std::uint16_t counter, bool besideOldTree,
               bool syncBetween);
    // The entries of a batch in this index's order: cut or padded to its key size, with its
    // unique flag.
    NtxKeyBatch::Order orderOf(const NtxKeyBatch& batch) const;
    NtxKeyBatch::Order orderOf(NtxKeyBatch&& batch) const;
    struct Level {
        std::uint32_t page;
        int index;
    };
    // A walk from the root, one level per page. A valid tree of pages holding at least one key
    // each has fewer than 32 levels even at 4 GB, so a deeper walk can only come from a damaged
    // file (enter() refuses it); the levels live inline and a walk allocates nothing.
    class Path {
    public:
        static constexpr std::size_t kMaxDepth = 32;
        void clear() { size_ = 0; }
        void push_back(const Level& level) { levels_[size_++] = level; }
        void pop_back() { --size_; }
        bool empty() const { return size_ == 0; }
        std::size_t size() const { return size_; }
        Level& back() { return levels_[size_ - 1]; }
        const Level& back() const { return levels_[size_ - 1]; }
        Level& operator[](std::size_t i) { return levels_[i]; }
        const Level& operator[](std::size_t i) const { return levels_[i]; }
        const Level* begin() const { return levels_.data(); }
        const Level* end() const { return levels_.data() + size_; }

    private:
        std::array<Level, kMaxDepth> levels_{};
        std::size_t size_ = 0;
    };
    struct ValidationWalk;

    // Opens every public operation: trims the cache and checks the header. When the operation
    // ends by an exception it makes the cursor find its entry again and, for a write, forgets
    // the cached pages it may have changed without writing them.
    class Operation {
    public:
        Operation(NtxIndex& index, bool writes);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        NtxIndex& index_;
        int exceptions_;
        bool writes_;
    };

    // Thrown inside a read when the index changed before the read lock was taken.
    struct RestartRead {};

    explicit NtxIndex(std::unique_ptr<File> file);
    // Runs a read operation (body) under an Operation, starting it again from the same cursor
    // when RestartRead is thrown.
    template <class F>
    auto reading(F&& body) -> decltype(body());
    void lockForReading();
    bool headerMoved();

    [[noreturn]] void fail(const std::string& reason) const;
    // Points the header check at a view of the header page, once the file holds one.
    void viewHeader();
    void readHeader();
    void writeHeader();
    // The bulk build (rebuild()). besideOldTree: in a file that others may read, the new tree
    // goes after the old one first and only then to the front (rebuildShared), syncing before
    // each header that names it when syncBetween.
    void rebuildTree(NtxSortedEntries& entries, bool besideOldTree, bool syncBetween);
    std::uint32_t writeTree(NtxSortedEntries& entries, std::uint64_t base, std::uint64_t& end);
    static std::uint64_t treePageCount(std::size_t n, std::size_t maxKeys);
    // The header of a built tree: its root, the counter, no free page.
    void setBuiltHeader(std::uint32_t root, std::uint16_t counter);
    // Compares the header with what was seen and reads it again when it changed; returns
    // whether it did.
    bool refresh();
    void dropCache();

    // The bytes of the page at the offset, valid until the operation ends; kept (always so
    // in a writing operation) means in the cache.
    unsigned char* loadPage(std::uint32_t offset, bool keep = false);
    // Reads the page at the offset (with the pages after it where that pays), checks it and
    // keeps it or lets it pass. Unlocked: read while no read lock is held, counting only when no
    // writer held the index's lock and the header stood still; nullptr otherwise, and the caller
    // reads again under the lock.
    unsigned char* readPages(std::uint32_t offset, bool keep, bool unlocked);
    // readPages' copy without the lock of the run of pages from start on a RAM disk, straight
    // from the view into the cache; nullptr when the copy does not count.
    unsigned char* copyRunFromView(std::uint32_t offset, std::uint32_t start, std::size_t pages);
    detail::NtxPage page(std::uint32_t offset);
    detail::NtxPage writablePage(std::uint32_t offset);
    std::uint32_t allocatePage();
    void freePage(std::uint32_t offset);
    // Writes the changed pages and the header. `since` is the cache's clock when the change
    // began: leaves read from the file since then for this change alone are let go afterwards.
    void commit(std::uint64_t since);
    std::string normalizeKey(std::string_view key) const;
    // The key as normalizeKey() gives it, without a copy when it has the key size already
    // (storage keeps the copy when one is needed).
    std::string_view fittedKey(std::string_view key, std::string& storage) const;

    void enter(Path& path, std::uint32_t page, int index) const;
    std::int64_t subtreeKeys(std::uint32_t page, Path& guard);

    // The bodies of insert and remove, without their commit.
    bool insertEntry(std::string_view key, std::uint32_t recno);
    bool removeEntry(std::string_view key, std::uint32_t recno);
    void insertInto(Path& path, std::size_t level, std::uint32_t child, std::uint32_t recno,
                    std::string_view key, std::uint32_t rightChild);
    void fixUnderflow(Path& path, std::size_t level);
    void borrowFromLeft(std::uint32_t parent, int index);
    void borrowFromRight(std::uint32_t parent, int index);
    void mergeChildren(std::uint32_t parent, int index);
    bool containsKey(std::string_view key);

    // Walks along a path (the cursor's or a write's own). Each returns whether the path stands
    // on an entry afterwards; an empty path has run off either end of the index. The settle
    // steps bring a last level that stands beyond its page's entries (forward) or before them
    // (backward) to the entry that follows (precedes) that place.
    bool settleForward(Path& path);
    bool settleBackward(Path& path);
    bool descendFirst(Path& path, std::uint32_t page);
    bool descendLast(Path& path, std::uint32_t page);
    bool stepForward(Path& path);
    bool stepBackward(Path& path);

    // Cursor steps on path_.
    void setEof();
    void setCurrent();
    void land(bool onEntry);
    // The path to the entry (key, recno), key normalised. False when the index does not hold
    // it; the path then leads to where record order would put it.
    bool findEntry(std::string_view key, std::uint32_t recno, Path& path);
    // Puts the cursor on (key, recno), or when that entry is missing on the entry that would
    // follow it; returns whether it was there.
    bool lowerBound(const std::string& key, std::uint32_t recno);
    void seekPrefix(std::string_view prefix, bool upper);
    bool ensurePosition();
    bool doNext();
    bool doPrev();

    std::string validateSubtree(ValidationWalk& walk, std::uint32_t page, int depth);

    std::unique_ptr<File> file_;
    std::string filePath_;
    // A view of the whole file to read and write pages in without a system call each, where the
    // File offers one (ntxfilemap.h); only bytes below knownSize_ are touched through it.
    unsigned char* view_ = nullptr;
    // A view to read pages from: view_, or a read-only one where the file cannot be written.
    const unsigned char* pageView_ = nullptr;
    bool writeThroughView_ = true;  // until the first sync()
    // Pages read through the view stay writable there (a RAM disk): a page's first write goes
    // into the view too (the page was read through it, so the store costs no fault).
    bool firstWritesThroughView_ = false;
    bool unsynced_ = true;  // written since the last sync() (true at first)
    // The file's size as read with the header and grown by our own writes and reads: the file
    // holds at least this many bytes, and no more unless another program changed the index.
    std::uint64_t knownSize_ = 0;
    std::uint32_t lastMiss_ = 0;  // the page read from the file last, to tell a walk from seeks
    // The direction of an operation that steps along the order (next, prev, skip), else 0: the
    // leaf it reads is the one the next step reads again, so it is kept, with the pages after
    // it, and the records of the entries some steps ahead are hinted already.
    int stepping_ = 0;
    const unsigned char* mappedHeader_ = nullptr;
    NtxKeyInfo info_;
    detail::NtxGeometry geometry_;

    // The header's changing fields as last seen, and their values.
    unsigned char seenHeader_[kNtxHdrExpression] = {};
    bool headerStale_ = false;
    std::uint16_t counter_ = 0;
    std::uint16_t buildCounter_ = 1;  // the counter a bulk build leaves
    std::uint32_t root_ = 0;
    std::uint32_t freePage_ = 0;
    std::uint64_t fileEnd_ = 0;  // during a write: where the next new page goes, 0 = not asked

    std::function<void()> readLock_;
    std::function<void()> readUnlock_;
    std::function<bool()> writerElsewhere_;
    std::function<void(std::uint32_t)> landingHint_;
    bool readLockHeld_ = false;
    bool writing_ = false;

    detail::NtxPageCache cache_{4096};
    std::vector<unsigned char> readAhead_;  // the pages read at once on a miss
    std::vector<std::uint32_t> placed_;     // the pages copyRunFromView() put into the cache
    // Leaves read by scattered seeks over an index larger than the cache, for the current
    // operation only: one seldom meets such a leaf again before the cache would have dropped
    // it, and keeping it would push out the inner pages every seek passes through.
    static constexpr std::size_t kPassingPages = 32;
    std::unique_ptr<unsigned char[]> passing_;
    std::uint32_t passingOffsets_[kPassingPages] = {};
    std::size_t passingUsed_ = 0;
    std::vector<detail::NtxPageCache::Page*> dirty_;  // the pages commit() writes
    std::vector<std::uint32_t> letGo_;                // the leaves commit() lets go
    // Leaves that a change let go lately, by page number: one read again for the next change
    // is kept (a run of changes meets it again and again).
    static constexpr std::size_t kLetGo = 64;
    std::array<std::uint32_t, kLetGo> letGoLately_{};
    // Raised whenever cached pages may no longer match what path_ was built from.
    std::uint64_t generation_ = 1;

    Path path_;
    std::uint64_t pathGeneration_ = 0;
    bool eof_ = true;
    bool bof_ = false;
    std::string key_;
    std::uint32_t recno_ = 0;
    std::string restartKey_;  // the cursor's key when the current read began
};

}  // namespace dbf
