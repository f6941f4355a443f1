// Saving an allocation over real tables: the voucher's lines, the contract write-back, the
// scheme percentages and the voucher's allocation fields.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "allocationtest.h"
#include "commission/allocation/allocation.h"
#include "commission/masterdata/mastertables.h"
#include "commission/shell/voucherallocation.h"
#include "framework/changegroups.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/fulldisk.h"

namespace {

using allocationtest::ContractSpec;
using allocationtest::LoadedAllocationTest;

class AllocationSave : public LoadedAllocationTest {
protected:
    prov::ALLOCATION& load(int belegId, double payout,
                           const std::vector<std::string>& states = {}) {
        return loadAllocation(belegId, "Alpha", payout, states);
    }
    bool save(double tolerance = 0) {
        return saveAllocation(tolerance) == prov::SaveOutcome::Saved;
    }
    void tick(grid::ArrayServer& table, int vnr, bool value) {
        edit(table, vnr, "ZuOrdErl", rt::Value(value));
    }
    void put(grid::ArrayServer& table, int vnr, const char* field, const rt::Value& value) {
        edit(table, vnr, field, value);
    }
    // A contract value typed and confirmed for the contract ("Ja" to the window's question).
    void putForContract(grid::ArrayServer& table, int vnr, const char* field,
                        const rt::Value& value) {
        edit(table, vnr, field, value);
        allocation_->setContractWrite(table, field, true);
    }
    std::string lineText(std::uint32_t recno, const char* name) const {
        return rt::alltrim(field(data() + "TabProZ.dbf", recno, name).asString());
    }
    double lineNumber(std::uint32_t recno, const char* name) const {
        return field(data() + "TabProZ.dbf", recno, name).asNumber();
    }
    // Voucher 7 of Alpha loaded over count contracts (numbers 1 to count), every one ticked
    // across: a save of several stretches.
    void loadManyTicked(int count) {
        agreement("V100", true, "");
        schemeRow("Alpha", "Hausrat", "", 10, {});
        std::vector<ContractSpec> specs;
        for (int vnr = 1; vnr <= count; ++vnr) specs.push_back({.vnr = vnr, .netto = 10});
        contracts(specs);
        voucher(7, "Alpha", 100000, 0);
        prov::ALLOCATION& a = load(7, 100000);
        for (int vnr = 1; vnr <= count; ++vnr) tick(*a.OSRVOFFEN(), vnr, true);
    }
    // Saves while another process (another workstation) runs work, which opens its tables,
    // calls started() and returns its exit code. Whether the save succeeded; other gets the
    // other process's exit code (-1 when it did not end by itself).
    bool saveWhileAnotherWorks(const std::function<int(const std::function<bool()>&)>& work,
                               int& other) {
        other = -1;
        int started[2];
        if (::pipe(started) != 0) return false;
        const pid_t pid = ::fork();
        if (pid < 0) return false;
        if (pid == 0) {
            ::close(started[0]);
            ::_exit(work([&] { return ::write(started[1], "s", 1) == 1; }));
        }
        ::close(started[1]);
        char signal = 0;
        const bool running = ::read(started[0], &signal, 1) == 1;
        ::close(started[0]);
        const bool saved = running && save();
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) other = WEXITSTATUS(status);
        return saved;
    }
};

TEST_F(AllocationSave, AFirstSaveAppendsStampedLinesAndASecondUpdatesThemInPlace) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    const auto recs = contracts({{.vnr = 1, .netto = 100}, {.vnr = 2, .netto = 200}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 500, 480);
    rt::FixedClock march(rt::Date::fromYmd(2026, 3, 2), {});
    auto clock = std::make_unique<rt::ScopedClock>(march);
    prov::ALLOCATION& a = load(7, 500);
    tick(*a.OSRVOFFEN(), 1, true);
    tick(*a.OSRVOFFEN(), 2, true);
    ASSERT_TRUE(save());
    const std::vector<std::uint32_t> first = linesOf(7);
    ASSERT_EQ(first.size(), 2u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_DOUBLE_EQ(lineNumber(first[i], "VRecord"), recs[i]);
        EXPECT_DOUBLE_EQ(lineNumber(first[i], "AbrechID"), 0);
        EXPECT_FALSE(field(data() + "TabProZ.dbf", first[i], "Zahlung").asLogic());
        EXPECT_EQ(lineText(first[i], "UNameNeu"), "PRUEFER");
        EXPECT_EQ(field(data() + "TabProZ.dbf", first[i], "UDatumNeu").asDate(),
                  rt::Date::fromYmd(2026, 3, 2));
    }
    EXPECT_DOUBLE_EQ(lineNumber(first[1], "AGProvW"), 20.0);
    EXPECT_EQ(lineText(first[0], "Nname"), "Kunde 1");
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 30.0);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), 470.0);
    EXPECT_FALSE(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdnung").asLogic());

    clock.reset();
    rt::FixedClock april(rt::Date::fromYmd(2026, 4, 1), {});
    rt::ScopedClock later(april);
    load(7, 500);
    ASSERT_TRUE(save());
    EXPECT_EQ(linesOf(7), first);
    for (std::uint32_t recno : first) {
        EXPECT_EQ(field(data() + "TabProZ.dbf", recno, "UDatumNeu").asDate(),
                  rt::Date::fromYmd(2026, 3, 2));
        EXPECT_EQ(field(data() + "TabProZ.dbf", recno, "UDatumAend").asDate(),
                  rt::Date::fromYmd(2026, 4, 1));
    }
}

