// Replacing a table's whole content: the new rows and indexes in place, nothing touched while
// another server has the table or a row cannot be written, and an interruption at any write
// leaving the old table or the new one, with indexes that are missing or match it.

#include "framework/commission/tablerewrite.h"

#include <fstream>
#include <iterator>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own with a table of three rows and two indexes. Settings and
// error handler are global, so they are set before and put back afterwards.
class TableRewrite : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tarvik-rewrite-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable string, and pattern holds
        // the real folder name afterwards. A failure throws, because no test could run without the
        // folder.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        dbf::dbSettings() = dbf::DbSettings{};
        // Answers runtime errors with the default, so a failing table operation comes back to its
        // caller as a result that the test can check.
        previous_ = rt::setErrorHandler([](rt::ErrorObject&) {
            return rt::ErrorAnswer{rt::ErrorAnswer::Default, {}};
        });
        // The names are deliberately out of order: a reader going by record would get B, A, C, a
        // reader going by the first index A, B, C.
        makeTable({"B", "A", "C"});
    }
    void TearDown() override {
        rt::setErrorHandler(previous_);
        // Also drops the pointer to a test's own file system, in case the test ended before it
        // could do so itself.
        dbf::dbSettings() = dbf::DbSettings{};
        std::error_code ec;
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not turn into a failure of the test.
        fs::remove_all(folder_, ec);
    }

    std::string table() const { return (folder_ / "Liste.dbf").string(); }
    // Str(Nr,3) pads the number on the left to three places, so the text order is the number
    // order: "  2" comes before " 10".
    std::vector<fwc::RewriteIndex> indexes() const {
        return {{(folder_ / "Liste1.ntx").string(), "Upper(Name)"},
                {(folder_ / "Liste2.ntx").string(), "Str(Nr,3)"}};
    }

    void makeTable(const std::vector<std::string>& names) {
        ASSERT_TRUE(dbf::DbServer::create(table(), {{"Name", 'C', 10, 0}, {"Nr", 'N', 3, 0}}));
        dbf::DbServer server;
        ASSERT_TRUE(server.open(table(), false));
        // The indexes are made while the table is still empty. The rows appended afterwards enter
        // them one by one.
        for (const fwc::RewriteIndex& index : indexes())
            ASSERT_TRUE(server.createIndex(index.path, index.key));
        appendNames(server, names);
        ASSERT_TRUE(server.close());
    }

    // Numbers the rows from 1 and stops at the first step that fails. Committing row by row
    // spreads the work over many writes, which gives the interruption test many places to stop at.
    static bool appendNames(dbf::DbServer& server, const std::vector<std::string>& names) {
        int nr = 0;
        for (const std::string& name : names) {
            if (!server.append() || !server.fieldPut("Name", rt::Value(name)) ||
                !server.fieldPut("Nr", rt::Value(double(++nr))) || !server.commit())
                return false;
        }
        return true;
    }

    // The names in the order of the first index, after checking that every row is found by
    // both of its keys.
    std::vector<std::string> namesByIndex() {
        dbf::DbServer server;
        EXPECT_TRUE(fwc::openWithIndexes(server, table(), indexes(), true));
        std::vector<std::string> names;
        for (server.goTop(); !server.eof(); server.skip(1)) {
            const std::string name = rt::trim(server.fieldGet("Name").asString());
            const double nr = server.fieldGet("Nr").asNumber();
            names.push_back(name);
            const std::uint32_t recno = server.recNo();
            // A second server does the seeking, since a seek would move the first one away from
            // its place in the loop.
            dbf::DbServer probe;
            EXPECT_TRUE(fwc::openWithIndexes(probe, table(), indexes(), true));
            // Comparing the record number as well catches an index that knows the key but points
            // to another row.
            EXPECT_TRUE(probe.seek(rt::Value(rt::upper(name)))) << name;
            EXPECT_EQ(probe.recNo(), recno);
            probe.setOrder(2);
            // Builds the key just as the index expression does, so 2 is sought as "  2".
            EXPECT_TRUE(probe.seek(rt::Value(rt::str(nr, 3, 0)))) << nr;
            EXPECT_EQ(probe.recNo(), recno);
        }
        return names;
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared. Capitals come before small letters.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
    rt::ErrorHandler previous_;
};

