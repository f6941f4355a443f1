// A writer killed while the system copies its record write into the table file: the system
// copies a write page by page and lets a kill end the process between two pages, so a record
// that spans a page boundary is left with its first part new and the rest old. The next open,
// and a server that had the table open and writes that record next, must find the record wholly
// old or wholly new, its memo included, whatever the record's length.

#include "crash_workload.h"
#include "forwardingfile.h"
#include "server_testutil.h"

#include "platform/dbf/recordimage.h"
#include "platform/dbf/tablecheck.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

using crashtest::Files;
using crashtest::Row;

// A table and the record whose write the tests cut at its page boundary.
struct Shape {
    const char* what;
    int recordLength;
    std::uint32_t cutRecord;
};

// The first record of the table whose shorter side of a page boundary holds at least minPart
// bytes (the header of n fields is 32 + 32 n + 2 bytes long).
std::uint32_t spanningRecord(int fields, int recordLength, int minPart) {
    const std::uint64_t header = 32 + 32 * static_cast<std::uint64_t>(fields) + 2;
    for (std::uint32_t r = 1;; ++r) {
        const std::uint64_t at = header + (r - 1) * static_cast<std::uint64_t>(recordLength);
        const std::uint64_t cut = (at / 4096 + 1) * 4096 - at;
        if (cut < static_cast<std::uint64_t>(recordLength) &&
            std::min<std::uint64_t>(cut, recordLength - cut) >= static_cast<std::uint64_t>(minPart))
            return r;
    }
}

// Records of 29 bytes: record 137 lies at 4074, so the boundary at 4096 cuts it inside the memo
// field, after name and number. Records of 700 bytes keep their image in the change marker's
// slot; the customer table's 3,811 bytes, cut far from either end, in the writer's side file.
const Shape kShapes[] = {
    {"records of 29 bytes", Files::kNarrow, 137},
    {"records of 700 bytes", 700, spanningRecord(4, 700, 300)},
    {"records of 3,811 bytes", 3811, spanningRecord(4, 3811, 600)},
};

// How the writer in the child dies.
struct Death {
    const char* what;
    int cutTableWrite;  // the n-th table write across a page boundary goes out up to it only
    bool indexWritesFail;
    bool atIndexWrite;  // dies before its first index write
    bool mustBeNew;     // else the record may be the old one as well
};

const Death kDeaths[] = {
    {"the new record cut at the page boundary", 1, false, false, false},
    {"the old record, written back after a failed index change, cut", 2, true, false, false},
    {"killed after the record went out whole", 0, false, true, true},
};

class DyingFileSystem : public dbftest::ForwardingFileSystem {
public:
    explicit DyingFileSystem(const Death& death) : death_(death) {}
    bool armed = false;

private:
    class DyingFile : public dbftest::ForwardingFile {
    public:
        DyingFile(std::unique_ptr<dbf::File> inner, DyingFileSystem& fs, bool table)
            : ForwardingFile(std::move(inner)), fs_(fs), table_(table) {}
        void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
            if (fs_.armed && table_) {
                const std::uint64_t boundary = (offset / 4096 + 1) * 4096;
                if (boundary < offset + n && ++fs_.crossings_ == fs_.death_.cutTableWrite) {
                    inner().writeAt(offset, data, static_cast<std::size_t>(boundary - offset));
                    ::_exit(9);
                }
            } else if (fs_.armed) {
                if (fs_.death_.atIndexWrite) ::_exit(9);
                if (fs_.death_.indexWritesFail) throw dbf::IoError(EIO, "write", path(), "EIO");
            }
            inner().writeAt(offset, data, n);
        }

    private:
        DyingFileSystem& fs_;
        bool table_;
    };

    std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) override {
        const std::string& name = file->path();
        const std::string ext = name.substr(name.size() - 4);
        if (ext != ".dbf" && ext != ".ntx") return file;
        return std::make_unique<DyingFile>(std::move(file), *this, ext == ".dbf");
    }

    Death death_;
    int crossings_ = 0;
};

std::vector<Row> fillTable(const Files& files, std::uint32_t cutRecord) {
    crashtest::createTable(files);
    dbf::DbServer s;
    EXPECT_TRUE(s.open(files.table, false));
    for (const std::string& index : files.indexes) EXPECT_TRUE(s.setIndex(index));
    std::vector<Row> rows;
    for (std::uint32_t r = 1; r <= cutRecord + 3; ++r) {
        Row row{false, "N" + std::to_string(r), static_cast<int>(r), crashtest::memoText(r, 40)};
        EXPECT_TRUE(s.append());
        crashtest::putRow(s, files, row.name, row.number, &row.memo);
        rows.push_back(row);
    }
    EXPECT_TRUE(s.close());
    EXPECT_EQ(dbf::validateTable(files.table, files.indexes), std::vector<std::string>{});
    return rows;
}

