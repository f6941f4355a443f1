// A long planned pass over a shared table, read ahead on threads: every record as a single read
// gives it, the pass's own writes, records outside the plan and behind it, and a read that fails
// under the read-ahead.

#include "platform/dbf/dbffile.h"
#include "forwardingfile.h"
#include "store_testutil.h"

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace dbf {
namespace {

using storetest::TempDir;

// Records of 1001 bytes: a planned record in six stands alone (the gap is wider than the stretch
// reads go through), so that the pass runs through many batches of stretches.
const std::vector<FieldSpec> kPlannedFields = {{"Name", 'C', 12, 0}, {"Fill", 'C', 988, 0}};
constexpr std::uint32_t kPlannedRecords = 12000;

std::string plannedRecord(std::uint32_t n, int version) {
    std::string name = "S" + std::to_string(n) + "V" + std::to_string(version);
    name.resize(12, ' ');
    std::string fill(988, char('a' + n % 26));
    return " " + name + fill;
}

std::vector<std::uint8_t> bytesOfText(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string readPlannedText(DbfFile& table, std::uint32_t recno) {
    std::vector<std::uint8_t> buffer(table.recordLength());
    table.readRecord(recno, buffer.data());
    return std::string(buffer.begin(), buffer.end());
}

// The real file system, whose files fail every read that touches a byte range while it is set,
// and let reads run on any thread.
class FailingReadFileSystem final : public dbftest::ForwardingFileSystem {
public:
    std::atomic<std::uint64_t> failFrom{0};
    std::atomic<std::uint64_t> failTo{0};

protected:
    std::unique_ptr<File> wrap(std::unique_ptr<File> file) override {
        return std::make_unique<FailingReadFile>(std::move(file), *this);
    }

private:
    class FailingReadFile final : public dbftest::ForwardingFile {
    public:
        FailingReadFile(std::unique_ptr<File> inner, FailingReadFileSystem& fs)
            : ForwardingFile(std::move(inner)), fs_(fs) {}
        std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
            if (offset < fs_.failTo.load() && offset + n > fs_.failFrom.load())
                throw IoError(EIO, "read", path(), "read " + path() + ": input/output error");
            return ForwardingFile::readAt(offset, buffer, n);
        }
        bool readsFromAnyThread() const override { return true; }

    private:
        FailingReadFileSystem& fs_;
    };
};

class PlannedReads : public ::testing::Test {
protected:
    void SetUp() override {
        TableOptions quick;
        quick.durable = false;
        auto table = DbfFile::create(realFileSystem(), path, kPlannedFields, quick);
        for (std::uint32_t r = 1; r <= kPlannedRecords; ++r)
            ASSERT_EQ(table->append(bytesOfText(plannedRecord(r, 1)).data()), r);
        table->sync();
    }

    // Every sixth record, and a dense run of 500 that makes one long stretch.
    static std::vector<std::uint32_t> plan() {
        std::vector<std::uint32_t> records;
        for (std::uint32_t r = 6; r <= kPlannedRecords; r += 6) {
            if (r == 6000) {
                for (std::uint32_t d = 6001; d <= 6500; ++d) records.push_back(d);
                r = 6498;
                continue;
            }
            records.push_back(r);
        }
        return records;
    }

    TempDir dir;
    const std::string path = dir.file("Vertrag.dbf");
};

TEST_F(PlannedReads, ALongPassGivesWhatSingleReadsGiveAndItsOwnWrites) {
    auto table = DbfFile::open(realFileSystem(), path);
    const std::vector<std::uint32_t> records = plan();
    ASSERT_GE(records.size(), 2000u);
    table->planReads(records);
    // Written before the pass reaches them: one far ahead, and later one close ahead, whose
    // batch has most likely been read already.
    table->writeRecord(9000, bytesOfText(plannedRecord(9000, 2)).data());
    bool wroteClose = false;
    const auto expected = [&](std::uint32_t r) {
        return plannedRecord(r, r == 9000 || (r == 3036 && wroteClose) ? 2 : 1);
    };
    std::size_t step = 0;
    for (const std::uint32_t r : records) {
        if (r == 3000) {
            table->writeRecord(3036, bytesOfText(plannedRecord(3036, 2)).data());
            wroteClose = true;
        }
        ASSERT_EQ(readPlannedText(*table, r), expected(r)) << r;
        ++step;
        // Pauses of the caller, in which the readers fill all the room they have.
        if (step == 1 || step == 1000) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // A record between planned ones, and one the pass went beyond long ago.
        if (step % 97 == 0 && r < kPlannedRecords) {
            ASSERT_EQ(readPlannedText(*table, r + 1), expected(r + 1)) << r + 1;
        }
        if (step % 401 == 0 && r > 4000) {
            ASSERT_EQ(readPlannedText(*table, r - 3001), expected(r - 3001)) << r - 3001;
        }
    }
    // Going back over the whole pass, and after it, reads give the file as it is.
    for (const std::uint32_t r : {6u, 3036u, 6250u, 9000u, 12000u})
        EXPECT_EQ(readPlannedText(*table, r), expected(r)) << r;
    table->planReads({});
    EXPECT_EQ(readPlannedText(*table, 9000), plannedRecord(9000, 2));
}

TEST_F(PlannedReads, ARecordThatCannotBeReadIsReportedAndItsNeighboursAreStillRead) {
    FailingReadFileSystem fs;
    auto table = DbfFile::open(fs, path);
    // Record 5004 cannot be read, nor the batch around it.
    const std::uint64_t offset =
        table->headerLength() + std::uint64_t{5003} * table->recordLength();
    fs.failFrom = offset + 10;
    fs.failTo = offset + 11;
    table->planReads(plan());
    for (const std::uint32_t r : {4998u, 4999u, 5010u, 5016u})
        EXPECT_EQ(readPlannedText(*table, r), plannedRecord(r, 1)) << r;
    EXPECT_THROW(readPlannedText(*table, 5004), IoError);
    fs.failTo = 0;
    EXPECT_EQ(readPlannedText(*table, 5004), plannedRecord(5004, 1));
    EXPECT_EQ(readPlannedText(*table, 5022), plannedRecord(5022, 1));
    // A table closed in the middle of a pass stops its readers.
    table->planReads(plan());
    EXPECT_EQ(readPlannedText(*table, 6), plannedRecord(6, 1));
    table.reset();
}

}  // namespace
}  // namespace dbf
