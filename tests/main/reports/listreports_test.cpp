// The column-configured lists: customers and brokers (RPTLISTEADRESS), contracts
// (RPTLISTEVERTRAG) through the recorder on the shared builders' data, into a PDF, and the
// guards of the page loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "main/customers/portfoliototals.h"
#include "main/reports/rptlisteadress.h"
#include "main/reports/rptlistevertrag.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/main/reports/reporttest.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/contractdata.h"

namespace {

using reports::RPTLISTEADRESS;
using reports::RPTLISTEVERTRAG;

class ListReportTest : public rpttest::ReportTest {
protected:
    // Adressen.dbf opened as the customer window opens it (name order 2 needs its indexes).
    void openAddresses() {
        ASSERT_TRUE(addresses_.open(file("Adressen.dbf")));
        for (const char* index :
             {"Adressnr.ntx", "Adrename.ntx", "Adresplz.ntx", "Adresstr.ntx", "Adresort.ntx"})
            ASSERT_TRUE(addresses_.setIndex(file(index)));
        addresses_.setOrder(1);
    }
    void TearDown() override {
        if (addresses_.used()) addresses_.close();
        ReportTest::TearDown();
    }
    // One customer's contracts in force in euros, each with its payment period and premium: the
    // first contract of the data takes the first, further contracts of its customer the others.
    // The contract table stays open with its indexes, on its first row. Gives the customer.
    std::string premiumsOfOneCustomer(
        dbf::DbServer& contracts,
        const std::vector<std::pair<std::string, std::string>>& premiums) {
        EXPECT_TRUE(contracts.open(file("Vertrag.dbf")));
        for (std::string_view index : schema::contractIndexFiles())
            EXPECT_TRUE(contracts.setIndex(folder_ + std::string(index)));
        contracts.setOrder(0);
        contracts.goTop();
        std::string customer = rt::trim(contracts.fieldText("ADRESSNR"));
        EXPECT_TRUE(contracts.rlock());
        contracts.fieldPut("ZAHLWEISE", rt::Value(premiums.front().first));
        contracts.fieldPut("BEITRAG", rt::Value(rt::val(premiums.front().second)));
        contracts.fieldPut("WAEHRUNG", rt::Value("EUR"));
        contracts.fieldPut("VERTRAG", rt::Value("Eigen"));
        EXPECT_TRUE(contracts.commit());
        contracts.unlock();
        for (std::size_t i = 1; i < premiums.size(); ++i)
            rpttest::appendRow(contracts, {{"ADRESSNR", customer},
                                           {"V_NR", std::to_string(900000 + i)},
                                           {"VERTRAG", "Eigen"},
                                           {"ZAHLWEISE", premiums[i].first},
                                           {"BEITRAG", premiums[i].second},
                                           {"WAEHRUNG", "EUR"}});
        return customer;
    }
    // The customer's contract list of column set 3, recorded; columns: its columns.
    report::Recorder printedList(dbf::DbServer& contracts, const std::string& customer,
                                 std::vector<reports::ListColumn>* columns = nullptr) {
        dbf::DbServer owner;
        EXPECT_TRUE(owner.open(file("Adressen.dbf")));
        contracts.goTop();
        RPTLISTEVERTRAG list(nullptr, 0, &contracts, customer, 3, "ADRESS", false, "alle", "alle",
                             &owner);
        if (columns != nullptr) *columns = list.columns();
        return rpttest::recordOf(list);
    }
    dbf::DbServer addresses_;
};

// Centres of the texts, in page order, of the captions named.
std::vector<int> centresOf(const report::Page& page, std::initializer_list<const char*> names) {
    std::vector<int> centres;
    for (const char* name : names) {
        const report::TextItem* t = page.findText(name);
        EXPECT_NE(t, nullptr) << name;
        centres.push_back(t != nullptr ? t->x + t->width / 2 : 0);
    }
    return centres;
}

TEST_F(ListReportTest, CustomerListPrintsTheChosenColumnsOnEveryPageUnderTheirCaptions) {
    build(70);
    rpttest::writeColumnSet(file("SpaltenA.dbf"), 2,
                            {{"Adressnr", "1 8 1 "},
                             {"Nname", "120 2 "},
                             {"Ort", "11510 "},
                             {"PLZ", "1 6 9 "},
                             {"Vname", "020 3 "}});
    openAddresses();
    addresses_.goTo(5);
    RPTLISTEADRESS list(nullptr, 0, &addresses_, 2, "ADRESS");
    // Positions sort as text: " 9" before "10"; the hidden first name is no column.
    ASSERT_EQ(list.columns().size(), 4u);
    EXPECT_EQ(rt::upper(list.columns()[2].caption), "PLZ");
    EXPECT_EQ(rt::upper(list.columns()[3].caption), "ORT");
    EXPECT_EQ(list.columns()[1].width, 20);

    const report::Recorder rec = rpttest::recordOf(list);
    ASSERT_GE(rec.pageCount(), 2);
    // The title's total is the real number of pages.
    EXPECT_EQ(list.pageTotal(), rec.pageCount());
    const std::string total = "/" + std::to_string(rec.pageCount());
    std::vector<std::string> numbers;
    for (int p = 1; p <= rec.pageCount(); ++p) {
        const report::Page& page = rec.page(p);
        EXPECT_TRUE(page.setup().landscape);
        const report::TextItem* title = page.findTextContaining("Interessenten und Kundenliste");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text,
                  "Interessenten und Kundenliste    Seite: " + std::to_string(p) + total);
        EXPECT_EQ(title->font.face, "Courier New");
        EXPECT_TRUE(title->font.bold);
        EXPECT_NE(page.findText("Filter Adressen:  alle Datensätze"), nullptr) << p;
        EXPECT_NE(page.findText(list.columns()[0].caption), nullptr) << "captions on page " << p;
        EXPECT_NE(page.findText("Druck: 17. März 2026"), nullptr) << p;
        // The rows stay inside the print area.
        for (const report::TextItem& t : page.texts()) {
            if (t.text.rfind("Druck:", 0) == 0) continue;
            EXPECT_LE(rpttest::cm(t.y) + 1.0, rpttest::cm(page.setup().areaLength) + 0.01)
                << t.text << " on page " << p;
        }
        for (const report::TextItem& t : page.texts())
            if (t.text.size() == 6 && t.text[0] == '2' &&
                t.text.find_first_not_of("0123456789") == std::string::npos)
                numbers.push_back(t.text);
    }
    // Every customer once, in name order.
    EXPECT_EQ(numbers.size(), 70u);
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), 70u);
    // The window's record and order stay as the list leaves them: on the record it stood on.
    EXPECT_EQ(addresses_.recNo(), 5u);
    EXPECT_EQ(addresses_.order(), 2);

    // Widths: captions are centred in boxes of width x average character width, one average
    // width apart: (8/2 + 1 + 20/2) against (20/2 + 1 + 6/2) average widths.
    const report::Page& first = rec.page(1);
    const std::vector<int> c =
        centresOf(first, {list.columns()[0].caption.c_str(), list.columns()[1].caption.c_str(),
                          list.columns()[2].caption.c_str()});
    EXPECT_NEAR(double(c[1] - c[0]) / (c[2] - c[1]), 15.0 / 14.0, 0.02);
    // A line under each caption.
    EXPECT_GE(first.lines().size(), 4u);
}

