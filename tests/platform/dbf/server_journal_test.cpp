// The change marker and the repair after a crash: what a writer killed in the middle of a change
// leaves (a dirty slot naming its indexes, damaged indexes, bytes beyond the count, temporary
// files) is repaired by the next open that can write, before anything is read; a live writer's
// slot is left alone; a read-only open refuses the indexes it cannot repair; an open waits while
// a pack or zap swaps the files.

#include "server_testutil.h"

#include "platform/dbf/changejournal.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxindex.h"
#include "platform/dbf/tablecheck.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;
namespace L = dbf::layout;

class Journal : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = servertest::smallTable(dir_, "t.dbf",
                                       {{"ANNA", 1}, {"BERT", 2}, {"CARL", 3}, {"DORA", 4}});
        dbf::DbServer build;
        ASSERT_TRUE(build.open(path_));
        ASSERT_TRUE(build.createIndex(dir_.file("name.ntx"), "NAME"));
        ASSERT_TRUE(build.createIndex(dir_.file("nummer.ntx"), "NUMMER"));
    }

    std::vector<std::string> problems() const {
        return dbf::validateTable(path_, {dir_.file("name.ntx"), dir_.file("nummer.ntx")});
    }

    // What a writer killed half-way through a change of record 3 leaves behind: the record
    // written, the name index not yet changed (here: written by a server without the index),
    // the remains of an append whose count never moved, a temporary file.
    void damageAsAKilledWriterWould(const std::string& name = "CAESAR") {
        {
            dbf::DbServer other;
            ASSERT_TRUE(other.open(path_));
            other.goTo(3);
            other.fieldPut("NAME", rt::Value(name));
            other.close();
        }
        std::vector<std::uint8_t> bytes = storetest::readBytes(path_);
        bytes.insert(bytes.end(), 40, 'x');
        storetest::writeBytes(path_, bytes);
        storetest::writeBytes(dir_.file("name.ntx.5.tmp"), std::vector<std::uint8_t>(3000, 1));
    }

    // A dirty slot 5 naming the name index, as its owner left it; nobody holds its lock.
    void writeOrphanSlot() {
        std::vector<std::uint8_t> marker(6 * L::kJournalSlotSize, 0);
        std::uint8_t* slot = marker.data() + 5 * L::kJournalSlotSize;
        slot[L::kJournalOffState] = L::kJournalDirty;
        const std::string list = std::string("name.ntx") + '\0';
        slot[L::kJournalOffListLength] = static_cast<std::uint8_t>(list.size());
        std::copy(list.begin(), list.end(), slot + L::kJournalOffList);
        storetest::writeBytes(dir_.file("t.dbj"), marker);
    }

    bool slotDirty(int slot) const {
        std::vector<std::uint8_t> marker = storetest::readBytes(dir_.file("t.dbj"));
        std::size_t at = static_cast<std::size_t>(slot) * L::kJournalSlotSize;
        return at < marker.size() && marker[at] == L::kJournalDirty;
    }

    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
    std::string path_;
};

TEST_F(Journal, OpenRepairsWhatAKilledWriterLeft) {
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        const std::string name = shared ? "CAESAR" : "CLARA";
        damageAsAKilledWriterWould(name);
        writeOrphanSlot();
        ASSERT_EQ(problems().size(), 2u);  // bytes beyond the count, record 3 under its old key
        {
            dbf::DbServer s;
            ASSERT_TRUE(s.open(path_, shared));
            EXPECT_FALSE(slotDirty(5));
            EXPECT_FALSE(std::filesystem::exists(dir_.file("name.ntx.5.tmp")));
            ASSERT_TRUE(s.setIndex(dir_.file("name.ntx")));
            EXPECT_TRUE(s.seek(rt::Value(name)));
            EXPECT_EQ(s.recNo(), 3u);
        }
        EXPECT_EQ(problems(), std::vector<std::string>{});
        EXPECT_TRUE(handler_.seen.empty());
        // With nothing left to repair, the last server to close takes the marker away.
        EXPECT_FALSE(std::filesystem::exists(dir_.file("t.dbj")));
    }
}

