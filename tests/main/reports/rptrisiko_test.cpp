// The risk-key list: groups of the shipped keys with the firm's own keys of their line, every
// own key printed, groups continued under their heading, the page total, the PDF.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/reports/rptrisiko.h"
#include "platform/dbf/dbserver.h"
#include "tests/main/reports/reporttest.h"

namespace {

using reports::RPTRISIKO;

// Checks the risk-key list by writing two key tables and comparing the texts that RPTRISIKO draws
// from them. Risiko.dbf holds the shipped keys and Risiko2.dbf the firm's own; writeKeys has to
// make both before the report runs. A change of line in the order of the shipped keys starts a new
// group, and the own keys of that line follow in it. The tests count texts over whole pages, since
// a key may rightly appear more than once.
struct RiskKey {
    const char* line;
    std::string number;
    const char* name;
};

class RiskListTest : public rpttest::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        build(3, 0, 5);
    }
    // The index exists before the rows are appended, so the order of a list is given by Risikonr
    // and not by the order of the arguments.
    void writeKeys(const char* table, const char* index, const std::vector<RiskKey>& keys,
                   bool withA) {
        std::vector<dbf::FieldSpec> fields;
        // Pushed first, so that "A" becomes the leading field; the table of own keys goes without
        // it.
        if (withA) fields.push_back({"A", 'C', 1, 0});
        fields.push_back({"Verssparte", 'C', 21, 0});
        fields.push_back({"Risikonr", 'C', 5, 0});
        fields.push_back({"Risikobez", 'C', 45, 0});
        ASSERT_TRUE(dbf::DbServer::create(file(table), fields));
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file(table)));
        ASSERT_TRUE(t.createIndex(file(index), "Risikonr"));
        for (const RiskKey& k : keys)
            rpttest::appendRow(
                t, {{"Verssparte", k.line}, {"Risikonr", k.number}, {"Risikobez", k.name}});
        t.close();
    }
    // The texts of every page, one after the other.
    static std::vector<std::string> allTexts(const report::Recorder& rec) {
        std::vector<std::string> all;
        for (int p = 1; p <= rec.pageCount(); ++p)
            for (const std::string& t : rpttest::textsOf(rec.page(p))) all.push_back(t);
        return all;
    }
    // Counts the texts that contain the part; a text holding it twice still adds one.
    static int count(const std::vector<std::string>& texts, const std::string& part) {
        int n = 0;
        for (const std::string& t : texts) n += t.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(RiskListTest, EveryOwnKeyIsPrintedUnderItsLine) {
    // By number the lines run Hausrat, Hausrat, Kraftfahrt, Hausrat: M0004 sorts behind K0003 and
    // therefore opens a second Hausrat group.
    writeKeys("Risiko.dbf", "Risiko.ntx",
              {{"Hausrat", "H0001", "Hausrat Grunddeckung"},
               {"Hausrat", "H0002", "Hausrat Fahrrad"},
               {"Kraftfahrt", "K0003", "Pkw privat"},
               {"Hausrat", "M0004", "Hausrat Glas"}},
              true);
    // Own Hausrat keys not adjacent in key order, and a line with no shipped key.
    writeKeys("Risiko2.dbf", "Risiko2.ntx",
              {{"Hausrat", "X0100", "Eigen Hausrat eins"},
               {"Kraftfahrt", "X0200", "Eigen Kfz"},
               {"Hausrat", "X0300", "Eigen Hausrat zwei"},
               {"Leben", "X0400", "Eigen Leben"}},
              false);
    RPTRISIKO list(nullptr, 0);
    const report::Recorder rec = rpttest::recordOf(list);
    ASSERT_EQ(rec.pageCount(), 1);
    const report::Page& page = rec.page(1);
    const std::vector<std::string> texts = rpttest::textsOf(page);
    // Hausrat forms two groups (H0004 after the Kraftfahrt key); both carry all own keys.
    EXPECT_EQ(count(texts, "Eigen Hausrat eins"), 2);
    // The second own Hausrat key stands behind a Kraftfahrt key, so it would be missing if the
    // search stopped at the first key of another line.
    EXPECT_EQ(count(texts, "Eigen Hausrat zwei"), 2);
    EXPECT_EQ(count(texts, "Eigen Kfz"), 1);
    EXPECT_EQ(count(texts, "Eigen Leben"), 1);
    // One heading for each group with own keys: Hausrat, Kraftfahrt, Hausrat again, and Leben,
    // which has own keys only.
    EXPECT_EQ(count(texts, "Eigenschlüssel:"), 4);
    // Number and name form one text, the five characters of the number followed by five blanks.
    EXPECT_NE(page.findText("H0001     Hausrat Grunddeckung"), nullptr);
    const report::TextItem* title = page.findTextContaining("Risikoschlüssel  Seite: 1/1");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.face, "Courier New");
    EXPECT_TRUE(title->font.bold);
    // Headings bold, keys regular, one line under the other.
    const report::TextItem* heading = page.findTextContaining("Kraftfahrt");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->font.bold);
    const report::TextItem* key = page.findText("K0003     Pkw privat");
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->font.bold);
    EXPECT_GT(key->y, heading->y);
    EXPECT_EQ(key->x, 0);
    EXPECT_NE(page.findText("Druck: 17. März 2026"), nullptr);
}

