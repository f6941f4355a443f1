// A colleague beside a change over several tables: a workstation whose servers were open before
// another one's change was killed takes that change back before it writes (whichever lock it
// writes under, and when it appends), and a change holds every record it wrote until it ends, so
// that no colleague writes between its writes and its taking back never puts back bytes over a
// colleague's. Each case ends with every table as before the change but for the colleague's own
// write, and indexes that fit their tables.

#include "changeoffice.h"
#include "otherprogram.h"
#include "server_testutil.h"

#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "tests/support/childprocesses.h"
#include "tests/support/failingcommit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using changeoffice::amountText;
using changeoffice::ChangeOffice;
using changeoffice::Snapshot;

// How the colleague writes: under a record lock it takes first (a window), with a write that
// takes the lock for itself, under the file lock, or by appending a line.
enum class Road { RecordLock, OwnLock, FileLock, Append };

// When the colleague writes: after the changing workstation was killed before its commit point,
// or after the change was given up alive (its commit point refused).
enum class End { Killed, GivenUp };

struct Case {
    const char* what;
    End end;
    // The change writes contract 1 twice, and the colleague tries to write it in between.
    bool twice;
    Road road;
    const char* field;  // the contract's field the colleague writes (Append: none)
    double amount;      // WERT's value, or 0 for NAME
};

// The change: a line appended, line 1 changed, contract 1's value (120 first when twice, then
// 150), voucher 2's sum. Between the two writes of the contract `between` runs. Dies before its
// commit point (exit code 9) when killed; else commits, which fs refuses.
int writeChange(const ChangeOffice& office, bool twice, dbf::FileSystem* fs,
                const std::function<void()>& between, bool die) {
    dbf::ChangeSet change(office.group, fs);
    if (change.begin() != dbf::ChangeBegin::Ready) return 1;
    dbf::DbServer lines(fs), contracts(fs), vouchers(fs);
    if (!lines.open(office.lines, true) || !contracts.open(office.contracts, true) ||
        !vouchers.open(office.vouchers, true))
        return 2;
    lines.setIndex(ChangeOffice::indexOf(office.lines));
    contracts.setIndex(ChangeOffice::indexOf(office.contracts));
    vouchers.setIndex(ChangeOffice::indexOf(office.vouchers));
    if (!change.enrol(lines) || !change.enrol(contracts) || !change.enrol(vouchers)) return 3;
    lines.appendOnWrite();
    lines.fieldPut("BELEG", rt::Value(2.0));
    lines.fieldPut("BETRAG", rt::Value(6.0));
    bool written = lines.commit();
    lines.goTo(1);
    lines.fieldPut("BETRAG", rt::Value(9.0));
    written = lines.commit() && written;
    contracts.goTo(1);
    contracts.fieldPut("WERT", rt::Value(twice ? 120.0 : 150.0));
    written = contracts.commit() && written;
    if (twice) {
        between();
        contracts.goTo(1);
        contracts.fieldPut("WERT", rt::Value(150.0));
        written = contracts.commit() && written;
    }
    vouchers.goTo(2);
    vouchers.fieldPut("SUMME", rt::Value(10.0));
    written = vouchers.commit() && written;
    if (!written) return 4;
    // Killed: nothing of the process runs on, the change's destructor neither.
    if (die) ::_exit(9);
    return change.commit() ? 5 : 0;
}

// Another workstation with the contracts and the lines open since before the change, having read
// contract 1 there.
struct Colleague {
    dbf::DbServer contracts;
    dbf::DbServer lines;
    explicit Colleague(const ChangeOffice& office) {
        EXPECT_TRUE(contracts.open(office.contracts, true));
        EXPECT_TRUE(contracts.setIndex(ChangeOffice::indexOf(office.contracts)));
        EXPECT_TRUE(lines.open(office.lines, true));
        EXPECT_TRUE(lines.setIndex(ChangeOffice::indexOf(office.lines)));
        contracts.goTo(1);
        EXPECT_EQ(contracts.fieldGet("WERT").asNumber(), 100.0);
    }

    // Tries to write contract 1 while the change holds it: refused.
    void triesWhileHeld() {
        contracts.goTo(1);
        EXPECT_FALSE(contracts.rlock());
        contracts.fieldPut("WERT", rt::Value(130.0));
        EXPECT_FALSE(contracts.commit());
        EXPECT_FALSE(contracts.flock());
    }