TEST_F(Journal, ALiveWritersSlotIsLeftAlone) {
    damageAsAKilledWriterWould();
    auto alive = dbf::ChangeJournal::openOrCreate(dbf::realFileSystem(), path_);
    ASSERT_TRUE(alive->claimSlot());
    alive->writeIndexList({dir_.file("name.ntx")});
    alive->markDirty();
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path_));
        ASSERT_TRUE(s.setIndex(dir_.file("name.ntx")));
        EXPECT_FALSE(problems().empty());  // mid-change as far as anyone can tell
        EXPECT_TRUE(slotDirty(alive->slot()));
    }
    alive.reset();  // its owner dies: the slot is an orphan now
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path_));
    EXPECT_EQ(problems(), std::vector<std::string>{});
    EXPECT_FALSE(slotDirty(0));
}

// A server that took a lock before looks at the change marker through a view, without reading
// it; a writer that came later, took a slot beyond those the server saw and died in the middle
// of a change is found all the same (every writer counts its slot in before it marks it dirty),
// and the lock's read comes from the mended table.
TEST_F(Journal, ALockLooksAtTheMarkerWithoutReadingItAndFindsAWriterThatDiedInANewSlot) {
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path_));
    ASSERT_TRUE(s.setIndex(dir_.file("name.ntx")));
    ASSERT_TRUE(s.setIndex(dir_.file("nummer.ntx")));
    ASSERT_TRUE(s.goTo(1) && s.rlock());
    s.fieldPut("NUMMER", rt::Value(11.0));
    ASSERT_TRUE(s.unlock());
    ASSERT_TRUE(s.goTo(2) && s.rlock());  // the first look reads the marker
    ASSERT_TRUE(s.unlock());
    s.goTo(4);
    const std::uint64_t idle = servertest::systemCalls("syscr:");
    const std::uint64_t measuring = servertest::systemCalls("syscr:") - idle;
    const std::uint64_t before = servertest::systemCalls("syscr:");
    ASSERT_TRUE(s.rlock());
    EXPECT_EQ(servertest::systemCalls("syscr:") - before - measuring, 1u)
        << "the record, and nothing of the marker";
    ASSERT_TRUE(s.unlock());

    auto dead = dbf::ChangeJournal::openOrCreate(dbf::realFileSystem(), path_);
    ASSERT_TRUE(dead->claimSlot());
    ASSERT_EQ(dead->slot(), 1);
    dead->writeIndexList({dir_.file("name.ntx")});
    dead->markDirty();
    damageAsAKilledWriterWould();
    ASSERT_EQ(problems().size(), 2u) << ::testing::PrintToString(problems());
    dead.reset();  // its owner dies: the slot is an orphan now

    ASSERT_TRUE(s.goTo(3) && s.rlock());
    EXPECT_FALSE(slotDirty(1));
    EXPECT_EQ(s.fieldTrimmed("NAME"), "CAESAR");
    ASSERT_TRUE(s.unlock());
    s.close();
    EXPECT_EQ(problems(), std::vector<std::string>{});
    EXPECT_TRUE(handler_.seen.empty());
}

// A read-only open cannot repair: it reads the table (records beyond the count are not part of
// it anyway) but refuses an index that an orphan names, until a writer opens the table.
TEST_F(Journal, ReadOnlyOpenRefusesAnIndexAnOrphanNames) {
    damageAsAKilledWriterWould();
    writeOrphanSlot();
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path_, true, true));
        EXPECT_EQ(s.lastRec(), 4u);
        EXPECT_FALSE(s.setIndex(dir_.file("NAME.NTX")));
        ASSERT_EQ(handler_.seen.size(), 1u);
        EXPECT_EQ(handler_.seen[0].genCode, rt::kGenCorruption);
        EXPECT_EQ(handler_.seen[0].fileName, dir_.file("name.ntx"));
        EXPECT_TRUE(s.setIndex(dir_.file("nummer.ntx")));
        EXPECT_TRUE(slotDirty(5));
    }
    {
        dbf::DbServer writer;
        ASSERT_TRUE(writer.open(path_));
    }
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path_, true, true));
    EXPECT_TRUE(s.setIndex(dir_.file("name.ntx")));
    EXPECT_EQ(handler_.seen.size(), 1u);
}

// While a pack or zap renames the table's files (the gate is closed), an open waits briefly and
// then reports the table as in use; an exclusive open returns false quietly.
TEST_F(Journal, OpenWaitsWhileTheFilesAreSwapped) {
    auto swapping = dbf::ChangeJournal::openOrCreate(dbf::realFileSystem(), path_);
    ASSERT_TRUE(swapping->tryGate(true));
    dbf::DbServer s;
    EXPECT_FALSE(s.open(path_));
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenOpen);
    EXPECT_EQ(handler_.seen[0].osCode, rt::kOsSharingViolation);
    EXPECT_FALSE(s.open(path_, false));
    EXPECT_EQ(handler_.seen.size(), 1u);
    swapping->releaseGate();
    EXPECT_TRUE(s.open(path_));
}