TEST_F(RiskListTest, ALongLineGoesOnUnderItsHeadingAndTheTotalIsTheRealPageCount) {
    std::vector<RiskKey> shipped;
    for (int i = 0; i < 150; ++i) {
        // Room for the letter, four digits and the closing zero: i = 149 gives "A0149". The
        // leading zeros keep the order by text equal to the order by number.
        char number[6];
        std::snprintf(number, sizeof number, "A%04d", i);
        shipped.push_back({"Unfall", number, "Unfall Stufe"});
    }
    writeKeys("Risiko.dbf", "Risiko.ntx", shipped, true);
    std::vector<RiskKey> own;
    // The same line as the shipped keys, so these 60 keys continue the one group and are cut by a
    // page end themselves.
    for (int i = 0; i < 60; ++i) {
        char number[6];
        std::snprintf(number, sizeof number, "Z%04d", i);
        own.push_back({"Unfall", number, "Eigene Stufe"});
    }
    writeKeys("Risiko2.dbf", "Risiko2.ntx", own, false);
    RPTRISIKO list(nullptr, 0);
    const report::Recorder rec = rpttest::recordOf(list);
    ASSERT_GE(rec.pageCount(), 3);
    // The total is printed on page 1 already, so it has to be known before the last page is drawn;
    // it must match the pages really made.
    EXPECT_EQ(list.pageTotal(), rec.pageCount());
    const std::vector<std::string> all = allTexts(rec);
    // Exact counts over all pages show that a page change neither drops nor repeats a key.
    EXPECT_EQ(count(all, "Unfall Stufe"), 150);
    EXPECT_EQ(count(all, "Eigene Stufe"), 60);
    for (int p = 1; p <= rec.pageCount(); ++p) {
        const report::Page& page = rec.page(p);
        EXPECT_NE(page.findTextContaining("Seite: " + std::to_string(p) + "/" +
                                          std::to_string(rec.pageCount())),
                  nullptr);
        // Every page begins with the line's heading, bold, right under the title.
        std::vector<std::string> texts;
        // Empty texts are left out so that the positions are fixed: 0 is the title and 1 the
        // heading.
        for (const std::string& t : rpttest::textsOf(page))
            if (!t.empty()) texts.push_back(t);
        ASSERT_GE(texts.size(), 2u);
        // The heading keeps the blank padding of the Verssparte field, so the comparison includes
        // it.
        EXPECT_EQ(texts[1], "Unfall               ") << "page " << p;
        for (const report::TextItem& t : page.texts()) {
            // The footer is exempt from the limit; every other text must stay within the print
            // area.
            if (t.text.rfind("Druck:", 0) == 0) continue;
            EXPECT_LE(rpttest::cm(t.y), rpttest::cm(page.setup().areaLength)) << t.text;
        }
    }
    // The own keys cut by a page end go on under the heading and "Eigenschlüssel:".
    const report::Page& last = rec.page(rec.pageCount());
    EXPECT_NE(last.findText("Eigenschlüssel:"), nullptr);
    // The same list object runs a second time, now into a PDF, so the first run must not have used
    // it up.
    const std::string text = rpttest::pdfOf(list, "rptrisiko");
    EXPECT_NE(text.find("Seite: 1/"), std::string::npos) << text;
    // A0149 is the last shipped key; finding it shows that the PDF goes on past the first pages.
    EXPECT_NE(text.find("A0149     Unfall Stufe"), std::string::npos);
}

TEST_F(RiskListTest, EmptyTablesGiveOnePageWithTitleAndFooter) {
    // Both tables exist but have no rows: no group is formed, yet one page must come out, counted
    // as 1/1.
    writeKeys("Risiko.dbf", "Risiko.ntx", {}, true);
    writeKeys("Risiko2.dbf", "Risiko2.ntx", {}, false);
    RPTRISIKO list(nullptr, 0);
    const report::Recorder rec = rpttest::recordOf(list);
    ASSERT_EQ(rec.pageCount(), 1);
    EXPECT_NE(rec.page(1).findTextContaining("Seite: 1/1"), nullptr);
    EXPECT_NE(rec.page(1).findText("Druck: 17. März 2026"), nullptr);
}

}  // namespace
