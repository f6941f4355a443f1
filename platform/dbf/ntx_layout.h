#pragma once
// NTX index files: the on-disk constants shared by the reader and the writer, and the key
// encodings. Every number in this header is STORED ON DISK: changing one makes our files
// unreadable for other xBase tools and theirs for us. All integers are little-endian.
//
// A file is a sequence of 1024-byte pages; page 0 is the header, every other page is a tree
// page or a free page. File offsets inside the file (root, children, free list) are byte
// offsets, always a multiple of the page size. See FORMAT.md, section "NTX index".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dbf {

inline constexpr std::size_t kNtxPageSize = 1024;
inline constexpr std::uint16_t kNtxSignature = 6;

// Header (page 0).
inline constexpr std::size_t kNtxHdrSignature = 0;      // u16, always kNtxSignature
inline constexpr std::size_t kNtxHdrUpdateCounter = 2;  // u16, raised by every change
inline constexpr std::size_t kNtxHdrRoot = 4;           // u32, file offset of the root page
inline constexpr std::size_t kNtxHdrFreePage = 8;       // u32, first free page, 0 = none
inline constexpr std::size_t kNtxHdrItemSize = 12;      // u16, key size + 8
inline constexpr std::size_t kNtxHdrKeySize = 14;       // u16
inline constexpr std::size_t kNtxHdrKeyDecimals = 16;   // u16, decimals of a numeric key
inline constexpr std::size_t kNtxHdrMaxKeys = 18;       // u16, keys a page holds at most
inline constexpr std::size_t kNtxHdrHalfKeys = 20;      // u16, max keys / 2
inline constexpr std::size_t kNtxHdrExpression = 22;    // key expression text, NUL-padded
inline constexpr std::size_t kNtxHdrUnique = 278;       // byte, 1 = unique index
inline constexpr std::size_t kNtxHdrDescending = 280;   // byte, 1 = descending
inline constexpr std::size_t kNtxHdrCondition = 282;    // condition text, NUL-padded
inline constexpr std::size_t kNtxTextSize = 256;        // room for each of the two texts
// The header fields that change while the index is in use (counter, root, free page); a
// reader compares them to see whether another program changed the index.
inline constexpr std::size_t kNtxHdrVolatileEnd = 12;

inline constexpr std::size_t kNtxMaxKeySize = 256;

// Tree page: key count, then (max keys + 1) u16 offsets of item slots inside the page. The
// first count offsets are the page's keys in order; the next slot carries only the child that
// holds the keys greater than the last key; the remaining slots are free. Inserting or removing
// a key moves offsets, not items.
inline constexpr std::size_t kNtxPageCount = 0;    // u16
inline constexpr std::size_t kNtxPageOffsets = 2;  // u16 [max keys + 1]

// Item: child page (0 in a leaf), record number, key bytes.
inline constexpr std::size_t kNtxItemChild = 0;  // u32
inline constexpr std::size_t kNtxItemRecno = 4;  // u32
inline constexpr std::size_t kNtxItemKey = 8;    // key size bytes
inline constexpr std::size_t kNtxItemOverhead = 8;

// Keys a page holds at most: every key needs a u16 offset and an item, one slot more is needed
// for the last child, and the count must be even so that a split leaves two halves of equal
// size (key size 50 -> 16, 12 -> 44, 6 -> 62). Returns 0 for a key size outside 1..256.
constexpr int maxKeysPerPage(int keySize) {
    if (keySize < 1 || keySize > static_cast<int>(kNtxMaxKeySize)) return 0;
    int slots = static_cast<int>(kNtxPageSize - kNtxPageOffsets) / (keySize + 10);
    int keys = slots - 1;
    return keys % 2 != 0 ? keys - 1 : keys;
}

// Free pages are chained: a free page has key count 0, and the child field of the item its
// first offset points at holds the next free page (0 ends the chain).

// The key of a numeric value: the number written right-aligned with the key's width and
// decimals (rounded half away from zero on its decimal digits), leading blanks turned into "0".
// A negative number has its minus sign turned into "0" as well and every digit d replaced by
// the character with code 92 - code(d) ("0" -> ",", "9" -> "#"), so that comparing the bytes
// orders the keys by value: -998.92 in width 12 with 2 decimals is ",,,,,,##$.#*". A number
// too wide for the key fills it with "*", as the number's text form in the table does.
std::string ntxNumericKey(double value, int width, int decimals);

// The key of a date: its DTOS text "yyyymmdd", or eight blanks for the empty date, which thus
// sorts before every date. The text already is the key; this returns it unchanged (an empty or
// short text is padded with blanks to eight), so that call sites say what kind of key they build.
std::string ntxDateKey(std::string_view dtos);

}  // namespace dbf