// Runs the update of the cut record in a child that dies as told; the exit code 9 says it did.
int updateAndDie(const Files& files, std::uint32_t recno, const Death& death, const Row& to) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        DyingFileSystem fs(death);
        dbf::DbServer s(&fs);
        if (!s.open(files.table, true)) ::_exit(1);
        for (const std::string& index : files.indexes)
            if (!s.setIndex(index)) ::_exit(2);
        if (!s.goTo(recno) || !s.rlock()) ::_exit(3);
        crashtest::putRow(s, files, to.name, to.number, &to.memo);
        fs.armed = true;
        s.commit();
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The table as the next program finds it, and what the full validation says about it.
std::vector<Row> reopen(const Files& files, std::vector<std::string>& problems) {
    std::vector<Row> rows = crashtest::readTable(files, problems);
    for (const std::string& p : dbf::validateTable(files.table, files.indexes)) {
        problems.push_back(p);
    }
    return rows;
}

TEST(CutRecordWrite, TheNextOpenFindsTheRecordWholeWithItsMemo) {
    for (const Shape& shape : kShapes) {
        for (const Death& death : kDeaths) {
            SCOPED_TRACE(std::string(shape.what) + ", " + death.what);
            servertest::Settings settings;
            servertest::Handler handler;
            servertest::TempDir dir;
            const Files files(dir.path().string(), shape.recordLength);
            std::vector<Row> rows = fillTable(files, shape.cutRecord);
            const Row to{false, "NEU", 4711, crashtest::memoText(9, 900)};
            ASSERT_EQ(updateAndDie(files, shape.cutRecord, death, to), 9);

            std::vector<Row> updated = rows;
            updated[shape.cutRecord - 1] = to;
            std::vector<std::string> problems;
            const std::vector<Row> found = reopen(files, problems);
            EXPECT_TRUE(found == updated || (!death.mustBeNew && found == rows))
                << crashtest::difference(updated, found);
            EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
            EXPECT_TRUE(handler.seen.empty());
        }
    }
}

// A server that had the table open when the writer died, whether it has written since it opened
// the table or not, changes one field of the record the writer was writing, under a lock it takes
// first (rlock) or through commit() alone, whose write takes the record lock for itself: it
// mends the record before it reads it under the lock, so its write starts from a whole record and
// its index change from the keys in the indexes. No error reaches its user, and the record it
// leaves is the old or the new one with its change, memo included.
TEST(CutRecordWrite, AServerOpenBeforeWritesTheCutRecordFromTheMendedOne) {
    for (const Shape& shape : kShapes) {
        for (const Death& death : kDeaths) {
            for (const bool wroteBefore : {false, true}) {
                for (const bool lockFirst : {true, false}) {
                    SCOPED_TRACE(std::string(shape.what) + ", " + death.what +
                                 (wroteBefore ? ", wrote before" : ", first write") +
                                 (lockFirst ? ", rlock" : ", commit without rlock"));
                    servertest::Settings settings;
                    servertest::Handler handler;
                    servertest::TempDir dir;
                    const Files files(dir.path().string(), shape.recordLength);
                    const std::vector<Row> rows = fillTable(files, shape.cutRecord);
                    dbf::DbServer other;
                    ASSERT_TRUE(other.open(files.table, true));
                    for (const std::string& index : files.indexes)
                        ASSERT_TRUE(other.setIndex(index));
                    std::vector<Row> expected = rows;
                    if (wroteBefore) {
                        ASSERT_TRUE(other.goTo(1) && other.rlock());
                        other.fieldPut("NOTIZ", rt::Value(std::string("schon da")));
                        ASSERT_TRUE(other.unlock());
                        expected[0].memo = "schon da";
                    }
                    const Row to{false, "NEU", 4711, crashtest::memoText(9, 900)};
                    ASSERT_EQ(updateAndDie(files, shape.cutRecord, death, to), 9);

                    ASSERT_TRUE(other.goTo(shape.cutRecord));
                    if (lockFirst) {
                        ASSERT_TRUE(other.rlock());
                    }
                    other.fieldPut("NUMMER", rt::Value(815.0));
                    ASSERT_TRUE(other.commit());
                    // Read without the lock, the record was the cut one: where the mended record
                    // holds another number than the cut one showed, the number is a field both
                    // changed, which keeps the mended value and is listed as such.
                    const std::vector<dbf::WriteConflict> conflicts = other.takeWriteConflicts();
                    const bool numberKept =
                        conflicts.size() == 1 && conflicts[0].field == "NUMMER" && !lockFirst;
                    EXPECT_TRUE(conflicts.empty() || numberKept);
                    ASSERT_TRUE(other.unlock());
                    // What the server shows is the record it wrote: whole, old or new.
                    const std::string name = other.fieldTrimmed("NAME");
                    EXPECT_TRUE(name == to.name || name == rows[shape.cutRecord - 1].name) << name;
                    ASSERT_TRUE(other.close());
                    EXPECT_TRUE(handler.seen.empty());

                    Row& cut = expected[shape.cutRecord - 1];
                    if (name == to.name) cut = to;
                    if (!numberKept) cut.number = 815;
                    std::vector<std::string> problems;
                    const std::vector<Row> found = reopen(files, problems);
                    EXPECT_TRUE(found == expected) << crashtest::difference(expected, found);
                    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
                    if (::testing::Test::HasFailure()) return;
                }
            }
        }
    }
}

