// What a change over several tables means for the rest of its own program, and what its gate
// means for the windows waiting at it: every write of the program on the group's tables while the
// change runs belongs to it (enrolled or not) and goes with it when it is given up; a reader the
// program runs meanwhile reads at once instead of waiting for its own change, and a second change
// of the group fails at once; a wait for a gate another process holds is told as it lasts and may
// be given up. And an open that the program's refusal refuses leaves nothing open and says why.

#include "server_testutil.h"

#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using servertest::Handler;
using servertest::Settings;
using servertest::TempDir;

namespace fsys = std::filesystem;

// A group of two tables in one folder (the anchor Belege.dbf, and Zeilen.dbf), and a table in a
// folder of no group.
struct HereOffice {
    TempDir dir;
    dbf::ChangeGroup group;
    std::string vouchers, lines, outside;

    HereOffice() {
        fsys::create_directories(dir.path() / "Prov");
        fsys::create_directories(dir.path() / "Anders");
        vouchers = servertest::smallTable(dir, "Prov/Belege.dbf", {{"A", 1}});
        lines = servertest::smallTable(dir, "Prov/Zeilen.dbf", {{"B", 2}});
        outside = servertest::smallTable(dir, "Anders/Fremd.dbf", {{"C", 3}});
        group.anchor = vouchers;
    }
    static std::string name(const std::string& table) {
        dbf::DbServer server;
        if (!server.open(table, true, true)) return "(unreadable)";
        server.goTo(1);
        return rt::alltrim(server.fieldGet("NAME").asString());
    }
};

void rename(dbf::DbServer& server, const std::string& table, const std::string& name) {
    ASSERT_TRUE(server.open(table, true));
    server.goTo(1);
    ASSERT_TRUE(server.fieldPut("NAME", rt::Value(name)));
    ASSERT_TRUE(server.commit());
}

TEST(ChangeOfThisProgram, EveryWriteOnTheGroupsTablesJoinsItAndGoesWithIt) {
    const Settings settings;
    HereOffice office;
    dbf::DbServer lines, outside;
    {
        dbf::ChangeSet change(office.group);
        ASSERT_EQ(change.begin(), dbf::ChangeBegin::Ready);
        // Neither server was enrolled.
        rename(lines, office.lines, "neu");
        rename(outside, office.outside, "anders");
        EXPECT_EQ(HereOffice::name(office.lines), "neu");
        ASSERT_TRUE(change.takeBack());
    }
    EXPECT_EQ(HereOffice::name(office.lines), "B") << "the write joined the change";
    EXPECT_EQ(HereOffice::name(office.outside), "anders") << "a table of no group is its own";
}

// A server that joined the change and closed before its end keeps what it wrote held: another
// workstation cannot write the record until the change is committed or taken back.
TEST(ChangeOfThisProgram, AJoinedServerClosedBeforeTheEndKeepsItsRecordHeldUntilThen) {
    const Settings settings;
    const Handler handler;
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "taken back");
        HereOffice office;
        dbf::DbServer colleague;
        ASSERT_TRUE(colleague.open(office.lines, true));
        {
            dbf::ChangeSet change(office.group);
            ASSERT_EQ(change.begin(), dbf::ChangeBegin::Ready);
            {
                dbf::DbServer lines;
                rename(lines, office.lines, "neu");
                ASSERT_TRUE(lines.close());
            }
            colleague.goTo(1);
            EXPECT_FALSE(colleague.rlock()) << "the closed server handed its record back";
            if (commit) {
                ASSERT_TRUE(change.commit());
            }
        }
        colleague.goTo(1);
        EXPECT_TRUE(colleague.rlock());
        colleague.unlock();
        EXPECT_EQ(HereOffice::name(office.lines), commit ? "neu" : "B");
    }
}

TEST(ChangeOfThisProgram, ItsOwnReaderReadsAtOnceAndASecondChangeFailsAtOnce) {
    const Settings settings;
    // A reader that waited for its own change would wait for ever: it would run out.
    dbf::dbSettings().changeGateWaitMilliseconds = 60000;
    HereOffice office;
    dbf::ChangeSet change(office.group);
    ASSERT_EQ(change.begin(), dbf::ChangeBegin::Ready);
    dbf::DbServer lines;
    rename(lines, office.lines, "halb");
    {
        const dbf::ChangeGateRead reader(office.group);
        EXPECT_TRUE(reader.held());
        EXPECT_EQ(HereOffice::name(office.lines), "halb");
    }
    dbf::ChangeSet second(office.group);
    EXPECT_EQ(second.begin(), dbf::ChangeBegin::Failed);
    EXPECT_NE(second.reason().find("läuft in diesem Programm noch"), std::string::npos)
        << second.reason();
    EXPECT_TRUE(change.commit());
    // Once the change is over the group is free again.
    dbf::ChangeSet third(office.group);
    EXPECT_EQ(third.begin(), dbf::ChangeBegin::Ready);
}

