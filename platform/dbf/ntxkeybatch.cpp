// Collecting and sorting the fixed-size key entries of an index's bulk build in one block.
#include "platform/dbf/ntxkeybatch.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace dbf {

namespace {

// One entry while sorting: eight key bytes from the depth being sorted on, read as a
// big-endian number so that comparing numbers compares the bytes, and the entry's record
// number and position in the batch.
struct Item {
    std::uint64_t prefix;
    std::uint32_t recno;
    std::uint32_t pos;
};

std::uint64_t recordOrder(const Item& item) {
    return std::uint64_t{item.recno} << 32 | item.pos;
}

// Function objects rather than functions, so that the sorts call them inline.
constexpr auto itemLess = [](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return recordOrder(a) < recordOrder(b);
};

constexpr auto recordLess = [](const Item& a, const Item& b) {
    return recordOrder(a) < recordOrder(b);
};

// Ranges shorter than this are sorted by comparison; longer ones by radix.
constexpr std::size_t kRadixFrom = 96;
// Batches of this many entries and more are sorted on two threads.
constexpr std::size_t kTwoThreadsFrom = std::size_t{1} << 15;
// Ranges of this many items and more have their prefixes packed before the radix passes.
constexpr std::size_t kCompactFrom = 4096;
// How many items ahead a pass over items in sorted order asks for their keys.
constexpr std::size_t kPrefetchAhead = 16;

class Sorter {
public:
    Sorter(const unsigned char* keys, std::size_t keySize) : keys_(keys), keySize_(keySize) {}

    // Sorts items by (key bytes from depth on, recno, pos).
    void sort(Item* items, std::size_t n, std::size_t depth) {
        for (;;) {
            loadPrefixes(items, n, depth);
            const bool radix = n >= kRadixFrom;
            if (radix)
                radixSort(items, n);
            else
                std::sort(items, items + n, itemLess);
            if (!settleRuns(items, n, depth, radix)) return;
            depth += 8;
        }
    }

    // Sorts all items as sort(items, n, 0) does, on this thread and one more: the items are
    // spread into buckets by the first bytes of their keys until no bucket holds more than half
    // of them, and each thread takes the next bucket, the largest first, and sorts it. Buckets
    // hold disjoint ranges of items, and the keys are only read, so the threads share nothing
    // else. When no thread can be started, this thread sorts every bucket.
    void sortOnTwoThreads(Item* items, std::size_t n) {
        std::size_t depth = 0;
        std::vector<Bucket> buckets;
        for (;;) {
            loadPrefixes(items, n, depth);
            buckets.assign(1, Bucket{0, n, 7});
            for (;;) {
                auto big = std::max_element(buckets.begin(), buckets.end(), byCount);
                const Bucket b = *big;
                if (b.count <= n / 2 || b.byte < 0 || b.count < kRadixFrom) break;
                std::size_t count[256];
                std::size_t start[256];
                if (!spread(items + b.from, b.count, b.byte, count, start)) {
                    big->byte = b.byte - 1;  // a byte every item of the bucket shares
                    continue;
                }
                buckets.erase(big);
                for (int v = 0; v < 256; ++v) {
                    if (count[v] > 0) buckets.push_back({b.from + start[v], count[v], b.byte - 1});
                }
            }
            // Every key begins with the same eight bytes: the next eight tell them apart.
            if (buckets.size() == 1 && buckets[0].byte < 0 && depth + 8 < keySize_) {
                depth += 8;
                continue;
            }
            break;
        }
        std::sort(buckets.begin(), buckets.end(),
                  [](const Bucket& a, const Bucket& b) { return byCount(b, a); });
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t i = next++; i < buckets.size(); i = next++) {
                const Bucket& b = buckets[i];
                Item* range = items + b.from;
                radixSort(range, b.count, b.byte);
                if (settleRuns(range, b.count, depth, true)) sort(range, b.count, depth + 8);
            }
        };
        std::thread helper;
        try {
            helper = std::thread(work);
        } catch (const std::system_error&) {
            // No second thread: this one does all the work.
        }
        work();
        if (helper.joinable()) helper.join();
    }

