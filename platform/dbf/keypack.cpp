// Packing the differing bits of keys into words, and keys again from their words.
#include "platform/dbf/keypack.h"

#include "platform/dbf/machine.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace dbf::detail {

namespace {

std::uint8_t lowBits(int n) {
    return static_cast<std::uint8_t>((1u << n) - 1);
}

int widthOf(unsigned char differ) {
    return std::bit_width(static_cast<unsigned>(differ));
}

}  // namespace

void takeBits(const unsigned char* first, std::size_t count, std::size_t stride, std::size_t length,
              unsigned char* any, unsigned char* all) {
    if (count == 0) return;
    // Eight bytes at a time, one word of the key through all keys, in registers; the last word
    // ends with the key (bytes taken twice come out the same).
    auto word = [&](std::size_t at) {
        std::uint64_t some = 0;
        std::uint64_t every = ~std::uint64_t{0};
        const unsigned char* key = first + at;
        for (std::size_t i = 0; i < count; ++i, key += stride) {
            std::uint64_t v;
            std::memcpy(&v, key, 8);
            some |= v;
            every &= v;
        }
        unsigned char s[8];
        unsigned char e[8];
        std::memcpy(s, &some, 8);
        std::memcpy(e, &every, 8);
        for (std::size_t b = 0; b < 8; ++b) {
            any[at + b] |= s[b];
            all[at + b] &= e[b];
        }
    };
    if (length < 8) {
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t j = 0; j < length; ++j) {
                any[j] |= first[i * stride + j];
                all[j] &= first[i * stride + j];
            }
        }
        return;
    }
    for (std::size_t at = 0; at + 8 <= length; at += 8) word(at);
    if (length % 8 != 0) word(length - 8);
}

void KeyBits::take(const unsigned char* keys, std::size_t count) {
    takeBits(keys, count, any.size(), any.size(), any.data(), all.data());
}

void KeyBits::take(const KeyBits& other) {
    for (std::size_t j = 0; j < any.size(); ++j) {
        any[j] |= other.any[j];
        all[j] &= other.all[j];
    }
}

std::vector<unsigned char> KeyBits::differ() const {
    std::vector<unsigned char> d(any.size());
    for (std::size_t j = 0; j < d.size(); ++j) d[j] = static_cast<unsigned char>(any[j] ^ all[j]);
    return d;
}

KeyPacking::KeyPacking(const unsigned char* first, const unsigned char* differ, std::size_t keySize,
                       Instructions instructions)
    : keySize_(keySize) {
    int at = 0;
    for (std::size_t j = 0; j < keySize; ++j) {
        const int width = widthOf(differ[j]);
        if (width == 0) continue;
        const auto byte = static_cast<std::uint32_t>(j);
        if (at + width > 128) {
            // What fits of this byte: its upper bits end the second word.
            const int fits = 128 - at;
            if (fits > 0) {
                steps_.push_back(
                    {byte, lowBits(width), 1, static_cast<std::uint8_t>(width - fits), 0});
            }
            at = 128;
            complete_ = false;
            restFrom_ = j;
            break;
        }
        const int word = at / 64;
        const int offset = at % 64;
        if (offset + width <= 64) {
            steps_.push_back({byte, lowBits(width), static_cast<std::uint8_t>(word), 0,
                              static_cast<std::uint8_t>(64 - offset - width)});
        } else {
            // Across the end of the first word: the byte's upper bits end that word, its lower
            // ones begin the next.
            const int low = width - (64 - offset);
            steps_.push_back({byte, lowBits(width), static_cast<std::uint8_t>(word),
                              static_cast<std::uint8_t>(low), 0});
            steps_.push_back({byte, lowBits(low), static_cast<std::uint8_t>(word + 1), 0,
                              static_cast<std::uint8_t>(64 - low)});
        }
        at += width;
    }
    bits_ = at;
    firstWordSteps_ = static_cast<std::size_t>(
        std::count_if(steps_.begin(), steps_.end(), [](const Step& s) { return s.word == 0; }));
    if (!complete_) return;
    base_.assign(first, first + keySize);
    for (std::size_t j = 0; j < keySize; ++j) {
        base_[j] = static_cast<unsigned char>(base_[j] & ~lowBits(widthOf(differ[j])));
    }
    // Bit instructions eight bytes at a time, for keys of eight bytes and more; the last piece
    // ends with the key and leaves out what the one before it took.
    bitInstructions_ =
        instructions == Instructions::Fastest && keySize >= 8 && fastBitInstructions();
    if (!bitInstructions_) return;
    int packed = 0;
    for (std::size_t offset = 0; offset < keySize;) {
        const std::size_t start = std::min(offset, keySize - 8);
        Chunk c{start, 0, 0, 0, packed, 0, 0};
        for (std::size_t j = start; j < start + 8; ++j) {
            const unsigned shift = static_cast<unsigned>(56 - 8 * (j - start));
            c.base |= std::uint64_t{base_[j]} << shift;
            if (j >= offset) c.mask |= std::uint64_t{lowBits(widthOf(differ[j]))} << shift;
        }
        c.count = std::popcount(c.mask);
        c.high = std::min(c.count, 64 - packed % 64);
        c.low = c.count - c.high;
        packed += c.count;
        chunks_.push_back(c);
        if (c.count > 0) packChunks_.push_back(c);
        offset = start + 8;
    }
}

