// The broker's portfolio figures against totals worked out by hand: every line counts, the
// cancelled contracts apart, the broker number compared without its trailing blanks only, and
// every amount converted into the display currency (schillings included) before it is added.

#include "main/brokers/brokerstatistics.h"

#include "tests/main/brokers/brokertest.h"

namespace {

// Puts contracts with hand-picked amounts into Vertrag.dbf and compares what brokerTotals reads
// from that folder with fixed results. The base fixture fills a new folder before each test. The
// first two tests then add the rows of fill(), which go through contract() and append(), while the
// last one relies on the fixture's own contracts. The exact totals hold only as long as no other
// contract carries the number VSTAT.
class BrokerStatisticsTest : public brokertest::BrokerTest {
protected:
    void contract(const char* broker, const char* state, const char* period, const char* currency,
                  double net, double premium, double arrears, int claims,
                  const char* line = "Hausrat") {
        append("Vertrag.dbf", {{"VERMITTLER", rt::Value(broker)},
                               {"VERSSPARTE", rt::Value(line)},
                               {"VERTRAG", rt::Value(state)},
                               {"ZAHLWEISE", rt::Value(period)},
                               {"WAEHRUNG", rt::Value(currency)},
                               {"JAHRNETTO", rt::Value(net)},
                               {"BEITRAG", rt::Value(premium)},
                               {"RUECKSTAND", rt::Value(arrears)},
                               {"SCHADEN", rt::Value(claims)}});
    }
    // The amounts of the last two rows are large on purpose: if either number were taken for
    // VSTAT, every total would be far off.
    void fill() {
        contract("VSTAT", "Eigen", "1/4", "EUR", 1000, 100, 10, 1);
        contract("VSTAT", "Stornogefahr", "1/12", "DEM", 1955.83, 19.56, 0, 0, "Kranken-GKV");
        contract("VSTAT", "Storno", "Einmalbeitrag", "EUR", 500, 500, 20, 2);
        contract("VSTAT", "Fremd", "1/1", "EUR", 300, 300, 5, 0);
        // Counts as an own contract, yet its 999 must not appear in the yearly net or gross.
        contract("VSTAT", "Eigen", "Einmalbeitrag", "EUR", 999, 999, 0, 0, "Fremd = keine Vers.");
        contract(" VSTAT", "Eigen", "1/1", "EUR", 7000, 7000, 70, 7);  // leading blank: another
        contract("vstat", "Eigen", "1/1", "EUR", 8000, 8000, 80, 8);   // another case: another
    }
};

TEST_F(BrokerStatisticsTest, SumsTheBrokersContractsInEuro) {
    fill();
    const brokers::BrokerTotals t =
        brokers::brokerTotals(folder_, "VSTAT     ", customers::DisplayCurrency{"EURO"});
    // 1000 + 1955.83 DEM; 4 x 100 + 12 x 19.56 DEM (234.72 DEM = 120.01 EUR).
    EXPECT_DOUBLE_EQ(t.portfolio.yearlyNet, 2000.00);
    // The year's 234.72 DEM is converted as one sum. Rounding each payment first would give 12 x
    // 10.00 EUR and a total of 520.00.
    EXPECT_DOUBLE_EQ(t.portfolio.yearlyGross, 520.01);
    // Arrears and claims take in the cancelled and the Fremd row too: 10 + 20 + 5 and 1 + 2.
    EXPECT_DOUBLE_EQ(t.portfolio.arrears, 35.00);
    EXPECT_EQ(t.portfolio.openClaims, 3);
    EXPECT_EQ(t.portfolio.own, 2);
    EXPECT_EQ(t.portfolio.endangered, 1);
    EXPECT_EQ(t.cancelled, 1);
    EXPECT_DOUBLE_EQ(t.cancelledNet, 500.00);
}

TEST_F(BrokerStatisticsTest, ConvertsIntoTheDisplayCurrency) {
    fill();
    struct Case {
        const char* code;
        double net;
        double cancelled;
        const char* label;
    };
    // DM: 1000 EUR = 1955.83 DM. ATS: 1000 EUR and 1955.83 DEM are 13760.30 ATS each.
    const Case cases[] = {{"DM", 3911.66, 977.92, "DM"}, {"ATS", 27520.60, 6880.15, "ATS"}};
    // The cancelled 500 EUR make 977.915 DM, expected rounded up to 977.92, and 6880.15 ATS.
    for (const Case& c : cases) {
        customers::DisplayCurrency currency{c.code};
        const brokers::BrokerTotals t = brokers::brokerTotals(folder_, "VSTAT", currency);
        EXPECT_DOUBLE_EQ(t.portfolio.yearlyNet, c.net) << c.code;
        EXPECT_DOUBLE_EQ(t.cancelledNet, c.cancelled) << c.code;
        EXPECT_EQ(currency.label(), c.label);
    }
}

TEST_F(BrokerStatisticsTest, ABlankNumberCountsTheContractsWithoutBroker) {
    int without = 0;
    for (const testdata::Contract& c : contracts_) without += c.broker.empty() ? 1 : 0;
    const brokers::BrokerTotals t =
        brokers::brokerTotals(folder_, "          ", customers::DisplayCurrency{"EURO"});
    int counted = 0;
    for (const testdata::Contract& c : contracts_)
        if (c.broker.empty()) counted += (c.state == "Eigen" ? 1 : 0);
    // Without a brokerless contract in the sample data the comparison below would hold trivially
    // at zero.
    EXPECT_GT(without, 0);
    EXPECT_EQ(t.portfolio.own, counted);
}

}  // namespace
