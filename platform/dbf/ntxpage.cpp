// Searching and changing the entries of one NTX tree page in place, and checking its bytes.
#include "platform/dbf/ntxpage.h"

#include "platform/dbf/ntx_layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace dbf::detail {

namespace {

// Compares as unsigned bytes over the shorter length, eight bytes at a time: a search compares
// short keys many times, where a call to memcmp costs more than the comparison.
int compareBytes(std::string_view a, std::string_view b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a.data());
    const auto* y = reinterpret_cast<const unsigned char*>(b.data());
    std::size_t n = std::min(a.size(), b.size());
    if constexpr (std::endian::native == std::endian::little) {
        for (; n >= 8; n -= 8, x += 8, y += 8) {
            std::uint64_t u, v;
            std::memcpy(&u, x, 8);
            std::memcpy(&v, y, 8);
            if (u != v) return __builtin_bswap64(u) < __builtin_bswap64(v) ? -1 : 1;
        }
    }
    for (; n > 0; --n, ++x, ++y) {
        if (*x != *y) return *x < *y ? -1 : 1;
    }
    return 0;
}

}  // namespace

int NtxPage::compare(int i, std::string_view key, std::uint32_t recno) const {
    int c = compareBytes(this->key(i), key);
    if (c != 0) return c;
    std::uint32_t r = this->recno(i);
    return r < recno ? -1 : (r > recno ? 1 : 0);
}

void NtxPage::prefetch() const {
    // A search reads the offset table and then items all over the page, each read waiting for
    // the one before; asking for every line of the page at once costs one wait instead.
    for (std::size_t at = 0; at < kNtxPageSize; at += 64) __builtin_prefetch(p_ + at);
}

int NtxPage::lowerBound(std::string_view key, std::uint32_t recno) const {
    prefetch();
    const std::size_t size = std::min(key.size(), static_cast<std::size_t>(g_->keySize));
    int lo = 0, hi = count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const unsigned char* at = item(mid);
        const int c = compareBytes({reinterpret_cast<const char*>(at + 8), size}, key);
        if (c < 0 || (c == 0 && loadU32(at + 4) < recno))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int NtxPage::lowerBoundPrefix(std::string_view prefix) const {
    prefetch();
    int lo = 0, hi = count();
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (compareBytes(key(mid).substr(0, prefix.size()), prefix) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int NtxPage::upperBoundPrefix(std::string_view prefix) const {
    prefetch();
    int lo = 0, hi = count();
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (compareBytes(key(mid).substr(0, prefix.size()), prefix) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void NtxPage::setEntry(int i, std::uint32_t recno, std::string_view key) {
    unsigned char* it = item(i);
    storeU32(it + 4, recno);
    std::memcpy(it + 8, key.data(), static_cast<std::size_t>(g_->keySize));
}

void NtxPage::insertAt(int i, std::uint32_t child, std::uint32_t recno, std::string_view key) {
    int n = count();
    unsigned char* offsets = p_ + kNtxPageOffsets;
    // Slot n+1 is the first free one; slot n carries the last child and moves up with the rest.
    std::uint16_t freeSlot = loadU16(offsets + 2 * (n + 1));
    std::memmove(offsets + 2 * (i + 1), offsets + 2 * i, 2 * static_cast<std::size_t>(n + 1 - i));
    storeU16(offsets + 2 * i, freeSlot);
    setCount(n + 1);
    setChild(i, child);
    setEntry(i, recno, key);
}

void NtxPage::removeAt(int i) {
    int n = count();
    unsigned char* offsets = p_ + kNtxPageOffsets;
    std::uint16_t freed = loadU16(offsets + 2 * i);
    std::memmove(offsets + 2 * i, offsets + 2 * (i + 1), 2 * static_cast<std::size_t>(n - i));
    storeU16(offsets + 2 * n, freed);
    setCount(n - 1);
}

void NtxPage::format() {
    std::memset(p_, 0, kNtxPageSize);
    for (int i = 0; i <= g_->maxKeys; ++i) {
        storeU16(p_ + kNtxPageOffsets + 2 * i,
                 static_cast<std::uint16_t>(g_->slotsBegin() + i * g_->itemSize()));
    }
}

void NtxPage::makeFree(std::uint32_t nextFree) {
    setCount(0);
    setChild(0, nextFree);
}

std::string NtxPage::problem() const {
    char text[120];
    const int n = count();
    if (n > g_->maxKeys) {
        std::snprintf(text, sizeof text, "key count %d exceeds the maximum of %d", n, g_->maxKeys);
        return text;
    }
    // Two items overlap when their starts lie less than an item apart. The item area is cut
    // into cells of an item's size: two starts in one cell overlap, and starts in cells further
    // apart than neighbours cannot, so one pass over the cells finds every overlap without
    // sorting (every page read from the file passes here). At most (1024 - 2) / 9 + 1 cells:
    // key size 1 gives items of 9 bytes.
    const int begin = g_->slotsBegin();
    const int size = g_->itemSize();
    const int slots = g_->maxKeys + 1;
    const int cells = (static_cast<int>(kNtxPageSize) - begin) / size + 1;
    std::array<std::int16_t, (kNtxPageSize - 2) / 9 + 1> start;
    std::fill(start.begin(), start.begin() + cells, std::int16_t{-1});
    for (int i = 0; i < slots; ++i) {
        const int off = loadU16(p_ + kNtxPageOffsets + 2 * i);
        if (off < begin || off + size > static_cast<int>(kNtxPageSize)) {
            std::snprintf(text, sizeof text, "item offset %d points outside the item area", off);
            return text;
        }
        std::int16_t& cell = start[static_cast<std::size_t>((off - begin) / size)];
        if (cell >= 0) return "item slots overlap";
        cell = static_cast<std::int16_t>(off);
    }
    for (int c = 1; c < cells; ++c) {
        const int here = start[static_cast<std::size_t>(c)];
        const int before = start[static_cast<std::size_t>(c - 1)];
        if (here >= 0 && before >= 0 && here - before < size) return "item slots overlap";
    }
    int leaves = 0;
    for (int i = 0; i <= n; ++i) {
        std::uint32_t c = child(i);
        if (c == 0) {
            ++leaves;
        } else if (c % kNtxPageSize != 0) {
            std::snprintf(text, sizeof text, "child offset %u is not a page offset",
                          static_cast<unsigned>(c));
            return text;
        }
    }
    if (leaves != 0 && leaves != n + 1) return "leaf and inner entries are mixed";
    return {};
}

}  // namespace dbf::detail
