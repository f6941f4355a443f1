// The daily contract renewal: which contracts move and by how much, the record lock of another
// workstation, the once-a-day guard, and the routine with its progress dialog.

#include <QApplication>

#include <filesystem>
#include <memory>

#include "framework/inifile.h"
#include "main/contracts/contractclasses.h"
#include "main/contracts/contractrenewal.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"
#include "tests/main/contracts/contracttest.h"
#include "tests/support/customerdata.h"

namespace {

using contracts::DailyRenewal;
using contracts::RenewalReport;

// Runs the renewal over real tables: a test appends contracts, lets renewContracts or
// runDailyRenewal walk them for a given day, and reads ENDE back by record number. The first tests
// call the pass directly to show which contracts move. Later ones add the once-a-day guard, which
// rests on a date in Tarvik.ini and a lock file, and the last starts the registered routine with
// its message box. A second server or file handle in the same process plays the other workstation.
class RenewalTest : public ctrtest::ContractTest {
protected:
    void SetUp() override {
        ContractTest::SetUp();
        buildTables({"VERTRAGDBF"});
    }
    // Vertrag.dbf with its nine indexes, so that every write keeps them up to date.
    void open(dbf::DbServer& t) {
        ASSERT_TRUE(t.open(file("Vertrag.dbf")));
        for (const char* index :
             {"Vertrag.ntx", "Vertrag2.ntx", "Vertrag3.ntx", "Vertrag4.ntx", "Vertrag5.ntx",
              "Vertrag6.ntx", "Vertrag7.ntx", "Vertrag8.ntx", "Vertrag9.ntx"})
            ASSERT_TRUE(t.setIndex(file(index))) << index;
        // Order 0 walks in record order while the indexes stay attached for writing. Under an
        // index on ENDE a record would change its place during a walk that rewrites that field.
        t.setOrder(0);
    }
    // Appends a contract; returns its record number.
    std::uint32_t contract(const std::string& state, const std::string& end, bool renews = true,
                           bool cancelled = false, int number = 0) {
        dbf::DbServer t;
        open(t);
        std::map<std::string, std::string> row{{"ADRESSNR", "200001"},
                                               {"NNAME", "Müller"},
                                               {"VERSSPARTE", "Hausrat"},
                                               {"V_NR", std::to_string(number)},
                                               {"VERTRAG", state},
                                               {"VTGVERL", renews ? "T" : "F"},
                                               {"GEKUENDIGT", cancelled ? "T" : "F"}};
        // Without an end the field is left out of the row, so ENDE stays an empty date.
        if (!end.empty()) row["ENDE"] = end;
        return ctrtest::appendRow(t, row);
    }
    std::string endOf(std::uint32_t recno) {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(file("Vertrag.dbf")));
        t.goTo(recno);
        // dtos gives YYYYMMDD, and blanks for an empty date; trimmed, a contract without an end
        // compares as "".
        return rt::trim(rt::dtos(t.fieldGet("ENDE").asDate()));
    }
    rt::Date today() const { return clock_.today(); }
};

TEST(RenewingState, StatesComparedWithoutTrailingBlanksAndCase) {
    for (const char* yes : {"Eigen", "eigen", "EIGEN", "Eigen             ", "Fremd",
                            "ruht-Anwartschaft", "ruht-beitragsfrei", "Stornogefahr", "Antrag"})
        EXPECT_TRUE(contracts::renewingState(yes)) << yes;
    // A leading blank counts, and the whole state is compared: "Antrag an VN" does not renew
    // although "Antrag" does.
    for (const char* no : {" Eigen", "Storno", "Altvertrag", "Deckungsauftrag", "Antrag an VN",
                           "beendet", "nicht versichert", ""})
        EXPECT_FALSE(contracts::renewingState(no)) << no;
}

