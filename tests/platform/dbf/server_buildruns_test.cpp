// An index build over a table whose keys take more memory than a build may: its keys wait in
// sorted runs in a work file beside the index. A build killed at any write, of the runs or of the
// new index, leaves the old index in place, whole; the next open that can write takes the dead
// build back (its work files go, the index it named is built anew) and the table with its index
// checks sound.

#include "forwardingfile.h"
#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/tablecheck.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

constexpr int kRows = 4000;

// Ends the process at the n-th write into a work file of an index build (the runs, the new
// index beside the old one).
class DieAtWorkWrite : public dbftest::ForwardingFileSystem {
public:
    explicit DieAtWorkWrite(int at) : at_(at) {}

private:
    class Dying : public dbftest::ForwardingFile {
    public:
        Dying(std::unique_ptr<dbf::File> inner, DieAtWorkWrite& owner)
            : ForwardingFile(std::move(inner)), owner_(owner) {}
        void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
            if (++owner_.writes_ == owner_.at_) ::_exit(9);
            ForwardingFile::writeAt(offset, data, n);
        }

    private:
        DieAtWorkWrite& owner_;
    };

    std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) override {
        const std::string& path = file->path();
        if (!path.ends_with(".runs") && !path.ends_with(".tmp")) return file;
        return std::make_unique<Dying>(std::move(file), *this);
    }

    int at_;
    int writes_ = 0;
};

std::set<std::string> namesIn(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(BuildInRuns, AKilledBuildLeavesTheOldIndexAndTheNextOpenTakesItBack) {
    servertest::Settings settings;
    servertest::Handler handler;
    TempDir dir("buildruns");
    std::vector<std::pair<std::string, double>> rows;
    for (int i = 1; i <= kRows; ++i) rows.emplace_back("N" + std::to_string(i * 7 % kRows), i);
    const std::string table = servertest::smallTable(dir, "t.dbf", rows);
    const std::string index = dir.file("name.ntx");
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(table, false));
        ASSERT_TRUE(s.createIndex(index, "NAME"));
    }
    const std::set<std::string> files = namesIn(dir);
    // Some ten runs of keys.
    dbf::dbSettings().indexBuildMemory = kRows / 10 * 60;
    int died = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        // As the last open left it: the repair after a kill builds it anew in place.
        const std::vector<std::uint8_t> before = storetest::readBytes(index);
        const pid_t child = ::fork();
        if (child == 0) {
            DieAtWorkWrite fs(at);
            dbf::DbServer s(&fs);
            if (!s.open(table, false)) ::_exit(2);
            ::_exit(s.createIndex(index, "NAME") ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0) break;  // the build ran to its end before that write
        ASSERT_EQ(WEXITSTATUS(status), 9);
        ++died;
        EXPECT_TRUE(storetest::readBytes(index) == before);

        dbf::DbServer s;
        ASSERT_TRUE(s.open(table, true));
        ASSERT_TRUE(s.setIndex(index));
        ASSERT_TRUE(s.close());
        EXPECT_EQ(namesIn(dir), files);
        EXPECT_TRUE(dbf::validateTable(table, {index}).empty());
    }
    // The runs, each in pieces, and the pages of the new index.
    EXPECT_GT(died, 12);
    EXPECT_TRUE(dbf::validateTable(table, {index}).empty());
    EXPECT_TRUE(handler.seen.empty());
}

}  // namespace