void KeyPacking::packPlain(const unsigned char* key, std::uint64_t* words) const {
    // Each word in a register of its own: the steps of one word only shift and add bits.
    const Step* s = steps_.data();
    const Step* split = s + firstWordSteps_;
    const Step* end = s + steps_.size();
    std::uint64_t w0 = 0;
    for (; s != split; ++s) {
        w0 |= static_cast<std::uint64_t>((key[s->byte] & s->mask) >> s->right) << s->left;
    }
    std::uint64_t w1 = 0;
    for (; s != end; ++s) {
        w1 |= static_cast<std::uint64_t>((key[s->byte] & s->mask) >> s->right) << s->left;
    }
    words[0] = w0;
    words[1] = w1;
}

void KeyPacking::unpackPlain(const std::uint64_t* words, unsigned char* key, bool overBase) const {
    if (!overBase) std::memcpy(key, base_.data(), keySize_);
    for (const Step& s : steps_) {
        const auto bits = static_cast<unsigned>((words[s.word] >> s.left) & (s.mask >> s.right));
        key[s.byte] = static_cast<unsigned char>(key[s.byte] | (bits << s.right));
    }
}

#if defined(__x86_64__)
namespace {

std::uint64_t load8(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}

// The bits of a piece at their place in the words (count > 0): its first `high` bits end the
// word that holds its start, the rest begin the next one.
template <class Chunk>
void place(const Chunk& c, std::uint64_t v, std::uint64_t* words) {
    const int word = c.start / 64;
    if (c.low == 0) {
        words[word] |= v << (64 - c.start % 64 - c.count);
    } else {
        words[0] |= v >> c.low;
        words[1] |= v << (64 - c.low);
    }
}

template <class Chunk>
std::uint64_t bitsAt(const Chunk& c, const std::uint64_t* words) {
    if (c.count == 0) return 0;
    const int word = c.start / 64;
    const std::uint64_t high = (words[word] << (c.start % 64)) >> (64 - c.high);
    if (c.low == 0) return high;
    return high << c.low | words[1] >> (64 - c.low);
}

// The loops over the keys, each key eight bytes at a time: its words to put(r, pos, words).
template <int W, class Chunk, class Put>
__attribute__((target("bmi2"))) void packWithBitInstructions(
    const Chunk* chunks, std::size_t chunkCount, const unsigned char* keys, std::size_t keySize,
    const std::uint32_t* positions, std::size_t from, std::size_t to, Put put) {
    for (std::size_t r = from; r < to; ++r) {
        const std::uint32_t pos =
            positions != nullptr ? positions[r] : static_cast<std::uint32_t>(r);
        const unsigned char* key = keys + std::size_t{pos} * keySize;
        std::uint64_t words[2] = {0, 0};
        for (std::size_t c = 0; c < chunkCount; ++c) {
            place(chunks[c], _pext_u64(load8(key + chunks[c].offset), chunks[c].mask), words);
        }
        put(r, pos, words);
    }
}

template <int W, class Chunk>
__attribute__((target("bmi2"))) void unpackWithBitInstructions(
    const Chunk* chunks, std::size_t chunkCount, const unsigned char* entries,
    std::size_t entryStride, std::size_t count, unsigned char* out, std::size_t outStride) {
    for (std::size_t i = 0; i < count; ++i, entries += entryStride, out += outStride) {
        std::uint64_t words[2] = {0, 0};
        std::memcpy(words, entries, sizeof(std::uint64_t) * W);
        // Each piece's bits from where they stand, independent of the others; from the last
        // piece back, so that a piece that overlaps the one before it is written over by that one.
        for (std::size_t c = chunkCount; c-- > 0;) {
            const Chunk& chunk = chunks[c];
            const std::uint64_t bytes =
                __builtin_bswap64(_pdep_u64(bitsAt(chunk, words), chunk.mask) | chunk.base);
            std::memcpy(out + chunk.offset, &bytes, 8);
        }
    }
}

}  // namespace
#endif