// Today is 17.03.2026 in every case.
TEST_F(RenewalTest, WhichContractsMoveAndWhere) {
    struct Case {
        const char* what;
        const char* state;
        const char* end;
        bool renews;
        bool cancelled;
        const char* after;
    };
    // A contract moves when its end is today or earlier, and then by one year, however far back it
    // lies: 10.03.2024 becomes 10.03.2025, which is still past. 29.02.2024 becomes 28.02.2025,
    // because 2025 has no such day. The state, the renewal switch and the cancellation can each
    // hold a contract back.
    const Case cases[] = {
        {"end today", "Eigen", "20260317", true, false, "20270317"},
        {"end tomorrow", "Eigen", "20260318", true, false, "20260318"},
        {"no end", "Eigen", "", true, false, ""},
        {"29 February", "Fremd", "20240229", true, false, "20250228"},
        {"year end", "Antrag", "20251231", true, false, "20261231"},
        {"two years back", "Stornogefahr", "20240310", true, false, "20250310"},
        {"cancelled", "Eigen", "20260101", true, true, "20260101"},
        {"does not renew", "Eigen", "20260101", false, false, "20260101"},
        {"Storno", "Storno", "20260101", true, false, "20260101"},
        {"Altvertrag", "Altvertrag", "20260101", true, false, "20260101"},
        {"Deckungsauftrag", "Deckungsauftrag", "20260101", true, false, "20260101"},
        {"lower case", "eigen", "20260101", true, false, "20270101"},
        {"leading blank", " Eigen", "20260101", true, false, "20260101"},
        {"resting", "ruht-beitragsfrei", "20251130", true, false, "20261130"},
    };
    std::vector<std::uint32_t> rows;
    // The rows are appended in the order of the cases, so rows[i] is the record of cases[i].
    for (const Case& c : cases) rows.push_back(contract(c.state, c.end, c.renews, c.cancelled));

    const RenewalReport report = contracts::renewContracts(folder_, today());
    EXPECT_TRUE(report.opened);
    // Visited counts the contracts that stay as well, here the whole list of cases.
    EXPECT_EQ(report.visited, std::size(cases));
    // The six are end today, 29 February, year end, two years back, lower case and resting.
    EXPECT_EQ(report.renewed, 6u);
    EXPECT_TRUE(report.locked.empty());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(endOf(rows[i]), cases[i].after) << cases[i].what;
}

TEST_F(RenewalTest, AContractYearsOverdueMovesOneYearPerDay) {
    const std::uint32_t row = contract("Eigen", "20240229");
    contracts::renewContracts(folder_, today());
    EXPECT_EQ(endOf(row), "20250228");
    // Each pass starts from the end that the last one stored, so the 29th does not come back:
    // 28.02.2025 leads to 28.02.2026.
    contracts::renewContracts(folder_, rt::makeDate(2026, 3, 18));
    EXPECT_EQ(endOf(row), "20260228");
    // 28.02.2026 is still before this day, so a third pass moves it to 2027. The fourth finds the
    // end in the future and leaves it.
    contracts::renewContracts(folder_, rt::makeDate(2026, 3, 19));
    EXPECT_EQ(endOf(row), "20270228");
    contracts::renewContracts(folder_, rt::makeDate(2026, 3, 20));
    EXPECT_EQ(endOf(row), "20270228");
}

TEST_F(RenewalTest, DeletedContractsStayAndTheEndDateIndexFollows) {
    const std::uint32_t gone = contract("Eigen", "20260101");
    // The two ends differ by a day, so the index seeks below cannot hit the deleted contract by
    // mistake.
    const std::uint32_t kept = contract("Eigen", "20260102");
    {
        dbf::DbServer t;
        open(t);
        t.goTo(gone);
        // A shared table needs the record lock before the deletion. The block then closes the
        // server, so the pass meets no lock from here.
        ASSERT_TRUE(t.rlock());
        ASSERT_TRUE(t.deleteRecord());
        ASSERT_TRUE(t.unlock());
    }
    EXPECT_EQ(contracts::renewContracts(folder_, today()).renewed, 1u);
    EXPECT_EQ(endOf(gone), "20260101");
    dbf::DbServer t;
    ASSERT_TRUE(t.open(file("Vertrag.dbf")));
    // With this one index attached, seek searches the end dates, with keys written as YYYYMMDD.
    ASSERT_TRUE(t.setIndex(file("Vertrag9.ntx")));
    EXPECT_TRUE(t.seek(rt::Value("20270102")));
    EXPECT_EQ(t.recNo(), kept);
    // The old key must be gone too: the write has to replace the index entry, not add a second
    // one.
    EXPECT_FALSE(t.seek(rt::Value("20260102")));
}

