// Saving an allocation over real tables: the voucher's lines, the contract write-back, the
// scheme percentages and the voucher's allocation fields.

#include <gtest/gtest.h>

#include "allocationtest.h"
#include "commission/allocation/allocation.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace {

using allocationtest::ContractSpec;
using allocationtest::LoadedAllocationTest;

class AllocationSave : public LoadedAllocationTest {
protected:
    prov::ALLOCATION& load(int belegId, std::uint32_t voucherRecNo, double payout,
                           const std::vector<std::string>& states = {}) {
        return loadAllocation(belegId, voucherRecNo, "Alpha", payout, states);
    }
    bool save(double tolerance = 0) { return saveAllocation(tolerance); }
    void tick(grid::ArrayServer& table, int vnr, bool value) {
        edit(table, vnr, "ZuOrdErl", rt::Value(value));
    }
    void put(grid::ArrayServer& table, int vnr, const char* field, const rt::Value& value) {
        edit(table, vnr, field, value);
    }
    std::string lineText(std::uint32_t recno, const char* name) const {
        return rt::alltrim(field(data() + "TabProZ.dbf", recno, name).asString());
    }
    double lineNumber(std::uint32_t recno, const char* name) const {
        return field(data() + "TabProZ.dbf", recno, name).asNumber();
    }
};

TEST_F(AllocationSave, AFirstSaveAppendsStampedLinesAndASecondUpdatesThemInPlace) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    const auto recs = contracts({{.vnr = 1, .netto = 100}, {.vnr = 2, .netto = 200}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 500, 480);
    rt::FixedClock march(rt::Date::fromYmd(2026, 3, 2), {});
    auto clock = std::make_unique<rt::ScopedClock>(march);
    prov::ALLOCATION& a = load(7, voucherRec, 500);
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
    load(7, voucherRec, 500);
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
    prov::ALLOCATION& a = load(7, voucherRec, 100, {"Eigen"});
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

TEST_F(AllocationSave, EditedContractValuesGoBackIntoTheContractAndNothingElseDoes) {
    agreement("V100", true, "");
    const auto recs =
        contracts({{.vnr = 1, .netto = 100, .zahlweise = "1/2"}, {.vnr = 2, .netto = 70}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    prov::ALLOCATION& a = load(7, voucherRec, 100);
    put(*a.OSRVOFFEN(), 1, "Netto", rt::Value(123.45));
    put(*a.OSRVOFFEN(), 1, "Vertrag", rt::Value(std::string("Stornogefahr")));
    tick(*a.OSRVOFFEN(), 1, true);
    tick(*a.OSRVOFFEN(), 2, true);
    // Meanwhile the main program changes the second contract's premium: the save, which did not
    // change it in the window, leaves it.
    {
        dbf::DbServer contracts;
        ASSERT_TRUE(contracts.open(program() + "Vertrag.dbf", true));
        contracts.goTo(recs[1]);
        contracts.fieldPut("Netto", rt::Value(75.0));
        contracts.commit();
        contracts.close();
    }
    ASSERT_TRUE(save());
    const std::string path = program() + "Vertrag.dbf";
    EXPECT_DOUBLE_EQ(field(path, recs[0], "Netto").asNumber(), 123.45);
    EXPECT_EQ(rt::alltrim(field(path, recs[0], "Vertrag").asString()), "Stornogefahr");
    EXPECT_EQ(rt::alltrim(field(path, recs[0], "Zahlweise").asString()), "1/2");
    EXPECT_DOUBLE_EQ(field(path, recs[0], "JahrNetto").asNumber(), 100.0);
    EXPECT_DOUBLE_EQ(field(path, recs[1], "Netto").asNumber(), 75.0);
}

TEST_F(AllocationSave, AStoredRecordNumberThatNowNamesAnotherContractIsNotWritten) {
    agreement("V100", true, "");
    const auto recs = contracts({{.vnr = 1, .netto = 100}, {.vnr = 2, .netto = 70}});
    // The line names record 2 for contract 1 (the table was reorganised since).
    line(7, recs[1], 1, {{"Netto", rt::Value(99.0)}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    prov::ALLOCATION& a = load(7, voucherRec, 100);
    ASSERT_EQ(a.allocatedTotals().count, 1);
    // Taken out, edited and allocated again: the row still carries the stored record number.
    tick(*a.OSRVERL(), 1, false);
    put(*a.OSRVOFFEN(), 1, "Netto", rt::Value(55.0));
    tick(*a.OSRVOFFEN(), 1, true);
    ASSERT_TRUE(save());
    EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[1], "Netto").asNumber(), 70.0);
    EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[0], "Netto").asNumber(), 100.0);
}

TEST_F(AllocationSave, TheSchemeRowGetsTheAgencyAndTheBrokersSchemePercentageOnly) {
    agreement("V100", true, "Schema 2");
    schemeRow("Alpha", "Leben", "", 1.0, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9});
    contracts({{.vnr = 1, .line = "Leben", .bewSumme = 10000}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 1000, 0);
    prov::ALLOCATION& a = load(7, voucherRec, 1000);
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
    prov::ALLOCATION& a = load(7, voucherRec, 250);
    tick(*a.OSRVERL(), 1, false);
    ASSERT_TRUE(save());
    EXPECT_TRUE(linesOf(7).empty());
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 0.0);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), 250.0);
    EXPECT_FALSE(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdnung").asLogic());
}

TEST(AllocationComplete, TheToleranceWindowIsCentredOnOneCent) {
    struct Case {
        double remainder, tolerance;
        bool complete;
    };
    const Case cases[] = {
        {0.00, 0, true},           {0.01, 0, true},
        {-0.01, 0, false},         {0.02, 0, false},
        {0.02, 0.01, true},        {0.00, 0.01, true},
        {-0.01, 0.02, true},       {0.04, 0.02, false},
        {500.0 - 499.99, 0, true}, {500.0 - 499.98, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prov::ALLOCATION::complete(c.remainder, c.tolerance), c.complete)
            << c.remainder << " " << c.tolerance;
}

}  // namespace
