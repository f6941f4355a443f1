// Sorting the keys of a bulk build by the bits in which they differ.
#include "platform/dbf/keysort.h"

#include "platform/dbf/keypack.h"
#include "platform/dbf/machine.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace dbf::detail {

namespace {

// Ranges shorter than this are sorted by comparison; of this length and longer by one radix
// pass each over the next kNarrowDigit bits, from kWideFrom entries on over kWideDigit bits.
constexpr std::size_t kRadixFrom = 32;
constexpr std::size_t kInsertionUpTo = 16;
constexpr std::size_t kWideFrom = std::size_t{1} << 16;
constexpr int kNarrowDigit = 8;
constexpr int kWideDigit = 11;
constexpr std::size_t kMaxBuckets = std::size_t{1} << kWideDigit;
// The most threads a sort runs on, its caller's included.
constexpr unsigned kMostThreads = 4;

#if defined(__x86_64__)
// The bits of an entry's words under mask, as one number (the first word's above the second's).
template <class Entry, int W>
__attribute__((target("bmi2"), always_inline)) inline std::uint32_t maskedDigit(
    const Entry& e, const std::uint64_t* mask, int lowBits) {
    std::uint64_t v = _pext_u64(e.k[0], mask[0]);
    if constexpr (W == 2) v = v << lowBits | _pext_u64(e.k[1], mask[1]);
    return static_cast<std::uint32_t>(v);
}

// Spreads n entries from src into dst by their bits under mask (buckets: 2 to the number of
// them), keeping their order within each bucket; count and next receive each bucket's size and
// end.
template <class Entry, int W>
__attribute__((target("bmi2"))) void spreadByMask(const Entry* src, Entry* dst, std::size_t n,
                                                  const std::uint64_t* mask, std::size_t buckets,
                                                  std::size_t* count, std::size_t* next) {
    const int lowBits = W == 2 ? std::popcount(mask[W - 1]) : 0;
    std::fill(count, count + buckets, std::size_t{0});
    for (std::size_t i = 0; i < n; ++i) ++count[maskedDigit<Entry, W>(src[i], mask, lowBits)];
    std::size_t sum = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
        next[b] = sum;
        sum += count[b];
    }
    for (std::size_t i = 0; i < n; ++i) {
        dst[next[maskedDigit<Entry, W>(src[i], mask, lowBits)]++] = src[i];
    }
}
#endif

// What the sort knows of its entries beyond their words. Compact entries (keypack.h) carry
// their place among equal keys in their lowest bits: their words are their order, and a range
// whose key bits are all alike stands in that order already.
template <int W>
class CompactKeys {
public:
    using Entry = CompactEntry<W>;
    static constexpr int kWords = W;

    explicit CompactKeys(int rankBits) {
        for (int i = 0; i < W; ++i) keyBits_[i] = ~std::uint64_t{0};
        keyBits_[W - 1] = ~std::uint64_t{0} << rankBits;
    }
    std::uint32_t rank(const Entry& e) const {
        return static_cast<std::uint32_t>(e.k[W - 1] & ~keyBits_[W - 1]);
    }
    int sortBits() const { return 64 * W; }
    bool less(const Entry& a, const Entry& b) const {
        for (int i = 0; i < W; ++i) {
            if (a.k[i] != b.k[i]) return a.k[i] < b.k[i];
        }
        return false;
    }
    bool sameKey(const Entry& a, const Entry& b) const {
        for (int i = 0; i < W; ++i) {
            if (((a.k[i] ^ b.k[i]) & keyBits_[i]) != 0) return false;
        }
        return true;
    }
    // Whether a range whose words differ in `differ` stands in its final order.
    bool settled(const std::uint64_t* differ) const {
        for (int i = 0; i < W; ++i) {
            if ((differ[i] & keyBits_[i]) != 0) return false;
        }
        return true;
    }

private:
    std::uint64_t keyBits_[W];
};