// Another workstation edits one due contract: it is left as it is and reported, the others
// move.
TEST_F(RenewalTest, AContractLockedElsewhereIsSkippedAndReported) {
    const std::uint32_t first = contract("Eigen", "20260101", true, false, 11);
    const std::uint32_t held = contract("Fremd", "20260201", true, false, 12);
    // This record lies behind the locked one, so its new end shows that the pass goes on after a
    // skip.
    const std::uint32_t last = contract("Antrag", "20260301", true, false, 13);
    dbf::DbServer other;
    ASSERT_TRUE(other.open(file("Vertrag.dbf")));
    // Locks this one record; the lock lasts until other.unlock() further down.
    ASSERT_TRUE(other.rlock(held));

    const RenewalReport report = contracts::renewContracts(folder_, today());
    EXPECT_EQ(report.renewed, 2u);
    ASSERT_EQ(report.locked.size(), 1u);
    // The entry carries record number, contract number and name, from which the notice is put
    // together without reading the table again.
    EXPECT_EQ(report.locked[0].recNo, held);
    EXPECT_EQ(report.locked[0].contractNumber, 12);
    EXPECT_EQ(report.locked[0].name, "Müller");
    EXPECT_EQ(endOf(first), "20270101");
    EXPECT_EQ(endOf(held), "20260201");
    EXPECT_EQ(endOf(last), "20270301");
    const std::string notice = contracts::lockedContractsNotice(report.locked);
    EXPECT_NE(notice.find("Vertrag 12  200001 Müller  Hausrat"), std::string::npos) << notice;

    // Released, the next day's pass renews it.
    ASSERT_TRUE(other.unlock());
    // One renewal: the held contract goes from 01.02.2026 to 01.02.2027, while the other two
    // already end in 2027 and are not due.
    EXPECT_EQ(contracts::renewContracts(folder_, rt::makeDate(2026, 3, 18)).renewed, 1u);
    EXPECT_EQ(endOf(held), "20270201");
}

TEST_F(RenewalTest, TheGuardRunsThePassOncePerDay) {
    const std::uint32_t row = contract("Eigen", "20240310");
    RenewalReport report;
    EXPECT_EQ(contracts::runDailyRenewal(folder_, today(), report), DailyRenewal::Ran);
    EXPECT_EQ(report.renewed, 1u);
    // The day is stored as text, DD.MM.YYYY, and a later start is measured against it.
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Vertragspruefung", "LetzterZugriff"),
              "17.03.2026");
    // The guard's file goes with the pass.
    EXPECT_FALSE(std::filesystem::exists(file("Vertragspruefung.lck")));
    // A second start the same day, here or at another workstation: nothing moves.
    RenewalReport again;
    // The contract ends on 10.03.2025 by now and is still due, so nothing but the stored day keeps
    // it from moving again.
    EXPECT_EQ(contracts::runDailyRenewal(folder_, today(), again), DailyRenewal::AlreadyDone);
    EXPECT_EQ(again.renewed, 0u);
    EXPECT_FALSE(std::filesystem::exists(file("Vertragspruefung.lck")));
    EXPECT_EQ(endOf(row), "20250310");
    EXPECT_EQ(contracts::runDailyRenewal(folder_, rt::makeDate(2026, 3, 18), again),
              DailyRenewal::Ran);
    EXPECT_EQ(endOf(row), "20260310");
}

// Before the first reorganisation there is no contract table: nothing to do, no error.
TEST_F(RenewalTest, WithoutAContractTableTheDayIsDoneQuietly) {
    // rfind with position 0 tests for the beginning of the name, which takes the table and its
    // indexes together.
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.path().filename().string().rfind("Vertrag", 0) == 0)
            std::filesystem::remove(entry);
    RenewalReport report;
    // The result is still Ran; report.opened is what tells that there was no table.
    EXPECT_EQ(contracts::runDailyRenewal(folder_, today(), report), DailyRenewal::Ran);
    EXPECT_FALSE(report.opened);
    EXPECT_EQ(report.visited, 0u);
}

