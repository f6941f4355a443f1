// Images of record writes that a kill may cut between two pages, and mending a record so cut.
#include "platform/dbf/recordimage.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/endian.h"

#include <algorithm>
#include <cstring>

namespace dbf::detail {

namespace L = layout;

namespace {

// FNV-1a, 64 bits, over little-endian words of 8 bytes (the bytes of a shorter end one by one):
// enough to tell a record from another one, nothing more is asked of it. A word at a time, as a
// record of several kilobytes is hashed before every write of it.
std::uint64_t hashOf(const std::uint8_t* data, std::size_t n,
                     std::uint64_t hash = 14695981039346656037ULL) {
    constexpr std::uint64_t kPrime = 1099511628211ULL;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        hash ^= getU32(data + i) | (std::uint64_t{getU32(data + i + 4)} << 32);
        hash *= kPrime;
    }
    for (; i < n; ++i) {
        hash ^= data[i];
        hash *= kPrime;
    }
    return hash;
}

// The check over parts and head, the check's own bytes counted as zero.
std::uint32_t checkOf(const std::uint8_t* stored, std::size_t size) {
    const std::size_t head = size - L::kJournalImageHeadSize;
    std::uint64_t hash = hashOf(stored, head + L::kImageOffCheck);
    const std::uint8_t zero[4] = {};
    hash = hashOf(zero, sizeof zero, hash);
    const std::size_t rest = head + L::kImageOffCheck + 4;
    return static_cast<std::uint32_t>(hashOf(stored + rest, size - rest, hash));
}

}  // namespace

std::uint64_t recordHash(const std::uint8_t* data, std::size_t n) {
    return hashOf(data, n);
}

std::optional<RecordImage> RecordImage::of(std::uint32_t recno, std::uint64_t offset,
                                           const std::uint8_t* before, const std::uint8_t* after,
                                           std::uint16_t length) {
    const std::uint64_t boundary = (offset / L::kRecordPageSize + 1) * L::kRecordPageSize;
    if (recno == 0 || boundary >= offset + length) return std::nullopt;
    const auto cut = static_cast<std::uint16_t>(boundary - offset);
    if (std::uint64_t{length} - cut > L::kRecordPageSize) return std::nullopt;
    RecordImage image;
    image.recno = recno;
    image.recordLength = length;
    // The shorter side of the boundary tells the cut as well as the longer one.
    const bool head = cut <= length - cut;
    image.partStart = head ? 0 : cut;
    const std::size_t partLength = head ? cut : length - cut;
    image.before.assign(before + image.partStart, before + image.partStart + partLength);
    image.after.assign(after + image.partStart, after + image.partStart + partLength);
    image.beforeHash = hashOf(before, length);
    image.afterHash = hashOf(after, length);
    return image;
}

std::optional<RecordImage> RecordImage::whole(std::uint32_t recno, std::uint64_t offset,
                                              const std::uint8_t* before, const std::uint8_t* after,
                                              std::uint16_t length) {
    const std::uint64_t boundary = (offset / L::kRecordPageSize + 1) * L::kRecordPageSize;
    if (recno == 0 || boundary >= offset + length) return std::nullopt;
    RecordImage image;
    image.recno = recno;
    image.recordLength = length;
    image.firstCut = static_cast<std::uint16_t>(boundary - offset);
    image.before.assign(before, before + length);
    image.after.assign(after, after + length);
    image.beforeHash = hashOf(before, length);
    image.afterHash = hashOf(after, length);
    return image;
}