TEST_F(AllocationSave, ARowTakenBackLosesItsLineButABookedLineKeepsItsSettlement) {
    agreement("V100", true, "");
    const auto recs = contracts(
        {{.vnr = 1, .netto = 100}, {.vnr = 2, .netto = 50}, {.vnr = 3, .state = "Storno"}});
    const std::uint32_t booked = line(7, recs[0], 1,
                                      {{"AbrechID", rt::Value(12)},
                                       {"VStoRes", rt::Value(3.5)},
                                       {"Auszahl", rt::Value(6.5)},
                                       {"Zahlung", rt::Value(true)},
                                       {"AGProvW", rt::Value(10.0)}});
    const std::uint32_t taken = line(7, recs[1], 2, {{"AGProvW", rt::Value(5.0)}});
    // A booked line whose contract the filter hides is paid commission all the same.
    const std::uint32_t hidden = line(7, recs[2], 3, {{"AbrechID", rt::Value(13)}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    activeStates({"Eigen"});
    prov::ALLOCATION& a = load(7, 100, {"Eigen"});
    tick(*a.OSRVERL(), 2, false);
    ASSERT_TRUE(save());
    EXPECT_EQ(linesOf(7), (std::vector<std::uint32_t>{booked, hidden}));
    EXPECT_DOUBLE_EQ(lineNumber(booked, "AbrechID"), 12);
    EXPECT_DOUBLE_EQ(lineNumber(booked, "VStoRes"), 3.5);
    EXPECT_DOUBLE_EQ(lineNumber(booked, "Auszahl"), 6.5);
    EXPECT_TRUE(field(data() + "TabProZ.dbf", booked, "Zahlung").asLogic());
    EXPECT_TRUE(field(data() + "TabProZ.dbf", taken, "BelegID").asNumber() == 7);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 10.0);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), 90.0);
}

// A value typed into the allocation reaches the contract only when the bookkeeper confirmed it
// for the contract; the others stay in the line. What the window did not change stays as the
// main program has it.
TEST_F(AllocationSave, OnlyContractValuesConfirmedForTheContractGoBackIntoIt) {
    agreement("V100", true, "");
    const auto recs = contracts({{.vnr = 1, .netto = 100, .zahlweise = "1/2"},
                                 {.vnr = 2, .netto = 70},
                                 {.vnr = 3, .line = "Leben", .netto = 10, .bewSumme = 32000}});
    voucher(7, "Alpha", 100, 0);
    prov::ALLOCATION& a = load(7, 100);
    putForContract(*a.OSRVOFFEN(), 1, "Netto", rt::Value(123.45));
    put(*a.OSRVOFFEN(), 1, "Vertrag", rt::Value(std::string("Stornogefahr")));
    putForContract(*a.OSRVOFFEN(), 3, "BewSumme", rt::Value(31000.0));
    put(*a.OSRVOFFEN(), 3, "BewSumme", rt::Value(30000.0));  // the answer to this one: "Nein"
    a.setContractWrite(*a.OSRVOFFEN(), "BewSumme", false);
    tick(*a.OSRVOFFEN(), 3, true);
    tick(*a.OSRVOFFEN(), 1, true);
    tick(*a.OSRVOFFEN(), 2, true);
    // Meanwhile the main program changes the second contract's premium: the save, which did not
    // change it in the window, leaves it when the allocation keeps its own.
    {
        dbf::DbServer contracts;
        ASSERT_TRUE(contracts.open(program() + "Vertrag.dbf", true));
        contracts.goTo(recs[1]);
        contracts.fieldPut("Netto", rt::Value(75.0));
        contracts.commit();
        contracts.close();
    }
    ASSERT_EQ(saveAllocation(0), prov::SaveOutcome::PremiumsChanged);
    a.settlePremiums(prov::PremiumChoice::KeepAllocated);
    ASSERT_TRUE(save());
    const std::string path = program() + "Vertrag.dbf";
    EXPECT_DOUBLE_EQ(field(path, recs[0], "Netto").asNumber(), 123.45);
    EXPECT_EQ(rt::alltrim(field(path, recs[0], "Vertrag").asString()), "Eigen");
    EXPECT_EQ(rt::alltrim(field(path, recs[0], "Zahlweise").asString()), "1/2");
    // The net brings its premium block along, as the main program's premium dialog works it
    // out: two payments a year, no discounts, surcharges or tax on this contract.
    EXPECT_DOUBLE_EQ(field(path, recs[0], "JahrNetto").asNumber(), 246.90);
    EXPECT_DOUBLE_EQ(field(path, recs[0], "Beitrag").asNumber(), 123.45);
    EXPECT_DOUBLE_EQ(field(path, recs[1], "Netto").asNumber(), 75.0);
    EXPECT_DOUBLE_EQ(field(path, recs[2], "BewSumme").asNumber(), 32000.0);
    std::map<int, std::uint32_t> lineOf;
    for (const std::uint32_t recno : linesOf(7)) lineOf[int(lineNumber(recno, "V_Nr"))] = recno;
    ASSERT_EQ(lineOf.size(), 3u);
    EXPECT_EQ(lineText(lineOf[1], "Vertrag"), "Stornogefahr");
    EXPECT_DOUBLE_EQ(lineNumber(lineOf[3], "BewSumme"), 30000.0);
    // Saved again: the contract's valuation sum is no change of the main program's to ask about,
    // and what stayed in the lines stays out of the contracts.
    ASSERT_TRUE(save());
    EXPECT_DOUBLE_EQ(field(path, recs[2], "BewSumme").asNumber(), 32000.0);
    EXPECT_EQ(rt::alltrim(field(path, recs[0], "Vertrag").asString()), "Eigen");
}

