// Reads in batches: in a program that reads under its groups' gates, every road of a read on a
// table of a group (a move, a seek, a count, the records of a key) takes the group's gate once a
// batch and holds it until the batch ends; a gate another process's change keeps refuses every
// read of the group for the rest of the batch at once, with the words for the clerk at its end;
// the program's own change after its reads does not wait for them.

#include "server_testutil.h"

#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using servertest::Settings;
using servertest::TempDir;

// A group of two tables (the anchor Belege.dbf, and Zeilen.dbf with an index over NAME) and a
// table of no group, in a program that reads under its gates.
struct BatchOffice {
    TempDir dir;
    dbf::ChangeGroup group;
    std::string vouchers, lines, outside, linesIndex;

    BatchOffice() {
        std::filesystem::create_directories(dir.path() / "Prov");
        std::filesystem::create_directories(dir.path() / "Anders");
        vouchers = servertest::smallTable(dir, "Prov/Belege.dbf", {{"A", 1}});
        lines = servertest::smallTable(dir, "Prov/Zeilen.dbf", {{"B", 2}, {"C", 3}});
        outside = servertest::smallTable(dir, "Anders/Fremd.dbf", {{"D", 4}});
        linesIndex = (dir.path() / "Prov/Zeilen.ntx").string();
        {
            dbf::DbServer build;
            EXPECT_TRUE(build.open(lines, /*shared=*/false));
            EXPECT_TRUE(build.createIndex(linesIndex, "NAME"));
        }
        group.anchor = vouchers;
        dbf::dbSettings().changeGroups = {group};
        dbf::dbSettings().readsUnderGates = true;
    }
};

// Another process's change of the group, holding its gate until finish(). The child reads under
// no gate: what it inherits of this program's batch stays this program's.
std::unique_ptr<servertest::HeldInChild> changeElsewhere(const dbf::ChangeGroup& group) {
    auto change = std::make_shared<std::unique_ptr<dbf::ChangeSet>>();
    return std::make_unique<servertest::HeldInChild>(
        [change, group] {
            dbf::dbSettings().readsUnderGates = false;
            *change = std::make_unique<dbf::ChangeSet>(group);
            return (*change)->begin() == dbf::ChangeBegin::Ready;
        },
        [change] { change->reset(); });
}

std::string nameHere(dbf::DbServer& server) {
    return server.eof() ? std::string() : rt::alltrim(server.fieldGet("NAME").asString());
}

struct ReadRoad {
    const char* name;
    std::function<std::string(dbf::DbServer&)> read;  // what it read, "" for nothing
};

const ReadRoad kReadRoads[] = {
    {"goTop", [](dbf::DbServer& s) { return s.goTop() ? nameHere(s) : ""; }},
    {"goBottom", [](dbf::DbServer& s) { return s.goBottom() ? nameHere(s) : ""; }},
    {"skip", [](dbf::DbServer& s) { return s.skip(1) ? nameHere(s) : ""; }},
    {"goTo", [](dbf::DbServer& s) { return s.goTo(2) ? nameHere(s) : ""; }},
    {"seek", [](dbf::DbServer& s) { return s.seek(rt::Value("C")) ? nameHere(s) : ""; }},
    {"goToKeyNo", [](dbf::DbServer& s) { return s.goToKeyNo(2) ? nameHere(s) : ""; }},
    {"countVisible",
     [](dbf::DbServer& s) {
         const std::uint32_t n = s.countVisible();
         return n == 0 ? std::string() : std::to_string(n);
     }},
    {"keyRecords",
     [](dbf::DbServer& s) {
         const auto records = s.keyRecords(rt::Value("C"));
         return records.empty() ? std::string() : std::to_string(records.front());
     }},
};

TEST(ReadsInBatches, EveryRoadOfAReadWaitsAtTheGateAndIsRefusedWhileAChangeKeepsIt) {
    const Settings settings;
    BatchOffice office;
    dbf::dbSettings().changeGateWaitMilliseconds = 40;
    // A server of the lines as a reader opens it, on its first record (the open reads nothing
    // at the gate).
    const auto opened = [&office](dbf::DbServer& lines) {
        ASSERT_TRUE(lines.open(office.lines, true, true));
        ASSERT_TRUE(lines.setIndex(office.linesIndex));
    };
    for (const ReadRoad& road : kReadRoads) {
        SCOPED_TRACE(road.name);
        std::string free;
        {
            dbf::DbServer lines;
            opened(lines);
            free = road.read(lines);
            EXPECT_NE(free, "");
            EXPECT_EQ(dbf::endReadBatch(), "");
        }

        auto other = changeElsewhere(office.group);
        ASSERT_TRUE(other->held());
        {
            dbf::DbServer lines;
            opened(lines);
            int turns = 0;
            dbf::dbSettings().gateWaiting = [&turns](const dbf::GateWait& wait) {
                if (!wait.ended) ++turns;
                return true;
            };
            EXPECT_EQ(road.read(lines), "") << "nothing of the group is read";
            EXPECT_GT(turns, 0) << "the read waited";
            const int waited = turns;
            EXPECT_EQ(road.read(lines), "");
            EXPECT_EQ(turns, waited) << "the batch's next read is refused at once";
            dbf::DbServer outside;
            ASSERT_TRUE(outside.open(office.outside, true, true));
            EXPECT_TRUE(outside.goTop());
            EXPECT_EQ(nameHere(outside), "D") << "a table of no group is read at once";
            EXPECT_EQ(dbf::endReadBatch(), dbf::changeGateBusyText(office.group));
            dbf::dbSettings().gateWaiting = nullptr;
        }
        EXPECT_TRUE(other->finish());
        dbf::DbServer lines;
        opened(lines);
        EXPECT_EQ(road.read(lines), free) << "the next batch reads again";
        EXPECT_EQ(dbf::endReadBatch(), "");
    }
}

