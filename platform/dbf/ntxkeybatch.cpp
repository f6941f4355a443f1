// Collecting the fixed-size key entries of an index's bulk build in one block.
#include "platform/dbf/ntxkeybatch.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace dbf {

namespace {
// Gathers keys and record numbers for a bulk build, then hands them to the sort. Adding goes
// through addRun, which grows the key block when it is full and returns the place for the new key
// bytes. Record numbers stay implicit as a start plus an index until one breaks the run. Sorting
// also needs the bits of the keys, which come from told or are read from the block by differ.
int checkedKeySize(int keySize) {
    if (keySize < 1 || keySize > 256) throw std::invalid_argument("NTX key size must be 1 to 256");
    return keySize;
}
}  // namespace

NtxKeyBatch::NtxKeyBatch(int keySize)
    : keySize_(static_cast<std::size_t>(checkedKeySize(keySize))), bits_(keySize_) {}

void NtxKeyBatch::reserve(std::size_t entries) {
    // The block's size is in bytes, so dividing by the key size gives its capacity in entries.
    if (entries > keys_.size() / keySize_) grow(entries);
    if (!recnos_.empty()) recnos_.reserve(entries);
}

void NtxKeyBatch::grow(std::size_t entries) {
    // The first block has nothing to take over (and no memory to name): its pages are filled
    // in on a thread of its own while the keys are being added.
    using Fill = detail::BigBuffer::Fill;
    detail::BigBuffer bigger(entries * keySize_, size_ == 0 ? Fill::OnAThread : Fill::Now);
    if (size_ > 0) std::memcpy(bigger.data(), keys_.data(), size_ * keySize_);
    keys_ = std::move(bigger);
}

// The bits must cover the keys from told_ up to size_, because differ will skip them afterwards.
void NtxKeyBatch::told(const detail::KeyBits& bits) {
    bits_.take(bits);
    told_ = size_;
}

// Works on a copy of bits_, so the batch stays unchanged and can take more keys after a sort.
std::vector<unsigned char> NtxKeyBatch::differ() const {
    detail::KeyBits bits = bits_;
    bits.take(keys_.data() + told_ * keySize_, size_ - told_);
    return bits.differ();
}

char* NtxKeyBatch::add(std::uint32_t recno) {
    return addRun(recno, 1);
}

char* NtxKeyBatch::addRun(std::uint32_t firstRecno, std::size_t count) {
    // Subtracting from the limit, rather than adding count to size_, keeps a huge count from
    // wrapping past the check.
    if (count > 0xFFFFFFFFu - size_) throw std::length_error("too many entries for an index");
    if (size_ + count > keys_.size() / keySize_) {
        // With 64 entries held and 100 more coming, the largest of 64, 128 and 164 is taken.
        grow(std::max<std::size_t>({64, size_ * 2, size_ + count}));
    }
    if (recnos_.empty()) {
        if (size_ == 0) firstRecno_ = firstRecno;
        // A run from 5 with three entries expects 8 next; if 9 comes, 5, 6 and 7 are written out
        // first.
        if (firstRecno != firstRecno_ + static_cast<std::uint32_t>(size_)) {
            // The numbers no longer run on by one: from now on each is stored.
            recnos_.reserve(keys_.size() / keySize_);
            for (std::size_t i = 0; i < size_; ++i) {
                recnos_.push_back(firstRecno_ + static_cast<std::uint32_t>(i));
            }
        }
    }
    if (!recnos_.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            recnos_.push_back(firstRecno + static_cast<std::uint32_t>(i));
        }
    }
    // Computed after grow, which may have replaced the block.
    char* out = reinterpret_cast<char*>(keys_.data()) + size_ * keySize_;
    size_ += count;
    return out;
}

void NtxKeyBatch::add(std::string_view key, std::uint32_t recno) {
    char* out = add(recno);
    // With key size 4, "AB" gets two blanks and "ABCDE" loses its E.
    const std::size_t n = std::min(key.size(), keySize_);
    std::memcpy(out, key.data(), n);
    std::memset(out + n, ' ', keySize_ - n);
}

detail::KeySortInput NtxKeyBatch::sortInput(bool unique) const {
    detail::KeySortInput input;
    input.keys = keys_.data();
    input.keySize = keySize_;
    input.count = size_;
    input.differ = nullptr;
    input.recnos = recnos_.empty() ? nullptr : recnos_.data();
    input.firstRecno = firstRecno_;
    input.unique = unique;
    return input;
}

NtxKeyBatch::Order NtxKeyBatch::sortedOrder(bool unique,
                                            detail::KeyPacking::Instructions instructions) const {
    if (size_ == 0) return {};
    const std::vector<unsigned char> differ = this->differ();
    detail::KeySortInput input = sortInput(unique);
    // Points into the local vector, which therefore has to live until sortKeys returns.
    input.differ = differ.data();
    input.instructions = instructions;
    return detail::sortKeys(input);
}

NtxKeyBatch::Order NtxKeyBatch::takeSortedOrder(bool unique) && {
    if (size_ == 0) return {};
    // Has to read the keys before they are moved out below.
    const std::vector<unsigned char> differ = this->differ();
    detail::KeySortInput input = sortInput(unique);
    input.differ = differ.data();
    Order order = detail::sortKeys(input, std::move(keys_), std::move(recnos_));
    size_ = 0;
    told_ = 0;
    // Bits left from the old keys would otherwise mix with those of keys added later.
    bits_ = detail::KeyBits(keySize_);
    return order;
}

}  // namespace dbf
