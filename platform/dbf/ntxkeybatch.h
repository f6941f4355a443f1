#pragma once
// The entries of a bulk build of an NTX index, kept flat: every key exactly the index's key
// size, one after another in one block, and the record numbers beside them (none stored while
// they run 1, 2, 3 … as the records of a table do). A table of 200,000 records thus costs one
// block instead of one string per record, and sorting moves small fixed-size items.

#include "platform/dbf/bigbuffer.h"
#include "platform/dbf/keysort.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dbf {

class NtxKeyBatch {
public:
    // keySize: 1..256, the index's key size (std::invalid_argument otherwise).
    explicit NtxKeyBatch(int keySize);

    int keySize() const { return static_cast<int>(keySize_); }
    std::size_t size() const { return size_; }
    void reserve(std::size_t entries);

    // Adds an entry and returns its key bytes (keySize() of them) for the caller to fill at
    // once: the next add may move the block.
    char* add(std::uint32_t recno);
    // Adds an entry whose key is cut or padded with blanks to the key size.
    void add(std::string_view key, std::uint32_t recno);
    // Adds count entries for the records firstRecno, firstRecno + 1 … and returns their key
    // bytes (count keys one after another) for the caller to fill at once.
    char* addRun(std::uint32_t firstRecno, std::size_t count);
    // The bits of the keys added since the last call, as the caller took them in while it
    // filled them in: the sort need not read those keys again for them.
    void told(const detail::KeyBits& bits);

    std::string_view key(std::size_t i) const {
        return {reinterpret_cast<const char*>(keys_.data()) + i * keySize_, keySize_};
    }
    std::uint32_t recno(std::size_t i) const {
        return recnos_.empty() ? firstRecno_ + static_cast<std::uint32_t>(i) : recnos_[i];
    }

    // The entries in index order (keysort.h): keys compared as unsigned bytes, equal keys by
    // record number. An entry given twice (same key and record) appears once; with unique,
    // only the lowest record of each key. It may copy keys from the batch, which must outlive it.
    using Order = detail::SortedKeys;
    Order sortedOrder(bool unique, detail::KeyPacking::Instructions instructions =
                                       detail::KeyPacking::Instructions::Fastest) const;
    // The same, using the batch up: its memory goes to the order (an empty batch is left).
    Order takeSortedOrder(bool unique) &&;

private:
    void grow(std::size_t entries);
    detail::KeySortInput sortInput(bool unique) const;

    std::size_t keySize_;
    std::size_t size_ = 0;
    detail::BigBuffer keys_;
    std::uint32_t firstRecno_ = 0;
    std::vector<std::uint32_t> recnos_;  // empty while the record numbers run on by one
    // The bits of the first `told_` keys; the sort takes in those of the others.
    detail::KeyBits bits_;
    std::size_t told_ = 0;
    std::vector<unsigned char> differ() const;
};

}  // namespace dbf
