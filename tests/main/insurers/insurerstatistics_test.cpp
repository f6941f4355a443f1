// The portfolio statistics of an insurer against totals worked out by hand on a small contract
// table: the lines of the insurer's category only, premiums of the paying states, yearly gross
// from the payment period, arrears and claims of every counted contract, and the amounts
// converted into the display currency — schillings included.

#include "main/insurers/insurerstatistics.h"
#include "tests/main/insurers/insurertest.h"

namespace {

using instest::InsurerTest;

testdata::ContractFields contract(const char* insurer, const char* line, const char* state,
                                  const char* period, const char* currency, double beitrag,
                                  double jahrnetto, double rueckstand = 0, int schaden = 0) {
    return {{"ADRESSNR", rt::Value("200001")},     {"GESELL", rt::Value(insurer)},
            {"VERSSPARTE", rt::Value(line)},       {"VERTRAG", rt::Value(state)},
            {"ZAHLWEISE", rt::Value(period)},      {"WAEHRUNG", rt::Value(currency)},
            {"BEITRAG", rt::Value(beitrag)},       {"JAHRNETTO", rt::Value(jahrnetto)},
            {"RUECKSTAND", rt::Value(rueckstand)}, {"SCHADEN", rt::Value(schaden)}};
}

class StatisticsTest : public InsurerTest {
protected:
    void SetUp() override {
        InsurerTest::SetUp();
        build(0);
        testdata::appendContracts(
            folder_,
            {contract("Elbtal", "Hausrat", "Eigen", "1/4", "EUR", 100, 380, 10, 1),
             contract("Elbtal", "Kraftfahrt", "Stornogefahr", "1/12", "DEM", 50, 1955.83, 19.56),
             contract("Elbtal", "Leben", "Eigen", "1/1", "EUR", 120, 100, 99),
             contract("Elbtal", "Glas", "Fremd", "1/1", "EUR", 70, 60),
             contract("Elbtal", "Unfall", "Fremd", "beitragsfrei", "EUR", 80, 80),
             contract("Elbtal", "Haftpflicht", "Antrag an VN", "1/2", "EUR", 40, 70, 5, 2),
             contract("Elbtal", "Hausrat", "Eigen", "Einmalbeitrag", "EUR", 500, 500),
             contract("Weserhort", "Hausrat", "Eigen", "1/1", "EUR", 999, 999, 9, 9),
             contract("Elbtal", "Kranken-GKV", "Eigen", "1/1", "EUR", 300, 300),
             contract("Elbtal", "Fonds", "Eigen", "", "EUR", 50, 50)});
    }
    customers::PortfolioTotals totals(const char* category, const char* currency = "EURO") {
        customers::DisplayCurrency c;
        c.code = currency;
        c.atsPerEuro = 13.7603;
        return insurers::insurerTotals(folder_, "Elbtal         ", category, c);
    }
};

TEST_F(StatisticsTest, PropertyInsurerCountsOnlyItsLines) {
    const customers::PortfolioTotals t = totals("Sach  ");
    EXPECT_DOUBLE_EQ(t.yearlyNet, 1380.00);   // 380 + 1955.83 DEM = 1000.00
    EXPECT_DOUBLE_EQ(t.yearlyGross, 706.78);  // 4 x 100 + 12 x 50 DEM = 306.78
    EXPECT_DOUBLE_EQ(t.arrears, 25.00);       // 10 + 19.56 DEM = 10.00 + 5
    EXPECT_DOUBLE_EQ(t.foreignGross, 70.00);  // the paid-up foreign contract adds nothing
    EXPECT_EQ(t.openClaims, 3);
    EXPECT_EQ(t.own, 2);
    EXPECT_EQ(t.endangered, 1);
    EXPECT_EQ(t.foreign, 2);
}

TEST_F(StatisticsTest, EachCategoryTakesItsOwnLines) {
    struct Case {
        const char* category;
        double net;
        double gross;
        double arrears;
        int own;
    };
    const Case cases[] = {
        {"LV", 100, 120, 99, 1},
        {"KV", 0, 0, 0, 0},  // "Kranken-GKV" belongs to no category
        {"Invest", 50, 50, 0, 1},
        {"Bausp", 0, 0, 0, 0},
        // Outside the five categories every line counts.
        {"XY", 380 + 1000 + 100 + 300 + 50, 400 + 306.78 + 120 + 300 + 50, 124, 5},
    };
    for (const Case& c : cases) {
        const customers::PortfolioTotals t = totals(c.category);
        EXPECT_NEAR(t.yearlyNet, c.net, 0.001) << c.category;
        EXPECT_NEAR(t.yearlyGross, c.gross, 0.001) << c.category;
        EXPECT_NEAR(t.arrears, c.arrears, 0.001) << c.category;
        EXPECT_EQ(t.own, c.own) << c.category;
    }
}

TEST_F(StatisticsTest, AmountsAreConvertedIntoTheDisplayCurrency) {
    const customers::PortfolioTotals dm = totals("Sach", "DM");
    EXPECT_DOUBLE_EQ(dm.yearlyNet, 743.22 + 1955.83);
    EXPECT_DOUBLE_EQ(dm.yearlyGross, 782.33 + 600.00);
    // Schillings: DEM and EUR alike converted, never added as they stand.
    const customers::PortfolioTotals ats = totals("Sach", "ATS");
    EXPECT_DOUBLE_EQ(ats.yearlyNet, 5228.91 + 13760.30);
    customers::DisplayCurrency c;
    c.code = "ATS";
    EXPECT_EQ(c.label(), "ATS");
}

}  // namespace