    void writes(const Case& c) {
        const rt::Value value = c.amount != 0 ? rt::Value(c.amount) : rt::Value("Kollege");
        switch (c.road) {
            case Road::RecordLock:
                contracts.goTo(1);
                ASSERT_TRUE(contracts.rlock());
                contracts.fieldPut(c.field, value);
                EXPECT_TRUE(contracts.commit());
                contracts.unlock();
                break;
            case Road::OwnLock:
                // Read before the change, written now (a value read since, while the change
                // held the record, would meet the taking back as a write of another).
                contracts.fieldPut(c.field, value);
                EXPECT_TRUE(contracts.commit());
                break;
            case Road::FileLock:
                ASSERT_TRUE(contracts.flock());
                contracts.goTo(1);
                contracts.fieldPut(c.field, value);
                EXPECT_TRUE(contracts.commit());
                contracts.unlock();
                break;
            case Road::Append:
                ASSERT_TRUE(lines.append());
                lines.fieldPut("BELEG", rt::Value(2.0));
                lines.fieldPut("BETRAG", rt::Value(1.0));
                EXPECT_TRUE(lines.commit());
                lines.unlock();
                break;
        }
    }
};

// The colleague's tries while the change runs alive in this process, made from a process of its
// own: a server of this program that wrote on the group's tables then would belong to the change
// itself. 0 when every try was refused.
int triesWhileHeldElsewhere(const ChangeOffice& office) {
    testsupport::PipedChild colleague([&](int, int) {
        const servertest::Handler handler;
        dbf::DbServer contracts;
        if (!contracts.open(office.contracts, true) || !contracts.goTo(1)) return 1;
        if (contracts.rlock()) return 2;
        contracts.fieldPut("WERT", rt::Value(130.0));
        if (contracts.commit()) return 3;
        return contracts.flock() ? 4 : 0;
    });
    return colleague.finish();
}

// The colleague's write in the tables: its line, or the field of contract 1.
std::string* colleaguesCell(std::vector<Snapshot>& tables, const Case& c) {
    if (c.road == Road::Append) return nullptr;
    std::vector<std::string>& contract = tables[2][1];
    return &contract[c.amount != 0 ? 1 : 2];
}

// Every table as before the change, with the colleague's write.
std::vector<Snapshot> expected(const std::vector<Snapshot>& before, const Case& c) {
    std::vector<Snapshot> tables = before;
    if (std::string* cell = colleaguesCell(tables, c))
        *cell = c.amount != 0 ? amountText(c.amount) : "Kollege";
    else
        tables[1][5] = {amountText(2), amountText(1), ""};
    return tables;
}

// Whether the colleague's write is in the tables, and whether the rest is as before the change.
struct Outcome {
    bool kept = false;
    bool whole = false;
};
Outcome outcomeOf(std::vector<Snapshot> now, const std::vector<Snapshot>& before, const Case& c) {
    std::vector<Snapshot> wanted = expected(before, c);
    Outcome outcome;
    if (std::string* cell = colleaguesCell(now, c)) {
        outcome.kept = *cell == *colleaguesCell(wanted, c);
        *cell = before[2].at(1)[c.amount != 0 ? 1 : 2];
    } else {
        outcome.kept = now[1].count(5) > 0 && now[1][5] == wanted[1].at(5);
        now[1].erase(5);
    }
    outcome.whole = now == before;
    return outcome;
}

// One round of a case: the change beside the colleague, then the colleague's write; counts a
// round that left a table half changed or lost the colleague's write.
void runRound(const Case& c, int& half, int& lost) {
    servertest::Handler handler;
    ChangeOffice office;
    dbf::dbSettings().changeGroups = {office.group};
    const std::vector<Snapshot> before = office.state();
    Colleague colleague(office);
    if (c.end == End::Killed) {
        testsupport::PipedChild writer([&](int in, int out) {
            return writeChange(
                office, c.twice, nullptr,
                [&] {
                    char said = 'w';
                    char go = 0;
                    if (::write(out, &said, 1) != 1 || ::read(in, &go, 1) != 1) ::_exit(6);
                },
                /*die=*/true);
        });
        if (c.twice) {
            ASSERT_EQ(writer.hear(), 'w');
            colleague.triesWhileHeld();
            writer.tell('g');
        }
        ASSERT_EQ(writer.finish(), 9);
    } else {
        testsupport::FailingCommitPoint failing;
        ASSERT_EQ(
            writeChange(
                office, c.twice, &failing, [&] { EXPECT_EQ(triesWhileHeldElsewhere(office), 0); },
                /*die=*/false),
            0);
        EXPECT_EQ(failing.refused, 1);
        EXPECT_FALSE(office.journalThere());
    }
    colleague.writes(c);
    const std::vector<Snapshot> now = office.state();
    const Outcome outcome = outcomeOf(now, before, c);
    half += outcome.whole ? 0 : 1;
    lost += outcome.kept ? 0 : 1;
    EXPECT_EQ(now, expected(before, c));
    EXPECT_EQ(office.indexProblems(), "");
    EXPECT_FALSE(office.journalThere());
}