// The image tells a cut record from a whole one on either side of the boundary, whichever part
// it keeps, and a damaged image is no image.
TEST(CutRecordWrite, TheImageMendsOnlyARecordCutAtItsBoundary) {
    const std::vector<std::uint8_t> before{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    const std::vector<std::uint8_t> after{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    for (std::uint64_t offset = 4096 - 7; offset < 4096; ++offset) {
        const auto cut = static_cast<std::size_t>(4096 - offset);
        SCOPED_TRACE(cut);
        auto image = dbf::detail::RecordImage::of(5, offset, before.data(), after.data(), 8);
        ASSERT_TRUE(image);
        const std::vector<std::uint8_t> stored = image->encode();
        image = dbf::detail::RecordImage::decode(stored.data(), stored.size());
        ASSERT_TRUE(image);
        auto mix = [&](const std::vector<std::uint8_t>& head, const std::vector<std::uint8_t>& tail,
                       std::size_t at) {
            std::vector<std::uint8_t> r(head.begin(), head.begin() + static_cast<long>(at));
            r.insert(r.end(), tail.begin() + static_cast<long>(at), tail.end());
            return r;
        };
        // Whole again on the side of the rest, which the kept part completes.
        const bool keepsHead = cut <= 8 - cut;
        EXPECT_EQ(image->mend(mix(after, before, cut).data()), keepsHead ? before : after);
        EXPECT_EQ(image->mend(mix(before, after, cut).data()), keepsHead ? after : before);
        EXPECT_FALSE(image->mend(before.data()));
        EXPECT_FALSE(image->mend(after.data()));
        // Cut elsewhere, or written by somebody else: not this write's cut.
        EXPECT_FALSE(image->mend(mix(after, before, cut == 1 ? 2 : cut - 1).data()));
        const std::vector<std::uint8_t> other{'x', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
        if (cut > 1) {
            EXPECT_FALSE(image->mend(mix(other, before, cut).data()));
        }

        std::vector<std::uint8_t> damaged = stored;
        damaged[0] ^= 1;
        EXPECT_FALSE(dbf::detail::RecordImage::decode(damaged.data(), damaged.size()));
    }
    EXPECT_FALSE(dbf::detail::RecordImage::of(5, 4000, before.data(), after.data(), 8));
    EXPECT_FALSE(dbf::detail::RecordImage::of(5, 4088, before.data(), after.data(), 8));
}

// A whole image puts the old record back when the record was cut at any of its boundaries, in
// either direction, and leaves every other record alone.
TEST(CutRecordWrite, TheWholeImageMendsACutAtEveryBoundary) {
    constexpr std::uint16_t kLength = 10000;
    constexpr std::uint64_t kOffset = 3000;  // boundaries 1096, 5192 and 9288 bytes into it
    std::vector<std::uint8_t> before(kLength), after(kLength);
    for (std::size_t i = 0; i < kLength; ++i) {
        before[i] = static_cast<std::uint8_t>('a' + i % 26);
        after[i] = static_cast<std::uint8_t>('A' + i % 23);
    }
    EXPECT_FALSE(dbf::detail::RecordImage::of(5, kOffset, before.data(), after.data(), kLength));
    auto image = dbf::detail::RecordImage::whole(5, kOffset, before.data(), after.data(), kLength);
    ASSERT_TRUE(image);
    const std::vector<std::uint8_t> stored = image->encode();
    image = dbf::detail::RecordImage::decode(stored.data(), stored.size());
    ASSERT_TRUE(image && image->isWhole());
    auto mix = [&](const std::vector<std::uint8_t>& head, const std::vector<std::uint8_t>& tail,
                   std::size_t at) {
        std::vector<std::uint8_t> r(head.begin(), head.begin() + static_cast<long>(at));
        r.insert(r.end(), tail.begin() + static_cast<long>(at), tail.end());
        return r;
    };
    for (const std::size_t cut : {1096u, 5192u, 9288u}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(image->mend(mix(after, before, cut).data()), before);
        EXPECT_EQ(image->mend(mix(before, after, cut).data()), before);
        EXPECT_FALSE(image->mend(mix(after, before, cut + 1).data()));
    }
    EXPECT_FALSE(image->mend(before.data()));
    EXPECT_FALSE(image->mend(after.data()));
    std::vector<std::uint8_t> other = mix(after, before, 5192);
    other[7000] ^= 1;
    EXPECT_FALSE(image->mend(other.data()));
    // An image cut short (a kill in the middle of writing the side file) is no image.
    EXPECT_FALSE(dbf::detail::RecordImage::decode(stored.data(), stored.size() - 4096));
    EXPECT_FALSE(dbf::detail::RecordImage::whole(5, 0, before.data(), after.data(), 4096));
}

}  // namespace
