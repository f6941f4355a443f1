// The broker agreements' rules over real tables: the merge of ProvSV.dbf with the main
// program's brokers, the number widths of the grid and the write-back of what changed.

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

// Merges the stored broker agreements with the main program's brokers, edits the merged rows and
// saves them back, checking ProvSV.dbf after each step. The tests fill both tables first, then
// either look at the merged rows alone or open a session that keeps table, rows and records
// together. Edits go to the rows and reach the table with the save, so a test can change or lock
// the table in between as another user would. A few tests need no tables and check number widths,
// field sizes and scheme choices.
class BrokerRules : public schemetest::SchemeTest {
protected:
    // The status follows from the scheme, true unless it is empty, and the cap is a hundred times
    // the reserve: reserve 5 gives a cap of 500.00.
    Row agreement(const char* broker, const char* scheme, double reserve, double account) {
        return {{"Vermittler", rt::Value(broker)},
                {"Provision", rt::Value(std::string(scheme) != "")},
                {"Schema", rt::Value(scheme)},
                {"StornoRes", rt::Value(reserve)},
                {"StornoMax", rt::Value(reserve * 100)},
                {"StornoKto", rt::Value(account)}};
    }

    prov::BrokerMerge merged() {
        dbf::DbServer agreements;
        dbf::DbServer brokers;
        EXPECT_TRUE(prov::openBrokerAgreements(agreements, data()));
        EXPECT_TRUE(prov::openBrokerTable(brokers, program()));
        // Starts at 1 so that the check below also holds when both tables are empty and no step is
        // counted.
        std::uint32_t lastCount = 1;
        prov::BrokerMerge merge = prov::mergeBrokerRows(
            agreements, &brokers, [&](std::uint32_t counter) { lastCount = counter; });
        // The counter begins at 1 and moves on once for each record of either table, skipped ones
        // included: 5 agreements and 6 brokers end at 12.
        EXPECT_EQ(lastCount, 1 + agreements.lastRec() + brokers.lastRec());
        // Entry n of records belongs to row n, and the save relies on that pairing.
        EXPECT_EQ(merge.records.size(), merge.rows.size());
        agreements.close();
        brokers.close();
        return merge;
    }
    prov::BrokerRows mergedRows() { return merged().rows; }

    // The rows as broker|status|scheme|reserve|cap|account (the stored columns).
    static std::vector<std::string> text(const prov::BrokerRows& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows) {
            std::string line;
            // Stops before the broker's name, which is the seventh column and is not stored in the
            // agreements table.
            for (int n = 0; n < prov::kBrokerStoredFields; ++n)
                line += (line.empty() ? "" : "|") + show(row[std::size_t(n)]);
            out.push_back(line);
        }
        return out;
    }

    // Takes the rows over and orders them by broker. Record numbers still follow the merge, so
    // they keep matching the session's records.
    std::unique_ptr<grid::ArrayServer> rowSet(prov::BrokerRows rows) {
        auto server = std::make_unique<grid::ArrayServer>(prov::brokerFields(), std::move(rows));
        server->CreateOrder("Server:Vermittler");
        return server;
    }

    // The agreements table as the window holds it, with the merged rows and their records.
    struct Session {
        dbf::DbServer table;
        std::unique_ptr<grid::ArrayServer> rows;
        // Goes with rows entry by entry; the save needs both, so they are filled from the same
        // merge.
        std::vector<prov::BrokerRecord> records;
    };
    // The merge opens and closes its own tables; the session then opens the agreements again and
    // keeps them open, as saving needs the table.
    std::unique_ptr<Session> open() {
        auto session = std::make_unique<Session>();
        prov::BrokerMerge merge = merged();
        EXPECT_TRUE(prov::openBrokerAgreements(session->table, data()));
        session->rows = rowSet(std::move(merge.rows));
        session->records = std::move(merge.records);
        return session;
    }
    // The row of the row set that holds the broker (the merge reads in index order).
    static std::uint32_t rowOf(const Session& s, const char* broker) {
        // Records count from 1 and field 1 is the broker number. With two rows for one broker the
        // first one is returned.
        for (std::uint32_t recno = 1; recno <= s.rows->lastRec(); ++recno) {
            if (show(s.rows->valueAt(recno, 1)) == broker) return recno;
        }
        ADD_FAILURE() << "no row for " << broker;
        return 0;
    }
    // Changes the row set alone; the table keeps its old value until save() is called.
    static void put(Session& s, const char* broker, const char* field, const rt::Value& value) {
        s.rows->goTo(rowOf(s, broker));
        s.rows->fieldPut(field, value);
    }
    static prov::BrokerSaveOutcome save(Session& s) {
        return prov::saveBrokerAgreements(s.table, *s.rows, s.records);
    }
};

