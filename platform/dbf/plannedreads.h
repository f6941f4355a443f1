#pragma once
// The records of a long planned pass over a shared table, read ahead on threads of their own.
//
// A pass that visits one record in a dozen of a large table (the contracts of one insurer)
// costs one read of the file per record; each read waits for the system to copy the record
// out of the file cache. Read here, ahead of the caller, those reads run while the caller works
// on the records already read. The reader takes the planned stretches in ascending order in
// batches, keeps a few batches ready and waits while the caller has not taken them.
//
// What it holds is what the file held when it was read, as a stretch read by the caller would:
// a record the caller writes itself meanwhile is not given from here any more. A record whose
// read failed, one that was not planned and one asked for after the pass went beyond it are not
// given either: the caller then reads it as any other record (and reports what went wrong).

#include "platform/dbf/fileio.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace dbf::detail {

// Records first .. first + count - 1, read with one read of the file.
struct PlannedStretch {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

class PlannedReader {
public:
    // The file must allow reads from another thread while this one uses it. recordOffset(1) is
    // firstRecordOffset. The stretches ascend and do not overlap. Throws std::system_error when
    // no thread can be started.
    PlannedReader(File& file, std::uint64_t firstRecordOffset, std::uint32_t recordLength,
                  std::vector<PlannedStretch> stretches);
    ~PlannedReader();
    PlannedReader(const PlannedReader&) = delete;
    PlannedReader& operator=(const PlannedReader&) = delete;

    // The record's bytes as read ahead, valid until the next call, or nullptr (see above).
    // Asking for a record lets the reader reuse the room of every record before it.
    const std::uint8_t* record(std::uint32_t recno);
    // The caller wrote the record: from now on it is read from the file.
    void written(std::uint32_t recno);

private:
    struct Batch {
        std::size_t firstStretch = 0;
        std::size_t endStretch = 0;  // one past the last
        std::size_t bytes = 0;
    };
    enum class SlotState { Free, Ready, Failed };
    struct Slot {
        std::vector<std::uint8_t> bytes;
        std::size_t batch = 0;
        SlotState state = SlotState::Free;
        bool filling = false;  // a thread is reading into bytes
    };
    // Two threads read, each a batch of its own: one alone spends most of its time waiting for
    // the memory it copies from, and cannot keep up with a caller that only filters.
    static constexpr std::size_t kThreads = 2;
    static constexpr std::size_t kSlots = 6;

    void run();
    void stopThreads();
    bool readBatch(const Batch& batch, std::vector<std::uint8_t>& into);
    std::uint32_t lastRecord(std::size_t batch) const;

    File& file_;
    const std::uint64_t firstRecordOffset_;
    const std::uint32_t recordLength_;
    const std::vector<PlannedStretch> stretches_;
    std::vector<std::size_t> stretchOffsets_;  // where each stretch lies in its batch's bytes
    std::vector<Batch> batches_;
    std::vector<std::uint32_t> written_;  // by the caller since the plan began, ascending

    std::mutex mutex_;
    std::condition_variable changed_;
    Slot slots_[kSlots];
    std::size_t current_ = 0;  // the batch the caller is in; those before it are done with
    std::size_t nextToRead_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace dbf::detail
