// Writing blocks on a thread of their own while the caller fills the next one.
#include "platform/dbf/blockwriter.h"

#include "platform/dbf/machine.h"

#include <system_error>
#include <utility>

namespace dbf::detail {

BlockWriter::BlockWriter(File& file, std::size_t blockBytes, bool onAThread) : file_(file) {
    blocks_[0] = BigBuffer(blockBytes);
    // On a single processor the thread would only take turns with the caller.
    if (!onAThread || !file.writesFromAnyThread() || processorsForThisProgram() < 2) return;
    // The second block is needed only for taking turns with the thread; without one, the first is
    // written and filled again.
    blocks_[1] = BigBuffer(blockBytes);
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread: the caller writes each block itself.
    }
}

BlockWriter::~BlockWriter() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// Called with the lock held. The exchange clears the failure, so it is thrown once and not again
// by the next call.
void BlockWriter::waitIdle(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [this] { return !pending_; });
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void BlockWriter::write(std::uint64_t offset, std::size_t bytes) {
    if (!thread_.joinable()) {
        file_.writeAt(offset, blocks_[current_].data(), bytes);
        return;
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        waitIdle(lock);
        offset_ = offset;
        bytes_ = bytes;
        from_ = blocks_[current_].data();
        pending_ = true;
    }
    changed_.notify_all();
    // The other block is free by now, because waitIdle saw its write end. When waitIdle throws,
    // this line is not reached and the unwritten block stays the current one.
    current_ = 1 - current_;
}

void BlockWriter::finish() {
    if (!thread_.joinable()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    waitIdle(lock);
}

void BlockWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stop_; });
        // Tested before stop_ matters, so a block handed over just before the destructor ran is
        // still written.
        if (!pending_) return;
        // The write runs unlocked; offset_, from_ and bytes_ hold still meanwhile, since write()
        // changes them only once pending_ is false.
        lock.unlock();
        std::exception_ptr failure;
        try {
            file_.writeAt(offset_, from_, bytes_);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure) failure_ = failure;
        pending_ = false;
        changed_.notify_all();
    }
}

}  // namespace dbf::detail
