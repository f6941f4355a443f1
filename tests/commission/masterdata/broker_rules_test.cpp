// The broker agreements' rules over real tables: the merge of ProvSV.dbf with the main
// program's brokers, the number widths of the grid and the rewrite of ProvSV.dbf.

#include <gtest/gtest.h>

#include "commission/masterdata/brokerrules.h"
#include "framework/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "schemetest.h"

namespace {

using schemetest::show;

class BrokerRules : public schemetest::SchemeTest {
protected:
    Row agreement(const char* broker, const char* scheme, double reserve, double account) {
        return {{"Vermittler", rt::Value(broker)},
                {"Provision", rt::Value(std::string(scheme) != "")},
                {"Schema", rt::Value(scheme)},
                {"StornoRes", rt::Value(reserve)},
                {"StornoMax", rt::Value(reserve * 100)},
                {"StornoKto", rt::Value(account)}};
    }

    prov::BrokerRows mergedRows() {
        dbf::DbServer agreements;
        dbf::DbServer brokers;
        EXPECT_TRUE(prov::openBrokerAgreements(agreements, data()));
        EXPECT_TRUE(prov::openBrokerTable(brokers, program(), data()));
        std::uint32_t lastCount = 1;
        prov::BrokerRows rows = prov::mergeBrokerRows(
            agreements, &brokers, [&](std::uint32_t counter) { lastCount = counter; });
        EXPECT_EQ(lastCount, 1 + agreements.lastRec() + brokers.lastRec());
        agreements.close();
        brokers.close();
        return rows;
    }

    // The rows as broker|status|scheme|reserve|cap|account.
    static std::vector<std::string> text(const prov::BrokerRows& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows) {
            std::string line;
            for (const rt::Value& value : row) line += (line.empty() ? "" : "|") + show(value);
            out.push_back(line);
        }
        return out;
    }

    std::unique_ptr<grid::ArrayServer> rowSet(prov::BrokerRows rows) {
        auto server = std::make_unique<grid::ArrayServer>(prov::brokerFields(), std::move(rows));
        server->CreateOrder("Server:Vermittler");
        return server;
    }
};

TEST_F(BrokerRules, EveryBrokerWithoutAgreementGetsAnEmptyRow) {
    setBrokers({"300", "100", "200"});
    // Read in broker-number order.
    EXPECT_EQ(text(mergedRows()),
              (std::vector<std::string>{"100|F||0.00|0.00|0.00", "200|F||0.00|0.00|0.00",
                                        "300|F||0.00|0.00|0.00"}));
    EXPECT_TRUE(os::fileExists(data() + "VTemp.NTX"));
}

TEST_F(BrokerRules, StoredAgreementsStayAndPrefixesCountAsPresent) {
    appendRows("ProvSV.dbf", {agreement("100", "Schema 2", 5, 120), agreement("7", "", 0, 0),
                              agreement("7", "Schema 1", 1, 0), agreement("X9", "Schema 4", 2, 0),
                              agreement("", "Schema 5", 3, 0)});
    // 10 begins 100: present. 1000 is longer than 100: new. x9 differs in case from X9: new.
    // 7 has two stored rows, both kept. X9 is no longer a broker of the main program.
    setBrokers({"10", "1000", "7", "x9", "  "});
    EXPECT_EQ(
        text(mergedRows()),
        (std::vector<std::string>{"100|T|Schema 2|5.00|500.00|120.00", "7|F||0.00|0.00|0.00",
                                  "7|T|Schema 1|1.00|100.00|0.00", "X9|T|Schema 4|2.00|200.00|0.00",
                                  "1000|F||0.00|0.00|0.00", "x9|F||0.00|0.00|0.00"}));
}

TEST(BrokerNumbers, NumbersMustFitTheirColumn) {
    struct Case {
        const char* typed;
        int length;
        int decimals;
        bool fits;
    };
    for (const Case& c :
         {Case{"99,99", 5, 2, true}, Case{"100", 5, 2, false}, Case{"-9.99", 5, 2, true},
          Case{"-10", 5, 2, false}, Case{"9.999,99", 7, 2, true}, Case{"10000", 7, 2, false},
          Case{"99999.99", 8, 2, true}, Case{"99999.996", 8, 2, false}, Case{"abc", 5, 2, true}}) {
        EXPECT_EQ(prov::brokerNumberFits(prov::brokerTypedNumber(c.typed), c.length, c.decimals),
                  c.fits)
            << c.typed;
    }
}