// A contract row keeps the first 15 characters of its customer's name; the list prints the name
// the customer table holds, whole, in a column as wide as it.
TEST_F(ListReportTest, ContractListPrintsTheCustomersWholeName) {
    build(12, 30, 150);
    const std::string whole = "Müller-Lüdenscheidt-Oberhausen";
    testdata::renameCustomer(folder_, "200001", whole);
    rpttest::writeColumnSet(file("Spalten.dbf"), 13,
                            {{"Adressnr", "1 6 1 "}, {"Nname", "115 2 "}, {"V_Nr", "1 6 3 "}});
    dbf::DbServer contracts;
    ASSERT_TRUE(contracts.open(file("Vertrag.dbf")));
    dbf::DbServer owner;
    ASSERT_TRUE(owner.open(file("Adressen.dbf")));
    RPTLISTEVERTRAG list(nullptr, 0, &contracts, "200001", 13, "GESELL", true, "alle", "alle",
                         &owner);
    ASSERT_EQ(list.columns().size(), 3u);
    EXPECT_EQ(list.columns()[1].width, int(rt::length(whole)));
    const report::Recorder rec = rpttest::recordOf(list);
    int wholeNames = 0;
    for (int p = 1; p <= rec.pageCount(); ++p)
        for (const report::TextItem& t : rec.page(p).texts()) {
            EXPECT_NE(t.text, rt::left(whole, 15));
            wholeNames += t.text == whole;
        }
    EXPECT_EQ(wholeNames, int(testdata::contractsOf(0, spec_).size()));
}

