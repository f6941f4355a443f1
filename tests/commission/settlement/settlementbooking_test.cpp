// Booking an open settlement over real tables: the new settlement row with its id, number and
// key, the closed lines, the broker's reserve balance, and the lines of a booked settlement.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "commission/settlement/settlementbooking.h"
#include "commission/settlement/settlementcomputation.h"
#include "framework/changegroups.h"
#include "framework/officefolders.h"
#include "framework/pendingreplacements.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/folder/setaside.h"
#include "platform/grid/arrayserver.h"
#include "platform/runtime/strings.h"
#include "settlementfixture.h"
#include "tests/support/killingfilesystem.h"

namespace {

using settlementtest::Line;
using settlementtest::SettlementTest;

// Tests that book a broker's open settlement over tables in a scratch folder and then read the
// rows back. A test first adds agreements, vouchers, settlements and lines, then calls compute,
// which opens the tables and keeps the computed pass, then book, which hands that pass and the
// same open tables to the booking. Whatever a test changes between compute and book plays the part
// of another user, since the pass still holds the older picture. The last test repeats the booking
// in child processes that die at successive writes.
class Booking : public SettlementTest {
protected:
    // Must run after the test has added its rows and before book, which dereferences the pass made
    // here. The brokers are read first because their accounts feed the computation.
    void compute() {
        openTable(agreements, "ProvSV.dbf");
        brokers = prov::readSettlementBrokers(agreements);
        openTable(lines, "TabProZ.dbf");
        openTable(vouchers, "ProvGB.dbf");
        openTable(settlements, "TabProA.dbf");
        pass = prov::computeOpenSettlements(lines, vouchers, brokers.accounts,
                                            prov::readReserveLines(data()).value());
    }
    // Stands the open settlements on the broker's row and books it.
    prov::BookingResult book(const std::string& broker) {
        // The search leaves the cursor on the broker's row, and that row is what gets booked. The
        // cursor is not moved back, so a test can read the row's new number and date from the pass
        // afterwards.
        grid::ArrayServer& open = *pass.openSettlements;
        for (open.goTop(); !open.eof(); open.skip(1))
            if (open.fieldGet("Vermittler").asString() == broker) break;
        // Reports a broker who has no open settlement, for example when none of his lines is on a
        // paid voucher.
        EXPECT_FALSE(open.eof()) << broker;
        return prov::bookSettlement(fw::commissionChanges(folder(), data()), settlements, lines,
                                    agreements, *pass.openLines, open);
    }

    // A refused booking leaves every table as it was.
    void expectNothingWritten() {
        settlements.close();
        lines.close();
        agreements.close();
        EXPECT_EQ(visibleRows("TabProA.dbf"), 0);
        EXPECT_FALSE(field("TabProZ.dbf", 1, "Zahlung").asLogic());
        EXPECT_DOUBLE_EQ(field("ProvSV.dbf", 1, "StornoKto").asNumber(), 0);
    }

    // The broker's settlement 2 is removed from TabProA.dbf (marked deleted, and packed when
    // `pack`); its closed line keeps id 2. Then an open line of his is booked.
    prov::BookingResult bookAfterTheLastSettlementWent(bool pack) {
        addAgreement("V100", true, 0, 0, 0);
        addVoucher(1, today());
        addSettlement(1, "V100", 1);
        addSettlement(2, "V100", 2);
        // The closed line of 20 still names settlement 2, whose row is about to go. The open line
        // of 10 is the one to be booked.
        addLines({{"V100", "Hausrat", 20, 1, true, 2}, {"V100", "Hausrat", 10, 1}});
        {
            dbf::DbServer settlementTable;
            EXPECT_TRUE(settlementTable.open(table("TabProA.dbf"), false));
            // Record 2 is settlement 2, the second row added.
            settlementTable.goTo(2);
            settlementTable.deleteRecord();
            settlementTable.commit();
            if (pack) {
                EXPECT_TRUE(settlementTable.pack());
            }
        }
        compute();
        return book("V100");
    }

