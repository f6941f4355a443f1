/*
 * Reads and writes unsigned integers of two, four and eight bytes one byte at a time, lowest
 * first, so neither the machine's byte order nor the alignment of the pointer matters.
 */
#pragma once
// Little-endian integers inside byte buffers, as every table and memo file stores them.

#include <cstdint>

namespace dbf::detail {

inline std::uint16_t getU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t getU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void putU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void putU32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::uint64_t getU64(const std::uint8_t* p) {
    // The low half lies first, and the high half is widened before the shift to keep its bits: 01
    // 00 00 00 02 00 00 00 gives 0x200000001.
    return getU32(p) | (std::uint64_t{getU32(p + 4)} << 32);
}

inline void putU64(std::uint8_t* p, std::uint64_t v) {
    putU32(p, static_cast<std::uint32_t>(v));
    putU32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

}  // namespace dbf::detail