TEST_F(BrokerRules, EveryBrokerWithoutAgreementGetsAnEmptyRowWithItsName) {
    setBrokers({"300", "100", "200"});
    {
        dbf::DbServer brokers;
        ASSERT_TRUE(brokers.open(program() + "Vermitt.dbf", false));
        // Record 2 is broker 100, which the index puts first, so the name is expected in rows[0]
        // although it was entered in the second record.
        brokers.goTo(2);
        brokers.fieldPut("Vname", rt::Value("Erika"));
        brokers.fieldPut("Nname", rt::Value("Muster"));
        ASSERT_TRUE(brokers.close());
    }
    const prov::BrokerRows rows = mergedRows();
    // Read in broker-number order.
    EXPECT_EQ(text(rows),
              (std::vector<std::string>{"100|F||0.00|0.00|0.00", "200|F||0.00|0.00|0.00",
                                        "300|F||0.00|0.00|0.00"}));
    EXPECT_EQ(show(rows[0][6]), "Erika Muster");
    // A broker without names gets an empty text, not the blank that joins first and last name.
    EXPECT_EQ(show(rows[1][6]), "");
    // Nothing written into the shared data folder for reading the brokers.
    EXPECT_FALSE(os::fileExists(data() + "VTemp.NTX"));
}

TEST_F(BrokerRules, StoredAgreementsStayAndOnlyTheExactNumberCountsAsPresent) {
    appendRows("ProvSV.dbf", {agreement("100", "Schema 2", 5, 120), agreement("7", "", 0, 0),
                              agreement("7", "Schema 1", 1, 0), agreement("X9", "Schema 4", 2, 0),
                              agreement("", "Schema 5", 3, 0)});
    // 10 only begins 100: a broker of its own. "100 " is 100. 1000 is new. x9 differs in case
    // from X9: new. 7 has two stored rows, both kept. X9 is no longer a broker of the main
    // program.
    setBrokers({"10", "1000", "7", "x9", "  ", "100 "});
    // Stored agreements come first in number order, then the new brokers in theirs. The agreement
    // without a number and the blank broker drop out, so 4 stored and 3 new rows make 7.
    EXPECT_EQ(text(mergedRows()),
              (std::vector<std::string>{"100|T|Schema 2|5.00|500.00|120.00", "7|F||0.00|0.00|0.00",
                                        "7|T|Schema 1|1.00|100.00|0.00",
                                        "X9|T|Schema 4|2.00|200.00|0.00", "10|F||0.00|0.00|0.00",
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
        // Sign and decimal point count towards the width. In 5 places with 2 decimals, 99.99 and
        // -9.99 fit, but 100.00 and -10.00 need 6. The value is rounded first: 99999.996 becomes
        // 100000.00, which is 9 characters for 8 places.
        EXPECT_EQ(prov::brokerNumberFits(prov::brokerTypedNumber(c.typed), c.length, c.decimals),
                  c.fits)
            << c.typed;
    }
}

TEST(BrokerNumbers, TheRowSetHoldsWhatTheTableHolds) {
    // The cap is N8.2 in ProvSV.dbf: caps of 10.000,00 and more must be typed.
    const std::vector<grid::ArrayField>& fields = prov::brokerFields();
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[3].length, 5);
    EXPECT_EQ(fields[4].name, "StornoMax");
    EXPECT_EQ(fields[4].length, 8);
    EXPECT_EQ(fields[5].length, 8);
    // 12.345,67 is read as 12345.67, which fills the 8 places of the cap exactly.
    EXPECT_TRUE(prov::brokerNumberFits(prov::brokerTypedNumber("12.345,67"), fields[4].length,
                                       fields[4].decimals));
}

TEST(BrokerNumbers, SchemeChoicesAndStatus) {
    // One blank choice and Schema 1 to Schema 9 make ten. The blank one stands for a broker
    // without agreement, as the status check below shows.
    ASSERT_EQ(prov::brokerSchemeChoices().size(), 10u);
    EXPECT_EQ(prov::brokerSchemeChoices().front(), " ");
    EXPECT_EQ(prov::brokerSchemeChoices().back(), "Schema 9");
    EXPECT_TRUE(prov::brokerHasAgreement("Schema 3"));
    EXPECT_FALSE(prov::brokerHasAgreement(" "));
    EXPECT_STREQ(prov::brokerStatusIcon(true), "ICOCHK_ON");
    EXPECT_STREQ(prov::brokerStatusIcon(false), "ICOCHK_OFF");
}

TEST_F(BrokerRules, SavingAppendsNewBrokersAndWritesOnlyWhatChanged) {
    appendRows("ProvSV.dbf", {agreement("V9", "Schema 9", 4, 50), agreement("V8", "", 0, 0)});
    setBrokers({"V1"});
    auto s = open();
    {
        rt::FixedClock clock(rt::makeDate(2026, 1, 2), {});
        rt::ScopedClock useClock(clock);
        // V1 exists in the row set alone and has to be appended as record 3. V9 and V8 are
        // unchanged, so their name stamps must stay empty.
        const prov::BrokerSaveOutcome outcome = save(*s);
        EXPECT_TRUE(outcome.notSaved.empty());
        EXPECT_TRUE(outcome.changedElsewhere.empty());
    }
    const std::vector<std::string> fields{"Vermittler", "Provision", "Schema",   "StornoRes",
                                          "StornoMax",  "StornoKto", "UNameNeu", "UNameAend"};
    EXPECT_EQ(tableText("ProvSV.dbf", fields),
              (std::vector<std::vector<std::string>>{
                  {"V9", "T", "Schema 9", "4.00", "400.00", "50.00", "", ""},
                  {"V8", "F", "", "0.00", "0.00", "0.00", "", ""},
                  {"V1", "F", "", "0.00", "0.00", "0.00", "PRUEFER", "PRUEFER"}}));
    EXPECT_EQ(rt::dtos(tableField("ProvSV.dbf", 3, "UDatumNeu").asDate()), "20260102");

    // A second save without changes writes nothing; a changed cap only the cap.
    ADDGLOBAL("USERNAME", rt::Value("ZWEITER"));
    EXPECT_TRUE(save(*s).notSaved.empty());
    EXPECT_EQ(show(tableField("ProvSV.dbf", 3, "UNameAend")), "PRUEFER");
    put(*s, "V9", "StornoMax", rt::Value(12345.67));
    EXPECT_TRUE(save(*s).notSaved.empty());
    EXPECT_EQ(tableText("ProvSV.dbf", fields)[0],
              (std::vector<std::string>{"V9", "T", "Schema 9", "4.00", "12345.67", "50.00", "",
                                        "ZWEITER"}));
    // Still three rows: V1 was recognised as saved and not appended again.
    EXPECT_EQ(tableText("ProvSV.dbf", {"Vermittler"}).size(), 3u);
    // The index follows the rows.
    dbf::DbServer table;
    ASSERT_TRUE(prov::openBrokerAgreements(table, data()));
    EXPECT_TRUE(table.seek(rt::Value("V1")));
    table.close();
}

TEST_F(BrokerRules, AReserveBookedMeanwhileIsNotOverwritten) {
    appendRows("ProvSV.dbf", {agreement("V9", "Schema 9", 4, 50), agreement("V8", "", 0, 10)});
    setBrokers({});
    auto s = open();
    // The settlement raises both reserve accounts while the window is open.
    {
        dbf::DbServer settlement;
        ASSERT_TRUE(settlement.open(data() + "ProvSV.dbf", true));
        for (settlement.goTop(); !settlement.eof(); settlement.skip(1)) {
            // 25 is added to each account, so V9 goes from 50 to 75 and V8 from 10 to 35.
            settlement.fieldPut("StornoKto",
                                rt::Value(settlement.fieldGet("StornoKto").asNumber() + 25));
            ASSERT_TRUE(settlement.commit());
        }
        settlement.close();
    }
    // The user changes V9's scheme, and (as administrator) V8's account too.
    put(*s, "V9", "Schema", rt::Value("Schema 3"));
    // Here the user and the settlement have both changed the same field, while for V9 they changed
    // different ones.
    put(*s, "V8", "StornoKto", rt::Value(0.0));
    const prov::BrokerSaveOutcome outcome = save(*s);
    EXPECT_TRUE(outcome.notSaved.empty());
    EXPECT_EQ(outcome.changedElsewhere, (std::vector<std::string>{"V8"}));
    EXPECT_NE(prov::brokerChangedElsewhereText(outcome).find("V8"), std::string::npos);
    // V9 gets the new scheme and keeps the booked 75.00, as just the edited field is written. For
    // V8 the booked 35.00 wins over the typed 0, and the broker is reported as changed elsewhere.
    EXPECT_EQ(
        tableText("ProvSV.dbf", {"Vermittler", "Schema", "StornoKto"}),
        (std::vector<std::vector<std::string>>{{"V9", "Schema 3", "75.00"}, {"V8", "", "35.00"}}));
    // The row shows what the table holds now.
    EXPECT_EQ(show(s->rows->valueAt(rowOf(*s, "V8"), 6)), "35.00");
}

TEST_F(BrokerRules, ARowLockedElsewhereIsNotSavedAndTheNextSaveWritesIt) {
    appendRows("ProvSV.dbf", {agreement("V9", "Schema 9", 4, 50)});
    setBrokers({});
    auto s = open();
    put(*s, "V9", "StornoRes", rt::Value(7.5));
    dbf::DbServer other;
    ASSERT_TRUE(other.open(data() + "ProvSV.dbf", true));
    ASSERT_TRUE(other.rlock(1));
    const prov::BrokerSaveOutcome outcome = save(*s);
    // The locked row is reported by its broker number and the table still holds the old reserve of
    // 4.00.
    EXPECT_EQ(outcome.notSaved, (std::vector<std::string>{"V9"}));
    EXPECT_NE(prov::brokerNotSavedText(outcome).find("V9"), std::string::npos);
    EXPECT_EQ(tableText("ProvSV.dbf", {"StornoRes"})[0][0], "4.00");
    other.close();
    // No new edit is made before this save: the 7.5 typed earlier is still in the row set and
    // counts as unsaved until a save has written it.
    EXPECT_TRUE(save(*s).notSaved.empty());
    EXPECT_EQ(tableText("ProvSV.dbf", {"StornoRes"})[0][0], "7.50");
}

}  // namespace
