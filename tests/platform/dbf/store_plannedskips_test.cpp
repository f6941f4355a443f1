// A planned pass whose caller skips ahead: batches the caller went past are still being read by
// one thread while the other reads the batches the caller wants now. Every record must come back
// with its own bytes, also when the skipped batch's read ends after the wanted one's. The CI's
// ThreadSanitizer job runs these (tools/sanitize).

#include "platform/dbf/plannedreads.h"
#include "forwardingfile.h"
#include "store_testutil.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace dbf {
namespace {

using detail::PlannedReader;
using detail::PlannedStretch;
using storetest::TempDir;

constexpr std::uint32_t kSkipRecordLength = 1000;
constexpr std::uint64_t kSkipFirstOffset = 200;
// Stretches of 64 records with a gap of 16 behind each: five stretches make a batch of the
// reader (about 256 KB), so that record r lies in batch (r - 1) / 400.
constexpr std::uint32_t kSkipStretch = 64;
constexpr std::uint32_t kSkipEvery = 80;
constexpr std::uint32_t kSkipStretches = 200;
constexpr std::uint32_t kSkipRecords = kSkipStretches * kSkipEvery;

std::vector<std::uint8_t> skipRecordBytes(std::uint32_t recno) {
    std::vector<std::uint8_t> bytes(kSkipRecordLength);
    for (std::size_t i = 0; i < bytes.size(); i += 4) std::memcpy(&bytes[i], &recno, 4);
    return bytes;
}

std::vector<PlannedStretch> skipPlan() {
    std::vector<PlannedStretch> plan;
    for (std::uint32_t s = 0; s < kSkipStretches; ++s)
        plan.push_back({s * kSkipEvery + 1, kSkipStretch});
    return plan;
}

// Reads of the file take their time where a test says so; reads run on any thread.
class SlowReadFile final : public dbftest::ForwardingFile {
public:
    using ForwardingFile::ForwardingFile;
    std::atomic<std::uint64_t> slowFrom{0};
    std::atomic<std::uint64_t> slowTo{0};
    std::atomic<int> pauseMilliseconds{0};

    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
        if (offset < slowTo.load() && offset + n > slowFrom.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds.load()));
        return ForwardingFile::readAt(offset, buffer, n);
    }
    bool readsFromAnyThread() const override { return true; }
};

class PlannedSkips : public ::testing::Test {
protected:
    void SetUp() override {
        auto out = realFileSystem().open(path_, OpenMode::Create);
        std::vector<std::uint8_t> all(kSkipFirstOffset, 0);
        for (std::uint32_t r = 1; r <= kSkipRecords; ++r) {
            const std::vector<std::uint8_t> bytes = skipRecordBytes(r);
            all.insert(all.end(), bytes.begin(), bytes.end());
        }
        out->writeAt(0, all.data(), all.size());
        out.reset();
        file_ = std::make_unique<SlowReadFile>(realFileSystem().open(path_, OpenMode::ReadOnly));
    }

    static std::uint64_t offsetOf(std::uint32_t recno) {
        return kSkipFirstOffset + std::uint64_t{recno - 1} * kSkipRecordLength;
    }

    // The record as the reader gives it; "not given" when it gives nothing.
    static std::string given(PlannedReader& reader, std::uint32_t recno) {
        const std::uint8_t* bytes = reader.record(recno);
        if (bytes == nullptr) return "not given";
        std::uint32_t first = 0;
        std::memcpy(&first, bytes, 4);
        if (std::memcmp(bytes, skipRecordBytes(recno).data(), kSkipRecordLength) != 0)
            return "bytes of record " + std::to_string(first);
        return "own bytes";
    }

    TempDir dir_;
    const std::string path_ = dir_.file("skips.dat");
    std::unique_ptr<SlowReadFile> file_;
};

// The second batch reads slowly; the caller goes straight to the eighth, whose room is the
// second's, and stays there while the slow read ends.
TEST_F(PlannedSkips, ABatchStillBeingReadNeverLandsInTheBatchTheCallerSkippedTo) {
    file_->slowFrom = offsetOf(401);
    file_->slowTo = offsetOf(800);
    file_->pauseMilliseconds = 150;
    PlannedReader reader(*file_, kSkipFirstOffset, kSkipRecordLength, skipPlan());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the slow read has begun
    const std::uint32_t inEighth = 7 * 400 + 1;
    EXPECT_EQ(given(reader, inEighth), "own bytes");
    std::this_thread::sleep_for(std::chrono::milliseconds(250));  // the slow read has ended
    for (std::uint32_t r = inEighth; r < inEighth + 400; r += kSkipEvery)
        EXPECT_EQ(given(reader, r + 5), "own bytes") << r + 5;
    EXPECT_EQ(given(reader, 8 * 400 + 1), "own bytes");
}

// Skips of every length, short and past all the room the readers keep, with reads of some
// batches slow: whatever is given is the record's own.
TEST_F(PlannedSkips, RandomSkipsGiveEveryRecordItsOwnBytes) {
    std::mt19937 rng(46);
    for (int round = 0; round < 12; ++round) {
        const std::uint32_t slowBatch = rng() % 40;
        file_->slowFrom = offsetOf(slowBatch * 400 + 1);
        file_->slowTo = offsetOf(slowBatch * 400 + 400);
        file_->pauseMilliseconds = static_cast<int>(rng() % 20);
        PlannedReader reader(*file_, kSkipFirstOffset, kSkipRecordLength, skipPlan());
        std::uint32_t at = 1 + rng() % 100;
        while (at <= kSkipRecords) {
            const std::string what = given(reader, at);
            // A record in a gap, or one whose batch could not be given, comes back as nothing.
            const bool planned = (at - 1) % kSkipEvery < kSkipStretch;
            if (planned)
                ASSERT_EQ(what, "own bytes") << "round " << round << ", record " << at;
            else
                ASSERT_EQ(what, "not given") << "round " << round << ", record " << at;
            const std::uint32_t kind = rng() % 4;
            at += kind == 0   ? 1
                  : kind == 1 ? 1 + rng() % 80
                  : kind == 2 ? 1 + rng() % 2000
                              : 1 + rng() % 6000;
        }
    }
}

}  // namespace
}  // namespace dbf
