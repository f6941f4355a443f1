#pragma once
// The entries of an index's bulk build in index order, as the tree writer takes them: from the
// first to the last, some at a time, each as the bytes it has in its page (its record number,
// four bytes little-endian, then its key). They come from keys sorted in memory (keysort.h) or
// merged from runs sorted one at a time (keyruns.h).

#include <cstddef>
#include <vector>

namespace dbf {

class NtxSortedEntries {
public:
    virtual ~NtxSortedEntries() = default;
    virtual std::size_t size() const = 0;
    // Back to the first entry: a tree written twice reads them twice.
    virtual void rewind() = 0;
    // The next count entries, at out, out + stride, out + 2 * stride … overBase: the key place of
    // each holds keyBase() already.
    virtual void next(std::size_t count, unsigned char* out, std::size_t stride, bool overBase) = 0;
    // The bytes of every key with the bits in which keys differ cleared, where the entries know
    // them: a key written over them needs only its differing bits. Empty where not.
    virtual std::vector<unsigned char> keyBase() const { return {}; }
};

}  // namespace dbf