// Entries of two words beside their position and rank: for keys whose differing bits leave no
// room for the rank, or do not all fit (incomplete packing: equal words are told apart by the
// rest of the keys' bytes, then by the rank).
class WideKeys {
public:
    using Entry = PackedEntry<2>;
    static constexpr int kWords = 2;

    WideKeys(const KeySortInput& input, const KeyPacking& plan) : in_(input), plan_(plan) {}
    std::uint32_t rank(const Entry& e) const { return e.rank; }
    int sortBits() const { return plan_.bits(); }
    bool less(const Entry& a, const Entry& b) const {
        for (int i = 0; i < 2; ++i) {
            if (a.k[i] != b.k[i]) return a.k[i] < b.k[i];
        }
        if (!plan_.complete()) {
            const int c = std::memcmp(keyOf(a) + plan_.restFrom(), keyOf(b) + plan_.restFrom(),
                                      in_.keySize - plan_.restFrom());
            if (c != 0) return c < 0;
        }
        return a.rank < b.rank;
    }
    bool sameKey(const Entry& a, const Entry& b) const {
        for (int i = 0; i < 2; ++i) {
            if (a.k[i] != b.k[i]) return false;
        }
        return plan_.complete() ||
               std::memcmp(keyOf(a) + plan_.restFrom(), keyOf(b) + plan_.restFrom(),
                           in_.keySize - plan_.restFrom()) == 0;
    }
    bool settled(const std::uint64_t* differ) const {
        return differ[0] == 0 && differ[1] == 0 && plan_.complete();
    }

private:
    const unsigned char* keyOf(const Entry& e) const {
        return in_.keys + std::size_t{e.pos} * in_.keySize;
    }

    const KeySortInput& in_;
    const KeyPacking& plan_;
};

// A most-significant-digit radix sort of the entries' words.
template <class Keys>
class RadixSort {
public:
    using Entry = typename Keys::Entry;
    static constexpr int W = Keys::kWords;

    // bitDigits: spread by the differing bits wherever they stand, with the processor's bit
    // instructions, rather than by the bits from the first differing one on.
    RadixSort(const Keys& keys, std::size_t count, Entry* items, Entry* scratch, bool bitDigits)
        : keys_(keys), count_(count), items_(items), scratch_(scratch), bitDigits_(bitDigits) {}

    // Sorts all entries into items_, on up to `threads` threads.
    void sortAll(std::size_t n, unsigned threads) {
        Differ all{};
        if (keys_.sortBits() > 0) {
            for (int i = 0; i < W; ++i) all.w[i] = ~std::uint64_t{0};
        }
        if (threads <= 1) {
            auto ws = std::make_unique<Workspace>();
            sortRange({0, n, all, false, true}, *ws);
            return;
        }
        // Ranges split on this thread until none holds more than a share of the entries that
        // keeps every thread busy; then each thread takes the next range, the largest first.
        std::vector<Child> ranges{{0, n, all, false, true}};
        {
            auto workspace = std::make_unique<Workspace>();
            Workspace& ws = *workspace;
            const std::size_t share = std::max<std::size_t>(kRadixFrom, n / (2 * threads));
            for (;;) {
                auto big = std::max_element(ranges.begin(), ranges.end(), byCount);
                if (big->count <= share) break;
                Entry* src = (big->inScratch ? scratch_ : items_) + big->from;
                if (!big->known) {
                    big->differ = differ(src, big->count);
                    big->known = true;
                }
                if (!splittable(big->count, big->differ)) break;
                const Child range = *big;
                ranges.erase(big);
                const std::size_t buckets = pass(src, range.count, range.differ, ws);
                eachBucket(ws, buckets, [&](std::size_t from, std::size_t count) {
                    ranges.push_back({range.from + from, count, {}, !range.inScratch, false});
                });
            }
        }
        std::sort(ranges.begin(), ranges.end(),
                  [](const Child& a, const Child& b) { return byCount(b, a); });
        std::atomic<std::size_t> next{0};
        std::exception_ptr failure;
        std::atomic<bool> failed{false};
        auto work = [&] {
            try {
                auto ws = std::make_unique<Workspace>();
                for (std::size_t i = next++; i < ranges.size() && !failed; i = next++) {
                    const Child& r = ranges[i];
                    sortRange(r, *ws);
                }
            } catch (...) {
                if (!failed.exchange(true)) failure = std::current_exception();
            }
        };
        std::vector<std::thread> helpers;
        for (unsigned t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break;  // fewer threads: the others take the ranges
            }
        }
        work();
        for (std::thread& h : helpers) h.join();
        if (failure) std::rethrow_exception(failure);
    }

