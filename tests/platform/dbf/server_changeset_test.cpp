// Writes to several tables as one change: a voucher's lines (appended, changed, one marked
// deleted, one with a memo), a contract in another folder and the voucher's sum. A writer killed
// before any of its writes leaves, after the next one who takes the gate, opens a table of the
// group for writing or starts, every table as it was before or as it is after, never a mix; a
// taking back that is killed itself is finished by the next one. A reader under the gate never
// sees the sum of a voucher without its lines. A change given up is taken back, and holds what it
// wrote until then. A journal that is no journal of the change (a link, one that names a table
// elsewhere or one the group does not declare, another table's index, one too large, one naming
// more records than any change writes, one with another head) is set aside, nothing it says done.

#include "changeoffice.h"
#include "forwardingfile.h"
#include "server_testutil.h"

#include "platform/dbf/changeset.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/endian.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/recordimage.h"
#include "platform/dbf/tablecheck.h"
#include "platform/dbf/undojournal.h"
#include "platform/folder/setaside.h"
#include "platform/runtime/strings.h"
#include "tests/support/killingfilesystem.h"
#include "tests/support/scratchfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fsys = std::filesystem;
using changeoffice::amountText;
using changeoffice::ChangeOffice;
using changeoffice::SavedTables;
using changeoffice::Snapshot;

// The change: two lines appended (one with a memo), one changed, one marked deleted, in a run of
// writes; the contract's value; the voucher's sum of its lines.
bool writeChange(const ChangeOffice& office, dbf::FileSystem* fs) {
    dbf::ChangeSet change(office.group, fs);
    if (change.begin() != dbf::ChangeBegin::Ready) return false;
    dbf::DbServer lines(fs), contracts(fs), vouchers(fs);
    if (!lines.open(office.lines, true) || !contracts.open(office.contracts, true) ||
        !vouchers.open(office.vouchers, true))
        return false;
    lines.setIndex(ChangeOffice::indexOf(office.lines));
    if (!change.enrol(lines) || !change.enrol(contracts) || !change.enrol(vouchers)) return false;
    lines.beginBulk();
    lines.holdWriteLocks();
    for (const double amount : {10.0, 20.0}) {
        lines.appendOnWrite();
        lines.fieldPut("BELEG", rt::Value(1.0));
        lines.fieldPut("BETRAG", rt::Value(amount));
        if (amount > 15) lines.fieldPut("NOTIZ", rt::Value("neu"));
        if (!lines.commit()) return false;
    }
    lines.goTo(1);
    lines.fieldPut("BELEG", rt::Value(3.0));
    lines.fieldPut("BETRAG", rt::Value(7.0));
    lines.fieldPut("NOTIZ", rt::Value("geändert"));
    lines.goTo(2);
    lines.deleteRecord();
    if (!lines.commit()) return false;
    lines.releaseWriteLocks();
    if (!lines.endBulk()) return false;
    contracts.goTo(1);
    contracts.fieldPut("WERT", rt::Value(150.0));
    if (!contracts.commit()) return false;
    vouchers.goTo(1);
    vouchers.fieldPut("SUMME", rt::Value(37.0));
    if (!vouchers.commit()) return false;
    return change.commit();
}

