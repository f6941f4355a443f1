// Reading the stretches of a planned pass over a shared table ahead of the caller, on a thread.
#include "platform/dbf/plannedreads.h"

#include <algorithm>

namespace dbf::detail {

namespace {

// Stretches are read in batches of about this many bytes: few enough hand-overs between the
// threads, and little memory for the batches kept ready.
constexpr std::size_t kBatchBytes = 256 * 1024;

}  // namespace

PlannedReader::PlannedReader(File& file, std::uint64_t firstRecordOffset,
                             std::uint32_t recordLength, std::vector<PlannedStretch> stretches)
    : file_(file),
      firstRecordOffset_(firstRecordOffset),
      recordLength_(recordLength),
      stretches_(std::move(stretches)) {
    stretchOffsets_.reserve(stretches_.size());
    Batch batch;
    for (std::size_t i = 0; i < stretches_.size(); ++i) {
        if (batch.bytes >= kBatchBytes) {
            batch.endStretch = i;
            batches_.push_back(batch);
            batch = Batch{i, i, 0};
        }
        stretchOffsets_.push_back(batch.bytes);
        batch.bytes += std::size_t{stretches_[i].count} * recordLength_;
    }
    if (batch.bytes > 0) {
        batch.endStretch = stretches_.size();
        batches_.push_back(batch);
    }
    const std::size_t threads = std::min(kThreads, batches_.size());
    try {
        for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
    } catch (...) {
        stopThreads();
        throw;
    }
}

PlannedReader::~PlannedReader() {
    stopThreads();
}

void PlannedReader::stopThreads() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

std::uint32_t PlannedReader::lastRecord(std::size_t batch) const {
    const PlannedStretch& s = stretches_[batches_[batch].endStretch - 1];
    return s.first + s.count - 1;
}

void PlannedReader::run() {
    for (;;) {
        std::size_t b = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] {
                if (stop_) return true;
                // Batches the caller went past are not read at all.
                nextToRead_ = std::max(nextToRead_, current_);
                if (nextToRead_ >= batches_.size()) return true;
                // A caller that skipped ahead may leave the other thread filling the room this
                // batch takes, with a batch nobody wants any more: the room is taken once that
                // thread is done with it.
                return nextToRead_ < current_ + kSlots && !slots_[nextToRead_ % kSlots].filling;
            });
            if (stop_ || nextToRead_ >= batches_.size()) return;
            b = nextToRead_++;
            Slot& slot = slots_[b % kSlots];
            slot.batch = b;
            slot.state = SlotState::Free;
            slot.filling = true;
        }
        // The slot is this thread's until it is marked: the caller only reads the slot of its
        // own batch once it is ready, and never one of a batch before its own; the other thread
        // waits for it (above).
        Slot& slot = slots_[b % kSlots];
        const bool ok = readBatch(batches_[b], slot.bytes);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slot.state = ok ? SlotState::Ready : SlotState::Failed;
            slot.filling = false;
        }
        changed_.notify_all();
    }
}

bool PlannedReader::readBatch(const Batch& batch, std::vector<std::uint8_t>& into) {
    try {
        into.resize(batch.bytes);
        for (std::size_t i = batch.firstStretch; i < batch.endStretch; ++i) {
            const PlannedStretch& s = stretches_[i];
            const std::size_t bytes = std::size_t{s.count} * recordLength_;
            const std::uint64_t offset =
                firstRecordOffset_ + std::uint64_t{s.first - 1} * recordLength_;
            if (file_.readAt(offset, into.data() + stretchOffsets_[i], bytes) != bytes)
                return false;
        }
        return true;
    } catch (...) {
        // The caller reads these records itself and is told what went wrong.
        return false;
    }
}

const std::uint8_t* PlannedReader::record(std::uint32_t recno) {
    if (batches_.empty()) return nullptr;
    std::size_t b = current_;
    while (b < batches_.size() && lastRecord(b) < recno) ++b;
    if (b != current_) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            current_ = b;
        }
        changed_.notify_all();
    }
    if (b == batches_.size() || std::binary_search(written_.begin(), written_.end(), recno))
        return nullptr;
    const Batch& batch = batches_[b];
    // The last stretch of the batch that begins at or before the record.
    const auto begin = stretches_.begin() + std::ptrdiff_t(batch.firstStretch);
    const auto end = stretches_.begin() + std::ptrdiff_t(batch.endStretch);
    const auto after = std::upper_bound(
        begin, end, recno, [](std::uint32_t r, const PlannedStretch& s) { return r < s.first; });
    if (after == begin) return nullptr;  // before the batch: not planned, or gone past
    const std::size_t i = std::size_t(after - stretches_.begin()) - 1;
    if (recno >= stretches_[i].first + stretches_[i].count) return nullptr;  // between stretches
    Slot& slot = slots_[b % kSlots];
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return slot.batch == b && slot.state != SlotState::Free; });
        if (slot.state == SlotState::Failed) return nullptr;
    }
    return slot.bytes.data() + stretchOffsets_[i] +
           std::size_t{recno - stretches_[i].first} * recordLength_;
}

void PlannedReader::written(std::uint32_t recno) {
    const auto at = std::lower_bound(written_.begin(), written_.end(), recno);
    if (at == written_.end() || *at != recno) written_.insert(at, recno);
}

}  // namespace dbf::detail