TEST(ChangeColleague, NoColleagueWritesOnAHalfChangeAndNoneOfItsWritesIsTakenBack) {
    servertest::Settings settings;
    const Case cases[] = {
        {"killed, a new value", End::Killed, false, Road::RecordLock, "WERT", 175},
        {"killed, the dead writer's own bytes", End::Killed, false, Road::OwnLock, "WERT", 150},
        {"killed, a field the change did not touch", End::Killed, false, Road::FileLock, "NAME", 0},
        {"killed, written twice with the colleague between", End::Killed, true, Road::RecordLock,
         "WERT", 130},
        {"given up alive, written twice with the colleague between", End::GivenUp, true,
         Road::FileLock, "WERT", 130},
        // The record's own value goes back too, not only the colleague's cell is right.
        {"killed, written twice, then a field the change did not touch", End::Killed, true,
         Road::RecordLock, "NAME", 0},
        {"given up alive, written twice, then a field the change did not touch", End::GivenUp, true,
         Road::OwnLock, "NAME", 0},
        {"killed, a line appended", End::Killed, false, Road::Append, "", 0},
    };
    // TARVIK_ROUNDS=100 runs each case a hundred times and says how they ended.
    const char* text = std::getenv("TARVIK_ROUNDS");
    const int rounds = text != nullptr ? std::max(1, std::atoi(text)) : 1;
    for (const Case& c : cases) {
        int half = 0;
        int lost = 0;
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
            runRound(c, half, lost);
        }
        EXPECT_EQ(half, 0) << c.what;
        EXPECT_EQ(lost, 0) << c.what;
        if (rounds > 1)
            std::printf("%s: %d rounds, %d half, %d lost\n", c.what, rounds, half, lost);
    }
}

// Another xBase program knows nothing of our changes: what it wrote on a killed change's record
// before one of ours came stays when the change is taken back, on a line the change changed as
// on one it appended; the rest of the change goes back.
TEST(ChangeColleague, AnotherProgramsWriteOnAKilledChangesRecordStays) {
    servertest::Settings settings;
    servertest::Handler handler;
    struct Line {
        const char* what;
        std::uint32_t record;
        std::vector<std::string> kept;  // the line as the other program left it
    };
    const Line lines[] = {
        {"a line the change changed", 1, {amountText(1), amountText(12), "alt"}},
        {"a line the change appended", 4, {amountText(2), amountText(12), ""}},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.what);
        ChangeOffice office;
        const std::vector<Snapshot> before = office.state();
        {
            testsupport::PipedChild writer(
                [&](int, int) { return writeChange(office, false, nullptr, {}, /*die=*/true); });
            ASSERT_EQ(writer.finish(), 9);
        }
        {
            dbftest::OtherProgram other(office.lines, {ChangeOffice::indexOf(office.lines)});
            // The line's amount, which the change had made 9 or 6.
            ASSERT_TRUE(other.change(line.record, [](std::uint8_t* record) {
                std::memcpy(record + 7, "     12.00", 10);
            }));
        }
        EXPECT_TRUE(dbf::settleChange(office.group));
        std::vector<Snapshot> wanted = before;
        wanted[1][line.record] = line.kept;
        EXPECT_EQ(office.state(), wanted);
        EXPECT_EQ(office.indexProblems(), "");
        EXPECT_FALSE(office.journalThere());
    }
}

// A program that declares no group cannot take a dead writer's change back: its locks and appends
// go on at once beside the change's marks, which stay for a program that has the group.
TEST(ChangeColleague, AProgramWithoutTheGroupLocksBesideAKilledChange) {
    servertest::Settings settings;
    servertest::Handler handler;
    ChangeOffice office;
    const std::vector<Snapshot> before = office.state();
    dbf::dbSettings().changeGroups = {};
    dbf::DbServer contracts;
    dbf::DbServer lines;
    ASSERT_TRUE(contracts.open(office.contracts, true));
    ASSERT_TRUE(lines.open(office.lines, true));
    {
        testsupport::PipedChild writer(
            [&](int, int) { return writeChange(office, false, nullptr, {}, /*die=*/true); });
        ASSERT_EQ(writer.finish(), 9);
    }
    EXPECT_TRUE(contracts.flock());
    contracts.unlock();
    contracts.goTo(1);
    EXPECT_TRUE(contracts.rlock());
    contracts.unlock();
    EXPECT_TRUE(lines.appendOnWrite());
    lines.discardChanges();
    EXPECT_TRUE(office.journalThere());
    dbf::dbSettings().changeGroups = {office.group};
    EXPECT_TRUE(dbf::settleChange(office.group));
    EXPECT_EQ(office.state(), before);
}

}  // namespace
