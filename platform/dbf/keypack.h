#pragma once
// Packing the bits that tell the keys of a batch apart into one or two 64-bit words per key, and
// making a key again from its words.
//
// Of a batch of keys most bits are the same in every key: the blanks after the names, the
// letters that every first name field begins with, the upper three bits of a digit. For each
// byte of the key only the bits from the highest one in which keys differ down are taken
// (KeyBits: collected per byte while the keys are built), byte after byte in key order, from the
// top bit of the first word down; a comparison of two keys' words is then a
// comparison of the keys. The names and numbers of a customer index fit in two words, a date or
// an amount in one. Where more bits differ than two words hold, the words carry the first 128 and
// the rest of the key is compared byte by byte (incomplete packing), and keys are not made again
// from the words.
//
// The processor's bit instructions (pext/pdep) pack and unpack eight key bytes at a time where
// they are fast (machine.h); elsewhere a loop over the differing bytes gives the same words.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dbf::detail {

// Takes the bytes of count keys into any and all (length bytes each): the length bytes from
// first, first + stride, first + 2 * stride …
void takeBits(const unsigned char* first, std::size_t count, std::size_t stride, std::size_t length,
              unsigned char* any, unsigned char* all);

// What the keys of a batch share: per key byte the bits some key has (any) and those every key
// has (all). A bit in the one and not in the other is a bit in which keys differ.
struct KeyBits {
    explicit KeyBits(std::size_t keySize) : any(keySize, 0), all(keySize, 0xFF) {}
    // Takes in count keys, one after another from keys.
    void take(const unsigned char* keys, std::size_t count);
    void take(const KeyBits& other);
    // Per key byte, the bits in which keys differ.
    std::vector<unsigned char> differ() const;

    std::vector<unsigned char> any;
    std::vector<unsigned char> all;
};

// A key's words, its position in the batch and its place in the order of equal keys.
template <int W>
struct PackedEntry {
    std::uint64_t k[W];
    std::uint32_t pos;
    std::uint32_t rank;
};

// The same in W words alone, where the key's bits and the place leave room for each other: the
// key's bits from the top down, the place in the lowest rankBits bits. Comparing the words then
// compares key and place at once.
template <int W>
struct CompactEntry {
    std::uint64_t k[W];
};

class KeyPacking {
public:
    enum class Instructions { Fastest, Plain };
    // first: a key of the batch; differ: per key byte, the bits in which keys differ. Plain
    // packs with the loop over the bytes even where bit instructions are fast.
    KeyPacking(const unsigned char* first, const unsigned char* differ, std::size_t keySize,
               Instructions instructions = Instructions::Fastest);

    int bits() const { return bits_; }  // bits carried: at most 128
    int words() const { return bits_ <= 64 ? 1 : 2; }
    bool complete() const { return complete_; }
    // Incomplete packing: the first byte whose bits are not all carried.
    std::size_t restFrom() const { return restFrom_; }

    // Packs the keys at positions[r] (r, where positions is null) of keys into entries[r],
    // their pos and rank included, for r in [from, to).
    template <int W>
    void pack(const unsigned char* keys, const std::uint32_t* positions, std::size_t from,
              std::size_t to, PackedEntry<W>* entries) const;
    // The same into compact entries, the place r in the lowest bits (complete packing only).
    template <int W>
    void pack(const unsigned char* keys, const std::uint32_t* positions, std::size_t from,
              std::size_t to, CompactEntry<W>* entries) const;
    // Makes the keys of count entries again (complete packing only): the key of the entry at
    // entries + i * entryStride goes to out + i * outStride. overBase: each key place holds
    // base() already, and only the bits the words carry are written.
    void unpack(const unsigned char* entries, std::size_t entryStride, std::size_t count,
                unsigned char* out, std::size_t outStride, bool overBase) const;
    // The bytes of every key with the bits the words carry cleared (complete packing only).
    const std::vector<unsigned char>& base() const { return base_; }

private:
    // Where the bits of one key byte go: ((byte & mask) >> right) << left, into word.
    struct Step {
        std::uint32_t byte;
        std::uint8_t mask;
        std::uint8_t word;
        std::uint8_t right;
        std::uint8_t left;
    };
    // Eight key bytes from offset, read as a big-endian number: the bits of mask are packed
    // (count of them).
    struct Chunk {
        std::size_t offset;
        std::uint64_t mask;
        std::uint64_t base;  // the plan's base bytes there, big-endian, without the mask's bits
        int count;
        int start;  // where its bits begin in the words, from the top of the first
        // Bits in the first word it has bits in, and in the word after it (0: none).
        int high;
        int low;
    };

    void packPlain(const unsigned char* key, std::uint64_t* words) const;
    template <int W, class Put>
    void packEach(const unsigned char* keys, const std::uint32_t* positions, std::size_t from,
                  std::size_t to, Put put) const;
    void unpackPlain(const std::uint64_t* words, unsigned char* key, bool overBase) const;

    std::size_t keySize_;
    int bits_ = 0;
    bool complete_ = true;
    std::size_t restFrom_ = 0;
    bool bitInstructions_ = false;
    std::vector<Step> steps_;  // those of the first word before those of the second
    std::size_t firstWordSteps_ = 0;
    std::vector<Chunk> chunks_;      // every piece of the key, for making keys again
    std::vector<Chunk> packChunks_;  // those with bits to pack
    // The first key with the bits the words carry cleared, which a key is made again from.
    std::vector<unsigned char> base_;
};

}  // namespace dbf::detail
