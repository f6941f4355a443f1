#pragma once
// A view of one 1024-byte NTX tree page in memory. The page owns nothing; NtxIndex keeps the
// bytes in its page cache. Positions 0..count-1 are the page's entries in key order; child(i)
// is the page holding the entries before entry i, child(count) the one after the last entry.

#include <cstdint>
#include <string>
#include <string_view>

namespace dbf::detail {

inline std::uint16_t loadU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t loadU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void storeU16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void storeU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The sizes every page of one index shares.
struct NtxGeometry {
    int keySize = 0;
    int maxKeys = 0;
    int itemSize() const { return keySize + 8; }
    // First byte after the offset table: where the item slots begin.
    int slotsBegin() const { return 2 + 2 * (maxKeys + 1); }
};

class NtxPage {
public:
    NtxPage(unsigned char* bytes, const NtxGeometry& geometry) : p_(bytes), g_(&geometry) {}

    int count() const { return loadU16(p_); }
    bool isLeaf() const { return child(0) == 0; }
    std::uint32_t child(int i) const { return loadU32(item(i)); }
    std::uint32_t recno(int i) const { return loadU32(item(i) + 4); }
    std::string_view key(int i) const {
        return {reinterpret_cast<const char*>(item(i) + 8), static_cast<std::size_t>(g_->keySize)};
    }

    // Order of entry i against (key, recno): negative, zero or positive. Keys are compared as
    // unsigned bytes over the key size; equal keys by record number.
    int compare(int i, std::string_view key, std::uint32_t recno) const;
    // First position whose entry is not less than (key, recno); count() when there is none.
    int lowerBound(std::string_view key, std::uint32_t recno) const;
    // First position whose key, cut to the prefix's length, is not less (lowerBoundPrefix) or
    // greater (upperBoundPrefix) than the prefix.
    int lowerBoundPrefix(std::string_view prefix) const;
    int upperBoundPrefix(std::string_view prefix) const;

    void setChild(int i, std::uint32_t child) { storeU32(item(i), child); }
    // Overwrites key and record number of entry i in place; its child stays.
    void setEntry(int i, std::uint32_t recno, std::string_view key);
    // Puts a new entry at position i (0..count) into the first free slot and moves the offsets
    // after it up by one. Requires count() < maxKeys.
    void insertAt(int i, std::uint32_t child, std::uint32_t recno, std::string_view key);
    // Takes entry i out together with child(i); its slot becomes free. Requires i < count().
    void removeAt(int i);
    // Sets the key count alone; after format() the offsets name the slots in order, so a page
    // is filled in order by setCount(n) and setEntry/setChild for positions 0..n.
    void setCount(int n) { storeU16(p_, static_cast<std::uint16_t>(n)); }

    // An empty page: count 0, the offsets pointing at the slots in order, all items zero.
    void format();
    // A page on the free list: count 0 and the link to the next free page in the child field
    // of the item the first offset points at.
    void makeFree(std::uint32_t nextFree);

    // Why the page cannot be used safely, or "" when it can: the count exceeds the maximum, an
    // offset points outside the page or into the offset table, two slots overlap, a child is
    // not a page offset, or leaf and inner children are mixed.
    std::string problem() const;

private:
    unsigned char* item(int i) const { return p_ + loadU16(p_ + 2 + 2 * i); }
    void prefetch() const;

    unsigned char* p_;
    const NtxGeometry* g_;
};

}  // namespace dbf::detail
