#pragma once
// Writing a long run of blocks to a file while the next block is being made. A bulk build fills
// a block of pages in memory and writes it; the write costs the system as long as the filling
// costs the program, so a thread of the writer's own writes one block while the caller fills the
// next. Where the file cannot be written from another thread, the program runs on a single
// processor, or a thread cannot be started, each block is written by the caller's thread at
// once, as a plain loop would.

#include "platform/dbf/bigbuffer.h"
#include "platform/dbf/fileio.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

namespace dbf::detail {

class BlockWriter {
public:
    // Blocks of up to blockBytes for `file`, which must outlive the writer. onAThread: whether
    // the caller wants a thread at all (a short run is written more cheaply without one).
    BlockWriter(File& file, std::size_t blockBytes, bool onAThread);
    // Waits for a write under way; its failure is lost (call finish() to hear of it).
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // The block to fill now: zero when first handed out, afterwards as its last write left it.
    unsigned char* block() { return blocks_[current_].data(); }
    // Writes the first `bytes` of block() at `offset`, or has them written; block() is another
    // block afterwards. Throws the failure of an earlier write that went wrong.
    void write(std::uint64_t offset, std::size_t bytes);
    // Waits until every block is in the file; throws the failure of any write that went wrong.
    void finish();

private:
    void run();
    void waitIdle(std::unique_lock<std::mutex>& lock);

    File& file_;
    BigBuffer blocks_[2];
    int current_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool pending_ = false;  // a block waits for the thread or is being written
    bool stop_ = false;
    std::uint64_t offset_ = 0;
    std::size_t bytes_ = 0;
    const unsigned char* from_ = nullptr;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace dbf::detail
