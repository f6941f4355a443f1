// A missing table made where none stands, in one act: several workstations that find the same
// tables missing at once each make and fill them; exactly one makes each table, and no record
// another put in is lost to a second creation. A table that stands is never emptied, a memo file
// that stands is kept.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

constexpr int kRacingCreators = 4;
constexpr int kRacedTables = 24;

const std::vector<dbf::FieldSpec> kCreatedFields = {{"WER", 'C', 10, 0}, {"NOTIZ", 'M', 10, 0}};

std::string tableName(int n) {
    return "Tab" + std::to_string(n) + ".dbf";
}

// One workstation: each table made when missing, then its own record appended with a memo text.
// Exit code: the tables it made, or 100 and more when a step failed.
int createAndFill(const TempDir& dir, int creator) {
    int failures = 0;
    servertest::workBesideAnother(failures);
    int made = 0;
    for (int n = 0; n < kRacedTables; ++n) {
        const dbf::DbServer::Creation creation =
            dbf::DbServer::createWhenMissing(dir.file(tableName(n)), kCreatedFields);
        if (creation == dbf::DbServer::Creation::Failed) return 100;
        if (creation == dbf::DbServer::Creation::Made) ++made;
        dbf::DbServer table;
        if (!table.open(dir.file(tableName(n)), /*shared=*/true)) return 101;
        if (!table.append()) return 102;
        const std::string who = "Platz" + std::to_string(creator);
        table.fieldPut("WER", rt::Value(who));
        table.fieldPut("NOTIZ", rt::Value("von " + who));
        if (!table.commit() || !table.unlock() || !table.close()) return 103;
    }
    return failures == 0 ? made : 104;
}

TEST(CreateWhenMissing, CreatorsRacingForTheSameTablesLoseNoRecord) {
    TempDir dir;
    std::vector<pid_t> children;
    for (int creator = 0; creator < kRacingCreators; ++creator) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) ::_exit(createAndFill(dir, creator));
        children.push_back(pid);
    }
    int made = 0;
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_LT(WEXITSTATUS(status), 100) << "step " << WEXITSTATUS(status);
        made += WEXITSTATUS(status);
    }
    EXPECT_EQ(made, kRacedTables) << "each table made once";
    for (int n = 0; n < kRacedTables; ++n) {
        SCOPED_TRACE(tableName(n));
        dbf::DbServer table;
        ASSERT_TRUE(table.open(dir.file(tableName(n)), true, true));
        std::set<std::string> who;
        for (table.goTop(); !table.eof(); table.skip()) {
            const std::string creator = rt::trim(table.fieldGet("WER").asString());
            EXPECT_EQ(table.fieldGet("NOTIZ").asString(), "von " + creator);
            who.insert(creator);
        }
        EXPECT_EQ(who.size(), static_cast<std::size_t>(kRacingCreators));
    }
}

TEST(CreateWhenMissing, WhatStandsIsNeverEmptiedOrReplaced) {
    servertest::Handler handler;
    TempDir dir;
    const std::string path = dir.file("Kunden.dbf");
    ASSERT_EQ(dbf::DbServer::createWhenMissing(path, kCreatedFields),
              dbf::DbServer::Creation::Made);
    {
        dbf::DbServer table;
        ASSERT_TRUE(table.open(path));
        ASSERT_TRUE(table.append());
        table.fieldPut("WER", rt::Value("Erster"));
        table.fieldPut("NOTIZ", rt::Value("bleibt"));
        ASSERT_TRUE(table.commit());
    }
    const auto bytesOf = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string table = bytesOf(path);
    const std::string memo = bytesOf(dir.file("Kunden.dbt"));
    // Found under another case, or standing open at another station: left as it is.
    EXPECT_EQ(dbf::DbServer::createWhenMissing(dir.file("KUNDEN.DBF"), kCreatedFields),
              dbf::DbServer::Creation::Existed);
    {
        dbf::DbServer open;
        ASSERT_TRUE(open.open(path));
        EXPECT_EQ(dbf::DbServer::createWhenMissing(path, {{"ANDERS", 'N', 5, 0}}),
                  dbf::DbServer::Creation::Existed);
    }
    EXPECT_EQ(bytesOf(path), table);
    EXPECT_EQ(bytesOf(dir.file("Kunden.dbt")), memo);

    // A memo file left without its table is kept; the table made beside it reads it.
    std::ofstream(dir.file("Waise.dbt"), std::ios::binary) << memo;
    ASSERT_EQ(dbf::DbServer::createWhenMissing(dir.file("Waise.dbf"), kCreatedFields),
              dbf::DbServer::Creation::Made);
    EXPECT_EQ(bytesOf(dir.file("Waise.dbt")), memo);
    dbf::DbServer orphan;
    ASSERT_TRUE(orphan.open(dir.file("Waise.dbf")));
    EXPECT_EQ(orphan.lastRec(), 0u);
    EXPECT_TRUE(handler.seen.empty());
}

}  // namespace