// Another process's change holds the gate; the waits here are told as they last, and one that
// is given up ends at once with the words of a busy gate.
TEST(ChangeGateWait, IsToldAsItLastsAndMayBeGivenUp) {
    const Settings settings;
    dbf::dbSettings().changeGateWaitMilliseconds = 60000;
    HereOffice office;
    std::unique_ptr<dbf::ChangeSet> held;
    servertest::HeldInChild other(
        [&] {
            held = std::make_unique<dbf::ChangeSet>(office.group);
            return held->begin() == dbf::ChangeBegin::Ready;
        },
        [&] { held.reset(); });
    ASSERT_TRUE(other.held());

    struct Case {
        const char* name;
        std::function<bool()> wait;  // true when it had the gate
    };
    const Case cases[] = {
        {"change",
         [&] {
             dbf::ChangeSet change(office.group);
             const dbf::ChangeBegin begun = change.begin();
             EXPECT_NE(change.busyText().find("nicht mehr reagiert"), std::string::npos);
             return begun == dbf::ChangeBegin::Ready;
         }},
        {"reader",
         [&] {
             const dbf::ChangeGateRead reader(office.group);
             EXPECT_NE(reader.text().find("anderen Arbeitsplatz"), std::string::npos);
             return reader.held();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<dbf::GateWait> told;
        dbf::dbSettings().gateWaiting = [&told](const dbf::GateWait& wait) {
            told.push_back(wait);
            return told.size() < 5;  // the clerk gives up
        };
        EXPECT_FALSE(c.wait());
        dbf::dbSettings().gateWaiting = nullptr;
        ASSERT_EQ(told.size(), 6u) << "five turns, then the end";
        EXPECT_TRUE(told.back().ended);
        EXPECT_EQ(told.front().anchor, office.group.anchor);
        EXPECT_GT(told.front().wait, std::chrono::milliseconds(50000));
        EXPECT_LE(told.front().waited, told[3].waited);
    }
    EXPECT_TRUE(other.finish());
}

TEST(OpenRefusal, ARefusedTableIsNotOpenedAndItsWordsAreTold) {
    const Settings settings;
    HereOffice office;
    const std::string words = "Die Datei Zeilen.dbf wird gerade reorganisiert.";
    dbf::dbSettings().openRefusal = [&](const std::string& table) {
        return table.ends_with("Zeilen.dbf") ? words : std::string();
    };
    Handler handler;
    rt::setNetErr(false);
    dbf::DbServer refused, other;
    EXPECT_FALSE(refused.open(office.lines, true));
    EXPECT_FALSE(refused.used());
    EXPECT_EQ(refused.refusal(), words);
    EXPECT_TRUE(rt::netErr());
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_TRUE(dbf::isClerkNotice(handler.seen[0]));
    EXPECT_EQ(handler.seen[0].subCode, dbf::kSubCodeTableRefused);
    EXPECT_EQ(handler.seen[0].description, words);
    EXPECT_TRUE(other.open(office.vouchers, true));
    EXPECT_EQ(other.refusal(), "");
    // Nothing of the refused table was kept open: it can be had alone.
    dbf::dbSettings().openRefusal = nullptr;
    dbf::DbServer alone;
    EXPECT_TRUE(alone.open(office.lines, /*shared=*/false));
}

// A table the run holds exclusively at the moment of the open (its builder's turn) is refused in
// the run's words too, never told as a file another user has.
TEST(OpenRefusal, ATableTheRunHoldsAloneIsRefusedInTheRunsWords) {
    const Settings settings;
    HereOffice office;
    dbf::DbServer run;
    ASSERT_TRUE(run.open(office.lines, /*shared=*/false));
    const std::string words = "Die Datei Zeilen.dbf wird gerade reorganisiert.";
    dbf::dbSettings().openRefusal = [&](const std::string& table) {
        return table.ends_with("Zeilen.dbf") ? words : std::string();
    };
    Handler handler;
    dbf::DbServer refused;
    EXPECT_FALSE(refused.open(office.lines, true));
    EXPECT_EQ(refused.refusal(), words);
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].subCode, dbf::kSubCodeTableRefused);
    EXPECT_EQ(handler.seen[0].description, words);
}

}  // namespace