// The main program changes two contracts' premiums while the allocation is open: the save
// writes nothing and names both (the one with a net typed here as typed), not the unchanged
// one. The bookkeeper keeps the allocation's premiums or takes the new ones, whose amounts then
// follow the rates; either way every line's amounts are what its rates give on its base, the
// contracts keep the main program's premium (a net typed here goes in with its gross, as typed
// nets do), and the next save asks nothing.
TEST_F(AllocationSave, APremiumChangedMeanwhileIsAskedAboutBeforeAnythingIsSaved) {
    agreement("V100", true, "Schema 1");
    schemeRow("Alpha", "Hausrat", "", 20, {10});
    const auto recs =
        contracts({{.vnr = 1, .netto = 240}, {.vnr = 2, .netto = 200}, {.vnr = 3, .netto = 300}});
    struct Case {
        prov::PremiumChoice choice;
        // Contract 1 and 2 as saved: net, agency and broker amount; contract 2's net and gross
        // in Vertrag.
        double netto1, agency1, broker1, netto2, agency2, broker2, contract2, gross2;
    };
    const Case cases[] = {
        {prov::PremiumChoice::KeepAllocated, 240, 48, 24, 250, 50, 25, 250, 250},
        {prov::PremiumChoice::TakeNew, 300, 60, 30, 330, 66, 33, 330, 392.70},
    };
    int belegId = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice == prov::PremiumChoice::TakeNew ? "take" : "keep");
        const auto premium = [&](std::uint32_t recno, double netto, double beitrag) {
            dbf::DbServer mainProgram;
            ASSERT_TRUE(mainProgram.open(program() + "Vertrag.dbf", true));
            mainProgram.goTo(recno);
            mainProgram.fieldPut("Netto", rt::Value(netto));
            mainProgram.fieldPut("JahrNetto", rt::Value(netto));
            mainProgram.fieldPut("Beitrag", rt::Value(beitrag));
            ASSERT_TRUE(mainProgram.commit());
        };
        closeTables();
        premium(recs[0], 240, 240);
        premium(recs[1], 200, 200);
        const int voucherId = belegId++;
        const std::uint32_t voucherRec = voucher(voucherId, "Alpha", 1000, 0);
        prov::ALLOCATION& a = load(voucherId, 1000);
        putForContract(*a.OSRVOFFEN(), 2, "Netto", rt::Value(250.0));
        for (int vnr = 1; vnr <= 3; ++vnr) tick(*a.OSRVOFFEN(), vnr, true);
        premium(recs[0], 300, 357);
        premium(recs[1], 330, 392.70);

        ASSERT_EQ(saveAllocation(0), prov::SaveOutcome::PremiumsChanged);
        EXPECT_TRUE(linesOf(voucherId).empty());
        EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 0);
        ASSERT_EQ(a.premiumsChanged().size(), 2u);
        const std::string question = prov::premiumQuestion(a.premiumsChanged());
        EXPECT_EQ(question.find("Der Beitrag von 2 zugeordneten Verträgen"), 0u) << question;
        EXPECT_NE(question.find("Vertrag 1 (Kunde 1, P-1): Nettobeitrag jetzt 300,00, in der "
                                "Zuordnung 240,00;"),
                  std::string::npos)
            << question;
        EXPECT_NE(question.find("Vertrag 2 (Kunde 2, P-2): Nettobeitrag jetzt 330,00, in der "
                                "Zuordnung 250,00 (eingegeben);"),
                  std::string::npos)
            << question;
        EXPECT_NE(question.find("Bruttobeitrag jetzt 392,70, in der Zuordnung 200,00"),
                  std::string::npos)
            << question;
        EXPECT_EQ(question.find("Vertrag 3"), std::string::npos);

        a.settlePremiums(c.choice);
        ASSERT_TRUE(save());
        std::map<int, std::uint32_t> lineOf;
        for (const std::uint32_t recno : linesOf(voucherId))
            lineOf[int(lineNumber(recno, "V_Nr"))] = recno;
        ASSERT_EQ(lineOf.size(), 3u);
        EXPECT_DOUBLE_EQ(lineNumber(lineOf[1], "Netto"), c.netto1);
        EXPECT_DOUBLE_EQ(lineNumber(lineOf[1], "AGProvW"), c.agency1);
        EXPECT_DOUBLE_EQ(lineNumber(lineOf[1], "VProvW"), c.broker1);
        EXPECT_DOUBLE_EQ(lineNumber(lineOf[2], "Netto"), c.netto2);
        EXPECT_DOUBLE_EQ(lineNumber(lineOf[2], "AGProvW"), c.agency2);
        EXPECT_DOUBLE_EQ(lineNumber(lineOf[2], "VProvW"), c.broker2);
        EXPECT_DOUBLE_EQ(lineNumber(lineOf[3], "Netto"), 300);
        for (const auto& [vnr, recno] : lineOf) {
            SCOPED_TRACE(vnr);
            EXPECT_DOUBLE_EQ(lineNumber(recno, "AGProvP"), 20);
            EXPECT_DOUBLE_EQ(lineNumber(recno, "VProvP"), 10);
            EXPECT_DOUBLE_EQ(rt::round(lineNumber(recno, "Netto") / 5, 2),
                             lineNumber(recno, "AGProvW"));
            EXPECT_DOUBLE_EQ(rt::round(lineNumber(recno, "Netto") / 10, 2),
                             lineNumber(recno, "VProvW"));
        }
        EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(),
                         c.agency1 + c.agency2 + 60);
        EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[0], "Netto").asNumber(), 300);
        EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[1], "Netto").asNumber(),
                         c.contract2);
        EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[1], "Beitrag").asNumber(), c.gross2);

        // Saved once, nothing is asked again.
        ASSERT_TRUE(save());
        EXPECT_TRUE(a.premiumsChanged().empty());
    }
}

// Rates typed on the premium the window read, then the main program changes the premium and
// the filter is changed: the row read again keeps the premium its commission was worked out
// on, and the save asks instead of storing the new premium beside the old amounts.
TEST_F(AllocationSave, ARowReadAgainKeepsThePremiumItsTypedRatesWereWorkedOutOn) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    const auto recs = contracts({{.vnr = 1, .netto = 240}});
    voucher(7, "Alpha", 1000, 0);
    prov::ALLOCATION& a = load(7, 1000);
    put(*a.OSRVOFFEN(), 1, "AGProvP", rt::Value(20.0));
    {
        dbf::DbServer mainProgram;
        ASSERT_TRUE(mainProgram.open(program() + "Vertrag.dbf", true));
        mainProgram.goTo(recs[0]);
        mainProgram.fieldPut("Netto", rt::Value(300.0));
        ASSERT_TRUE(mainProgram.commit());
    }
    ASSERT_TRUE(a.RELOADKEEPINGCHANGES(program(), data(), lines_));
    ASSERT_TRUE(goToContract(*a.OSRVOFFEN(), 1));
    EXPECT_DOUBLE_EQ(a.OSRVOFFEN()->fieldGet("Netto").asNumber(), 240);
    EXPECT_DOUBLE_EQ(a.OSRVOFFEN()->fieldGet("AGProvW").asNumber(), 48);
    tick(*a.OSRVOFFEN(), 1, true);
    ASSERT_EQ(saveAllocation(0), prov::SaveOutcome::PremiumsChanged);
    EXPECT_TRUE(linesOf(7).empty());
    a.settlePremiums(prov::PremiumChoice::TakeNew);
    ASSERT_TRUE(save());
    const std::vector<std::uint32_t> saved = linesOf(7);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_DOUBLE_EQ(lineNumber(saved[0], "Netto"), 300);
    EXPECT_DOUBLE_EQ(lineNumber(saved[0], "AGProvP"), 20);
    EXPECT_DOUBLE_EQ(lineNumber(saved[0], "AGProvW"), 60);
}

