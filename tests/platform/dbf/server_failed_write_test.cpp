// A write whose index change fails fails as a whole: when the handler lets a lock timeout or a
// damaged index end the write with its default, nothing of it is left in the files (the record,
// the other indexes), commit() returns false and the buffer keeps the edit for another try. An
// old key missing from its index is reported as damage, and a move goes on without looping.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/ntxindex.h"
#include "platform/dbf/tablecheck.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;
using Entries = std::vector<std::pair<std::string, std::uint32_t>>;

const char* const kServerFailedWriteIndexFiles[3] = {"name.ntx", "nummer.ntx", "mix.ntx"};
const char* const kIndexKeys[3] = {"NAME", "NUMMER", "NAME+STR(NUMMER,8,2)"};

Entries entriesOf(const std::string& path) {
    auto index = dbf::NtxIndex::open(dbf::realFileSystem().open(path, dbf::OpenMode::ReadOnly));
    Entries out;
    for (bool on = index->goTop(); on; on = index->next())
        out.emplace_back(index->key(), index->recno());
    return out;
}

class FailedWrite : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = servertest::smallTable(dir_, "t.dbf", {{"ANNA", 1}, {"BERT", 2}, {"CARL", 3}});
        dbf::DbServer build;
        ASSERT_TRUE(build.open(path_));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(build.createIndex(index(i), kIndexKeys[i]));
        build.close();
        ASSERT_TRUE(s_.open(path_));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(s_.setIndex(index(i)));
    }

    std::string index(int i) const { return dir_.file(kServerFailedWriteIndexFiles[i]); }
    std::vector<Entries> allEntries() const {
        std::vector<Entries> out;
        out.reserve(3);
        for (int i = 0; i < 3; ++i) out.push_back(entriesOf(index(i)));
        return out;
    }
    std::vector<std::string> problems() const {
        return dbf::validateTable(path_, {index(0), index(1), index(2)});
    }
    // Another program changing the last index holds its lock: the changes of the indexes before
    // it are taken back.
    std::unique_ptr<dbf::File> holdIndexes() const {
        auto file = dbf::realFileSystem().open(index(2), dbf::OpenMode::ReadWrite);
        EXPECT_TRUE(file->tryLock(dbf::layout::kNtxLockOffset, 1, true));
        return file;
    }

    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
    std::string path_;
    dbf::DbServer s_;
};

// An index's lock stays taken: record and indexes stay as they were, and the edit waits.
TEST_F(FailedWrite, IndexLockTimeoutLeavesRecordAndIndexesAndKeepsTheEdit) {
    for (int locked = 0; locked < 2; ++locked) {
        SCOPED_TRACE(locked);
        handler_.seen.clear();
        const std::vector<std::uint8_t> table = storetest::readBytes(path_);
        const std::vector<Entries> before = allEntries();
        s_.goTo(2);
        ASSERT_TRUE(s_.rlock());
        s_.fieldPut("NAME", rt::Value("NEU" + std::to_string(locked)));
        s_.fieldPut("NUMMER", rt::Value(70.0 + locked));
        s_.fieldPut("NOTIZ", rt::Value("Notiz " + std::to_string(locked)));
        {
            auto other = holdIndexes();
            EXPECT_FALSE(s_.commit());
        }
        ASSERT_EQ(handler_.seen.size(), 1u);
        EXPECT_EQ(handler_.seen[0].genCode, rt::kGenLock);
        EXPECT_EQ(handler_.seen[0].fileName, index(2));
        EXPECT_EQ(storetest::readBytes(path_), table);
        EXPECT_EQ(allEntries(), before);
        EXPECT_EQ(problems(), std::vector<std::string>{});
        // The buffer still holds the edit, memo included ...
        EXPECT_EQ(rt::trim(s_.fieldGet("NAME").asString()), "NEU" + std::to_string(locked));
        EXPECT_EQ(s_.fieldGet("NUMMER").asNumber(), 70.0 + locked);
        EXPECT_EQ(s_.fieldGet("NOTIZ").asString(), "Notiz " + std::to_string(locked));
        // ... and the next try writes it whole.
        EXPECT_TRUE(s_.commit());
        EXPECT_TRUE(s_.unlock());
        dbf::DbServer other;
        ASSERT_TRUE(other.open(path_));
        other.goTo(2);
        EXPECT_EQ(rt::trim(other.fieldGet("NAME").asString()), "NEU" + std::to_string(locked));
        EXPECT_EQ(other.fieldGet("NOTIZ").asString(), "Notiz " + std::to_string(locked));
        EXPECT_EQ(problems(), std::vector<std::string>{});
    }
}

