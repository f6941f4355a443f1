#pragma once
// Sorting the fixed-size keys of an index's bulk build.
//
// Each key's differing bits are packed into one or two words (keypack.h), so that a comparison
// of the words is a comparison of the keys. Where those bits leave room, the entry's place among
// equal keys (its rank: record number, then position) rides in the lowest bits, and an entry is
// its eight or sixteen bytes of words alone; otherwise it carries position and rank beside two
// words. The words are sorted by a radix sort from the highest bit down that moves the entries
// between two blocks in long sequential runs (never one entry at a time across the whole
// block): each range is spread by the next eleven bits (eight in ranges under 65,536) in which
// its entries differ, wherever they stand where the processor gathers bits fast (machine.h),
// else from the first differing one on; ranges under 32 entries are sorted by comparison, a
// range whose keys are all alike stands in rank order already. Nothing is allocated per key and
// the keys themselves are read once, in batch order. Keys with more differing bits than two
// words hold are sorted by their words first and, where those are equal, by the rest of their
// bytes.
//
// A large batch (kThreadsFrom entries and more) on a machine that gives this program more than
// one processor has its ranges sorted on several threads once the first pass has split it: each
// thread takes the next range, the largest first, and the ranges share nothing. On one
// processor the same work runs on the caller's thread alone.

#include "platform/dbf/bigbuffer.h"
#include "platform/dbf/keypack.h"
#include "platform/dbf/ntxsortedentries.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace dbf::detail {

struct KeySortInput {
    const unsigned char* keys = nullptr;  // count keys of keySize bytes, one after another
    std::size_t keySize = 0;
    std::size_t count = 0;
    // keySize bytes: for each byte of the key the bits in which keys differ (KeyBits).
    const unsigned char* differ = nullptr;
    // The record number of each position, or nullptr when they run on by one from firstRecno.
    const std::uint32_t* recnos = nullptr;
    std::uint32_t firstRecno = 0;
    // Only the lowest record of each key is kept.
    bool unique = false;
    // Plain: the keys packed without the processor's bit instructions even where they are fast
    // (keypack.h), as on processors without them.
    KeyPacking::Instructions instructions = KeyPacking::Instructions::Fastest;
};

// Batches of this many entries and more have their ranges sorted on several threads, where the
// program may run on more than one processor.
inline constexpr std::size_t kThreadsFrom = std::size_t{1} << 16;

// The entries of a batch in index order: keys compared as unsigned bytes, equal keys by record
// number, then by position; an entry given twice (same key and record) appears once, and with
// unique only the lowest record of each key. Where the words of the entries carry every bit in
// which the keys differ, a key is made again from its entry's words (no read of the batch, whose
// keys lie in record order, each far from the last one taken); otherwise it is copied from the
// batch, which must then outlive this.
class SortedKeys final : public NtxSortedEntries {
public:
    SortedKeys();
    ~SortedKeys() override;
    SortedKeys(SortedKeys&&) noexcept;
    SortedKeys& operator=(SortedKeys&&) noexcept;

    std::size_t size() const override { return size_; }
    void rewind() override { cursor_ = 0; }
    void next(std::size_t count, unsigned char* out, std::size_t stride, bool overBase) override;
    std::vector<unsigned char> keyBase() const override;
    // The position in the batch of the i-th entry.
    std::uint32_t position(std::size_t i) const {
        const unsigned char* entry = memory_.data() + i * entrySize_;
        if (!compact_) {
            std::uint32_t pos;
            std::memcpy(&pos, entry + positionAt_, sizeof pos);
            return pos;
        }
        // A compact entry's lowest bits hold its rank.
        std::uint64_t last;
        std::memcpy(&last, entry + entrySize_ - sizeof last, sizeof last);
        const auto rank = static_cast<std::uint32_t>(last & rankMask_);
        return byRecord_.empty() ? rank : byRecord_[rank];
    }
    // The record number of the i-th entry.
    std::uint32_t recno(std::size_t i) const {
        const std::uint32_t pos = position(i);
        return recnos_ != nullptr ? recnos_[pos] : firstRecno_ + pos;
    }
    // The key of the i-th entry (keySize bytes) into out.
    void copyKey(std::size_t i, unsigned char* out) const;
    // The keys of count entries from the i-th on into out, out + stride, out + 2 * stride …
    // (overBase: each place holds keyBase() already).
    void copyKeys(std::size_t i, std::size_t count, unsigned char* out, std::size_t stride,
                  bool overBase = false) const;

private:
    friend SortedKeys sortKeys(const KeySortInput& input, BigBuffer keys,
                               std::vector<std::uint32_t> recnos);

    BigBuffer memory_;
    // What a batch that was used up left: its keys (where they are still read) and record
    // numbers.
    BigBuffer keysHeld_;
    std::vector<std::uint32_t> recnosHeld_;
    const std::uint32_t* recnos_ = nullptr;
    std::uint32_t firstRecno_ = 0;
    std::size_t size_ = 0;
    std::size_t entrySize_ = 0;
    std::size_t positionAt_ = 0;  // where the position stands in an entry that is not compact
    bool compact_ = false;
    std::uint64_t rankMask_ = 0;
    // The positions by rank, where record numbers do not run on with the positions.
    std::vector<std::uint32_t> byRecord_;
    const unsigned char* keys_ = nullptr;
    std::size_t keySize_ = 0;
    std::shared_ptr<const KeyPacking> plan_;
    std::size_t cursor_ = 0;  // the entry next() gives next
};

// keys and recnos: the blocks input.keys and input.recnos point into, where the batch is used up
// by the sort: the sorted keys keep them as far as they need them, and where every key is made
// again from the words and keys are long enough, the entries are sorted in the keys' block.
SortedKeys sortKeys(const KeySortInput& input, BigBuffer keys = {},
                    std::vector<std::uint32_t> recnos = {});

}  // namespace dbf::detail
