#pragma once
// The keys of an index build that would take more memory than a build may: sorted in runs of as
// many records as fit (keysort.h), each run written one after another into a work file beside
// the index, as its entries stand in their pages (record number and key), and merged from there
// into one stream in index order for the tree writer. Each run is read through a buffer of its
// own; a unique index keeps the lowest record of each key over all runs, which the merge counts
// in a pass of its own before the tree is laid out.

#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxkeybatch.h"
#include "platform/dbf/ntxsortedentries.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace dbf::detail {

class KeyRuns final : public NtxSortedEntries {
public:
    // file: the work file, empty; memory: the bytes the merge's buffers may take together.
    KeyRuns(std::unique_ptr<File> file, std::size_t keySize, bool unique, std::size_t memory);
    ~KeyRuns() override;
    KeyRuns(const KeyRuns&) = delete;
    KeyRuns& operator=(const KeyRuns&) = delete;

    // Writes the next run: the entries of a batch in index order.
    void add(NtxSortedEntries& run);
    // After the last run: counts what the merge gives.
    void close();

    std::size_t size() const override { return size_; }
    void rewind() override;
    void next(std::size_t count, unsigned char* out, std::size_t stride, bool overBase) override;

private:
    struct Run {
        std::uint64_t offset;  // of its first entry in the file
        std::uint64_t count;
    };
    struct Reader {
        Run run;
        std::uint64_t read = 0;  // entries of the run read into the buffer so far
        std::vector<unsigned char> buffer;
        std::size_t at = 0;      // the current entry in the buffer
        std::size_t filled = 0;  // entries in the buffer
        const unsigned char* current() const { return buffer.data() + at; }
    };

    // Refills a reader's buffer; false when its run is done.
    bool fill(Reader& reader);
    // The next entry of the merge into out (entrySize_ bytes); false when all are given.
    bool take(unsigned char* out);
    bool before(const unsigned char* a, const unsigned char* b) const;
    void heapDown(std::size_t i);

    std::unique_ptr<File> file_;
    std::size_t keySize_;
    std::size_t entrySize_;
    bool unique_;
    std::size_t memory_;
    std::vector<Run> runs_;
    std::uint64_t written_ = 0;  // bytes of the file
    std::size_t size_ = 0;
    // The merge: a reader per run, and a heap of those with entries left, the smallest first.
    std::vector<Reader> readers_;
    std::vector<std::size_t> heap_;
    std::vector<unsigned char> last_;  // the entry given last
    bool given_ = false;
};

}  // namespace dbf::detail