private:
    // The bits in which the entries of a range differ from its first one.
    struct Differ {
        std::uint64_t w[W];
    };
    struct Child {
        std::size_t from;
        std::size_t count;
        Differ differ;   // once known
        bool inScratch;  // in which block the entries stand
        bool known;      // whether differ is known yet
    };
    struct Workspace {
        std::size_t count[kMaxBuckets];
        std::size_t next[kMaxBuckets];
        std::vector<Child> stack;
    };

    static bool byCount(const Child& a, const Child& b) { return a.count < b.count; }

    static bool none(const Differ& d) {
        for (int i = 0; i < W; ++i) {
            if (d.w[i] != 0) return false;
        }
        return true;
    }

    static int firstBit(const Differ& d) {
        for (int i = 0; i < W; ++i) {
            if (d.w[i] != 0) return 64 * i + std::countl_zero(d.w[i]);
        }
        return 64 * W;
    }

    static std::uint32_t digit(const Entry& e, int bit, int width) {
        const int w = bit >> 6;
        const int o = bit & 63;
        std::uint64_t v = e.k[w] << o;
        if constexpr (W == 2) {
            if (w == 0 && o + width > 64) v |= e.k[1] >> (64 - o);
        }
        return static_cast<std::uint32_t>(v >> (64 - width));
    }

    bool splittable(std::size_t n, const Differ& d) const {
        return n >= kRadixFrom && !none(d) && !keys_.settled(d.w);
    }

    // Spreads the n entries at src into the other block by the next bits in which they differ
    // (d: the bits they may differ in), keeping their order within each bucket; returns the
    // number of buckets, whose places, sizes and bits in which each one's entries differ
    // eachBucket() gives.
    std::size_t pass(Entry* src, std::size_t n, const Differ& d, Workspace& ws) const {
        Entry* dst = other(src);
#if defined(__x86_64__)
        if (bitDigits_) {
            // The next bits in which the entries differ wherever they stand, those all of them
            // share between them left out: every pass spreads by as many bits as tell apart.
            int wanted = n >= kWideFrom ? kWideDigit : kNarrowDigit;
            std::uint64_t mask[W];
            int taken = 0;
            for (int w = 0; w < W; ++w) {
                std::uint64_t x = d.w[w];
                while (std::popcount(x) > wanted - taken) x &= x - 1;
                mask[w] = x;
                taken += std::popcount(x);
            }
            const std::size_t buckets = std::size_t{1} << taken;
            spreadByMask<Entry, W>(src, dst, n, mask, buckets, ws.count, ws.next);
            return buckets;
        }
#endif
        const int bit = firstBit(d);
        const int width =
            std::min(n >= kWideFrom ? kWideDigit : kNarrowDigit, keys_.sortBits() - bit);
        const std::size_t buckets = std::size_t{1} << width;
        std::fill(ws.count, ws.count + buckets, std::size_t{0});
        for (std::size_t i = 0; i < n; ++i) ++ws.count[digit(src[i], bit, width)];
        std::size_t sum = 0;
        for (std::size_t b = 0; b < buckets; ++b) {
            ws.next[b] = sum;
            sum += ws.count[b];
        }
        for (std::size_t i = 0; i < n; ++i) {
            const Entry& e = src[i];
            dst[ws.next[digit(e, bit, width)]++] = e;
        }
        return buckets;
    }

    // Calls f(from, count) for each bucket of entries of the last pass.
    template <class F>
    static void eachBucket(const Workspace& ws, std::size_t buckets, F f) {
        for (std::size_t b = 0; b < buckets; ++b) {
            if (ws.count[b] != 0) f(ws.next[b] - ws.count[b], ws.count[b]);
        }
    }

    // The bits in which the n entries at at differ: those that some of them have and some not.
    static Differ differ(const Entry* at, std::size_t n) {
        Differ some{};
        Differ every;
        for (int w = 0; w < W; ++w) every.w[w] = ~std::uint64_t{0};
        for (std::size_t i = 0; i < n; ++i) {
            for (int w = 0; w < W; ++w) {
                some.w[w] |= at[i].k[w];
                every.w[w] &= at[i].k[w];
            }
        }
        for (int w = 0; w < W; ++w) some.w[w] ^= every.w[w];
        return some;
    }

    // The block beside the one p points into, at the same place.
    Entry* other(Entry* p) const {
        const bool inScratch = p >= scratch_ && p < scratch_ + count_;
        return inScratch ? items_ + (p - scratch_) : scratch_ + (p - items_);
    }

    // Sorts the entries of a range into their final place in items_.
    void sortRange(const Child& range, Workspace& ws) {
        const std::size_t base = ws.stack.size();
        ws.stack.push_back(range);
        while (ws.stack.size() > base) {
            Child r = ws.stack.back();
            ws.stack.pop_back();
            Entry* at = (r.inScratch ? scratch_ : items_) + r.from;
            // A range's bits are looked at when it is taken: it is in the cache for its pass then.
            if (!r.known) r.differ = differ(at, r.count);
            if (!splittable(r.count, r.differ)) {
                if (!keys_.settled(r.differ.w)) finish(at, r.count);
                if (r.inScratch) std::memcpy(items_ + r.from, at, r.count * sizeof(Entry));
                continue;
            }
            const std::size_t buckets = pass(at, r.count, r.differ, ws);
            // A bucket too small for a pass of its own is finished at once, while it is near.
            Entry* const to = other(at);
            eachBucket(ws, buckets, [&](std::size_t from, std::size_t count) {
                if (count >= kRadixFrom) {
                    ws.stack.push_back({r.from + from, count, {}, !r.inScratch, false});
                    return;
                }
                finish(to + from, count);
                if (!r.inScratch) {
                    std::memcpy(items_ + r.from + from, to + from, count * sizeof(Entry));
                }
            });
        }
    }

    bool isScratch(const Entry* p) const {
        return p >= scratch_ && p < scratch_ + count_;
    }

    // A range too short for a radix pass, or whose words are all the same: sorted by comparison.
    void finish(Entry* at, std::size_t n) const {
        if (n < 2) return;
        auto lessThan = [this](const Entry& a, const Entry& b) { return keys_.less(a, b); };
        if (n <= kInsertionUpTo) {
            for (std::size_t i = 1; i < n; ++i) {
                const Entry e = at[i];
                std::size_t j = i;
                for (; j > 0 && lessThan(e, at[j - 1]); --j) at[j] = at[j - 1];
                at[j] = e;
            }
            return;
        }
        std::sort(at, at + n, lessThan);
    }

    const Keys& keys_;
    std::size_t count_;
    Entry* items_;
    Entry* scratch_;
    bool bitDigits_;
};