// An index file another server has open is not replaced; the old one stays as it was and no
// temporary file is left.
TEST_F(Journal, IndexBuildOverAnIndexOpenElsewhereLeavesIt) {
    dbf::DbServer other;
    ASSERT_TRUE(other.open(path_));
    ASSERT_TRUE(other.setIndex(dir_.file("name.ntx")));
    const std::vector<std::uint8_t> before = storetest::readBytes(dir_.file("name.ntx"));
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path_));
    EXPECT_FALSE(s.createIndex(dir_.file("name.ntx"), "UPPER(NAME)"));
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenCreate);
    EXPECT_EQ(handler_.seen[0].osCode, rt::kOsSharingViolation);
    EXPECT_EQ(storetest::readBytes(dir_.file("name.ntx")), before);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
    EXPECT_FALSE(slotDirty(0));
}

// Pack and zap replace the files; an exclusive table is exclusive again afterwards, and a shared
// one shared.
TEST_F(Journal, PackAndZapKeepTheWayTheTableWasOpened) {
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        {
            dbf::DbServer s;
            ASSERT_TRUE(s.open(path_, shared));
            ASSERT_TRUE(s.setIndex(dir_.file("name.ntx")));
            ASSERT_TRUE(s.setIndex(dir_.file("nummer.ntx")));
            s.goTo(2);
            s.deleteRecord();
            ASSERT_TRUE(s.pack());
            EXPECT_EQ(s.lastRec(), 3u);
            EXPECT_EQ(s.isShared(), shared);
            dbf::DbServer other;
            EXPECT_EQ(other.open(path_), shared);
            other.close();
            handler_.seen.clear();  // the refused open of the exclusive table
            ASSERT_TRUE(s.append());
            s.fieldPut("NAME", rt::Value("EMIL"));
            ASSERT_TRUE(s.commit());
        }
        EXPECT_EQ(problems(), std::vector<std::string>{});
    }
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path_));
    ASSERT_TRUE(s.setIndex(dir_.file("name.ntx")));
    ASSERT_TRUE(s.setIndex(dir_.file("nummer.ntx")));
    ASSERT_TRUE(s.zap());
    EXPECT_EQ(s.lastRec(), 0u);
    EXPECT_EQ(std::filesystem::file_size(dir_.file("t.dbt")), 512u);
    EXPECT_EQ(problems(), std::vector<std::string>{});
    EXPECT_TRUE(handler_.seen.empty());
}

// A run of record writes in a shared, durable table syncs once at its end: until then the
// server's slot stays dirty (a crash would make the next open rebuild the indexes); afterwards
// it is clean and the table sound.
TEST_F(Journal, ABulkRunSyncsOnceAtItsEnd) {
    dbf::dbSettings().durable = true;
    dbf::FaultyFileSystem fs;
    fs.setRealSyncs(false);
    dbf::DbServer s(&fs);
    ASSERT_TRUE(s.open(path_));
    ASSERT_TRUE(s.setIndex(dir_.file("name.ntx")));
    ASSERT_TRUE(s.setIndex(dir_.file("nummer.ntx")));
    s.setOrder(0);
    s.beginBulk();
    fs.resetCounters();
    for (std::uint32_t r = 1; r <= 4; ++r) {
        ASSERT_TRUE(s.rlock(r));
        s.fieldPut("NAME", rt::Value("X" + std::to_string(r)));
        ASSERT_TRUE(s.unlock(r));
    }
    EXPECT_EQ(fs.counters().syncs, 0u);
    EXPECT_TRUE(slotDirty(0));
    EXPECT_TRUE(s.endBulk());
    EXPECT_GT(fs.counters().syncs, 0u);
    EXPECT_FALSE(slotDirty(0));
    // Outside a run every write pays for itself again.
    fs.resetCounters();
    ASSERT_TRUE(s.rlock(1));
    s.fieldPut("NAME", rt::Value("ANNA"));
    ASSERT_TRUE(s.unlock(1));
    EXPECT_GT(fs.counters().syncs, 0u);
    s.close();
    EXPECT_EQ(problems(), std::vector<std::string>{});
    EXPECT_TRUE(handler_.seen.empty());
}

}  // namespace