std::optional<std::vector<std::uint8_t>> RecordImage::mend(const std::uint8_t* found) const {
    const std::uint64_t hash = hashOf(found, recordLength);
    if (hash == beforeHash || hash == afterHash) return std::nullopt;
    if (isWhole()) {
        // Cut at a boundary c: one side's bytes up to c, the other's from c on.
        const std::size_t length = recordLength;
        auto common = [&](const std::vector<std::uint8_t>& side, bool fromStart) {
            std::size_t n = 0;
            if (fromStart) {
                while (n < length && found[n] == side[n]) ++n;
            } else {
                while (n < length && found[length - 1 - n] == side[length - 1 - n]) ++n;
            }
            return n;
        };
        const std::size_t newHead = common(after, true), oldTail = common(before, false);
        const std::size_t oldHead = common(before, true), newTail = common(after, false);
        for (std::size_t cut = firstCut; cut < length; cut += L::kRecordPageSize) {
            if ((cut <= newHead && length - cut <= oldTail) ||
                (cut <= oldHead && length - cut <= newTail)) {
                return before;
            }
        }
        return std::nullopt;
    }
    const std::uint8_t* part = found + partStart;
    std::vector<std::uint8_t> whole(found, found + recordLength);
    // The part is one side's and the rest the other's: the part of the rest's side makes it whole.
    if (std::equal(after.begin(), after.end(), part)) {
        std::copy(before.begin(), before.end(), whole.begin() + partStart);
        if (hashOf(whole.data(), whole.size()) == beforeHash) return whole;
    } else if (std::equal(before.begin(), before.end(), part)) {
        std::copy(after.begin(), after.end(), whole.begin() + partStart);
        if (hashOf(whole.data(), whole.size()) == afterHash) return whole;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> RecordImage::encode() const {
    const std::size_t n = before.size();
    std::vector<std::uint8_t> stored(2 * n + L::kJournalImageHeadSize, 0);
    std::copy(before.begin(), before.end(), stored.begin());
    std::copy(after.begin(), after.end(), stored.begin() + static_cast<std::ptrdiff_t>(n));
    std::uint8_t* head = stored.data() + 2 * n;
    putU32(head + L::kImageOffRecno, recno);
    putU16(head + L::kImageOffLength, recordLength);
    putU16(head + L::kImageOffPartStart, partStart);
    putU16(head + L::kImageOffPartLength, static_cast<std::uint16_t>(n));
    putU16(head + L::kImageOffFirstCut, firstCut);
    putU64(head + L::kImageOffBeforeHash, beforeHash);
    putU64(head + L::kImageOffAfterHash, afterHash);
    putU32(head + L::kImageOffCheck, checkOf(stored.data(), stored.size()));
    return stored;
}

std::optional<RecordImage> RecordImage::decode(const std::uint8_t* bytes, std::size_t size) {
    if (size < L::kJournalImageHeadSize) return std::nullopt;
    const std::uint8_t* head = bytes + size - L::kJournalImageHeadSize;
    RecordImage image;
    image.recno = getU32(head + L::kImageOffRecno);
    image.recordLength = getU16(head + L::kImageOffLength);
    image.partStart = getU16(head + L::kImageOffPartStart);
    const std::size_t n = getU16(head + L::kImageOffPartLength);
    image.firstCut = getU16(head + L::kImageOffFirstCut);
    if (image.recno == 0 || n == 0 || 2 * n > size - L::kJournalImageHeadSize ||
        std::size_t{image.partStart} + n > image.recordLength) {
        return std::nullopt;
    }
    // A whole image holds the whole record, whose first boundary lies inside it.
    if (image.isWhole() &&
        (n != image.recordLength || image.partStart != 0 || image.firstCut >= image.recordLength)) {
        return std::nullopt;
    }
    const std::uint8_t* stored = head - 2 * n;
    if (getU32(head + L::kImageOffCheck) != checkOf(stored, 2 * n + L::kJournalImageHeadSize)) {
        return std::nullopt;
    }
    image.before.assign(stored, stored + n);
    image.after.assign(stored + n, stored + 2 * n);
    image.beforeHash = getU64(head + L::kImageOffBeforeHash);
    image.afterHash = getU64(head + L::kImageOffAfterHash);
    return image;
}

}  // namespace dbf::detail