// Sorts the entries of the batch, packed by plan, in memory of their own or, where the batch is
// used up (keys), in the keys' block; leaves them in order in memory, the entries given twice
// (and in a unique index the later records of a key) left out, and `kept` the number left.
template <class Keys>
void sortWith(const KeySortInput& in, const KeyPacking& plan, const Keys& policy,
              const std::vector<std::uint32_t>& byRecord, BigBuffer& memory, BigBuffer& keys,
              std::size_t& kept) {
    using Entry = typename Keys::Entry;
    const std::size_t n = in.count;
    const unsigned processors = n >= kThreadsFrom ? processorsForThisProgram() : 1;
    Entry* items = nullptr;
    Entry* scratch = nullptr;
    BigBuffer scratchMemory;
    if (plan.complete() && byRecord.empty() && keys.size() >= 2 * n * sizeof(Entry)) {
        // The keys are read in order and no more after packing: the entries take their block,
        // each written behind the keys still to be read, and the second half of the entries'
        // room is first written once all keys are packed.
        memory = std::move(keys);
        items = reinterpret_cast<Entry*>(memory.data());
        scratch = items + n;
    } else {
        // The pages of a large batch's blocks are filled in on threads of their own while the
        // entries are packed (where a processor is spare).
        using Fill = BigBuffer::Fill;
        const Fill fill = n >= kThreadsFrom ? Fill::OnAThread : Fill::Now;
        memory = BigBuffer(n * sizeof(Entry), fill);
        scratchMemory = BigBuffer(n * sizeof(Entry), fill);
        items = reinterpret_cast<Entry*>(memory.data());
        scratch = reinterpret_cast<Entry*>(scratchMemory.data());
    }
    plan.pack(in.keys, byRecord.empty() ? nullptr : byRecord.data(), 0, n, items);
    // Keys made again from the words are not read any more.
    if (plan.complete()) keys = BigBuffer();
    RadixSort<Keys> sorter(
        policy, n, items, scratch,
        in.instructions == KeyPacking::Instructions::Fastest && fastBitInstructions());
    sorter.sortAll(n, std::min(processors, kMostThreads));
    scratchMemory = BigBuffer();

    // Records numbered on by one from the positions are each there once: only a unique index
    // leaves entries out.
    kept = n;
    if (!in.unique && in.recnos == nullptr) return;
    auto recnoOf = [&](std::uint32_t rank) {
        const std::uint32_t pos = byRecord.empty() ? rank : byRecord[rank];
        return in.recnos != nullptr ? in.recnos[pos] : in.firstRecno + pos;
    };
    kept = 0;
    std::uint32_t lastRecno = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t recno = recnoOf(policy.rank(items[i]));
        if (kept > 0 && (in.unique || recno == lastRecno) &&
            policy.sameKey(items[kept - 1], items[i])) {
            continue;
        }
        lastRecno = recno;
        items[kept++] = items[i];
    }
}

