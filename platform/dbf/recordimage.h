#pragma once
// The image of a record write that a kill may cut short. The system copies a write into a file
// page by page and lets a kill end the process between two pages, so a record that spans a
// boundary of layout::kRecordPageSize bytes in the table file may be left with its first part new
// and the rest old (or, when the old bytes were being written back, the other way round). Before
// such a write the change marker's slot keeps the image (FORMAT.md, "Crash safety"): the part of
// the record on the shorter side of the boundary as it was and as it is to be, and hashes of
// the whole record before and after. The repair after a crash finds a record cut there and makes
// it whole; a record that is whole, or that another writer has written since, is left alone.

#include <cstdint>
#include <optional>
#include <vector>

namespace dbf::detail {

struct RecordImage {
    std::uint32_t recno = 0;
    std::uint16_t recordLength = 0;
    std::uint16_t partStart = 0;       // where the kept part begins in the record
    std::vector<std::uint8_t> before;  // the part as the file held it
    std::vector<std::uint8_t> after;   // the part as it is being written
    std::uint64_t beforeHash = 0;      // of the whole record
    std::uint64_t afterHash = 0;

    // The image of writing after over before (length bytes each) at offset in the table file;
    // nothing when the write lies within one page (a kill cannot cut it) or spans more than one
    // boundary (no part of it can tell the cut).
    static std::optional<RecordImage> of(std::uint32_t recno, std::uint64_t offset,
                                         const std::uint8_t* before, const std::uint8_t* after,
                                         std::uint16_t length);

    // The record to write over found (recordLength bytes) so that it is whole again, when found
    // is cut at the boundary: the kept part of the side the rest of found belongs to completes
    // it (old or new, either is a whole record). Nothing when found is whole, or is not this
    // write's cut (another writer has written the record since).
    std::optional<std::vector<std::uint8_t>> mend(const std::uint8_t* found) const;

    // The stored form, and back; nothing for bytes that do not hold a complete image (none
    // written, or one cut short by a power loss).
    std::vector<std::uint8_t> encode() const;
    static std::optional<RecordImage> decode(const std::uint8_t* bytes, std::size_t size);
};

}  // namespace dbf::detail
