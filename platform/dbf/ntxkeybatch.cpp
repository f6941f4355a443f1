// Collecting and sorting the fixed-size key entries of an index's bulk build in one block.
#include "platform/dbf/ntxkeybatch.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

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

bool itemLess(const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (a.recno != b.recno) return a.recno < b.recno;
    return a.pos < b.pos;
}

bool recordLess(const Item& a, const Item& b) {
    return a.recno < b.recno || (a.recno == b.recno && a.pos < b.pos);
}

// Ranges shorter than this are sorted by comparison; longer ones by radix.
constexpr std::size_t kRadixFrom = 96;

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
            depth += 8;
            // Runs of equal prefixes are sorted on by the next eight bytes; after the last
            // bytes of the key they are equal keys, which the radix passes may have left in
            // any order: they are put in record order.
            const bool last = depth >= keySize_;
            if (last && !radix) return;
            std::size_t from = 0;
            while (from < n) {
                std::size_t to = from + 1;
                while (to < n && items[to].prefix == items[from].prefix) ++to;
                if (!last && from == 0 && to == n) break;  // one run: go on with the whole range
                if (to - from > 1) {
                    if (last)
                        std::sort(items + from, items + to, recordLess);
                    else
                        sort(items + from, to - from, depth);
                }
                from = to;
            }
            if (last || from != 0 || n <= 1) return;
        }
    }

private:
    void loadPrefixes(Item* items, std::size_t n, std::size_t depth) const {
        const std::size_t bytes = std::min<std::size_t>(8, keySize_ - depth);
        for (std::size_t i = 0; i < n; ++i) {
            unsigned char b[8] = {};
            std::memcpy(b, keys_ + std::size_t{items[i].pos} * keySize_ + depth, bytes);
            std::uint64_t v;
            std::memcpy(&v, b, 8);
            if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
            items[i].prefix = v;
        }
    }

    // A most-significant-digit radix sort on the prefix, one byte at a time from the highest:
    // a range is spread into buckets by one byte, in place (each item is swapped straight to
    // its bucket, so no second block of items is needed), each bucket goes on with the next
    // byte, and a bucket shorter than kRadixFrom is sorted by comparison. A byte that is the
    // same in the whole range costs one counting pass and no move. Keys that share long
    // beginnings (names, dates of one year) are thus told apart after a few moves of each item.
    // Items with equal prefixes may change their order.
    void radixSort(Item* items, std::size_t n, int byte = 7) {
        for (;;) {
            if (n < kRadixFrom) {
                std::sort(items, items + n, itemLess);
                return;
            }
            if (byte < 0) return;  // equal prefixes, in (recno, pos) order already
            const int shift = 8 * byte;
            std::size_t count[256] = {};
            for (std::size_t i = 0; i < n; ++i) ++count[(items[i].prefix >> shift) & 0xFF];
            if (count[(items[0].prefix >> shift) & 0xFF] == n) {
                --byte;
                continue;
            }
            std::size_t start[256];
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
}

void NtxKeyBatch::grow(std::size_t entries) {
    detail::BigBuffer bigger(entries * keySize_);
    // The first block has nothing to take over (and no memory to name).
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
    order.memory_ = detail::BigBuffer(n * sizeof(Item));
    Item* items = reinterpret_cast<Item*>(order.memory_.data());
    for (std::size_t i = 0; i < n; ++i) {
        items[i] = Item{0, recno(i), static_cast<std::uint32_t>(i)};
    }
    Sorter(keys_.data(), keySize_).sort(items, n, 0);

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