TEST_F(FailedWrite, AppendWhoseKeysAnIndexRefusesIsTakenBack) {
    s_.goTo(1);
    const std::vector<std::uint8_t> table = storetest::readBytes(path_);
    const std::vector<Entries> before = allEntries();
    {
        auto other = holdIndexes();
        EXPECT_FALSE(s_.append());
    }
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenLock);
    EXPECT_EQ(s_.lastRec(), 3u);
    EXPECT_EQ(s_.recNo(), 1u);
    EXPECT_EQ(storetest::readBytes(path_).size(), table.size());
    EXPECT_EQ(allEntries(), before);
    EXPECT_EQ(problems(), std::vector<std::string>{});
    // Nothing stays locked: the record number is free for the next append, here or elsewhere.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(path_));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(other.setIndex(index(i)));
    ASSERT_TRUE(other.append());
    EXPECT_EQ(other.recNo(), 4u);
    other.close();
    ASSERT_TRUE(s_.append());
    EXPECT_EQ(s_.recNo(), 5u);
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(FailedWrite, ExclusiveAppendWhoseKeysAnIndexRefusesIsTakenBack) {
    s_.close();
    ASSERT_TRUE(s_.open(path_, false));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(s_.setIndex(index(i)));
    ASSERT_TRUE(s_.append());
    s_.fieldPut("NAME", rt::Value("DORA"));
    // The damaged second index refuses the next record's keys.
    auto raw = dbf::realFileSystem().open(index(1), dbf::OpenMode::ReadWrite);
    const std::uint8_t zeros[4] = {0, 0, 0, 0};
    raw->writeAt(dbf::kNtxHdrRoot, zeros, sizeof zeros);
    EXPECT_FALSE(s_.append());
    ASSERT_FALSE(handler_.seen.empty());
    EXPECT_EQ(handler_.seen.back().genCode, rt::kGenCorruption);
    EXPECT_EQ(s_.lastRec(), 4u);
    EXPECT_EQ(rt::trim(s_.fieldGet("NAME").asString()), "DORA");
    s_.close();
    dbf::DbServer check;
    ASSERT_TRUE(check.open(path_));
    EXPECT_EQ(check.lastRec(), 4u);
}

// An old key that is not in its index is damage: reported through the handler (32), and the
// write is taken back from the indexes it had changed already.
TEST_F(FailedWrite, MissingOldKeyIsReportedAsDamage) {
    {
        auto foreign =
            dbf::NtxIndex::open(dbf::realFileSystem().open(index(1), dbf::OpenMode::ReadWrite));
        ASSERT_TRUE(foreign->remove(dbf::ntxNumericKey(2, 8, 2), 2));
    }
    const std::vector<std::uint8_t> table = storetest::readBytes(path_);
    const std::vector<Entries> before = allEntries();
    s_.goTo(2);
    s_.fieldPut("NAME", rt::Value("BRUNO"));
    s_.fieldPut("NUMMER", rt::Value(20.0));
    EXPECT_FALSE(s_.commit());
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenCorruption);
    EXPECT_EQ(handler_.seen[0].fileName, index(1));
    EXPECT_EQ(storetest::readBytes(path_), table);
    EXPECT_EQ(allEntries(), before);
    // The edit waits in the buffer; while the index lacks the entry, it cannot be written.
    EXPECT_EQ(s_.fieldGet("NUMMER").asNumber(), 20.0);
    EXPECT_FALSE(s_.commit());
    EXPECT_EQ(handler_.seen.size(), 2u);
}

// In a unique index a record may be missing because another record holds its key: no damage.
TEST_F(FailedWrite, UniqueIndexMayLackARecordWhoseKeyAnotherHolds) {
    s_.goTo(2);
    s_.fieldPut("NAME", rt::Value("ANNA"));
    ASSERT_TRUE(s_.commit());
    ASSERT_TRUE(s_.createIndex(dir_.file("einzig.ntx"), "NAME", {}, true));
    EXPECT_EQ(entriesOf(dir_.file("einzig.ntx")).size(), 2u);  // ANNA (1), CARL (3)
    s_.goTo(2);
    s_.fieldPut("NAME", rt::Value("BERT"));
    EXPECT_TRUE(s_.commit());
    EXPECT_TRUE(handler_.seen.empty());
    EXPECT_EQ(entriesOf(dir_.file("einzig.ntx")),
              (Entries{{"ANNA      ", 1}, {"BERT      ", 2}, {"CARL      ", 3}}));
}

// A move whose write failed goes on without the edit once the handler has been told, instead of
// refusing (and making a loop over the table spin) or keeping a memo for the next record.
TEST_F(FailedWrite, MoveAfterAFailedWriteGoesOnWithoutTheEdit) {
    s_.setOrder(0);
    s_.goTo(1);
    s_.fieldPut("NAME", rt::Value("XAVER"));
    s_.fieldPut("NOTIZ", rt::Value("verloren"));
    {
        auto other = holdIndexes();
        EXPECT_TRUE(s_.skip(1));
    }
    EXPECT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(s_.recNo(), 2u);
    EXPECT_EQ(rt::trim(s_.fieldGet("NAME").asString()), "BERT");
    EXPECT_EQ(s_.fieldGet("NOTIZ").asString(), "");
    s_.goTo(1);
    EXPECT_EQ(rt::trim(s_.fieldGet("NAME").asString()), "ANNA");
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

}  // namespace