// A row whose amount is not what its rate gives on its base is never stored, whichever way it
// came about: nothing of the save is written and the words name the contract and its figures.
TEST_F(AllocationSave, ARowWhoseAmountDisagreesWithItsRateIsNotSaved) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 20, {});
    contracts({{.vnr = 1, .netto = 300}, {.vnr = 2, .netto = 100}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 1000, 0);
    prov::ALLOCATION& a = load(7, 1000);
    tick(*a.OSRVOFFEN(), 1, true);
    tick(*a.OSRVOFFEN(), 2, true);
    ASSERT_TRUE(goToContract(*a.OSRVERL(), 1));
    a.OSRVERL()->fieldPut("AGProvW", rt::Value(48.0));
    ASSERT_EQ(saveAllocation(0), prov::SaveOutcome::FiguresDisagree);
    EXPECT_TRUE(linesOf(7).empty());
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 0);
    ASSERT_EQ(a.figureConflicts().size(), 1u);
    const std::string notice = prov::figuresNotice(a.figureConflicts());
    EXPECT_NE(notice.find("Vertrag 1 (Kunde 1, P-1): Basis 300,00, Agentur 20,000 % mit 48,00"),
              std::string::npos)
        << notice;
    EXPECT_NE(notice.find("nicht gespeichert"), std::string::npos);
}

// A save never takes more than the voucher's amount, whichever way the amounts grew: here the
// lines another workstation saved meanwhile, read again beside a row ticked here. Nothing is
// written until a row goes out; a voucher whose lines already held more (its amount lowered
// since) is saved as it stands.
TEST_F(AllocationSave, AnOverAllocationIsNeverStoredButALoweredVoucherKeepsWhatItHeld) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 20, {});
    const auto recs = contracts({{.vnr = 1, .netto = 300}, {.vnr = 2, .netto = 250}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    prov::ALLOCATION& a = load(7, 100);
    tick(*a.OSRVOFFEN(), 1, true);  // 60,00 of 100,00
    // Another workstation allocates contract 2 at 50,00 to the same voucher meanwhile.
    line(7, recs[1], 2,
         {{"Netto", rt::Value(250.0)}, {"AGProvP", rt::Value(20.0)}, {"AGProvW", rt::Value(50.0)}});
    ASSERT_EQ(saveAllocation(0), prov::SaveOutcome::ChangedElsewhere);
    ASSERT_TRUE(a.RELOADKEEPINGCHANGES(program(), data(), lines_));
    EXPECT_DOUBLE_EQ(a.NZUGEORDNET(), 110);
    ASSERT_EQ(saveAllocation(0), prov::SaveOutcome::OverAllocated);
    ASSERT_EQ(linesOf(7).size(), 1u) << "only the other workstation's line";
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 0);
    tick(*a.OSRVERL(), 1, false);
    ASSERT_TRUE(save());
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 50);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), 50);

    // The voucher's amount lowered to 40,00 below the 50,00 its line holds: the allocation opens
    // over it and saves it as it stands, the rest negative.
    {
        dbf::DbServer vouchers;
        ASSERT_TRUE(vouchers.open(data() + "ProvGB.dbf", true));
        vouchers.goTo(voucherRec);
        vouchers.fieldPut("ProvSumme", rt::Value(40.0));
        ASSERT_TRUE(vouchers.commit());
    }
    closeTables();
    prov::ALLOCATION& lowered = load(7, 40);
    EXPECT_DOUBLE_EQ(lowered.NZUGEORDNET(), 50);
    ASSERT_TRUE(save());
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 50);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), -10);
}

// A charge-back is bound in its own sign as a positive voucher is: a row taken back that leaves
// the allocated amounts below the voucher's is not stored, and a partial allocation beyond the
// tolerance is not complete.
TEST_F(AllocationSave, AChargeBackIsNeverOverAllocatedAndAPartOfItIsNoWholeAllocation) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 100, {});
    contracts({{.vnr = 1, .netto = -60}, {.vnr = 2, .netto = 20}, {.vnr = 3, .netto = -60}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", -100, 0);
    prov::ALLOCATION& a = load(7, -100);
    for (int vnr : {1, 2, 3}) tick(*a.OSRVOFFEN(), vnr, true);  // -60 + 20 - 60
    EXPECT_DOUBLE_EQ(a.NZUGEORDNET(), -100);
    tick(*a.OSRVERL(), 2, false);  // -120
    ASSERT_EQ(saveAllocation(0.5), prov::SaveOutcome::OverAllocated);
    EXPECT_TRUE(linesOf(7).empty());
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 0);
    tick(*a.OSRVERL(), 3, false);  // -60 of -100
    ASSERT_TRUE(save(0.5));
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), -60);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), -40);
    EXPECT_FALSE(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdnung").asLogic());
    // -120 is refused at the tick; with the credit of 20,00 in first, it fits and completes.
    EXPECT_EQ(edit(*a.OSRVOFFEN(), 3, "ZuOrdErl", rt::Value(true)),
              prov::EditOutcome::RefusedLimit);
    tick(*a.OSRVOFFEN(), 2, true);
    tick(*a.OSRVOFFEN(), 3, true);
    ASSERT_TRUE(save(0.5));
    EXPECT_EQ(linesOf(7).size(), 3u);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), -100);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), 0);
    EXPECT_TRUE(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdnung").asLogic());
}

