// The claim record sheet over the scratch copy of a contract's claims: one claim a page with
// its own header, footer and currency, the customer heading for a customer's list, the
// contract found by its key, and a long course of events continued under the police block.

#include <gtest/gtest.h>

#include "main/reports/rptschaden.h"
#include "platform/runtime/strings.h"
#include "tests/main/reports/recordtest.h"

namespace {

using reports::RPTSCHADEN;

class ClaimSheet : public recordtest::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        for (const testdata::Contract& c : contracts_)
            if (c.claims >= 3 && !c.insurer.empty()) {
                contract_ = c;
                break;
            }
        ASSERT_GE(contract_.claims, 3);
        open(customer_, "Adressen.dbf", {"Adressnr.ntx"});
        ASSERT_TRUE(customer_.seek(rt::Value(contract_.adressnr)));
        put(customer_, {{"MAKLERAUF", "privat nat."}, {"ANREDE", "Herr"}, {"TITEL", ""}});
        setContract(contract_.number, {{"ORT_S_FZKZ", "Lindenweg 4"}, {"PERSON", "Familie"}});
    }
    void setContract(int number, const recordtest::Fields& fields) {
        dbf::DbServer contracts;
        open(contracts, "Vertrag.dbf");
        for (; !contracts.eof(); contracts.skip())
            if (contracts.fieldGet("V_NR").asNumber() == number) return put(contracts, fields);
        FAIL() << number;
    }
    // The first page of each claim: the one with the claim block.
    static std::vector<const report::Page*> firstPages(const report::Recorder& rec) {
        std::vector<const report::Page*> pages;
        for (const report::Page& page : rec.pages())
            if (page.findText("interne Schadennummer:") != nullptr) pages.push_back(&page);
        return pages;
    }
    testdata::Contract contract_;
    dbf::DbServer customer_;
};

TEST_F(ClaimSheet, EachClaimOnItsOwnPageWithItsHeaderFooterAndCurrency) {
    dbf::DbServer temp;
    copyClaims(contract_.number, temp);
    const char* const currencies[] = {"EUR", "ATS", "DEM"};
    int k = 0;
    for (temp.goTop(); !temp.eof() && k < 3; temp.skip(), ++k)
        put(temp, {{"WAEHRUNG", currencies[k]},
                   {"SBVERRBETR", k == 2 ? 1250.0 : 250.0},
                   {"SBVERRDAT", rt::makeDate(2025, 4, 1 + k)},
                   {"ANGELEGT", rt::makeDate(2024, 1, 1 + k)},
                   // An empty time as the claim dialog's time edit stores it.
                   {"SCHADENZEI", k == 0 ? "14:30" : "  :  "}});
    temp.goTop();
    RPTSCHADEN sheet(temp, rt::Value(rt::Symbol("ADRESS")), &customer_);
    const auto rec = record(sheet, RPTSCHADEN::frame());
    // The claim block, the expert and the police take more than a page: each claim goes on on
    // a second page instead of running past the print area.
    const auto first = firstPages(*rec);
    ASSERT_EQ(int(first.size()), contract_.claims);
    EXPECT_EQ(rec->pageCount(), 2 * contract_.claims);
    for (const report::Page& page : rec->pages())
        for (const report::TextItem& t : page.texts()) {
            if (t.font.pointSize > 9) {
                EXPECT_LE(t.y, page.setup().areaLength) << t.text;
            }
        }
    const char* const words[] = {"EUR", "ATS", "DM"};
    for (int n = 1; n <= 3; ++n) {
        const report::Page& page = *first[n - 1];
        // The claim's continuation page carries its dates too.
        EXPECT_NE(
            rec->page(page.number() + 1)
                .findText("angelegt: 0" + std::to_string(n) + ".01.2024 geändert:           "),
            nullptr)
            << n;
        const report::TextItem& title = recordtest::item(
            page, "Schaden: " + rt::padR(contract_.line, 21) + std::string(29, ' '));
        EXPECT_EQ(title.font.face, "Courier New");
        EXPECT_NE(
            page.findText("angelegt: 0" + std::to_string(n) + ".01.2024 geändert:           "),
            nullptr)
            << n;
        // Amounts right-aligned in their width, with the thousands point.
        const std::string deductible = "0" + std::to_string(n) + ".04.2025  " + words[n - 1] +
                                       (n == 3 ? "    1.250,00" : "      250,00");
        const report::TextItem& amount = recordtest::item(page, deductible);
        EXPECT_NEAR(recordtest::cm(amount.x), 6, 0.02);
        EXPECT_EQ(amount.y, recordtest::item(page, "Selbstbehalt verrechnet am/von:").y);
        EXPECT_NE(page.findText("Maklerauftrag: privat national"), nullptr);
        const std::string customerLine = contract_.adressnr + " / Schaden von Herrn ";
        const report::TextItem* heading = page.findTextContaining(customerLine);
        ASSERT_NE(heading, nullptr);
        EXPECT_NE(heading->text.find(", geboren am: "), std::string::npos);
        EXPECT_NE(page.findTextContaining("Lindenweg 4"), nullptr);
    }
    EXPECT_NE(first[0]->findTextContaining("  14:30 Uhr"), nullptr);
    EXPECT_EQ(first[1]->findTextContaining(" Uhr"), nullptr);
    // The job closes the scratch copy.
    EXPECT_FALSE(temp.used());
}

