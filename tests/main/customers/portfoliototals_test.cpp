// The info column's figures: which contracts count where, and the amounts converted into the
// display currency (schillings included, which were once added unconverted under "DM").

#include "main/customers/portfoliototals.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "main/customers/subinfo.h"
#include "main/customers/tabadress1.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "tests/main/customers/customertest.h"

namespace {

using custtest::CustomerTest;

struct Contract {
    const char* state;
    const char* period;
    const char* currency;
    double net;
    double premium;
    double arrears;
    int claims;
};

// One customer's contracts covering every rule: live with a quarterly premium (EUR and DEM),
// a single premium, a foreign contract and a cancelled one.
constexpr Contract kContracts[] = {
    {"Eigen", "1/4", "EUR", 350, 100, 0, 0},
    {"Stornogefahr", "1/4", "DEM", 0, 100, 0, 0},
    {"Eigen", "Einmalbeitrag", "EUR", 999, 500, 10, 1},
    {"Fremd", "1/12", "EUR", 0, 10, 0, 0},
    {"storniert", "1/1", "EUR", 0, 50, 5, 2},
};

class PortfolioTest : public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        build(4);
        dbf::DbServer contracts;
        ASSERT_TRUE(contracts.open(file("Vertrag.dbf")));
        ASSERT_TRUE(contracts.setIndex(file("Vertrag.ntx")));
        for (const Contract& c : kContracts) {
            ASSERT_TRUE(contracts.append());
            contracts.fieldPut("ADRESSNR", rt::Value("200002"));
            contracts.fieldPut("VERTRAG", rt::Value(c.state));
            contracts.fieldPut("ZAHLWEISE", rt::Value(c.period));
            contracts.fieldPut("WAEHRUNG", rt::Value(c.currency));
            contracts.fieldPut("JAHRNETTO", rt::Value(c.net));
            contracts.fieldPut("BEITRAG", rt::Value(c.premium));
            contracts.fieldPut("RUECKSTAND", rt::Value(c.arrears));
            contracts.fieldPut("SCHADEN", rt::Value(c.claims));
        }
        // Another customer's contract counts nowhere.
        ASSERT_TRUE(contracts.append());
        contracts.fieldPut("ADRESSNR", rt::Value("200003"));
        contracts.fieldPut("VERTRAG", rt::Value("Eigen"));
        contracts.fieldPut("BEITRAG", rt::Value(1000.0));
        ASSERT_TRUE(contracts.commit());
    }
};

TEST_F(PortfolioTest, TotalsInEachDisplayCurrency) {
    const struct {
        const char* code;
        double net, gross, arrears, foreign;
        const char* label;
    } cases[] = {
        {"EURO", 350.00, 604.52, 15.00, 120.00, "EUR"},
        {"DM", 684.54, 1182.33, 29.34, 234.70, "DM"},
        {"ATS", 4816.11, 8318.33, 206.40, 1651.24, "ATS"},
    };
    for (const auto& c : cases) {
        customers::DisplayCurrency currency;
        currency.code = c.code;
        const customers::PortfolioTotals t =
            customers::portfolioTotals(folder_, "200002", currency);
        EXPECT_DOUBLE_EQ(t.yearlyNet, c.net) << c.code;
        EXPECT_DOUBLE_EQ(t.yearlyGross, c.gross) << c.code;
        EXPECT_DOUBLE_EQ(t.arrears, c.arrears) << c.code;
        EXPECT_DOUBLE_EQ(t.foreignGross, c.foreign) << c.code;
        EXPECT_EQ(t.openClaims, 3);
        EXPECT_EQ(t.own, 2);
        EXPECT_EQ(t.endangered, 1);
        EXPECT_EQ(t.foreign, 1);
        EXPECT_EQ(currency.label(), c.label);
    }
    const auto none = customers::portfolioTotals(folder_, "200004", {});
    EXPECT_EQ(none.own, 0);
    EXPECT_EQ(none.yearlyGross, 0);
}

TEST_F(PortfolioTest, TheInfoColumnShowsTheFiguresOrDashesWhenSwitchedOff) {
    WAEHRUNGSANZEIGE = "EURO";
    INFOANZEIGE = true;
    GETSETGLOBAL("GESELLADRESSNR", "200002");
    openWindow();
    SUBINFO& info = *page().subInfo();
    EXPECT_EQ(info.control("TXTJBRUTTODM")->text(), "EUR 604,52");
    EXPECT_EQ(info.control("TXTANZAHLVEIGEN")->text(), "2");
    page().INFOPASSIV();
    EXPECT_EQ(info.control("TXTJBRUTTODM")->text(), "---");
    EXPECT_EQ(info.control("TXTANZAHLVSTORNOG")->text(), "---");
}

// An amount of four places reads as in every list and printout: with the thousands point.
TEST_F(PortfolioTest, TheInfoColumnsAmountsCarryTheThousandsPoint) {
    WAEHRUNGSANZEIGE = "DM";
    INFOANZEIGE = true;
    GETSETGLOBAL("GESELLADRESSNR", "200002");
    openWindow();
    SUBINFO& info = *page().subInfo();
    EXPECT_EQ(info.control("TXTJBRUTTODM")->text(), "DM 1.182,33");
    EXPECT_EQ(info.control("TXTJNETTODM")->text(), "DM 684,54");
}

// Contracts saved without a state (by an earlier version, or after "Ja" to the dialog's question)
// are in none of the state counts: the info column counts them on their own.
TEST_F(PortfolioTest, ContractsWithoutAStateAreCountedOnTheirOwn) {
    {
        dbf::DbServer contracts;
        ASSERT_TRUE(contracts.open(file("Vertrag.dbf")));
        ASSERT_TRUE(contracts.setIndex(file("Vertrag.ntx")));
        for (const char* state : {"", "                  ", " ", "Fremd"}) {
            ASSERT_TRUE(contracts.append());
            contracts.fieldPut("ADRESSNR", rt::Value("200004"));
            contracts.fieldPut("VERTRAG", rt::Value(state));
        }
        ASSERT_TRUE(contracts.commit());
    }
    const customers::PortfolioTotals t = customers::portfolioTotals(folder_, "200004", {});
    EXPECT_EQ(t.withoutState, 3);
    EXPECT_EQ(t.foreign, 1);
    EXPECT_EQ(t.own, 0);
    // A state no list offers ("storniert") is a state, not none.
    EXPECT_EQ(customers::portfolioTotals(folder_, "200002", {}).withoutState, 0);

    WAEHRUNGSANZEIGE = "EURO";
    INFOANZEIGE = true;
    GETSETGLOBAL("GESELLADRESSNR", "200004");
    openWindow();
    SUBINFO& info = *page().subInfo();
    EXPECT_EQ(info.control("TXTANZAHLVEIGEN")->text(), "0");
    EXPECT_EQ(info.control("TXTANZAHLVFREMD")->text(), "1");
    EXPECT_EQ(info.control("TXTANZAHLVOHNE")->text(), "3");
    EXPECT_EQ(info.control("TXTVOHNE")->text(), "ohne Status");
    // The row fits the column the page gives the panel.
    const gui::Rect row = info.control("TXTVOHNE")->geometry();
    EXPECT_LE(row.y + row.height, info.clientSize().height);
    page().INFOPASSIV();
    EXPECT_EQ(info.control("TXTANZAHLVOHNE")->text(), "---");
}

}  // namespace