TEST_F(AllocationSave, AContractIsFoundByItsNumberWhenTheStoredRecordNowNamesAnother) {
    agreement("V100", true, "");
    const auto recs = contracts({{.vnr = 1, .netto = 100}, {.vnr = 2, .netto = 70}});
    // The lines name record 2 for contract 1 (the table was reorganised since) and a record for
    // contract 3, which is gone.
    const std::uint32_t moved = line(7, recs[1], 1, {{"Netto", rt::Value(99.0)}});
    const std::uint32_t gone = line(7, recs[0], 3, {{"Netto", rt::Value(30.0)}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    prov::ALLOCATION& a = load(7, 100);
    ASSERT_EQ(a.allocatedTotals().count, 2);
    // Taken out, edited and allocated again: the rows still carry the stored record numbers.
    for (int vnr : {1, 3}) {
        tick(*a.OSRVERL(), vnr, false);
        putForContract(*a.OSRVOFFEN(), vnr, "Netto", rt::Value(55.0 + vnr));
        tick(*a.OSRVOFFEN(), vnr, true);
    }
    ASSERT_TRUE(save());
    const std::string contracts = program() + "Vertrag.dbf";
    EXPECT_DOUBLE_EQ(field(contracts, recs[0], "Netto").asNumber(), 56.0);
    EXPECT_DOUBLE_EQ(field(contracts, recs[1], "Netto").asNumber(), 70.0);
    // The line now names the contract's record; the gone contract's line keeps what it had.
    EXPECT_DOUBLE_EQ(lineNumber(moved, "VRecord"), recs[0]);
    EXPECT_DOUBLE_EQ(lineNumber(gone, "VRecord"), recs[0]);
    EXPECT_DOUBLE_EQ(lineNumber(gone, "Netto"), 58.0);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), 100.0);
}

TEST_F(AllocationSave, TheSchemeRowGetsTheAgencyAndTheBrokersSchemePercentageOnly) {
    agreement("V100", true, "Schema 2");
    schemeRow("Alpha", "Leben", "", 1.0, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9});
    contracts({{.vnr = 1, .line = "Leben", .bewSumme = 10000}});
    voucher(7, "Alpha", 1000, 0);
    prov::ALLOCATION& a = load(7, 1000);
    put(*a.OSRVOFFEN(), 1, "AGProvP", rt::Value(1.2));
    put(*a.OSRVOFFEN(), 1, "VProvP", rt::Value(0.6));
    tick(*a.OSRVOFFEN(), 1, true);
    ASSERT_TRUE(save());
    const std::string path = data() + "TabSchem.dbf";
    EXPECT_DOUBLE_EQ(field(path, 1, "AGProvP").asNumber(), 1.2);
    for (int n = 1; n <= 9; ++n) {
        const double expected = n == 2 ? 0.6 : n / 10.0;
        EXPECT_DOUBLE_EQ(field(path, 1, "VProvP" + std::to_string(n)).asNumber(), expected) << n;
    }
    EXPECT_TRUE(field(path, 1, "UNameAend").asString().find_first_not_of(' ') == std::string::npos);
}

TEST_F(AllocationSave, AnEmptyAllocationDeletesTheLinesAndLeavesTheWholeAmountOpen) {
    agreement("V100", true, "");
    const auto recs = contracts({{.vnr = 1, .netto = 100}});
    line(7, recs[0], 1, {{"AGProvW", rt::Value(10.0)}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 0, 250);
    prov::ALLOCATION& a = load(7, 250);
    tick(*a.OSRVERL(), 1, false);
    ASSERT_TRUE(save());
    EXPECT_TRUE(linesOf(7).empty());
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 0.0);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), 250.0);
    EXPECT_FALSE(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdnung").asLogic());
}

TEST(VoucherAllocationRule, TheRestCountsAsAllocatedWithinTheToleranceEitherWayInCents) {
    struct Case {
        double rest, tolerance;
        bool complete;
    };
    const Case cases[] = {
        {0.00, 0, true},
        {0.01, 0, false},
        {-0.01, 0, false},
        {0.01, 0.01, true},
        {-0.01, 0.01, true},
        {0.02, 0.01, false},
        {-0.02, 0.01, false},
        {0.50, 0.5, true},
        {-0.51, 0.5, false},
        {500.0 - 499.99, 0, false},
        {0.1 + 0.2 - 0.3, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prov::allocationComplete(c.rest, c.tolerance), c.complete)
            << c.rest << " " << c.tolerance;
    // The amount to allocate is the commission sum, the payout only for a voucher without one.
    EXPECT_DOUBLE_EQ(prov::amountToAllocate(1100, 1000), 1100);
    EXPECT_DOUBLE_EQ(prov::amountToAllocate(0, 250), 250);
    EXPECT_DOUBLE_EQ(prov::amountToAllocate(-80, 0), -80);
}

TEST_F(AllocationSave, AVoucherIsCompleteOnlyWhileItsRestLiesWithinTheTolerance) {
    agreement("V100", true, "");
    contracts({{.vnr = 1, .netto = 499.99}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 500, 480);
    for (const auto& [tolerance, complete] : {std::pair{0.0, false}, std::pair{0.01, true}}) {
        prov::ALLOCATION& a = load(7, 500);
        if (a.OSRVOFFEN()->countVisible() == 1) {
            put(*a.OSRVOFFEN(), 1, "AGProvW", rt::Value(499.99));
            tick(*a.OSRVOFFEN(), 1, true);
        }
        ASSERT_TRUE(save(tolerance));
        EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 499.99);
        // Against the commission sum, not the payout.
        EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), 0.01);
        EXPECT_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdnung").asLogic(), complete)
            << tolerance;
    }
}

TEST_F(AllocationSave, TypedPercentagesReachOnlyTheSchemeRowOfExactlyTheContractsKey) {
    agreement("V100", true, "Schema 1");
    schemeRow("Alpha", "Hausrat", "10", 7.5, {2.5});
    contracts({{.vnr = 1, .netto = 100, .risk = "1"}, {.vnr = 2, .netto = 100}});
    voucher(7, "Alpha", 1000, 0);
    prov::ALLOCATION& a = load(7, 1000);
    for (int vnr : {1, 2}) {
        put(*a.OSRVOFFEN(), vnr, "AGProvP", rt::Value(3.0));
        put(*a.OSRVOFFEN(), vnr, "VProvP", rt::Value(1.0));
        tick(*a.OSRVOFFEN(), vnr, true);
    }
    ASSERT_TRUE(save());
    EXPECT_DOUBLE_EQ(field(data() + "TabSchem.dbf", 1, "AGProvP").asNumber(), 7.5);
    EXPECT_DOUBLE_EQ(field(data() + "TabSchem.dbf", 1, "VProvP1").asNumber(), 2.5);
}

