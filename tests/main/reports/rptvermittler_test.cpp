// The broker record sheet over the broker table of the test data: which brokers print, the
// password never in clear, notes alone or after the record block, and the broker window's
// record kept.

#include <gtest/gtest.h>

#include "main/reports/rptvermittler.h"
#include "platform/runtime/strings.h"
#include "tests/main/reports/recordtest.h"
#include "tests/platform/report/reporttest.h"

namespace {

using reports::RPTVERMITTLER;

// Builds the five-element choice array in the order the sheet receives it: current broker, all
// brokers, notes, then two values these tests keep fixed at false and 1.0. The flags may overlap:
// with current and all both true the first test expects one page, so current wins.
rt::Value choiceRptvermittler(bool current, bool all, bool notes) {
    return rt::Value::array(
        {rt::Value(current), rt::Value(all), rt::Value(notes), rt::Value(false), rt::Value(1.0)});
}

// The sheets print from the same server the test has open, as they would from the broker window's.
// The record a test stands on therefore decides which broker prints as the current one, and it has
// to be unchanged afterwards.
class BrokerSheet : public recordtest::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        open(brokers_, "Vermitt.dbf", {"Vermitt.ntx"});
        // The builder's brokers V100, V101, V102 (and the sample broker of the schema).
        for (brokers_.goTop(); !brokers_.eof(); brokers_.skip()) {
            const std::string number = rt::trim(brokers_.fieldGet("VERMITTNR").asString());
            if (number == "V101") {
                // V101 gets a stored password here while V100 gets none, so the two can show the
                // mask and the "kein Passwort vergeben" text respectively.
                ASSERT_TRUE(brokers_.fieldPutRaw("PW", "\x8a\x91\x7fX"));
                put(brokers_, {{"MEMO", "Betreut die Region Süd."}, {"KONTONR", "123456"}});
            }
        }
        // The loop has run to the end of the table, so the server is put back on a record before
        // the test uses it.
        brokers_.goTop();
    }
    // Walks the table from the top and returns with the server on the match. FAIL leaves just this
    // helper: after an unknown number the calling test goes on with the server at the end of the
    // table.
    void standOn(const std::string& number) {
        for (brokers_.goTop(); !brokers_.eof(); brokers_.skip())
            if (rt::trim(brokers_.fieldGet("VERMITTNR").asString()) == number) return;
        FAIL() << number;
    }
    std::vector<std::string> numbers(const report::Recorder& rec) {
        std::vector<std::string> list;
        for (const report::Page& page : rec.pages()) {
            const report::TextItem* t = page.findTextContaining("Vermittler-Stammdaten ");
            // The prefix with its blank is 22 characters long and the position counts from 1, so
            // the number starts at 23. A page without the title gives "?", which keeps the list at
            // one entry per page.
            list.push_back(t == nullptr ? "?" : rt::alltrim(rt::substr(t->text, 23)));
        }
        return list;
    }
    dbf::DbServer brokers_;
};

TEST_F(BrokerSheet, TheChoiceNamesTheBrokersAndTheWindowKeepsItsBroker) {
    int total = 0;
    for (brokers_.goTop(); !brokers_.eof(); brokers_.skip()) ++total;
    {
        standOn("V101");
        const std::uint32_t shown = brokers_.recNo();
        RPTVERMITTLER sheet(brokers_, choiceRptvermittler(true, true, false));
        EXPECT_EQ(numbers(*record(sheet, RPTVERMITTLER::frame())),
                  std::vector<std::string>{"V101"});
        EXPECT_EQ(brokers_.recNo(), shown);
    }
    {
        standOn("V102");
        const std::uint32_t shown = brokers_.recNo();
        // Without the current flag the record stood on must not narrow the list: the sheet prints
        // one page per record, starting from V102 or not.
        RPTVERMITTLER sheet(brokers_, choiceRptvermittler(false, true, false));
        const auto rec = record(sheet, RPTVERMITTLER::frame());
        EXPECT_EQ(rec->pageCount(), total);
        const auto list = numbers(*rec);
        EXPECT_NE(std::find(list.begin(), list.end(), "V100"), list.end());
        EXPECT_EQ(brokers_.recNo(), shown);
        // Printing moves through the window's own server, so besides the position it must leave no
        // suspension pending on it.
        EXPECT_EQ(brokers_.suspended(), 0);
    }
}

TEST_F(BrokerSheet, TheRecordBlockShowsTheBrokerButNeverThePassword) {
    standOn("V101");
    RPTVERMITTLER sheet(brokers_, choiceRptvermittler(true, false, false));
    const auto rec = record(sheet, RPTVERMITTLER::frame());
    ASSERT_EQ(rec->pageCount(), 1);
    const report::Page& page = rec->page(1);
    const report::TextItem* title = page.findTextContaining("Vermittler-Stammdaten V101");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text.substr(title->text.size() - 29), std::string(29, ' '));
    EXPECT_EQ(title->font.face, "Courier New");
    EXPECT_TRUE(title->font.bold);
    const report::TextItem& label = recordtest::item(page, "Vorname:");
    const report::TextItem* value = page.findTextContaining("Bärbel");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->y, label.y);
    EXPECT_NEAR(recordtest::cm(label.x), 3.5, 0.02);
    EXPECT_NEAR(recordtest::cm(value->x), 8.5, 0.02);
    EXPECT_EQ(label.font.face, "Arial");
    EXPECT_NE(page.findText("Tarvik-Zugang:"), nullptr);
    // The mask has to be on the page as well, since a missing password line would also hide the
    // password.
    EXPECT_NE(page.findText(std::string(reports::kPasswordMask)), nullptr);
    EXPECT_EQ(page.findText("Notizen:"), nullptr);
    EXPECT_NE(page.findText("Druck: 17. März 2026"), nullptr);

    standOn("V100");
    RPTVERMITTLER other(brokers_, choiceRptvermittler(true, false, false));
    const auto none = record(other, RPTVERMITTLER::frame());
    EXPECT_NE(none->page(1).findText("-- kein Passwort vergeben --"), nullptr);
}

TEST_F(BrokerSheet, NotesAloneOrAfterTheRecordBlock) {
    standOn("V101");
    // With neither current nor all set, the notes still come from the broker stood on. The missing
    // "Wiedervorlage:" label shows that the record block was left out.
    RPTVERMITTLER notesOnly(brokers_, choiceRptvermittler(false, false, true));
    const auto only = record(notesOnly, RPTVERMITTLER::frame());
    ASSERT_EQ(only->pageCount(), 1);
    EXPECT_NE(only->page(1).findText("Notizen:"), nullptr);
    EXPECT_NE(only->page(1).findText("Betreut die Region Süd."), nullptr);
    EXPECT_EQ(only->page(1).findText("Wiedervorlage:"), nullptr);

    RPTVERMITTLER both(brokers_, choiceRptvermittler(true, false, true));
    const auto rec = record(both, RPTVERMITTLER::frame());
    const report::TextItem& block = recordtest::item(rec->page(1), "Tarvik-Zugang:");
    const report::TextItem& notes = recordtest::item(rec->page(1), "Notizen:");
    EXPECT_GT(notes.y, block.y);
}

}  // namespace