private:
    struct Bucket {
        std::size_t from;
        std::size_t count;
        int byte;  // the byte of the prefix to spread the bucket by next; -1 when none is left
    };

    static bool byCount(const Bucket& a, const Bucket& b) { return a.count < b.count; }

    // After items were sorted by the eight bytes from depth on (radix: by radix passes, which
    // may have left equal prefixes in any order), runs of equal prefixes are sorted on by the
    // next eight bytes; after the last bytes of the key they are equal keys, which are put in
    // record order. Returns true when all items form one run not yet at the key's end: the
    // caller goes on with the whole range from depth + 8.
    bool settleRuns(Item* items, std::size_t n, std::size_t depth, bool radix) {
        depth += 8;
        const bool last = depth >= keySize_;
        if (last && !radix) return false;
        std::size_t from = 0;
        while (from < n) {
            std::size_t to = from + 1;
            while (to < n && items[to].prefix == items[from].prefix) ++to;
            if (!last && from == 0 && to == n) return n > 1;
            if (to - from > 1) {
                if (last)
                    std::sort(items + from, items + to, recordLess);
                else
                    sort(items + from, to - from, depth);
            }
            from = to;
        }
        return false;
    }

    void loadPrefixes(Item* items, std::size_t n, std::size_t depth) const {
        const std::size_t bytes = std::min<std::size_t>(8, keySize_ - depth);
        std::uint64_t differ = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Past the first eight bytes the items are out of batch order: each reads a key far
            // from the last one's, which is asked for early so that the reads overlap.
            if (i + kPrefetchAhead < n) {
                __builtin_prefetch(keys_ + std::size_t{items[i + kPrefetchAhead].pos} * keySize_ +
                                   depth);
            }
            unsigned char b[8] = {};
            std::memcpy(b, keys_ + std::size_t{items[i].pos} * keySize_ + depth, bytes);
            std::uint64_t v;
            std::memcpy(&v, b, 8);
            if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
            items[i].prefix = v;
            differ |= v ^ items[0].prefix;
        }
        if (n >= kCompactFrom) compact(items, n, differ);
    }

    // Packs the prefixes of a range tightly from the highest bit down: of each byte only its
    // low bits up to the highest that differs between the items (differ: the bits that do), as
    // the bits above are the same in every item. Order and equality among the items stay as
    // they were, and each radix pass then spreads by eight bits that tell items apart: a byte
    // of digits keeps four bits, so that one pass sorts by two digits, and a byte all keys
    // share keeps none.
    static void compact(Item* items, std::size_t n, std::uint64_t differ) {
        int width[8];
        std::uint64_t mask[8];
        int total = 0;
        for (int b = 0; b < 8; ++b) {
            const auto bits = static_cast<unsigned>((differ >> (56 - 8 * b)) & 0xFF);
            width[b] = std::bit_width(bits);
            mask[b] = (std::uint64_t{1} << width[b]) - 1;
            total += width[b];
        }
        if (total == 0 || total > 56) return;  // all equal, or no byte pass to spare
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t v = items[i].prefix;
            std::uint64_t packed = 0;
            for (int b = 0; b < 8; ++b)
                packed = (packed << width[b]) | ((v >> (56 - 8 * b)) & mask[b]);
            items[i].prefix = packed << (64 - total);
        }
    }

    // Spreads n items into buckets by one byte of the prefix (7: the highest), in place: each
    // item is swapped straight to its bucket, so no second block of items is needed. count and
    // start receive each bucket's size and place. Returns false, moving nothing, when every
    // item has the same byte there.
    static bool spread(Item* items, std::size_t n, int byte, std::size_t count[256],
                       std::size_t start[256]) {
        const int shift = 8 * byte;
        std::fill(count, count + 256, std::size_t{0});
        for (std::size_t i = 0; i < n; ++i) ++count[(items[i].prefix >> shift) & 0xFF];
        if (count[(items[0].prefix >> shift) & 0xFF] == n) return false;
        std::size_t sum = 0;
        for (int v = 0; v < 256; ++v) {
            start[v] = sum;
            sum += count[v];
        }
        std::size_t next[256];
        std::copy(start, start + 256, next);
        for (int v = 0; v < 256; ++v) {
            const std::size_t end = start[v] + count[v];
            while (next[v] < end) {
                Item item = items[next[v]];
                auto digit = static_cast<int>((item.prefix >> shift) & 0xFF);
                while (digit != v) {
                    std::swap(item, items[next[digit]++]);
                    digit = static_cast<int>((item.prefix >> shift) & 0xFF);
                }
                items[next[v]++] = item;
            }
        }
        return true;
    }

    // A most-significant-digit radix sort on the prefix, one byte at a time from `byte` down:
    // a range is spread into buckets by one byte, each bucket goes on with the next byte, and a
    // bucket shorter than kRadixFrom is sorted by comparison. A byte that is the same in the
    // whole range costs one counting pass and no move. Keys that share long beginnings (names,
    // dates of one year) are thus told apart after a few moves of each item. Items with equal
    // prefixes may change their order.
    void radixSort(Item* items, std::size_t n, int byte = 7) {
        for (;;) {
            if (n < kRadixFrom) {
                std::sort(items, items + n, itemLess);
                return;
            }
            if (byte < 0) return;  // equal prefixes
            std::size_t count[256];
            std::size_t start[256];
            if (!spread(items, n, byte, count, start)) {
                --byte;
                continue;
            }
            for (int v = 0; v < 256; ++v) {
                if (count[v] > 1) radixSort(items + start[v], count[v], byte - 1);
            }
            return;
        }
    }

    const unsigned char* keys_;
    std::size_t keySize_;
};

}  // namespace