TEST_F(AllocationSave, PercentagesTheWindowDidNotChangeLeaveTheSchemeAsItIsNow) {
    agreement("V100", true, "Schema 1");
    schemeRow("Alpha", "Hausrat", "", 10, {5});
    const auto recs = contracts({{.vnr = 1, .netto = 100}, {.vnr = 2, .netto = 100}});
    line(7, recs[1], 2, {{"AGProvP", rt::Value(8.0)}, {"VProvP", rt::Value(4.0)}});
    voucher(7, "Alpha", 1000, 0);
    prov::ALLOCATION& a = load(7, 1000);
    tick(*a.OSRVOFFEN(), 1, true);
    // Meanwhile the scheme window raises the percentages.
    {
        dbf::DbServer scheme;
        ASSERT_TRUE(scheme.open(data() + "TabSchem.dbf", true));
        scheme.goTo(1);
        scheme.fieldPut("AGProvP", rt::Value(12.0));
        scheme.fieldPut("VProvP1", rt::Value(6.0));
        scheme.commit();
        scheme.close();
    }
    ASSERT_TRUE(save());
    EXPECT_DOUBLE_EQ(field(data() + "TabSchem.dbf", 1, "AGProvP").asNumber(), 12.0);
    EXPECT_DOUBLE_EQ(field(data() + "TabSchem.dbf", 1, "VProvP1").asNumber(), 6.0);
}

// A line the filter hides stays; a line another save added meanwhile stops the save until the
// lines are read again, and is kept by it then.
TEST_F(AllocationSave, LinesTheWindowCouldNotShowOrDidNotReadAreKept) {
    agreement("V100", true, "");
    const auto recs = contracts({{.vnr = 1, .state = "Eigen", .netto = 100},
                                 {.vnr = 2, .state = "Antrag", .netto = 100},
                                 {.vnr = 3, .state = "Eigen", .netto = 100}});
    const std::uint32_t filtered = line(7, recs[1], 2, {{"AGProvW", rt::Value(10.0)}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    activeStates({"Eigen"});
    prov::ALLOCATION& a = load(7, 100, {"Eigen"});
    tick(*a.OSRVOFFEN(), 1, true);
    // Another user's save gives contract 3 to the voucher meanwhile.
    std::uint32_t added = 0;
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(data() + "TabProZ.dbf", true));
        for (const char* index : {"TabProZ1.ntx", "TabProZ2.ntx", "TabProZ3.ntx"})
            other.setIndex(data() + index);
        ASSERT_TRUE(other.append());
        other.fieldPut("BelegID", rt::Value(7));
        other.fieldPut("VRecord", rt::Value(double(recs[2])));
        other.fieldPut("V_Nr", rt::Value(3));
        other.fieldPut("AGProvW", rt::Value(5.0));
        added = other.recNo();
        other.commit();
        other.close();
    }
    EXPECT_EQ(saveAllocation(0), prov::SaveOutcome::ChangedElsewhere);
    EXPECT_EQ(linesOf(7), (std::vector<std::uint32_t>{filtered, added}));
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 0.0);
    ASSERT_TRUE(a.RELOADKEEPINGCHANGES(program(), data(), lines_));
    ASSERT_TRUE(save());
    const std::vector<std::uint32_t> lines = linesOf(7);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], filtered);
    EXPECT_EQ(lines[1], added);
    EXPECT_DOUBLE_EQ(lineNumber(lines[2], "V_Nr"), 1);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 15.0);
}

TEST_F(AllocationSave, ABookedLineIsNeitherWrittenNorDeletedEvenWhenBookedAfterReading) {
    agreement("V100", true, "");
    const auto recs =
        contracts({{.vnr = 1, .netto = 100}, {.vnr = 2, .netto = 50}, {.vnr = 3, .netto = 20}});
    // What the settlement writes into a line it books.
    const allocationtest::Fields settled = {{"AbrechID", rt::Value(12)},
                                            {"Zahlung", rt::Value(true)},
                                            {"Auszahl", rt::Value(6.5)},
                                            {"VProvW", rt::Value(7.0)},
                                            {"UNameAend", rt::Value(std::string("ABRECH"))}};
    allocationtest::Fields first = settled;
    first.push_back({"AGProvW", rt::Value(10.0)});
    const std::uint32_t bookedBefore = line(7, recs[0], 1, first);
    const std::uint32_t bookedAfter =
        line(7, recs[1], 2, {{"AGProvW", rt::Value(5.0)}, {"VProvW", rt::Value(2.0)}});
    const std::uint32_t takenBack = line(7, recs[2], 3, {{"AGProvW", rt::Value(2.0)}});
    voucher(7, "Alpha", 100, 0);
    prov::ALLOCATION& a = load(7, 100);
    tick(*a.OSRVERL(), 3, false);
    // Meanwhile a settlement books the lines of contracts 2 and 3.
    {
        dbf::DbServer table;
        ASSERT_TRUE(table.open(data() + "TabProZ.dbf", true));
        for (const char* index : {"TabProZ1.ntx", "TabProZ2.ntx", "TabProZ3.ntx"})
            table.setIndex(data() + index);
        for (std::uint32_t recno : {bookedAfter, takenBack}) {
            table.goTo(recno);
            for (const auto& [name, value] : settled) table.fieldPut(name, value);
            table.commit();
        }
        table.close();
    }
    ASSERT_TRUE(save());
    EXPECT_EQ(linesOf(7), (std::vector<std::uint32_t>{bookedBefore, bookedAfter, takenBack}));
    for (std::uint32_t recno : {bookedBefore, bookedAfter, takenBack}) {
        EXPECT_DOUBLE_EQ(lineNumber(recno, "AbrechID"), 12) << recno;
        EXPECT_TRUE(field(data() + "TabProZ.dbf", recno, "Zahlung").asLogic()) << recno;
        EXPECT_DOUBLE_EQ(lineNumber(recno, "VProvW"), 7.0) << recno;
        EXPECT_EQ(lineText(recno, "UNameAend"), "ABRECH") << recno;
    }
}

