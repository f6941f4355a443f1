#pragma once
// The image of a record write that a kill may cut short. The system copies a write into a file
// page by page and lets a kill end the process between two pages, so a record that spans a
// boundary of layout::kRecordPageSize bytes in the table file may be left with its first part new
// and the rest old (or, when the old bytes were being written back, the other way round). Before
// such a write the writer keeps an image of it (FORMAT.md, "Crash safety"); the repair after a
// crash finds a record cut at one of its boundaries and makes it whole; a record that is whole,
// or that another writer has written since, is left alone.
//
// Two forms. The part image, kept in the change marker's slot: for a record that spans one
// boundary, the part of the record on the shorter side of it as it was and as it is to be, and
// hashes of the whole record before and after; the rest of the record, as the file holds it,
// tells which side the cut record is to be made whole on. The whole image, kept in the writer's
// side file when the part image does not fit the slot or the record spans several boundaries:
// the whole record before and after, and where its first boundary lies; a record cut at any of
// its boundaries is made whole as it was before the write.

#include <cstdint>
#include <optional>
#include <vector>

namespace dbf::detail {

struct RecordImage {
    std::uint32_t recno = 0;
    std::uint16_t recordLength = 0;
    std::uint16_t partStart = 0;       // where the kept part begins in the record
    std::uint16_t firstCut = 0;        // whole image: where the record's first boundary lies
    std::vector<std::uint8_t> before;  // the part as the file held it
    std::vector<std::uint8_t> after;   // the part as it is being written
    std::uint64_t beforeHash = 0;      // of the whole record
    std::uint64_t afterHash = 0;

    // The part image of writing after over before (length bytes each) at offset in the table
    // file; nothing when the write lies within one page (a kill cannot cut it) or spans more than
    // one boundary (no part of it can tell the cut; see whole()).
    static std::optional<RecordImage> of(std::uint32_t recno, std::uint64_t offset,
                                         const std::uint8_t* before, const std::uint8_t* after,
                                         std::uint16_t length);
    // The whole image of the same write; nothing when the write lies within one page.
    static std::optional<RecordImage> whole(std::uint32_t recno, std::uint64_t offset,
                                            const std::uint8_t* before, const std::uint8_t* after,
                                            std::uint16_t length);
    bool isWhole() const { return firstCut != 0; }

    // The record to write over found (recordLength bytes) so that it is whole again, when found
    // is cut at a boundary: a part image completes it with the kept part of the side the rest of
    // found belongs to (old or new, either is a whole record), a whole image puts the old record
    // back. Nothing when found is whole, or is not this write's cut (another writer has written
    // the record since).
    std::optional<std::vector<std::uint8_t>> mend(const std::uint8_t* found) const;

    // The stored form, and back; nothing for bytes that do not hold a complete image (none
    // written, or one cut short by a kill or a power loss).
    std::vector<std::uint8_t> encode() const;
    static std::optional<RecordImage> decode(const std::uint8_t* bytes, std::size_t size);
};

// The hash the images keep of a whole record (64-bit FNV-1a over little-endian words of 8 bytes),
// for others that must tell a record they wrote from another one (the undo journal).
std::uint64_t recordHash(const std::uint8_t* data, std::size_t n);

}  // namespace dbf::detail