NtxKeyBatch::NtxKeyBatch(int keySize) : keySize_(static_cast<std::size_t>(keySize)) {
    if (keySize < 1 || keySize > 256) throw std::invalid_argument("NTX key size must be 1 to 256");
}

void NtxKeyBatch::reserve(std::size_t entries) {
    if (entries > keys_.size() / keySize_) grow(entries);
    if (!recnos_.empty()) recnos_.reserve(entries);
    if (entries >= kTwoThreadsFrom && entries * sizeof(Item) > sortRoom_.size()) {
        sortRoom_ = detail::BigBuffer(entries * sizeof(Item), detail::BigBuffer::Fill::OnAThread);
    }
}

void NtxKeyBatch::grow(std::size_t entries) {
    // The first block has nothing to take over (and no memory to name): its pages are filled
    // in on a thread of its own while the keys are being added.
    using Fill = detail::BigBuffer::Fill;
    detail::BigBuffer bigger(entries * keySize_, size_ == 0 ? Fill::OnAThread : Fill::Now);
    if (size_ > 0) std::memcpy(bigger.data(), keys_.data(), size_ * keySize_);
    keys_ = std::move(bigger);
}

char* NtxKeyBatch::add(std::uint32_t recno) {
    if (size_ >= 0xFFFFFFFFu) throw std::length_error("too many entries for an index");
    if (size_ == keys_.size() / keySize_) grow(std::max<std::size_t>(64, size_ * 2));
    if (recnos_.empty()) {
        if (size_ == 0) firstRecno_ = recno;
        if (recno != firstRecno_ + static_cast<std::uint32_t>(size_)) {
            // The numbers no longer run on by one: from now on each is stored.
            recnos_.reserve(keys_.size() / keySize_);
            for (std::size_t i = 0; i < size_; ++i) {
                recnos_.push_back(firstRecno_ + static_cast<std::uint32_t>(i));
            }
        }
    }
    if (!recnos_.empty()) recnos_.push_back(recno);
    return reinterpret_cast<char*>(keys_.data()) + size_++ * keySize_;
}

void NtxKeyBatch::add(std::string_view key, std::uint32_t recno) {
    char* out = add(recno);
    const std::size_t n = std::min(key.size(), keySize_);
    std::memcpy(out, key.data(), n);
    std::memset(out + n, ' ', keySize_ - n);
}

NtxKeyBatch::Order NtxKeyBatch::sortedOrder(bool unique) const {
    const std::size_t n = size_;
    Order order;
    // One block for the items, sorted in place; the positions take its beginning in the end
    // (the position of item i goes to bytes 4i..4i+3, which no later item occupies).
    if (sortRoom_.size() >= n * sizeof(Item) && n > 0) {
        order.memory_ = std::move(sortRoom_);
    } else {
        order.memory_ = detail::BigBuffer(n * sizeof(Item), n >= kTwoThreadsFrom
                                                                ? detail::BigBuffer::Fill::OnAThread
                                                                : detail::BigBuffer::Fill::Now);
    }
    Item* items = reinterpret_cast<Item*>(order.memory_.data());
    for (std::size_t i = 0; i < n; ++i) {
        items[i] = Item{0, recno(i), static_cast<std::uint32_t>(i)};
    }
    Sorter sorter(keys_.data(), keySize_);
    if (n >= kTwoThreadsFrom)
        sorter.sortOnTwoThreads(items, n);
    else
        sorter.sort(items, n, 0);

    auto* positions = reinterpret_cast<std::uint32_t*>(items);
    std::size_t kept = 0;
    std::uint32_t lastRecno = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t pos = items[i].pos;
        const std::uint32_t record = items[i].recno;
        if (kept > 0) {
            const std::uint32_t last = positions[kept - 1];
            // Equal keys stand together, lowest record first.
            if ((unique || lastRecno == record) && key(last) == key(pos)) continue;
        }
        positions[kept++] = pos;
        lastRecno = record;
    }
    order.positions_ = positions;
    order.size_ = kept;
    return order;
}

}  // namespace dbf