// Typed rates become the scheme's proposal only where they are ordinary: a charge-back, a
// cancelled contract, an implausible rate or a one-off save leave TabSchem.dbf alone.
TEST_F(AllocationSave, OnlyOrdinaryTypedRatesReachTheScheme) {
    struct Case {
        const char* line;
        const char* state;
        double netto;
        const char* field;  // typed into the row
        double value;
        prov::EditOutcome outcome;
        double agProvP;  // the scheme row's agency percentage afterwards (10 before)
        double vProvP1;  // its broker percentage of scheme 1 (5 before)
    };
    using O = prov::EditOutcome;
    const Case cases[] = {
        {"Hausrat", "Eigen", 100, "AGProvP", 12, O::Changed, 12, 5},
        {"Glas", "Stornogefahr", 100, "VProvW", 6, O::Changed, 10, 6},
        // The charge-back of the second month: negative amounts give negative rates.
        {"Haftpflicht", "Eigen", 85, "AGProvW", -12.75, O::Changed, 10, 5},
        {"Unfall", "Eigen", 85, "VProvP", -6, O::Changed, 10, 5},
        {"Rechtsschutz", "Storno", 100, "AGProvP", 12, O::Changed, 10, 5},
        {"Wohngebäude", "Widerruf", 100, "AGProvP", 12, O::Changed, 10, 5},
        {"Bauspar", "nicht zustandegek.", 100, "AGProvP", 12, O::Changed, 10, 5},
        // A negative net premium: a positive rate gives a negative amount.
        {"Kfz", "Eigen", -100, "AGProvP", 12, O::Changed, 10, 5},
        // 50,00 on a net premium of 0,11 would be 45454,545 %: refused, the row keeps 10 %.
        {"Reise", "Eigen", 0.11, "AGProvW", 50, O::RefusedAbsurd, 10, 5},
        {"Tier", "Eigen", 100, "AGProvP", 250, O::RefusedAbsurd, 10, 5},
    };
    agreement("V100", true, "Schema 1");
    std::vector<ContractSpec> specs;
    int vnr = 0;
    for (const Case& c : cases) {
        schemeRow("Alpha", c.line, "", 10, {5});
        specs.push_back({.vnr = ++vnr, .line = c.line, .state = c.state, .netto = c.netto});
    }
    contracts(specs);
    voucher(7, "Alpha", 0, 0);
    prov::ALLOCATION& a = load(7, 0);
    vnr = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ++vnr;
        EXPECT_EQ(edit(*a.OSRVOFFEN(), vnr, c.field, rt::Value(c.value)), c.outcome);
        if (c.outcome == O::RefusedAbsurd) {
            goToContract(*a.OSRVOFFEN(), vnr);
            EXPECT_DOUBLE_EQ(a.OSRVOFFEN()->fieldGet("AGProvP").asNumber(), 10.0);
            EXPECT_DOUBLE_EQ(a.OSRVOFFEN()->fieldGet("AGProvW").asNumber(),
                             std::round(c.netto * 10) / 100);
        }
        tick(*a.OSRVOFFEN(), vnr, true);
    }
    EXPECT_EQ(a.schemeUpdates().size(), 2u);
    ASSERT_TRUE(save());
    const std::string path = data() + "TabSchem.dbf";
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_DOUBLE_EQ(field(path, i + 1, "AGProvP").asNumber(), cases[i].agProvP);
        EXPECT_DOUBLE_EQ(field(path, i + 1, "VProvP1").asNumber(), cases[i].vProvP1);
    }
    // The charge-back's line holds what was typed.
    const std::vector<std::uint32_t> saved = linesOf(7);
    ASSERT_EQ(saved.size(), std::size(cases));
    bool chargeBack = false;
    for (std::uint32_t recno : saved)
        chargeBack = chargeBack || (lineText(recno, "Verssparte") == "Haftpflicht" &&
                                    lineNumber(recno, "AGProvW") == -12.75 &&
                                    lineNumber(recno, "AGProvP") == -15.0);
    EXPECT_TRUE(chargeBack);
}

TEST_F(AllocationSave, AOneOffSaveKeepsTheSchemeButWritesTheLines) {
    agreement("V100", true, "Schema 1");
    schemeRow("Alpha", "Hausrat", "", 10, {5});
    contracts({{.vnr = 1, .netto = 100}});
    voucher(7, "Alpha", 1000, 0);
    prov::ALLOCATION& a = load(7, 1000);
    put(*a.OSRVOFFEN(), 1, "AGProvP", rt::Value(12.0));
    tick(*a.OSRVOFFEN(), 1, true);
    EXPECT_EQ(a.schemeUpdates().size(), 1u);
    a.setSchemeWriteBack(false);
    ASSERT_TRUE(save());
    EXPECT_DOUBLE_EQ(field(data() + "TabSchem.dbf", 1, "AGProvP").asNumber(), 10.0);
    ASSERT_EQ(linesOf(7).size(), 1u);
    EXPECT_DOUBLE_EQ(lineNumber(linesOf(7)[0], "AGProvP"), 12.0);
}

TEST_F(AllocationSave, ASaveThatCannotOpenATableWritesNothingAndASecondSaveWritesOnce) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    contracts({{.vnr = 1, .netto = 100}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 1000, 0);
    prov::ALLOCATION& a = load(7, 1000);
    tick(*a.OSRVOFFEN(), 1, true);
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(data() + "TabSchem.dbf", false));
        EXPECT_EQ(saveAllocation(0), prov::SaveOutcome::NotOpened);
        EXPECT_EQ(a.unavailableTable(), "TabSchem.dbf");
        other.close();
    }
    EXPECT_TRUE(linesOf(7).empty());
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 0.0);
    ASSERT_TRUE(save());
    ASSERT_TRUE(save());
    EXPECT_EQ(linesOf(7).size(), 1u);  // the second save updates the line the first appended
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 10.0);
}