TEST_F(TableRewrite, ReplacesRowsAndIndexesAndLeavesNoWorkFiles) {
    const fwc::RewriteResult result = fwc::rewriteTable(table(), indexes(), [](dbf::DbServer& t) {
        return appendNames(t, {"Zeta", "Eta"});
    });
    EXPECT_EQ(result, fwc::RewriteResult::Written);
    // The rows were appended as Zeta, Eta. Reading them as Eta, Zeta shows that the first index
    // was built for the new content.
    EXPECT_EQ(namesByIndex(), (std::vector<std::string>{"Eta", "Zeta"}));
    EXPECT_EQ(files(), (std::vector<std::string>{"Liste.dbf", "Liste1.ntx", "Liste2.ntx"}));
}

TEST_F(TableRewrite, TouchesNothingWhileInUseOrWhenARowFails) {
    {
        // Holds the table open for the length of this block. The rewrite must then answer InUse
        // and leave the table alone.
        dbf::DbServer other;
        ASSERT_TRUE(other.open(table(), true));
        EXPECT_EQ(fwc::rewriteTable(table(), indexes(),
                                    [](dbf::DbServer& t) { return appendNames(t, {"X"}); }),
                  fwc::RewriteResult::InUse);
    }
    // The row is really appended before the callback reports failure, so the rewrite has work to
    // throw away. The checks below find the three old rows and no additional file.
    EXPECT_EQ(fwc::rewriteTable(table(), indexes(),
                                [](dbf::DbServer& t) { return appendNames(t, {"X"}) && false; }),
              fwc::RewriteResult::Failed);
    EXPECT_EQ(namesByIndex(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(files(), (std::vector<std::string>{"Liste.dbf", "Liste1.ntx", "Liste2.ntx"}));
}

TEST_F(TableRewrite, AnInterruptionAtAnyWriteLeavesTheOldTableOrTheNewOne) {
    // Both lists are in index order, as namesByIndex returns them. They share no name and differ
    // in length, so a mixture of old and new rows matches neither.
    const std::vector<std::string> before{"A", "B", "C"};
    const std::vector<std::string> after{"D", "E", "F", "G"};
    bool completed = false;
    int sawNew = 0;
    // Moves the interruption on by one write per round until a rewrite gets through without one.
    // The 400 is just a bound that keeps the loop from running on; completed is checked at the
    // end.
    for (int writes = 0; writes < 400 && !completed; ++writes) {
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        // Built before the faulty file system is put in place, so its writes do not use up the
        // count that is meant for the rewrite.
        makeTable({"B", "A", "C"});
        dbf::FaultyFileSystem faulty;
        faulty.setRealSyncs(false);
        dbf::dbSettings().fileSystem = &faulty;
        faulty.crashAfterWrites(writes);
        fwc::rewriteTable(table(), indexes(), [](dbf::DbServer& t) {
            return appendNames(t, {"G", "F", "E", "D"});
        });
        // Asked before recover, while the file system still tells whether the limit was reached in
        // this round.
        completed = !faulty.crashed();
        faulty.recover();
        // Besides returning the names, this seeks each row by both keys, so an index that does not
        // fit the surviving table fails here.
        const std::vector<std::string> names = namesByIndex();
        // The file system is a local of this round. The global pointer must be cleared before the
        // round ends, or the next makeTable would use a destroyed object.
        dbf::dbSettings().fileSystem = nullptr;
        EXPECT_TRUE(names == before || names == after) << "crash after " << writes << " writes";
        if (names == after) ++sawNew;
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(sawNew, 0);
}

// Files beside the table whose names only look like work files of a save (a clerk's copy of
// a year, names with a number that once was a process's) are nobody's work of this program: a
// rewrite leaves each as it was.
TEST_F(TableRewrite, ARewriteLeavesFilesThatOnlyLookLikeWorkFiles) {
    // The names come close in different ways: a year or another number between name and extension,
    // the number 0, capitals, and an additional ending.
    const std::vector<std::string> left{"Liste.2023.dbf", "Liste.2023.dbt", "LISTE1.4711.NTX",
                                        "Liste.1.dbf",    "Liste.0.dbf",    "Liste.dbf.bak"};
    // Each file holds its own name, so a file that was swapped or overwritten is noticed even if
    // the list of names stays the same.
    for (const std::string& name : left) std::ofstream(folder_ / name) << "Kopie " << name;
    const std::vector<std::string> before = files();

    ASSERT_EQ(fwc::rewriteTable(table(), indexes(),
                                [](dbf::DbServer& t) { return appendNames(t, {"Q"}); }),
              fwc::RewriteResult::Written);
    // The list was taken with the copies in place, so this catches both a deleted copy and a work
    // file left behind.
    EXPECT_EQ(files(), before);
    for (const std::string& name : left) {
        std::ifstream in(folder_ / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Kopie " + name);
    }
    EXPECT_EQ(namesByIndex(), (std::vector<std::string>{"Q"}));
}

}  // namespace