// While another workstation's pass holds the guard, this one waits; when the wait runs out it
// runs nothing and records nothing.
TEST_F(RenewalTest, TheGuardHeldElsewhereRunsNothing) {
    const std::uint32_t row = contract("Eigen", "20260101");
    auto lockFile =
        dbf::realFileSystem().open(file("Vertragspruefung.lck"), dbf::OpenMode::OpenOrCreate);
    // The guard is the lock on byte 0, not the existence of the file: after the unlock below the
    // pass runs although the file is still there.
    ASSERT_TRUE(lockFile->tryLock(0, 1, true));
    RenewalReport report;
    EXPECT_EQ(contracts::runDailyRenewal(folder_, today(), report, {.waitMilliseconds = 120}),
              DailyRenewal::Busy);
    EXPECT_EQ(endOf(row), "20260101");
    // With no day recorded, a later start on the same day still gets its turn, as the next call
    // shows.
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Vertragspruefung", "LetzterZugriff"), "");
    EXPECT_TRUE(std::filesystem::exists(file("Vertragspruefung.lck")))
        << "the other workstation's guard stays";
    lockFile->unlock(0, 1);
    // Another workstation that still has the file open (waiting for its turn) keeps it: the
    // pass leaves it there, the last to close it takes it away.
    EXPECT_EQ(contracts::runDailyRenewal(folder_, today(), report, {.waitMilliseconds = 120}),
              DailyRenewal::Ran);
    EXPECT_EQ(endOf(row), "20270101");
    EXPECT_TRUE(std::filesystem::exists(file("Vertragspruefung.lck")));
    // With this handle closed nobody else holds the file, so the next start removes it even though
    // it runs no pass.
    lockFile.reset();
    EXPECT_EQ(contracts::runDailyRenewal(folder_, today(), report), DailyRenewal::AlreadyDone);
    EXPECT_FALSE(std::filesystem::exists(file("Vertragspruefung.lck")));
}

// The test data builder's contracts, each renewing, with end dates spread over two years.
TEST_F(RenewalTest, BuiltDataWithProgressEveryHundredRecords) {
    // 50 customers with 5 contracts each make the 250 records expected below.
    testdata::buildCustomerData(folder_, {.customers = 50, .contractsEach = 5});
    int due = 0;
    {
        dbf::DbServer t;
        open(t);
        int i = 0;
        for (t.goTop(); !t.eof(); t.skip(1), ++i) {
            ASSERT_TRUE(t.rlock());
            // The offsets run from -12 to +12 months and repeat after 25 records. 13 of each 25
            // fall on today or earlier, so 130 of the 250 are due.
            const rt::Date end = rt::addMonths(today(), (i % 25) - 12);
            t.fieldPut("ENDE", rt::Value(end));
            t.fieldPut("VTGVERL", rt::Value(true));
            if (end <= today()) ++due;
            ASSERT_TRUE(t.unlock());
        }
    }
    std::vector<std::uint32_t> steps;
    const RenewalReport report = contracts::renewContracts(
        folder_, today(), [&](std::uint32_t walked) { steps.push_back(walked); });
    EXPECT_EQ(report.visited, 250u);
    EXPECT_EQ(report.renewed, static_cast<std::uint32_t>(due));
    // The callback comes after each full hundred; the remaining 50 records bring no call of their
    // own.
    EXPECT_EQ(steps, (std::vector<std::uint32_t>{100, 200}));
    dbf::DbServer t;
    ASSERT_TRUE(t.open(file("Vertrag.dbf")));
    // The oldest end was exactly a year back, 17.03.2025, so a single step is enough to bring it
    // up to today.
    for (t.goTop(); !t.eof(); t.skip(1))
        EXPECT_GE(t.fieldGet("ENDE").asDate(), today()) << t.recNo();
}

// The routine the start window runs: registered by the contract classes, with its progress
// dialog, and the notice on a contract another workstation held.
TEST_F(RenewalTest, TheRoutineReportsLockedContractsInOneBox) {
    contracts::registerContractClasses();
    ASSERT_TRUE(shell::hasRoutine("VERTRAGSVERLAENGERUNG"));
    contract("Eigen", "20260101", true, false, 7);
    const std::uint32_t held = contract("Eigen", "20260101", true, false, 8);
    dbf::DbServer other;
    ASSERT_TRUE(other.open(file("Vertrag.dbf")));
    ASSERT_TRUE(other.rlock(held));
    gui::Window owner;
    {
        // The script must stand before the routine starts, because it answers the modal box that
        // would otherwise wait for a user.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Vertrag 8");
        EXPECT_TRUE(shell::runRoutine("VERTRAGSVERLAENGERUNG", owner));
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "QUENDOR");
    }
    // The same day again: no pass, no box.
    ASSERT_TRUE(other.unlock());
    // Contract 8 is free and still due, but the day is recorded, so it keeps its end. The routine
    // returns true here too.
    EXPECT_TRUE(shell::runRoutine("VERTRAGSVERLAENGERUNG", owner));
    EXPECT_EQ(endOf(held), "20260101");
    // The registry is shared by the whole process, so the classes registered above are taken out
    // again.
    shell::clearServiceRegistry();
}

}  // namespace