// A save on a disk that fills at any point of it (the change's journal, a line, the voucher):
// either it stored everything, or it says the disk is full and stored nothing, never that another
// user holds lines nobody held, nor that a file was written in part.
TEST_F(AllocationSave, OnAFullDiskASaveStoresAllOrNothingAndSaysTheDiskIsFull) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    contracts({{.vnr = 1, .netto = 100}, {.vnr = 2, .netto = 200}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 1000, 0);
    int full = 0;
    bool saved = false;
    for (rlim_t limit = 256; !saved && limit < (rlim_t(1) << 22); limit = limit * 3 / 2) {
        SCOPED_TRACE(limit);
        prov::ALLOCATION& a = load(7, 1000);
        tick(*a.OSRVOFFEN(), 1, true);
        tick(*a.OSRVOFFEN(), 2, true);
        prov::SaveOutcome outcome;
        {
            const testsupport::FileSizeLimit disk(limit);
            ASSERT_TRUE(disk.held());
            outcome = saveAllocation(0);
        }
        saved = outcome == prov::SaveOutcome::Saved;
        if (saved) break;
        ++full;
        EXPECT_EQ(outcome, prov::SaveOutcome::NotWritten);
        EXPECT_NE(a.changeRefusal().find("Datenträger ist voll"), std::string::npos)
            << a.changeRefusal();
        EXPECT_EQ(a.linesNotSaved(), 0u);
        EXPECT_TRUE(a.tablesNotWritten().empty());
        // What a take-back on the full disk could not write back is taken back by the next one
        // who takes the gate.
        EXPECT_TRUE(dbf::settleChange(fw::commissionChanges(program(), data())));
        EXPECT_TRUE(linesOf(7).empty());
        EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 0.0);
    }
    EXPECT_TRUE(saved);
    EXPECT_GT(full, 1) << "the disk filled at more than one point of the save";
    EXPECT_EQ(linesOf(7).size(), 2u);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 30.0);
}

// The same through the table of every save and run on a full disk (tests/support/fulldisk.h):
// at the journal, the first table write and the commit mark.
TEST_F(AllocationSave, OnAFullDiskAtEachPointTheSaveNamesTheFullDisk) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    contracts({{.vnr = 1, .netto = 100}, {.vnr = 2, .netto = 200}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 1000, 0);
    using fulldisk::Point;
    fulldisk::runRows(fulldisk::inFolder(
        program(), {{"the allocation", fulldisk::kEveryPoint, [] {},
                     [&] {
                         return std::to_string(linesOf(7).size()) + " " +
                                std::to_string(
                                    field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber());
                     },
                     [&] {
                         prov::ALLOCATION& a = load(7, 1000);
                         tick(*a.OSRVOFFEN(), 1, true);
                         tick(*a.OSRVOFFEN(), 2, true);
                         EXPECT_EQ(saveAllocation(0), prov::SaveOutcome::NotWritten);
                         return a.changeRefusal();
                     }}}));
}

// A save of more lines than one stretch while another workstation (another process) appends
// lines of its own voucher to TabProZ.dbf and finds them through its index: both sets arrive
// whole, once each, and the indexes hold every line.
TEST_F(AllocationSave, ALongSaveLeavesAnotherProcessAppendingAndReadingTheLines) {
    constexpr int kContracts = 700;
    constexpr int kOtherLines = 150;
    loadManyTicked(kContracts);

    int other = 0;
    EXPECT_TRUE(saveWhileAnotherWorks(
        [&](const std::function<bool()>& started) {
            dbf::dbSettings().lockWaitMilliseconds = 10000;
            dbf::DbServer lines;
            if (!prov::openMasterTable(lines, data(), "TabProZ.dbf", 2)) return 1;
            if (!started()) return 2;
            for (int i = 1; i <= kOtherLines; ++i) {
                if (!lines.append()) return 3;
                lines.fieldPut("BelegID", rt::Value(8.0));
                lines.fieldPut("V_Nr", rt::Value(double(i)));
                if (!lines.commit() || !lines.unlock()) return 4;
                if (!lines.seek(rt::Value(8.0))) return 5;
            }
            lines.close();
            return 0;
        },
        other));
    EXPECT_EQ(other, 0);

    closeTables();
    const std::vector<std::uint32_t> ours = linesOf(7);
    const std::vector<std::uint32_t> theirs = linesOf(8);
    EXPECT_EQ(ours.size(), std::size_t(kContracts));
    EXPECT_EQ(theirs.size(), std::size_t(kOtherLines));
    std::set<int> contractsSaved;
    for (const std::uint32_t recno : ours) contractsSaved.insert(int(lineNumber(recno, "V_Nr")));
    EXPECT_EQ(contractsSaved.size(), std::size_t(kContracts));
    dbf::DbServer check;
    ASSERT_TRUE(prov::openMasterTable(check, data(), "TabProZ.dbf"));
    for (int order = 1; order <= check.orderCount(); ++order) {
        check.setOrder(order);
        std::uint32_t seen = 0;
        for (check.goTop(); !check.eof(); check.skip()) ++seen;
        EXPECT_EQ(seen, check.lastRec()) << "order " << order;
    }
}

// Another workstation that reads every line as it arrives, while a save of several stretches
// runs, finds each line whole: a new line is never in the table blank, waiting for its values.
TEST_F(AllocationSave, AnotherProcessReadingDuringASaveNeverFindsABlankLine) {
    constexpr int kContracts = 600;
    loadManyTicked(kContracts);

    int reader = 0;
    EXPECT_TRUE(saveWhileAnotherWorks(
        [&](const std::function<bool()>& started) {
            dbf::DbServer lines;
            if (!lines.open(data() + "TabProZ.dbf", true) || !started()) return 1;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            std::uint32_t seen = 0;
            int blank = 0;
            while (seen < std::uint32_t(kContracts) && std::chrono::steady_clock::now() < until) {
                for (const std::uint32_t last = lines.lastRec(); seen < last;) {
                    lines.goTo(++seen);
                    if (lines.fieldGet("BelegID").asNumber() != 7.0) ++blank;
                }
            }
            return seen < std::uint32_t(kContracts) ? 3 : blank > 0 ? 4 : 0;
        },
        reader));
    EXPECT_EQ(reader, 0) << "3: not every line arrived, 4: a line was read blank";
    EXPECT_EQ(linesOf(7).size(), std::size_t(kContracts));
}

}  // namespace
