// A writer killed while the system copies its record write into the table file: the system
// copies a write page by page and lets a kill end the process between two pages, so a record
// that spans a page boundary is left with its first part new and the rest old. The next open
// must find the record wholly old or wholly new, its memo included.

#include "crash_workload.h"
#include "forwardingfile.h"
#include "server_testutil.h"

#include "platform/dbf/recordimage.h"
#include "platform/dbf/tablecheck.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

using crashtest::Files;
using crashtest::Row;

// With NAME C10, NUMMER N8 and NOTIZ M10 (header 130 bytes, records of 29) record 137 lies at
// 4074: the boundary at 4096 cuts it inside the memo field, after name and number.
constexpr std::uint32_t kCutRecord = 137;

// How the writer in the child dies.
struct Death {
    const char* what;
    int cutTableWrite;  // the n-th table write across a page boundary goes out up to it only
    bool indexWritesFail;
    bool atIndexWrite;  // dies before its first index write
    bool mustBeNew;     // else the record may be the old one as well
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

std::vector<Row> fillTable(const Files& files) {
    crashtest::createTable(files);
    dbf::DbServer s;
    EXPECT_TRUE(s.open(files.table, false));
    for (const std::string& index : files.indexes) EXPECT_TRUE(s.setIndex(index));
    std::vector<Row> rows;
    for (std::uint32_t r = 1; r <= kCutRecord + 3; ++r) {
        Row row{false, "N" + std::to_string(r), static_cast<int>(r), crashtest::memoText(r, 40)};
        EXPECT_TRUE(s.append());
        s.fieldPut("NAME", rt::Value(row.name));
        s.fieldPut("NUMMER", rt::Value(static_cast<double>(row.number)));
        s.fieldPut("NOTIZ", rt::Value(row.memo));
        rows.push_back(row);
    }
    EXPECT_TRUE(s.close());
    EXPECT_EQ(dbf::validateTable(files.table, files.indexes), std::vector<std::string>{});
    return rows;
}

// Runs the update of the cut record in a child that dies as told; the exit code 9 says it did.
int updateAndDie(const Files& files, const Death& death, const Row& to) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        DyingFileSystem fs(death);
        dbf::DbServer s(&fs);
        if (!s.open(files.table, true)) ::_exit(1);
        for (const std::string& index : files.indexes)
            if (!s.setIndex(index)) ::_exit(2);
        if (!s.goTo(kCutRecord) || !s.rlock()) ::_exit(3);
        s.fieldPut("NAME", rt::Value(to.name));
        s.fieldPut("NUMMER", rt::Value(static_cast<double>(to.number)));
        s.fieldPut("NOTIZ", rt::Value(to.memo));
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
    const Death deaths[] = {
        {"the new record cut at the page boundary", 1, false, false, false},
        {"the old record, written back after a failed index change, cut", 2, true, false, false},
        {"killed after the record went out whole", 0, false, true, true},
    };
    for (const Death& death : deaths) {
        SCOPED_TRACE(death.what);
        servertest::Settings settings;
        servertest::Handler handler;
        servertest::TempDir dir;
        const Files files(dir.path().string());
        std::vector<Row> rows = fillTable(files);
        const Row to{false, "NEU", 4711, crashtest::memoText(9, 900)};
        ASSERT_EQ(updateAndDie(files, death, to), 9);

        std::vector<Row> updated = rows;
        updated[kCutRecord - 1] = to;
        std::vector<std::string> problems;
        const std::vector<Row> found = reopen(files, problems);
        EXPECT_TRUE(found == updated || (!death.mustBeNew && found == rows))
            << crashtest::difference(updated, found);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
}

// A server that had the table open and writing when the writer died works on with what it finds
// and writes the cut record itself; the repair at the next open keeps what it wrote.
TEST(CutRecordWrite, ARecordWrittenAgainSinceTheKillIsKept) {
    servertest::Settings settings;
    servertest::Handler handler;
    servertest::TempDir dir;
    const Files files(dir.path().string());
    fillTable(files);
    dbf::DbServer other;
    ASSERT_TRUE(other.open(files.table, true));
    ASSERT_TRUE(other.goTo(1) && other.rlock());
    other.fieldPut("NOTIZ", rt::Value(std::string("schon da")));
    ASSERT_TRUE(other.unlock());

    const Row to{false, "NEU", 4711, crashtest::memoText(9, 900)};
    ASSERT_EQ(updateAndDie(files, {"cut", 1, false, false, false}, to), 9);
    ASSERT_TRUE(other.goTo(kCutRecord) && other.rlock());
    other.fieldPut("NOTIZ", rt::Value(std::string("von nebenan")));
    ASSERT_TRUE(other.unlock());
    const std::string name = other.fieldTrimmed("NAME");
    ASSERT_TRUE(other.close());

    std::vector<std::string> problems;
    const std::vector<Row> rows = reopen(files, problems);
    ASSERT_EQ(rows.size(), kCutRecord + 3);
    EXPECT_EQ(rows[kCutRecord - 1].name, name);
    EXPECT_EQ(rows[kCutRecord - 1].memo, "von nebenan");
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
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

}  // namespace