// The change in a process of its own that dies before its n-th write of the group's files (0:
// never); its exit code (9: killed, 0: committed).
int writeChangeAndDie(const ChangeOffice& office, int n, int settleDiesAt = 0) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        testsupport::KillingFileSystem killing;
        killing.realSyncs = false;
        killing.writePrefixes = {"belege.dbf", "belege.dbu", "zeilen.dbf", "zeilen.dbt",
                                 "vertraege.dbf"};
        killing.writeToDieAt = settleDiesAt > 0 ? 0 : n;
        dbf::dbSettings().durable = false;
        if (settleDiesAt > 0) {
            // The one who takes the change back dies in the middle of it.
            killing.writeToDieAt = settleDiesAt;
            ::_exit(dbf::settleChange(office.group, &killing) ? 0 : 1);
        }
        ::_exit(writeChange(office, &killing) ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

enum class NextOne { Start, Reader, Opener, Change };

void settleAs(NextOne next, const ChangeOffice& office) {
    switch (next) {
        case NextOne::Start:
            EXPECT_TRUE(dbf::settleChange(office.group));
            break;
        case NextOne::Reader: {
            const dbf::ChangeGateRead gate(office.group);
            EXPECT_TRUE(gate.held()) << gate.text();
            break;
        }
        case NextOne::Opener: {
            dbf::dbSettings().changeGroups = {office.group};
            dbf::DbServer contracts;
            EXPECT_TRUE(contracts.open(office.contracts, /*shared=*/true));
            dbf::dbSettings().changeGroups.clear();
            break;
        }
        case NextOne::Change: {
            // A change that writes nothing the killed one wrote: it begins on the tables as
            // before or as after, never on the half, and leaves them so.
            dbf::ChangeSet change(office.group);
            ASSERT_EQ(change.begin(), dbf::ChangeBegin::Ready);
            EXPECT_TRUE(change.commit());
            break;
        }
    }
}

TEST(ChangeSet, AChangeKilledAtAnyWriteIsAllThereOrNoneOfItForTheNextOneInEveryTable) {
    servertest::Settings settings;
    servertest::Handler handler;
    ChangeOffice office;
    const std::vector<Snapshot> before = office.state();
    const SavedTables saved(office.dir.path());
    ASSERT_EQ(writeChangeAndDie(office, 0), 0);
    const std::vector<Snapshot> after = office.state();
    ASSERT_NE(before, after);
    EXPECT_EQ(after[0].at(1)[1], amountText(37.0));

    // Nothing the change left is taken for something else's and set aside.
    std::vector<std::string> setAside;
    os::listenToSetAside(
        [&](const os::SetAsideNotice& n) { setAside.push_back(n.path + ": " + n.why); });
    int killed = 0;
    int mixed = 0;  // kills that left the tables neither before nor after until the next one came
    bool committed = false;
    for (int n = 1; n < 200 && !committed; ++n) {
        saved.putBack();
        const int exit = writeChangeAndDie(office, n);
        ASSERT_TRUE(exit == 9 || exit == 0) << "write " << n << ": exit " << exit;
        committed = exit == 0;
        if (exit == 9) ++killed;
        const std::vector<Snapshot> left = office.state();
        if (left != before && left != after) ++mixed;
        const NextOne next = NextOne(n % 4);
        SCOPED_TRACE("killed before write " + std::to_string(n) + ", then the " +
                     (next == NextOne::Start    ? "start"
                      : next == NextOne::Reader ? "reader"
                      : next == NextOne::Opener ? "opener"
                                                : "next change"));
        settleAs(next, office);
        const std::vector<Snapshot> now = office.state();
        EXPECT_TRUE(now == before || now == after);
        EXPECT_EQ(office.indexProblems(), "");
        EXPECT_FALSE(office.journalThere());
    }
    os::listenToSetAside(nullptr);
    EXPECT_EQ(setAside, std::vector<std::string>{});
    EXPECT_TRUE(committed);
    EXPECT_GT(killed, 10);
    EXPECT_GT(mixed, 3) << "the kills should leave tables half changed for the next one to mend";

    // A taking back killed at any of its own writes: the next one finishes it.
    int settleKilled = 0;
    for (int k = 1; k < 100; ++k) {
        saved.putBack();
        ASSERT_EQ(writeChangeAndDie(office, 12), 9);
        const int exit = writeChangeAndDie(office, 0, k);
        SCOPED_TRACE("the taking back killed before its write " + std::to_string(k));
        if (exit == 9) ++settleKilled;
        EXPECT_TRUE(dbf::settleChange(office.group));
        EXPECT_EQ(office.state(), before);
        EXPECT_EQ(office.indexProblems(), "");
        if (exit == 0) break;
    }
    EXPECT_GT(settleKilled, 2);
}

// Another workstation changes vouchers and their lines, one save after another; this one reads
// them under the gate meanwhile and never finds a voucher's sum other than that of its lines. The
// other saves as a workstation does, leaving the gate free for a moment after each save: a writer
// that took it back within microseconds would keep a reader, which looks again only every few
// milliseconds, out for as long as it went on.
TEST(ChangeSet, AReaderUnderTheGateNeverSeesTheSumOfAVoucherWithoutItsLines) {
    servertest::Settings settings;
    servertest::Handler handler;
    ChangeOffice office;
    int saved[2];
    int stop[2];
    ASSERT_EQ(::pipe(saved), 0);
    ASSERT_EQ(::pipe(stop), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(saved[0]);
        ::close(stop[1]);
        ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
        char told = 0;
        for (double amount = 1; ::read(stop[0], &told, 1) != 1; amount += 1) {
            {
                dbf::ChangeSet change(office.group);
                if (change.begin() != dbf::ChangeBegin::Ready) ::_exit(1);
                dbf::DbServer lines, vouchers;
                lines.open(office.lines, true);
                vouchers.open(office.vouchers, true);
                change.enrol(lines);
                change.enrol(vouchers);
                lines.appendOnWrite();
                lines.fieldPut("BELEG", rt::Value(1.0));
                lines.fieldPut("BETRAG", rt::Value(amount));
                lines.commit();
                vouchers.goTo(1);
                vouchers.fieldPut("SUMME",
                                  rt::Value(vouchers.fieldGet("SUMME").asNumber() + amount));
                vouchers.commit();
                if (change.commit() && ::write(saved[1], "s", 1) != 1) ::_exit(2);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::_exit(0);
    }
    ::close(saved[1]);
    ::close(stop[0]);
    ::fcntl(saved[0], F_SETFL, O_NONBLOCK);
    // Reads and saves side by side until there were enough of both, a minute at the most.
    int reads = 0;
    int saves = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while ((reads < 20 || saves < 10) && std::chrono::steady_clock::now() < end) {
        const dbf::ChangeGateRead gate(office.group);
        ASSERT_TRUE(gate.held()) << gate.text();
        double lineSum = 0;
        const Snapshot lines = ChangeOffice::snapshot(office.lines);
        for (const auto& [recno, fields] : lines)
            if (std::stod(fields[0]) == 1) lineSum += std::stod(fields[1]);
        const double sum = std::stod(ChangeOffice::snapshot(office.vouchers).at(1)[1]);
        ASSERT_DOUBLE_EQ(sum, lineSum) << "read " << reads;
        ++reads;
        char s = 0;
        while (::read(saved[0], &s, 1) == 1) ++saves;
    }
    EXPECT_EQ(::write(stop[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(saved[0]);
    ::close(stop[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GE(reads, 20);
    EXPECT_GE(saves, 10);
}

// A change given up before its commit point is taken back in every table; one that commits stays,
// and its journal goes. Either way, another workstation cannot write a record the change wrote
// until the change ends, and its write then stays.
TEST(ChangeSet, AChangeGivenUpIsTakenBackAndHoldsWhatItWroteUntilItEnds) {
    servertest::Settings settings;
    servertest::Handler handler;
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "given up");
        ChangeOffice office;
        const std::vector<Snapshot> before = office.state();
        dbf::DbServer colleague;
        {
            dbf::ChangeSet change(office.group);
            ASSERT_EQ(change.begin(), dbf::ChangeBegin::Ready);
            EXPECT_TRUE(office.journalThere());
            dbf::DbServer lines, vouchers;
            ASSERT_TRUE(lines.open(office.lines, true) && vouchers.open(office.vouchers, true));
            ASSERT_TRUE(lines.setIndex(ChangeOffice::indexOf(office.lines)));
            ASSERT_TRUE(vouchers.setIndex(ChangeOffice::indexOf(office.vouchers)));
            ASSERT_TRUE(change.enrol(lines) && change.enrol(vouchers));
            // A table outside the group's folders is no part of it.
            fsys::create_directories(office.dir.path() / "Fremd");
            const std::string elsewhere = office.dir / "Fremd/Fremd.dbf";
            ChangeOffice::make(elsewhere, {{"NR", 'N', 6, 0}}, "NR", {{"1"}});
            dbf::DbServer stranger;
            ASSERT_TRUE(stranger.open(elsewhere, true));
            EXPECT_FALSE(change.enrol(stranger));
            lines.goTo(1);
            lines.fieldPut("BELEG", rt::Value(3.0));
            lines.fieldPut("BETRAG", rt::Value(7.0));
            lines.goTo(3);
            lines.fieldPut("BETRAG", rt::Value(9.0));
            ASSERT_TRUE(lines.commit());
            lines.appendOnWrite();
            lines.fieldPut("BELEG", rt::Value(1.0));
            lines.fieldPut("BETRAG", rt::Value(2.0));
            ASSERT_TRUE(lines.commit());
            vouchers.goTo(1);
            vouchers.fieldPut("SUMME", rt::Value(99.0));
            ASSERT_TRUE(vouchers.commit());
            // Another workstation cannot write line 3 after the change did, nor the line the
            // change appended, while the change runs, even once the change's server let go.
            lines.unlock();
            ASSERT_TRUE(colleague.open(office.lines, true));
            ASSERT_TRUE(colleague.setIndex(ChangeOffice::indexOf(office.lines)));
            for (const std::uint32_t held : {3u, 4u}) {
                colleague.goTo(held);
                EXPECT_FALSE(colleague.rlock()) << held;
            }
            colleague.goTo(2);
            EXPECT_TRUE(colleague.rlock()) << "a line the change did not write";
            colleague.unlock();
            if (commit) {
                ASSERT_TRUE(change.commit());
                EXPECT_FALSE(office.journalThere());
                const dbf::ChangeGateRead gate(office.group);
                EXPECT_TRUE(gate.held());
            }
        }
        colleague.goTo(3);
        ASSERT_TRUE(colleague.rlock());
        colleague.fieldPut("BETRAG", rt::Value(11.0));
        ASSERT_TRUE(colleague.commit());
        colleague.unlock();
        const std::vector<Snapshot> now = office.state();
        if (commit) {
            EXPECT_EQ(now[0].at(1)[1], amountText(99.0));
            EXPECT_EQ(now[1].size(), 4u);
            EXPECT_EQ(now[1].at(3)[1], amountText(11.0));
        } else {
            std::vector<Snapshot> expected = before;
            expected[1][3][1] = amountText(11.0);  // the colleague's line stays his
            EXPECT_EQ(now, expected);
        }
        EXPECT_EQ(office.indexProblems(), "");
        EXPECT_FALSE(office.journalThere());
    }
}

// While another workstation's change holds the gate, a change and a reader here wait for it, and
// give up in German when it keeps it.
TEST(ChangeSet, AGateHeldLongerThanTheWaitIsSaidInGerman) {
    servertest::Settings settings;
    servertest::Handler handler;
    ChangeOffice office;
    dbf::dbSettings().changeGateWaitMilliseconds = 60;
    std::unique_ptr<dbf::ChangeSet> first;
    servertest::HeldInChild other(
        [&] {
            first = std::make_unique<dbf::ChangeSet>(office.group);
            return first->begin() == dbf::ChangeBegin::Ready;
        },
        [&] { first->commit(); });
    ASSERT_TRUE(other.held());
    dbf::ChangeSet second(office.group);
    EXPECT_EQ(second.begin(), dbf::ChangeBegin::Busy);
    EXPECT_NE(second.busyText().find("anderen Arbeitsplatz"), std::string::npos);
    {
        const dbf::ChangeGateRead reader(office.group);
        EXPECT_FALSE(reader.held());
        EXPECT_EQ(reader.text(), second.busyText());
    }
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(second.begin(), dbf::ChangeBegin::Ready);
}

// A run of writes under a change syncs the journal once, when the run syncs its table at its
// end: the commits of its records sync nothing, nor do they mark the run done.
TEST(ChangeSet, ARunOfWritesSyncsTheJournalOnceNotPerRecord) {
    servertest::Settings settings;
    servertest::Handler handler;
    ChangeOffice office;
    dbf::dbSettings().durable = true;
    struct CountingSyncs final : dbftest::ForwardingFileSystem {
        int journalSyncs = 0;
        int tableSyncs = 0;
        class File final : public dbftest::ForwardingFile {
        public:
            File(std::unique_ptr<dbf::File> inner, int* syncs)
                : ForwardingFile(std::move(inner)), syncs_(syncs) {}
            void sync() override {
                if (syncs_ != nullptr) ++*syncs_;
                ForwardingFile::sync();
            }

        private:
            int* syncs_;
        };
        std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) override {
            int* count = file->path().ends_with(".dbu")         ? &journalSyncs
                         : file->path().ends_with("Zeilen.dbf") ? &tableSyncs
                                                                : nullptr;
            return std::make_unique<File>(std::move(file), count);
        }
    } counting;
    dbf::ChangeSet change(office.group, &counting);
    ASSERT_EQ(change.begin(), dbf::ChangeBegin::Ready);
    dbf::DbServer lines(&counting);
    ASSERT_TRUE(lines.open(office.lines, true));
    ASSERT_TRUE(change.enrol(lines));
    lines.beginBulk();
    ASSERT_TRUE(lines.holdWriteLocks());
    for (int i = 0; i < 200; ++i) {
        lines.appendOnWrite();
        lines.fieldPut("BELEG", rt::Value(3.0));
        lines.fieldPut("BETRAG", rt::Value(double(i)));
        ASSERT_TRUE(lines.commit());
    }
    lines.releaseWriteLocks();
    ASSERT_TRUE(lines.endBulk());
    // The run's end syncs what it wrote (the commits in it did not), the journal first.
    EXPECT_EQ(counting.tableSyncs, 1);
    EXPECT_EQ(counting.journalSyncs, 1);
    ASSERT_TRUE(change.commit());
    EXPECT_EQ(counting.journalSyncs, 2);  // and the commit point's mark
}

// A journal that the change did not write: nothing it says is done, and it is kept aside.
TEST(ChangeSet, AJournalThatIsNoneOfTheChangesIsSetAsideWithNothingItSaysDone) {
    servertest::Settings settings;
    servertest::Handler handler;
    struct Case {
        const char* what;
        std::function<void(const ChangeOffice&, const std::string& journal)> plant;
        const char* told;  // words of the notice
        // The group names its tables and their indexes, as both programs' groups do.
        bool declared = false;
    };
    const auto forged = [](int folder, const std::string& name,
                           const std::vector<std::string>& indexes = {}) {
        return [folder, name, indexes](const ChangeOffice&, const std::string& journal) {
            auto written = dbf::detail::UndoJournal::create(dbf::realFileSystem(), journal);
            written->addTable(0, folder, name, indexes);
            const std::vector<std::uint8_t> record(11, ' ');
            written->addBefore(0, 1, record.data(), record.size(), 0);
        };
    };
    // A journal that names the lines, then one appended record more than any journal may name:
    // a few MB of entries of 20 bytes.
    const auto manyRecords = [](const ChangeOffice&, const std::string& journal) {
        dbf::detail::UndoJournal::create(dbf::realFileSystem(), journal)
            ->addTable(0, 0, "Zeilen.dbf", {});
        std::string entries;
        std::uint8_t entry[dbf::layout::kUndoEntryHead + dbf::layout::kUndoEntryCheck] = {};
        entry[0] = dbf::layout::kUndoAppend;
        for (std::uint32_t recno = 1; recno <= dbf::layout::kUndoMaxRecords + 1; ++recno) {
            dbf::detail::putU32(entry + 4, recno);
            dbf::detail::putU32(
                entry + dbf::layout::kUndoEntryHead,
                std::uint32_t(dbf::detail::recordHash(entry, dbf::layout::kUndoEntryHead)));
            entries.append(reinterpret_cast<const char*>(entry), sizeof entry);
        }
        std::ofstream(journal, std::ios::binary | std::ios::app) << entries;
    };
    const Case cases[] = {
        {"a link to a journal elsewhere",
         [](const ChangeOffice& office, const std::string& journal) {
             const std::string elsewhere = office.dir / "woanders.dbu";
             dbf::detail::UndoJournal::create(dbf::realFileSystem(), elsewhere)
                 ->addTable(0, 0, "Zeilen.dbf", {});
             fsys::create_symlink(elsewhere, journal);
         },
         "keine Rücknahmeliste"},
        {"a table of a folder the group does not have", forged(5, "Zeilen.dbf"),
         "keine des Programms"},
        {"a name that leaves the folder", forged(0, "../Vertraege.dbf"), "keine des Programms"},
        {"a file that is no table", forged(0, "Zeilen.ntx"), "keine des Programms"},
        {"another head",
         [](const ChangeOffice&, const std::string& journal) {
             std::ofstream(journal) << "Irgendein Text an ihrer Stelle, länger als ihr Kopf";
         },
         "keine Rücknahmeliste"},
        {"a file larger than any journal",
         [](const ChangeOffice&, const std::string& journal) {
             dbf::detail::UndoJournal::create(dbf::realFileSystem(), journal)
                 ->addTable(0, 0, "Zeilen.dbf", {});
             fsys::resize_file(journal, dbf::layout::kUndoMaxBytes + 1);
         },
         "größer"},
        {"more records than any change writes", manyRecords, "mehr Sätze"},
        {"a table of the folder the group does not declare", forged(0, "Beleg2.dbf"),
         "keine des Programms", true},
        {"another table's index for the lines", forged(0, "Zeilen.dbf", {"Belege.ntx"}),
         "einen Index nennt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangeOffice office;
        if (c.declared)
            office.group.tables = {{0, "Belege.dbf", {"Belege.ntx"}},
                                   {0, "Zeilen.dbf", {"Zeilen.ntx"}},
                                   {1, "Vertraege.dbf", {"Vertraege.ntx"}}};
        const std::vector<Snapshot> before = office.state();
        const std::string journal = office.dir / "Prov/Belege.dbu";
        c.plant(office, journal);
        std::vector<os::SetAsideNotice> told;
        os::listenToSetAside([&](const os::SetAsideNotice& n) { told.push_back(n); });
        EXPECT_TRUE(dbf::settleChange(office.group));
        os::listenToSetAside(nullptr);
        EXPECT_EQ(office.state(), before);
        EXPECT_FALSE(fsys::exists(fsys::symlink_status(journal)));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].why.find(c.told), std::string::npos) << told[0].why;
        EXPECT_TRUE(fsys::exists(told[0].movedTo)) << told[0].movedTo;
    }
}

}  // namespace
