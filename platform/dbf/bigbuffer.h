#pragma once
// A block of scratch memory for the bulk build of an index and for the index page cache,
// zero-filled and fixed in place for its life.
//
// Why not a std::vector: every fresh 4 KB page of memory costs a page fault when it is first
// touched, and on virtual machines a fault costs as much as writing several kilobytes to a file;
// a build over 200,000 records touches thousands of fresh pages. A block of 64 KB and more is
// therefore mapped on its own and filled in by the kernel in one call, and from 2 MB on it is
// asked for in huge pages, one fault per 2 MB. When the system offers neither, the block is
// ordinary memory that faults page by page, as a vector would.

#include <cstddef>
#include <thread>

namespace dbf::detail {

class BigBuffer {
public:
    // When the pages of a mapped block are filled in: before the constructor returns, or by a
    // thread of the block's own while the caller goes on (from the block's end backwards, so
    // that a caller writing from the beginning meets it in the middle; a page either of them
    // reaches first is filled in then; on a single processor the caller's thread fills them in
    // at once). The thread ends before the block is given back.
    enum class Fill { Now, OnAThread };

    BigBuffer() = default;
    // A block of at least `bytes` bytes, all zero. Throws std::bad_alloc.
    explicit BigBuffer(std::size_t bytes, Fill fill = Fill::Now);
    ~BigBuffer();
    BigBuffer(BigBuffer&& other) noexcept;
    BigBuffer& operator=(BigBuffer&& other) noexcept;
    BigBuffer(const BigBuffer&) = delete;
    BigBuffer& operator=(const BigBuffer&) = delete;

    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void release();

    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapped_ = nullptr;  // the mapping to give back, when the block is one
    std::size_t mappedSize_ = 0;
    std::thread filler_;  // filling in the pages of a block asked for with Fill::OnAThread
};

}  // namespace dbf::detail
