// A pass over known records with read-ahead: the same values as single reads, records the plan
// does not name, the server's own writes, and a record it holds locked read fresh.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

std::string readAheadText(std::uint32_t recno, int version) {
    return "R" + std::to_string(recno) + "V" + std::to_string(version);
}

class ServerReadAhead : public ::testing::Test {
protected:
    void SetUp() override {
        // Records of 301 bytes: the plan's records 1 to 60 lie within one stretch, 900 lies
        // far beyond, and 2000 is the last record.
        ASSERT_TRUE(dbf::DbServer::create(
            dir.file("vertrag.dbf"),
            {{"TEXT", 'C', 250, 0}, {"NETTO", 'N', 10, 2}, {"FILLER", 'C', 40, 0}}));
        dbf::DbServer writer;
        ASSERT_TRUE(writer.open(dir.file("vertrag.dbf"), false));
        for (std::uint32_t r = 1; r <= 2000; ++r) {
            ASSERT_TRUE(writer.append());
            writer.fieldPut("TEXT", rt::Value(readAheadText(r, 1)));
            writer.fieldPut("NETTO", rt::Value(double(r) + 0.25));
        }
        writer.goTo(3);
        ASSERT_TRUE(writer.deleteRecord());
        writer.close();
        ASSERT_TRUE(table.open(dir.file("vertrag.dbf"), true));
        ASSERT_TRUE(other.open(dir.file("vertrag.dbf"), true));
    }

    // Another server (another workstation, as far as locks go) writes the record's second text.
    void otherWrites(std::uint32_t recno) {
        ASSERT_TRUE(other.goTo(recno));
        ASSERT_TRUE(other.rlock(recno));
        other.fieldPut("TEXT", rt::Value(readAheadText(recno, 2)));
        ASSERT_TRUE(other.commit());
        ASSERT_TRUE(other.unlock(recno));
    }

    servertest::Settings settings;
    TempDir dir;
    dbf::DbServer table;
    dbf::DbServer other;
};

TEST_F(ServerReadAhead, APassReadsWhatSingleReadsRead) {
    const std::vector<std::uint32_t> plan = {1, 2, 3, 4, 31, 60, 900, 901, 1999, 2000};
    table.readAhead(plan);
    // Record 20 is not in the plan but lies within a stretch; 500 lies outside every one.
    for (const std::uint32_t r : {1u, 2u, 3u, 4u, 20u, 31u, 60u, 500u, 900u, 901u, 1999u, 2000u}) {
        ASSERT_TRUE(table.goTo(r));
        ASSERT_EQ(table.recNo(), r);
        EXPECT_EQ(table.fieldTrimmed("TEXT"), readAheadText(r, 1)) << r;
        EXPECT_EQ(table.fieldGet("NETTO").asNumber(), double(r) + 0.25) << r;
        EXPECT_EQ(table.deleted(), r == 3) << r;
    }
    table.readAhead({});
}

TEST_F(ServerReadAhead, OwnWritesAndLockedRecordsAreReadAsTheyAreNow) {
    table.readAhead({1, 2, 4, 5, 6});
    ASSERT_TRUE(table.goTo(1));  // reads the stretch 1 to 6
    EXPECT_EQ(table.fieldTrimmed("TEXT"), readAheadText(1, 1));

    // This server's own write goes into what was read ahead.
    ASSERT_TRUE(table.goTo(2));
    ASSERT_TRUE(table.rlock(2));
    table.fieldPut("TEXT", rt::Value(readAheadText(2, 2)));
    ASSERT_TRUE(table.commit());
    ASSERT_TRUE(table.unlock(2));

    // Another server changes record 4 after the stretch was read: once this server holds the
    // record locked, it reads the record itself.
    otherWrites(4);
    ASSERT_TRUE(table.rlock(4));
    ASSERT_TRUE(table.goTo(4));
    EXPECT_EQ(table.fieldTrimmed("TEXT"), readAheadText(4, 2));
    ASSERT_TRUE(table.unlock(4));

    ASSERT_TRUE(table.goTo(2));
    EXPECT_EQ(table.fieldTrimmed("TEXT"), readAheadText(2, 2));

    // After the pass every read is a read of the file again.
    otherWrites(5);
    table.readAhead({});
    ASSERT_TRUE(table.goTo(5));
    EXPECT_EQ(table.fieldTrimmed("TEXT"), readAheadText(5, 2));
}

}  // namespace