TEST_F(ListReportTest, ContractListSumsItsAmountsByTheCurrencyOfEachRecord) {
    build(12, 30, 150);
    rpttest::writeColumnSet(file("Spalten.dbf"), 13,
                            {{"Adressnr", "1 6 11"},
                             {"V_Nr", "1 6 2 "},
                             {"Beitrag", "113 3 "},
                             {"Waehrung", "1 4 4 "}});
    dbf::DbServer contracts;
    ASSERT_TRUE(contracts.open(file("Vertrag.dbf")));
    // What the sums must be.
    std::map<std::string, std::int64_t> expected;
    for (contracts.goTop(); !contracts.eof(); contracts.skip(1))
        expected[reports::currencyWordOf(contracts)] +=
            rt::toCents(contracts.fieldGet("BEITRAG").asNumber());
    ASSERT_EQ(expected.size(), 2u) << "the builder mixes EUR and DEM premiums";

    dbf::DbServer owner;
    ASSERT_TRUE(owner.open(file("Adressen.dbf")));
    RPTLISTEVERTRAG list(nullptr, 0, &contracts, "200001", 13, "ADRESS", false, "alle", "alle",
                         &owner);
    ASSERT_EQ(list.columns().size(), 4u);
    EXPECT_TRUE(list.columns()[2].amount);
    const report::Recorder rec = rpttest::recordOf(list);
    ASSERT_GE(rec.pageCount(), 4);
    const report::Page& page1 = rec.page(1);
    EXPECT_NE(page1.findText("Versicherungsverträge für Kunde 200001     Seite: 1"), nullptr);
    EXPECT_NE(page1.findText("Selektion: alle;  Sparte: alle"), nullptr);
    EXPECT_NE(page1.findTextContaining("Verträge von "), nullptr);
    EXPECT_NE(rec.page(2).findText("Versicherungsverträge für Kunde 200001     Seite: 2"), nullptr);
    // Contract list columns are 1.25 average widths per character.
    const std::vector<int> c =
        centresOf(page1, {list.columns()[0].caption.c_str(), list.columns()[1].caption.c_str(),
                          list.columns()[2].caption.c_str()});
    EXPECT_NEAR(double(c[1] - c[0]) / (c[2] - c[1]), (3.75 + 1 + 3.75) / (3.75 + 1 + 8.125), 0.02);

    const report::Page& last = rec.page(rec.pageCount());
    for (const auto& [word, cents] : expected) {
        const report::TextItem* label = last.findText("Summe " + word + " jährlich");
        ASSERT_NE(label, nullptr) << word;
        bool found = false;
        for (const report::TextItem& t : last.texts())
            found = found || (t.y == label->y && t.text == rt::germanAmount(rt::fromCents(cents)));
        EXPECT_TRUE(found) << "sum of " << word;
    }
    // A second run (printing from the preview) starts afresh: the same pages, the same sums.
    const report::Recorder again = rpttest::recordOf(list);
    ASSERT_EQ(again.pageCount(), rec.pageCount());
    EXPECT_EQ(rpttest::textsOf(again.page(again.pageCount())), rpttest::textsOf(last));
}

// A half-yearly instalment is half a year's premium: the print list's sum is the yearly gross
// the customer's info panel shows, and a single premium is summed on its own.
TEST_F(ListReportTest, ThePrintListSumsTheYearsPremiumsAsTheInfoPanelDoes) {
    build(4, 1, 1);
    rpttest::writeColumnSet(file("Spalten.dbf"), 3,
                            {{"V_Nr", "1 6 1 "}, {"Zahlweise", "1 8 2 "}, {"Beitrag", "113 3 "}});
    dbf::DbServer contracts;
    const std::string customer = premiumsOfOneCustomer(
        contracts, {{"1/1 ", "609.88"}, {"1/2", "119"}, {"Einmalbeitrag", "5000"}});

    const report::Recorder rec = printedList(contracts, customer);
    const report::Page& last = rec.page(rec.pageCount());
    const auto sumBeside = [&](const std::string& label) {
        const report::TextItem* l = last.findText(label);
        EXPECT_NE(l, nullptr) << label;
        if (l != nullptr)
            for (const report::TextItem& t : last.texts())
                if (t.y == l->y && &t != l) return t.text;
        return std::string();
    };
    const double yearlyGross =
        customers::portfolioTotals(folder_, customer, customers::DisplayCurrency{}).yearlyGross;
    EXPECT_DOUBLE_EQ(yearlyGross, 847.88);
    EXPECT_EQ(sumBeside("Summe EUR jährlich"), "847,88");
    EXPECT_EQ(sumBeside("Summe EUR einmalig"), "5.000,00");
    // The single premium's cell reads as its sum does, with the thousands point.
    EXPECT_EQ(std::count_if(last.texts().begin(), last.texts().end(),
                            [](const report::TextItem& t) { return t.text == "5.000,00"; }),
              2);
    EXPECT_EQ(last.findText("Summe EUR"), nullptr) << "no sum without its basis";
}