    prov::SettlementBrokers brokers;
    dbf::DbServer agreements, lines, vouchers, settlements;
    // Keeps the open lines and open settlements between compute and book. Changes made to the
    // tables in between do not reach it.
    prov::SettlementPass pass;
};

// The reserve is 10 percent up to a ceiling of 500, and the balance starts at 480, so only 20 may
// still be withheld. The line of 100 gives 10; the line of 300 would give 30 but gets the
// remaining 10, which leaves a payout of 290.
TEST_F(Booking, ABookingWritesTheSettlementClosesThePaidLinesAndRaisesTheBalance) {
    addAgreement("V100", true, 10, 500, 480);
    addVoucher(1, today());
    // A voucher without a date is unpaid, which keeps the line of 150 out of the settlement.
    addVoucher(2, {});
    addSettlement(1, "V100", 1);
    addSettlement(2, "V100", 2);
    addSettlement(3, "V200", 1);
    addLines({{"V100", "Leben", 100, 1}, {"V100", "Leben", 150, 2}, {"V100", "Leben", 300, 1}});
    compute();
    const prov::BookingResult result = book("V100");
    ASSERT_EQ(result.outcome, prov::BookingResult::Outcome::Booked);
    // The id runs over all brokers, so it follows 3. The number runs per broker, so it follows
    // V100's own 2 and ignores the row of V200.
    EXPECT_EQ(result.id, 4);
    EXPECT_EQ(result.number, 3);
    EXPECT_EQ(result.closedLines, 2);
    settlements.close();
    lines.close();
    agreements.close();

    EXPECT_EQ(field("TabProA.dbf", 4, "AbrechID").asNumber(), 4);
    EXPECT_EQ(field("TabProA.dbf", 4, "AbrNummer").asNumber(), 3);
    EXPECT_EQ(field("TabProA.dbf", 4, "AbrDatum").asDate(), today());
    EXPECT_EQ(field("TabProA.dbf", 4, "Vermittler").asString(), "V100");
    // The sums of the two closed lines: the unpaid line counts nowhere.
    EXPECT_DOUBLE_EQ(field("TabProA.dbf", 4, "VProvW").asNumber(), 400);
    EXPECT_DOUBLE_EQ(field("TabProA.dbf", 4, "VStoRes").asNumber(), 20);
    EXPECT_DOUBLE_EQ(field("TabProA.dbf", 4, "Auszahl").asNumber(), 380);
    // The key is the broker followed by the number padded to seven digits.
    EXPECT_EQ(field("TabProA.dbf", 4, "Schluessel").asString(), "V1000000003");
    // The id counted down from 9999999: 9999999 - 4.
    EXPECT_EQ(field("TabProA.dbf", 4, "XAbrechID").asNumber(), 9999995);
    EXPECT_EQ(field("TabProA.dbf", 4, "UNameNeu").asString(), "PRUEFER");
    EXPECT_EQ(field("TabProA.dbf", 4, "UDatumAend").asDate(), today());

    // Lines 1 and 3 closed with their reserve and payout; the unpaid line 2 stays open.
    const struct {
        std::uint32_t record;
        double id, reserve, payout;
        bool closed;
    } expected[] = {{1, 4, 10, 90, true}, {2, 0, 0, 0, false}, {3, 4, 10, 290, true}};
    for (const auto& e : expected) {
        EXPECT_EQ(field("TabProZ.dbf", e.record, "AbrechID").asNumber(), e.id) << e.record;
        EXPECT_DOUBLE_EQ(field("TabProZ.dbf", e.record, "VStoRes").asNumber(), e.reserve);
        EXPECT_DOUBLE_EQ(field("TabProZ.dbf", e.record, "Auszahl").asNumber(), e.payout);
        EXPECT_EQ(field("TabProZ.dbf", e.record, "Zahlung").asLogic(), e.closed);
        EXPECT_FALSE(field("TabProZ.dbf", e.record, "ProvEin").asLogic());
    }
    // The balance grows by exactly what the closed lines withheld.
    EXPECT_DOUBLE_EQ(field("ProvSV.dbf", 1, "StornoKto").asNumber(), 500);
    // The open settlement shows its number and date now.
    EXPECT_EQ(pass.openSettlements->fieldGet("AbrNummer").asNumber(), 3);
    EXPECT_EQ(pass.openSettlements->fieldGet("AbrDatum").asDate(), today());
}

TEST_F(Booking, TheFirstSettlementOfAnEmptyTableIsNumberOne) {
    addAgreement("V100", true, 0, 0, 0);
    addVoucher(1, today());
    // With no reserve agreed, the commission of -40 is also the payout.
    addLines({{"V100", "Hausrat", -40, 1}});  // a negative payout can be booked
    compute();
    const prov::BookingResult result = book("V100");
    ASSERT_EQ(result.outcome, prov::BookingResult::Outcome::Booked);
    EXPECT_EQ(result.id, 1);
    EXPECT_EQ(result.number, 1);
    settlements.close();
    EXPECT_EQ(field("TabProA.dbf", 1, "Schluessel").asString(), "V1000000001");
    // 9999999 - 1, the same rule at the lowest id.
    EXPECT_EQ(field("TabProA.dbf", 1, "XAbrechID").asNumber(), 9999998);
    EXPECT_DOUBLE_EQ(field("TabProA.dbf", 1, "Auszahl").asNumber(), -40);
    // Blanks around the broker are dropped, and a number that already has seven digits gets no
    // padding.
    EXPECT_EQ(prov::settlementKey(" AB ", 1234567), "AB1234567");
}

TEST_F(Booking, TheNumberCountsAllOfTheBrokersSettlementsWhateverTheFilter) {
    addAgreement("V100", true, 0, 0, 0);
    addAgreement("V200", true, 0, 0, 0);
    addVoucher(1, today());
    addSettlement(1, "V200", 1);
    addSettlement(2, "V100", 1);
    addSettlement(3, "V200", 2);
    addLines({{"V200", "Hausrat", 10, 1}});
    compute();
    // The filter hides both rows of V200 on the very server the booking uses. Counting only the
    // visible rows would give V200 the number 1 again and an id of 3, which is taken.
    settlements.setFilter("AllTrim(Vermittler)==\"V100\"");
    const prov::BookingResult result = book("V200");
    EXPECT_EQ(result.number, 3);
    EXPECT_EQ(result.id, 4);
}

TEST_F(Booking, AnIdIsNeverGivenTwiceWhenSettlementRowsWereRemoved) {
    addAgreement("V100", true, 0, 0, 0);
    addVoucher(1, today());
    addSettlement(5, "V200", 1);  // the table lost rows 1 to 4
    addLines({{"V100", "Hausrat", 10, 1}});
    compute();
    // One more than the highest id, 5. An id taken from the row count would be 2.
    EXPECT_EQ(book("V100").id, 6);
}

TEST_F(Booking, NeitherIdNorNumberIsGivenAgainWhileTheRemovedSettlementIsInTheFile) {
    const prov::BookingResult result = bookAfterTheLastSettlementWent(false);
    ASSERT_EQ(result.outcome, prov::BookingResult::Outcome::Booked);
    // The row marked deleted still counts for both values: its id 2 and its number 2 are each
    // followed by 3.
    EXPECT_EQ(result.id, 3);
    EXPECT_EQ(result.number, 3);
}

TEST_F(Booking, AnIdLivesOnInItsLinesAfterItsSettlementWasPackedAway) {
    const prov::BookingResult result = bookAfterTheLastSettlementWent(true);
    ASSERT_EQ(result.outcome, prov::BookingResult::Outcome::Booked);
    // Only the closed line still carries id 2, so the ids in the lines must be looked at as well
    // as those in the settlements. From the remaining settlement row alone the new id would be 2,
    // and the old line would then belong to the new settlement.
    EXPECT_EQ(result.id, 3);
    // A packed-away settlement leaves no trace of its number: the key stays unique.
    EXPECT_EQ(result.number, 2);
}

TEST_F(Booking, ALineRemovedSinceTheComputationIsNeitherClosedNorBooked) {
    addAgreement("V100", true, 10, 1000, 0);
    addVoucher(1, today());
    addLines({{"V100", "Leben", 100, 1}, {"V100", "Leben", 50, 1}});
    compute();
    // Deleted after compute, so the pass still counts this line: its sums are 150 commission, 15
    // reserve and 135 payout.
    lines.goTo(2);
    lines.deleteRecord();
    lines.commit();
    const prov::BookingResult result = book("V100");
    ASSERT_EQ(result.outcome, prov::BookingResult::Outcome::Booked);
    EXPECT_EQ(result.closedLines, 1);
    settlements.close();
    lines.close();
    agreements.close();
    // The booked sums are those of the lines really closed, 100, 10 and 90, and not the ones the
    // pass had worked out. The balance likewise grows by 10 and not by 15.
    EXPECT_DOUBLE_EQ(field("TabProA.dbf", 1, "VProvW").asNumber(), 100);
    EXPECT_DOUBLE_EQ(field("TabProA.dbf", 1, "VStoRes").asNumber(), 10);
    EXPECT_DOUBLE_EQ(field("TabProA.dbf", 1, "Auszahl").asNumber(), 90);
    EXPECT_FALSE(field("TabProZ.dbf", 2, "Zahlung").asLogic());
    EXPECT_DOUBLE_EQ(field("ProvSV.dbf", 1, "StornoKto").asNumber(), 10);
}

TEST_F(Booking, ALineLockedElsewhereStopsTheBookingBeforeAnythingIsWritten) {
    addAgreement("V100", true, 10, 500, 0);
    addVoucher(1, today());
    addLines({{"V100", "Leben", 100, 1}, {"V100", "Leben", 100, 1}});
    compute();
    dbf::DbServer other;
    openTable(other, "TabProZ.dbf");
    ASSERT_TRUE(other.rlock(2));
    const prov::BookingResult result = book("V100");
    EXPECT_EQ(result.outcome, prov::BookingResult::Outcome::Locked);
    other.close();
    expectNothingWritten();
    // The open settlement keeps number 0 too, so a refused booking does not look booked on screen.
    EXPECT_EQ(pass.openSettlements->fieldGet("AbrNummer").asNumber(), 0);
}

// Records 1 and 3 belong to settlement 2, record 2 to settlement 1. The names are chosen so that
// record order, Zander then Berg, differs from alphabetical order.
TEST_F(Booking, TheLinesOfASettlementAreCollectedInRecordOrderWithTheirSums) {
    addLines({{"V100", "Leben", 100, 1, true, 2, "Zander"},
              {"V100", "Leben", 50, 1, true, 1, "Adam"},
              {"V100", "Hausrat", 30, 1, true, 2, "Berg"}});
    {
        dbf::DbServer t;
        openTable(t, "TabProZ.dbf");
        // Gives the two lines of settlement 2 their reserve and payout, 10 and 90 for the first
        // and 0 and 30 for the third, which add up to the 10 and 120 expected below.
        for (std::uint32_t r : {1u, 3u}) {
            t.goTo(r);
            t.fieldPut("VStoRes", rt::Value(r == 1 ? 10.0 : 0.0));
            t.fieldPut("Auszahl", rt::Value(r == 1 ? 90.0 : 30.0));
        }
        t.commit();
    }
    dbf::DbServer lines;
    openTable(lines, "TabProZ.dbf");
    auto settled = prov::makeSettlementLineTable();
    const prov::SettledSums sums = prov::collectSettledLines(lines, 2, *settled);
    EXPECT_DOUBLE_EQ(sums.commission, 130);
    EXPECT_DOUBLE_EQ(sums.reserve, 10);
    EXPECT_DOUBLE_EQ(sums.payout, 120);
    std::vector<std::string> names;
    for (settled->goTop(); !settled->eof(); settled->skip(1))
        names.push_back(rt::rtrim(settled->fieldGet("Nname").asString()));
    EXPECT_EQ(names, (std::vector<std::string>{"Zander", "Berg"}));
    settled->goTop();
    EXPECT_EQ(settled->fieldGet("ZRecord").asNumber(), 0);
    EXPECT_EQ(rt::rtrim(settled->fieldGet("Verssparte").asString()), "Leben");
    // Collecting must leave the server on this order, even though the lines come out in record
    // order.
    EXPECT_EQ(lines.order(), 3);

    // A settlement without lines gives an empty table and zero sums.
    auto none = prov::makeSettlementLineTable();
    const prov::SettledSums empty = prov::collectSettledLines(lines, 9, *none);
    EXPECT_EQ(none->recCount(), 0u);
    EXPECT_DOUBLE_EQ(empty.payout, 0);
}

TEST_F(Booking, LinesSettledElsewhereSinceTheComputationAreNotPaidTwice) {
    addAgreement("V100", true, 10, 500, 0);
    addVoucher(1, today());
    addLines({{"V100", "Leben", 100, 1}, {"V100", "Leben", 50, 1}});
    compute();
    {
        // Another workstation books the broker meanwhile.
        dbf::DbServer other;
        openTable(other, "TabProZ.dbf");
        other.goTo(2);
        other.fieldPut("Zahlung", rt::Value(true));
        other.fieldPut("AbrechID", rt::Value(1));
        other.commit();
    }
    const prov::BookingResult result = book("V100");
    EXPECT_EQ(result.outcome, prov::BookingResult::Outcome::Stale);
    expectNothingWritten();
}

// The booking killed at each of its writes (the settlement row appended and filled, each closed
// line, the broker's balance, each entry of its journal), in a process of its own, then the
// commission program's next start: the settlement row, the lines it closes and the balance are
// all there or none of them.
TEST_F(Booking, AKilledBookingIsAfterTheNextStartAllThereOrNotAtAll) {
    namespace fsys = std::filesystem;
    addAgreement("V100", true, 10, 500, 480);
    addVoucher(1, today());
    addSettlement(1, "V100", 1);
    addLines({{"V100", "Leben", 100, 1}, {"V100", "Leben", 300, 1}});
    // The data folder's files, put back before each run.
    std::map<fsys::path, std::string> kept;
    for (const auto& entry : fsys::directory_iterator(data())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        kept[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    const auto putBack = [&] {
        // Files a former run created, such as a journal left by a killed booking, must go too, or
        // the next run would start with them.
        for (const auto& entry : fsys::directory_iterator(data()))
            if (entry.is_regular_file() && !kept.contains(entry.path())) fsys::remove(entry.path());
        for (const auto& [path, bytes] : kept)
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    };
    // What a booking changes, in one comparable value. The two line members hold settlement ids,
    // not amounts: here they go from 0 to 2, while the settlements go from 1 to 2 and the balance
    // from 480 to 500.
    struct Booked {
        int settlements = 0;
        double firstLine = 0, secondLine = 0, balance = 0;
        bool operator==(const Booked&) const = default;
    };
    const auto state = [&] {
        return Booked{visibleRows("TabProA.dbf"), field("TabProZ.dbf", 1, "AbrechID").asNumber(),
                      field("TabProZ.dbf", 2, "AbrechID").asNumber(),
                      field("ProvSV.dbf", 1, "StornoKto").asNumber()};
    };
    // The booking in a process of its own that dies before its n-th write (0: never); its exit
    // code, 9 when killed.
    const auto bookAndDie = [&](int n) {
        putBack();
        // The computation runs in the parent and under the normal file system, so its work is not
        // among the writes counted. The child gets the finished pass with its copy of the memory.
        compute();
        // The child must open the tables itself, after the killing file system is in place, for
        // its writes to pass through it.
        for (dbf::DbServer* table : {&agreements, &lines, &vouchers, &settlements}) table->close();
        const pid_t pid = ::fork();
        if (pid == 0) {
            testsupport::KillingFileSystem killing;
            killing.realSyncs = false;
            killing.writePrefixes = {"tabproa.dbf", "tabproz.dbf", "provsv.dbf", "provgb.dbu"};
            killing.writeToDieAt = n;
            // Set only in the child's memory; the parent goes on with its own file system.
            dbf::dbSettings().fileSystem = &killing;
            dbf::dbSettings().durable = false;
            openTable(agreements, "ProvSV.dbf");
            openTable(lines, "TabProZ.dbf");
            openTable(settlements, "TabProA.dbf");
            ::_exit(book("V100").outcome == prov::BookingResult::Outcome::Booked ? 0 : 1);
        }
        int status = 0;
        // A child ended by a signal gives -1, which the loop's assertion rejects.
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    };
    const Booked before = state();
    // The run that is never killed supplies the state of a complete booking.
    ASSERT_EQ(bookAndDie(0), 0);
    const Booked after = state();
    // Makes sure the two reference states differ; otherwise the comparison in the loop would prove
    // nothing.
    ASSERT_EQ(after.settlements, 2);
    ASSERT_GT(after.firstLine, 0);
    const fw::OfficeFolders office = fw::officeFolders(folder());
    // Nothing the booking left is taken for something else's and set aside.
    std::vector<std::string> setAside;
    os::listenToSetAside(
        [&](const os::SetAsideNotice& n) { setAside.push_back(n.path + ": " + n.why); });
    int killed = 0;
    bool booked = false;
    // Moves the death one write further each time and ends at the first run that gets through,
    // when the booking has fewer than n writes. The bound of 100 only stops a booking that never
    // finishes.
    for (int n = 1; n < 100 && !booked; ++n) {
        const int exit = bookAndDie(n);
        ASSERT_TRUE(exit == 9 || exit == 0) << "write " << n << ": exit " << exit;
        booked = exit == 0;
        killed += booked ? 0 : 1;
        SCOPED_TRACE("killed before write " + std::to_string(n));
        // Does the recovery of the next start in the parent, once the child is gone. The last,
        // completed run goes through it as well, so recovery must also leave a finished booking
        // alone.
        fw::settlePendingReplacements(office);
        fw::settlePendingChanges(office);
        const Booked now = state();
        EXPECT_TRUE(now == before || now == after)
            << now.settlements << " settlements, lines " << now.firstLine << " and "
            << now.secondLine << ", balance " << now.balance;
    }
    // The listener refers to the local list and so must not outlive this test.
    os::listenToSetAside(nullptr);
    EXPECT_EQ(setAside, std::vector<std::string>{});
    EXPECT_TRUE(booked);
    // Shows that the kills really happened: if the writes were not intercepted, the first run
    // would succeed and the loop would end with none.
    EXPECT_GT(killed, 5);
}

}  // namespace