// A gate refused once in a batch is refused at once for the rest of it, also to another server of
// the group and after a box gave the batch's gates back: the clerk waits once per command.
TEST(ReadsInBatches, AGateRefusedInABatchIsNotWaitedForAgainInIt) {
    const Settings settings;
    BatchOffice office;
    dbf::dbSettings().changeGateWaitMilliseconds = 40;
    auto other = changeElsewhere(office.group);
    ASSERT_TRUE(other->held());
    int turns = 0;
    dbf::dbSettings().gateWaiting = [&turns](const dbf::GateWait& wait) {
        if (!wait.ended) ++turns;
        return true;
    };
    dbf::DbServer lines;
    ASSERT_TRUE(lines.open(office.lines, true, true));
    EXPECT_FALSE(lines.goTop());
    const int waited = turns;
    EXPECT_GT(waited, 0);
    dbf::DbServer vouchers;
    ASSERT_TRUE(vouchers.open(office.vouchers, true, true));
    EXPECT_FALSE(vouchers.goTop()) << "another server of the group";
    EXPECT_TRUE(vouchers.eof());
    dbf::releaseReadGates();  // a box shows in the middle of the command
    EXPECT_FALSE(lines.goTop()) << "after a box";
    EXPECT_EQ(turns, waited) << "the refused gate was waited for again";
    EXPECT_EQ(dbf::endReadBatch(), dbf::changeGateBusyText(office.group));
    dbf::dbSettings().gateWaiting = nullptr;
    EXPECT_TRUE(other->finish());
}

// The program's own reads hold the gate in the anchor table's file: a table the program then
// takes for itself alone (opened so, or packed or zapped through a shared server) gives them
// back first instead of finding them in its way.
TEST(ReadsInBatches, TheProgramsOwnReadsAreNotInTheWayOfItsOwnExclusiveUse) {
    const Settings settings;
    const servertest::Handler handler;
    struct Use {
        const char* what;
        std::function<bool(const std::string& table)> act;
    };
    const Use uses[] = {
        {"opened for itself alone, then packed",
         [](const std::string& table) {
             dbf::DbServer own;
             return own.open(table, /*shared=*/false) && own.pack();
         }},
        {"packed through a shared server",
         [](const std::string& table) {
             dbf::DbServer own;
             return own.open(table, /*shared=*/true) && own.goTop() && own.pack();
         }},
        {"zapped through a shared server",
         [](const std::string& table) {
             dbf::DbServer own;
             return own.open(table, /*shared=*/true) && own.zap();
         }},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.what);
        BatchOffice office;
        dbf::DbServer lines;
        ASSERT_TRUE(lines.open(office.lines, true, true));
        ASSERT_TRUE(lines.goTop());  // the batch holds the gate in Belege.dbf now
        EXPECT_TRUE(use.act(office.vouchers));
        dbf::endReadBatch();
    }
}

TEST(ReadsInBatches, TheGateIsHeldUntilTheBatchEnds) {
    const Settings settings;
    BatchOffice office;
    dbf::dbSettings().changeGateWaitMilliseconds = 40;
    dbf::DbServer lines;
    ASSERT_TRUE(lines.open(office.lines, true, true));
    ASSERT_TRUE(lines.goTop());
    EXPECT_FALSE(changeElsewhere(office.group)->held()) << "the batch holds the gate";
    EXPECT_EQ(dbf::endReadBatch(), "");
    EXPECT_TRUE(changeElsewhere(office.group)->held()) << "the batch's end gave it back";
}

TEST(ReadsInBatches, TheProgramsOwnChangeAfterItsReadsDoesNotWaitForThem) {
    const Settings settings;
    BatchOffice office;
    dbf::dbSettings().changeGateWaitMilliseconds = 200;
    dbf::DbServer lines;
    ASSERT_TRUE(lines.open(office.lines, true));
    ASSERT_TRUE(lines.goTop());
    {
        dbf::ChangeSet change(office.group);
        ASSERT_EQ(change.begin(), dbf::ChangeBegin::Ready);
        ASSERT_TRUE(lines.goTo(2));
        ASSERT_TRUE(lines.rlock());
        ASSERT_TRUE(lines.fieldPut("NAME", rt::Value("neu")));
        ASSERT_TRUE(lines.commit());
        EXPECT_TRUE(change.commit());
    }
    ASSERT_TRUE(lines.goTo(2));
    EXPECT_EQ(nameHere(lines), "neu");
    EXPECT_EQ(dbf::endReadBatch(), "");
}

}  // namespace