// Premiums as high as their field holds add up to a sum wider than the column the clerk made
// narrow: the sum and the premiums stand whole in the column, the sum on the line of its label,
// and none runs into another text.
TEST_F(ListReportTest, ASumWiderThanItsColumnStandsWholeInIt) {
    build(4, 1, 1);
    rpttest::writeColumnSet(file("Spalten.dbf"), 3,
                            {{"V_Nr", "1 6 1 "}, {"Zahlweise", "1 8 2 "}, {"Beitrag", "1 8 3 "}});
    dbf::DbServer contracts;
    const std::string customer = premiumsOfOneCustomer(
        contracts,
        {{"1/1 ", "9999999999.99"}, {"1/1 ", "9999999999.99"}, {"1/1 ", "9999999999.99"}});
    std::vector<reports::ListColumn> columns;
    const report::Recorder rec = printedList(contracts, customer, &columns);
    const report::Page& last = rec.page(rec.pageCount());
    const report::TextItem* label = last.findText("Summe EUR jährlich");
    ASSERT_NE(label, nullptr);
    const report::TextItem* sum = last.findText("29.999.999.999,97");
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->y + sum->ascent, label->y + label->ascent);
    EXPECT_EQ(reporttest::overlappingTexts(last), std::vector<std::string>{});
    // Within its column: under the caption's rule.
    const report::TextItem* caption = last.findText(columns.at(2).caption);
    ASSERT_NE(caption, nullptr);
    int ruleLeft = 0;
    for (const report::LineItem& l : last.lines())
        if (l.y1 == l.y2 && l.x1 <= caption->x && l.x2 >= caption->x + caption->width)
            ruleLeft = l.x1;
    EXPECT_GE(sum->x, ruleLeft - 2);
}

TEST_F(ListReportTest, BrokerListNeverPrintsThePassword) {
    build(5, 0, 10);
    ASSERT_TRUE(dbf::DbServer::create(file("SpaltenV.dbf"), {{"VermittNr", 'C', 6, 0},
                                                             {"Nname", 'C', 6, 0},
                                                             {"PW", 'C', 6, 0},
                                                             {"Sp_bez", 'C', 15, 0}}));
    rpttest::writeColumnSet(file("SpaltenV.dbf"), 1,
                            {{"VermittNr", "110 1 "}, {"Nname", "120 2 "}, {"PW", "120 3 "}});
    dbf::DbServer brokers;
    ASSERT_TRUE(brokers.open(file("Vermitt.dbf")));
    for (brokers.goTop(); !brokers.eof(); brokers.skip(1)) {
        brokers.fieldPut("PW", rt::Value("geheim"));
        brokers.commit();
    }
    brokers.unlock();
    RPTLISTEADRESS list(nullptr, 0, &brokers, 1, "VERMITT");
    ASSERT_EQ(list.columns().size(), 2u);
    const report::Recorder rec = rpttest::recordOf(list);
    EXPECT_NE(rec.page(1).findText("Vermittlerliste    Seite: 1/1"), nullptr);
    EXPECT_NE(rec.page(1).findText("V100"), nullptr);
    for (int p = 1; p <= rec.pageCount(); ++p) {
        EXPECT_EQ(rec.page(p).findTextContaining("geheim"), nullptr);
        EXPECT_EQ(rec.page(p).findText("PW"), nullptr);
    }
}

// A list whose header leaves no room for a single row.
class CrowdedList : public RPTLISTEADRESS {
public:
    using RPTLISTEADRESS::RPTLISTEADRESS;
    long PRINTPAGEHEADER(fw::RPPRINTER& d, bool draw) override {
        RPTLISTEADRESS::PRINTPAGEHEADER(d, draw);
        d.PROW(d.PRINTAREALENGTH() - 1.5);
        return -1;
    }
};

TEST_F(ListReportTest, APageWhereNothingFitsEndsTheJobWithAMessage) {
    build(10);
    rpttest::writeColumnSet(file("SpaltenA.dbf"), 1, {{"Adressnr", "1 8 1 "}});
    openAddresses();
    CrowdedList list(nullptr, 0, &addresses_, 1, "ADRESS");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "kein Platz");
    const report::Recorder rec = rpttest::recordOf(list);
    EXPECT_EQ(rec.pageCount(), 1);
}