TEST(BrokerNumbers, SchemeChoicesAndStatus) {
    ASSERT_EQ(prov::brokerSchemeChoices().size(), 10u);
    EXPECT_EQ(prov::brokerSchemeChoices().front(), " ");
    EXPECT_EQ(prov::brokerSchemeChoices().back(), "Schema 9");
    EXPECT_TRUE(prov::brokerHasAgreement("Schema 3"));
    EXPECT_FALSE(prov::brokerHasAgreement(" "));
    EXPECT_STREQ(prov::brokerStatusIcon(true), "ICOCHK_ON");
    EXPECT_STREQ(prov::brokerStatusIcon(false), "ICOCHK_OFF");
}

TEST_F(BrokerRules, SavingTwiceWritesTheSameRowsWithNewStamps) {
    appendRows("ProvSV.dbf", {agreement("V9", "Schema 9", 4, 50)});
    setBrokers({"V1"});
    auto rows = rowSet(mergedRows());
    {
        rt::FixedClock clock(rt::makeDate(2026, 1, 2), {});
        rt::ScopedClock useClock(clock);
        EXPECT_EQ(prov::saveBrokerAgreements(data(), *rows), "");
    }
    const auto first = tableText("ProvSV.dbf", {"Vermittler", "Provision", "Schema", "StornoRes",
                                                "StornoMax", "StornoKto", "UNameNeu"});
    EXPECT_EQ(first, (std::vector<std::vector<std::string>>{
                         {"V1", "F", "", "0.00", "0.00", "0.00", "PRUEFER"},
                         {"V9", "T", "Schema 9", "4.00", "400.00", "50.00", "PRUEFER"}}));
    EXPECT_EQ(rt::dtos(tableField("ProvSV.dbf", 1, "UDatumAend").asDate()), "20260102");

    ADDGLOBAL("USERNAME", rt::Value("ZWEITER"));
    rt::FixedClock clock(rt::makeDate(2026, 2, 3), {});
    rt::ScopedClock useClock(clock);
    auto again = rowSet(mergedRows());
    EXPECT_EQ(prov::saveBrokerAgreements(data(), *again), "");
    const auto second = tableText("ProvSV.dbf", {"Vermittler", "Provision", "Schema", "StornoRes",
                                                 "StornoMax", "StornoKto", "UNameNeu"});
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1][5], "50.00");
    EXPECT_EQ(second[1][6], "ZWEITER");
    EXPECT_EQ(rt::dtos(tableField("ProvSV.dbf", 2, "UDatumNeu").asDate()), "20260203");
    EXPECT_FALSE(os::fileExists(data() + "ProvSV.TMP"));
    // The index was rebuilt with the new rows.
    dbf::DbServer table;
    ASSERT_TRUE(prov::openBrokerAgreements(table, data()));
    EXPECT_TRUE(table.seek(rt::Value("V9")));
    table.close();
}

TEST_F(BrokerRules, ATableHeldElsewhereIsEmptiedInPlaceAndRefilled) {
    appendRows("ProvSV.dbf", {agreement("ALT", "Schema 1", 1, 0)});
    setBrokers({"NEU"});
    dbf::DbServer elsewhere;
    ASSERT_TRUE(elsewhere.open(data() + "ProvSV.dbf", true));
    auto rows = rowSet(mergedRows());
    EXPECT_EQ(prov::saveBrokerAgreements(data(), *rows), "");
    // The other program still reads the one table, now with the new rows.
    std::vector<std::string> seen;
    for (elsewhere.goTop(); !elsewhere.eof(); elsewhere.skip(1))
        seen.push_back(show(elsewhere.fieldGet("Vermittler")));
    EXPECT_EQ(seen, (std::vector<std::string>{"ALT", "NEU"}));
    elsewhere.close();
    EXPECT_EQ(tableText("ProvSV.dbf", {"Vermittler", "Schema"}),
              (std::vector<std::vector<std::string>>{{"ALT", "Schema 1"}, {"NEU", ""}}));
}

}  // namespace