template <int W, class Put>
void KeyPacking::packEach(const unsigned char* keys, const std::uint32_t* positions,
                          std::size_t from, std::size_t to, Put put) const {
#if defined(__x86_64__)
    if (bitInstructions_) {
        packWithBitInstructions<W>(packChunks_.data(), packChunks_.size(), keys, keySize_,
                                   positions, from, to, put);
        return;
    }
#endif
    for (std::size_t r = from; r < to; ++r) {
        const std::uint32_t pos =
            positions != nullptr ? positions[r] : static_cast<std::uint32_t>(r);
        std::uint64_t words[2];
        packPlain(keys + std::size_t{pos} * keySize_, words);
        put(r, pos, words);
    }
}

template <int W>
void KeyPacking::pack(const unsigned char* keys, const std::uint32_t* positions, std::size_t from,
                      std::size_t to, PackedEntry<W>* entries) const {
    packEach<W>(keys, positions, from, to,
                [entries](std::size_t r, std::uint32_t pos, const std::uint64_t* words) {
                    PackedEntry<W>& e = entries[r];
                    for (int i = 0; i < W; ++i) e.k[i] = words[i];
                    e.pos = pos;
                    e.rank = static_cast<std::uint32_t>(r);
                });
}

template <int W>
void KeyPacking::pack(const unsigned char* keys, const std::uint32_t* positions, std::size_t from,
                      std::size_t to, CompactEntry<W>* entries) const {
    packEach<W>(keys, positions, from, to,
                [entries](std::size_t r, std::uint32_t, const std::uint64_t* words) {
                    CompactEntry<W>& e = entries[r];
                    for (int i = 0; i < W; ++i) e.k[i] = words[i];
                    e.k[W - 1] |= r;
                });
}

template void KeyPacking::pack<1>(const unsigned char*, const std::uint32_t*, std::size_t,
                                  std::size_t, PackedEntry<1>*) const;
template void KeyPacking::pack<2>(const unsigned char*, const std::uint32_t*, std::size_t,
                                  std::size_t, PackedEntry<2>*) const;
template void KeyPacking::pack<1>(const unsigned char*, const std::uint32_t*, std::size_t,
                                  std::size_t, CompactEntry<1>*) const;
template void KeyPacking::pack<2>(const unsigned char*, const std::uint32_t*, std::size_t,
                                  std::size_t, CompactEntry<2>*) const;

void KeyPacking::unpack(const unsigned char* entries, std::size_t entryStride, std::size_t count,
                        unsigned char* out, std::size_t outStride, bool overBase) const {
#if defined(__x86_64__)
    if (bitInstructions_) {
        // Over the base only the pieces with bits in them; a piece without ends its part of the
        // key as the base has it.
        const std::vector<Chunk>& chunks = overBase ? packChunks_ : chunks_;
        if (words() == 1) {
            unpackWithBitInstructions<1>(chunks.data(), chunks.size(), entries, entryStride, count,
                                         out, outStride);
        } else {
            unpackWithBitInstructions<2>(chunks.data(), chunks.size(), entries, entryStride, count,
                                         out, outStride);
        }
        return;
    }
#endif
    for (std::size_t i = 0; i < count; ++i, entries += entryStride, out += outStride) {
        std::uint64_t words[2] = {0, 0};
        std::memcpy(words, entries,
                    sizeof(std::uint64_t) * static_cast<std::size_t>(this->words()));
        unpackPlain(words, out, overBase);
    }
}

}  // namespace dbf::detail