TEST_F(ClaimSheet, AClaimWithoutItsContractPrintsNoOtherContract) {
    // The customer's contract stands behind 105 further contracts in key order, and a second
    // claim names a contract that does not exist.
    {
        dbf::DbServer contracts;
        open(contracts, "Vertrag.dbf", {"Vertrag.ntx"});
        contracts.beginBulk();
        for (int i = 0; i < 105; ++i)
            append(contracts, {{"ADRESSNR", contract_.adressnr},
                               {"NNAME", "Aaa"},
                               {"V_NR", 5000.0 + i},
                               {"ORT_S_FZKZ", "Fremdort " + std::to_string(i)}});
        contracts.endBulk();
    }
    dbf::DbServer temp;
    copyClaims(contract_.number, temp);
    temp.goTop();
    temp.skip();
    put(temp, {{"V_NR", 9999.0}});
    temp.goTop();
    RPTSCHADEN sheet(temp, rt::Value(rt::Symbol("GESELL")), nullptr);
    const auto rec = record(sheet, RPTSCHADEN::frame());
    const auto first = firstPages(*rec);
    ASSERT_GE(first.size(), 2u);
    EXPECT_NE(first[0]->findTextContaining("Lindenweg 4"), nullptr);
    const std::string second =
        recordtest::textOf(*first[1]) + recordtest::textOf(rec->page(first[1]->number() + 1));
    EXPECT_EQ(second.find("Fremdort"), std::string::npos);
    EXPECT_EQ(second.find("Lindenweg"), std::string::npos);
    // An insurer's list: no customer heading.
    EXPECT_EQ(second.find("Maklerauftrag"), std::string::npos);
    EXPECT_EQ(second.find("/ Schaden von"), std::string::npos);
}

TEST_F(ClaimSheet, ALongCourseOfEventsGoesOnUnderThePoliceBlock) {
    dbf::DbServer temp;
    copyClaims(contract_.number, temp);
    std::string course;
    for (int i = 1; i <= 120; ++i) course += "Hergangzeile " + std::to_string(i) + "\r\n";
    temp.goTop();
    put(temp,
        {{"HERGANG", course}, {"NOTIZEN", "Gutachter beauftragt."}, {"PANREDE", "Polizei Mitte"}});
    temp.goTop();
    RPTSCHADEN sheet(temp, rt::Value(rt::Symbol("ADRESS")), &customer_);
    const auto rec = record(sheet, RPTSCHADEN::frame());
    ASSERT_GE(rec->pageCount(), contract_.claims + 2);
    const std::string all = recordtest::textOf(*rec);
    for (int i = 1; i <= 120; ++i) {
        const std::string line = "\nHergangzeile " + std::to_string(i) + "\n";
        const auto first = all.find(line);
        ASSERT_NE(first, std::string::npos) << i;
        EXPECT_EQ(all.find(line, first + 1), std::string::npos) << i;
    }
    // The page with the last line: the heading lines, the police block, then the lines.
    const report::Page* last = nullptr;
    for (const report::Page& page : rec->pages())
        if (page.findText("Hergangzeile 120") != nullptr) last = &page;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->findText("interne Schadennummer:"), nullptr);
    const report::TextItem& police = recordtest::item(*last, "Polizeidienststelle:");
    const report::TextItem* line = last->findTextContaining("Hergangzeile");
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->y, police.y);
    EXPECT_NE(last->findTextContaining("/ Schaden von"), nullptr);
    EXPECT_NE(last->findTextContaining("Polizei Mitte"), nullptr);
    for (const report::Page& page : rec->pages())
        for (const report::TextItem& t : page.texts())
            if (t.font.pointSize > 9) {
                EXPECT_LE(t.y, page.setup().areaLength) << t.text;
            }
    EXPECT_NE(all.find("\nGutachter beauftragt.\n"), std::string::npos);
}

}  // namespace