// Copies a key in pieces of 16 bytes, the last one ending with the key (bytes copied twice come
// out the same), rather than with a library call for each key.
void copyBytes(unsigned char* to, const unsigned char* from, std::size_t n) {
    if (n >= 16) {
        for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

// How many entries ahead a copy from the batch asks for its key.
constexpr std::size_t kKeysAhead = 24;

}  // namespace

SortedKeys::SortedKeys() = default;
SortedKeys::~SortedKeys() = default;
SortedKeys::SortedKeys(SortedKeys&&) noexcept = default;
SortedKeys& SortedKeys::operator=(SortedKeys&&) noexcept = default;

SortedKeys sortKeys(const KeySortInput& input, BigBuffer keys, std::vector<std::uint32_t> recnos) {
    SortedKeys sorted;
    sorted.keysHeld_ = std::move(keys);
    sorted.recnosHeld_ = std::move(recnos);
    sorted.keys_ = input.keys;
    sorted.keySize_ = input.keySize;
    sorted.recnos_ = input.recnos;
    sorted.firstRecno_ = input.firstRecno;
    const std::size_t n = input.count;
    if (n == 0) return sorted;
    auto plan = std::make_shared<const KeyPacking>(input.keys, input.differ, input.keySize,
                                                   input.instructions);
    // Equal keys in order of record number, then of position: the entries start in that order,
    // and every move keeps it; an entry's place in it is its rank.
    if (input.recnos != nullptr) {
        sorted.byRecord_.resize(n);
        for (std::size_t i = 0; i < n; ++i) sorted.byRecord_[i] = static_cast<std::uint32_t>(i);
        std::stable_sort(
            sorted.byRecord_.begin(), sorted.byRecord_.end(),
            [&](std::uint32_t a, std::uint32_t b) { return input.recnos[a] < input.recnos[b]; });
    }
    const int rankBits = std::bit_width(n - 1);
    const int bits = plan->bits() + rankBits;
    BigBuffer& held = sorted.keysHeld_;
    if (plan->complete() && bits <= 64) {
        sortWith(input, *plan, CompactKeys<1>(rankBits), sorted.byRecord_, sorted.memory_, held,
                 sorted.size_);
        sorted.entrySize_ = sizeof(CompactEntry<1>);
    } else if (plan->complete() && bits <= 128) {
        sortWith(input, *plan, CompactKeys<2>(rankBits), sorted.byRecord_, sorted.memory_, held,
                 sorted.size_);
        sorted.entrySize_ = sizeof(CompactEntry<2>);
    } else {
        sortWith(input, *plan, WideKeys(input, *plan), sorted.byRecord_, sorted.memory_, held,
                 sorted.size_);
        sorted.entrySize_ = sizeof(PackedEntry<2>);
        sorted.positionAt_ = offsetof(PackedEntry<2>, pos);
    }
    sorted.compact_ = sorted.positionAt_ == 0;
    sorted.rankMask_ = (std::uint64_t{1} << rankBits) - 1;
    sorted.plan_ = std::move(plan);
    return sorted;
}

std::vector<unsigned char> SortedKeys::keyBase() const {
    if (!plan_ || !plan_->complete()) return {};
    return plan_->base();
}

void SortedKeys::next(std::size_t count, unsigned char* out, std::size_t stride, bool overBase) {
    copyKeys(cursor_, count, out + 4, stride, overBase);
    auto put = [](unsigned char* to, std::uint32_t recno) {
        to[0] = static_cast<unsigned char>(recno);
        to[1] = static_cast<unsigned char>(recno >> 8);
        to[2] = static_cast<unsigned char>(recno >> 16);
        to[3] = static_cast<unsigned char>(recno >> 24);
    };
    if (compact_ && byRecord_.empty() && recnos_ == nullptr) {
        // A table's own records: the record number is the first one's plus the rank.
        const unsigned char* entry = memory_.data() + cursor_ * entrySize_ + entrySize_ - 8;
        for (std::size_t j = 0; j < count; ++j, out += stride, entry += entrySize_) {
            std::uint64_t last;
            std::memcpy(&last, entry, sizeof last);
            put(out, firstRecno_ + static_cast<std::uint32_t>(last & rankMask_));
        }
    } else {
        for (std::size_t j = 0; j < count; ++j, out += stride) put(out, recno(cursor_ + j));
    }
    cursor_ += count;
}

void SortedKeys::copyKey(std::size_t i, unsigned char* out) const {
    copyKeys(i, 1, out, keySize_);
}

void SortedKeys::copyKeys(std::size_t i, std::size_t count, unsigned char* out, std::size_t stride,
                          bool overBase) const {
    if (count == 0) return;
    if (plan_->complete()) {
        plan_->unpack(memory_.data() + i * entrySize_, entrySize_, count, out, stride, overBase);
        return;
    }
    for (std::size_t j = 0; j < count; ++j, out += stride) {
        // The keys lie in the batch in record order, each far from the last one taken: each is
        // asked for some entries early so that the reads overlap.
        if (i + j + kKeysAhead < size_) {
            const unsigned char* ahead =
                keys_ + std::size_t{position(i + j + kKeysAhead)} * keySize_;
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + keySize_ - 1);
        }
        copyBytes(out, keys_ + std::size_t{position(i + j)} * keySize_, keySize_);
    }
}

}  // namespace dbf::detail