TEST_F(ListReportTest, ListsWriteAReadablePdf) {
    build(40);
    rpttest::writeColumnSet(file("SpaltenA.dbf"), 1,
                            {{"Adressnr", "1 8 1 "}, {"Nname", "120 2 "}, {"Ort", "115 3 "}});
    openAddresses();
    rpttest::writeFirm(folder_);
    RPTLISTEADRESS list(nullptr, 0, &addresses_, 1, "ADRESS");
    const std::string text = rpttest::pdfOf(list, "rptlisteadress");
    // The firm on every page.
    std::size_t pages = 0;
    for (std::size_t at = text.find(rpttest::kFirmSender); at != std::string::npos;
         at = text.find(rpttest::kFirmSender, at + 1))
        ++pages;
    EXPECT_EQ(pages, std::size_t(list.pageTotal())) << text;
    EXPECT_NE(text.find("Interessenten und Kundenliste"), std::string::npos) << text;
    EXPECT_NE(text.find("Seite: 1/" + std::to_string(list.pageTotal())), std::string::npos);
    EXPECT_NE(text.find("Druck: 17. März 2026"), std::string::npos);
    EXPECT_NE(text.find(customers_.front().number), std::string::npos);
}

// A list wider than the page: German captions over every column, and each text inside the
// print area, in a narrower font or, wider still, with the rest of a record on a line of its
// own; read back from the PDF, the street and the postcode and town of a customer are there.
TEST_F(ListReportTest, AWideCustomerListFitsItsPageUnderGermanCaptions) {
    build(12);
    struct WideListCase {
        std::map<std::string, std::string> set;
        std::vector<const char*> captions;
        bool ownLines;  // the record takes more than one line
    };
    const std::vector<WideListCase> cases = {
        {{{"Adressnr", "1 8 1 "},
          {"Anrede", "111 2 "},
          {"Vname", "120 4 "},
          {"Nname", "125 5 "},
          {"Strasse", "130 6 "},
          {"PLZ", "1 5 7 "},
          {"Ort", "125 8 "}},
         {"Kunden-Nr.", "Anrede", "Vorname", "Nachname", "Straße", "PLZ", "Ort"},
         false},
        {{{"Adressnr", "1 8 1 "},
          {"Anrede", "111 2 "},
          {"Titel", "125 3 "},
          {"Vname", "130 4 "},
          {"Nname", "135 5 "},
          {"Strasse", "135 6 "},
          {"PLZ", "1 5 7 "},
          {"Ort", "130 8 "},
          {"TelefonA", "120 9 "},
          {"TelefonD", "15010 "},
          {"Beruf", "13011 "},
          {"Bank", "13012 "},
          {"Kind1", "12013 "}},
         {"Kunden-Nr.", "Titel", "Straße", "E-Mail", "Beruf", "Bank", "1. Kind"},
         true},
    };
    openAddresses();
    std::string street;
    std::string postcode;
    std::string town;
    for (addresses_.goTop(); !addresses_.eof() && street.empty(); addresses_.skip(1)) {
        street = rt::trim(addresses_.fieldGet("STRASSE").asString());
        postcode = rt::trim(addresses_.fieldGet("PLZ").asString());
        town = rt::trim(addresses_.fieldGet("ORT").asString());
    }
    ASSERT_FALSE(street.empty());
    addresses_.close();
    int n = 0;
    for (const WideListCase& c : cases) {
        SCOPED_TRACE(n);
        rpttest::writeColumnSet(file("SpaltenA.dbf"), 1, c.set);
        openAddresses();
        RPTLISTEADRESS list(nullptr, 0, &addresses_, 1, "ADRESS");
        const report::Recorder rec = rpttest::recordOf(list);
        const report::Page& page = rec.page(1);
        for (const char* caption : c.captions)
            EXPECT_NE(page.findText(caption), nullptr) << caption;
        for (const report::TextItem& t : page.texts()) {
            EXPECT_NE(t.text, "ADRESSNR");
            EXPECT_LE(t.x + t.width, page.setup().areaWidth) << t.text;
        }
        const report::TextItem* first = page.findText("Kunden-Nr.");
        const report::TextItem* last = page.findText(c.captions.back());
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->y > first->y, c.ownLines);
        const std::string text = rpttest::pdfOf(list, "rptlisteadress_wide" + std::to_string(n));
        for (const char* caption : c.captions)
            EXPECT_NE(text.find(caption), std::string::npos) << caption << "\n" << text;
        EXPECT_EQ(text.find("ADRESSNR"), std::string::npos);
        for (const std::string& shown : {street, postcode, town})
            EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        addresses_.close();
        ++n;
    }
}

}  // namespace
