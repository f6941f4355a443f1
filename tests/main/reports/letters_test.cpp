// The three letters: the claim notice to the insurer, the policy cover letter to the customer
// and the change notice to every insurer of the customer's active contracts. Each is entered
// in the document register exactly once when really printed, never in preview; every entry
// names its customer. A long letter goes on on a further page.

#include <QFileInfo>

#include <regex>

#include <gtest/gtest.h>

#include "framework/firmname.h"
#include "main/reports/rptmitteilung.h"
#include "main/reports/rptpolicenversand.h"
#include "main/reports/rptschadenanzeige.h"
#include "main/shell/programvariables.h"
#include "platform/report/pdftarget.h"
#include "platform/runtime/strings.h"
#include "tests/main/reports/recordtest.h"
#include "tests/platform/report/reporttest.h"

namespace {

using report::OutputKind;
using reports::RPTMITTEILUNG;
using reports::RPTPOLICENVERSAND;
using reports::RPTSCHADENANZEIGE;

// Gives each test one contract whose claims, insurer and line suit all the letters, and a customer
// server already standing on that contract's customer. The tests build a letter from these
// servers, record it as a preview or a print, and compare both the pages and the rows of the
// document register.
class Letters : public recordtest::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        // Two claims are needed because the first test reports the second one, and the insurer's
        // name is looked up on paper. rfind with position 0 matches only at the start, so this
        // passes over lines beginning with "Kraftfahrt"; the claim notice test expects no
        // "KFZ-Schaden:" block.
        for (const testdata::Contract& c : contracts_)
            if (c.claims >= 2 && !c.insurer.empty() && c.line.rfind("Kraftfahrt", 0) != 0) {
                contract_ = c;
                break;
            }
        // Stops the setup when no contract matched, and gtest then does not run the test body.
        ASSERT_GE(contract_.claims, 2);
        open(customer_, "Adressen.dbf", {"Adressnr.ntx"});
        ASSERT_TRUE(customer_.seek(rt::Value(contract_.adressnr)));
    }
    // Walks the table record by record and returns with the server standing on the wanted
    // contract, which is the position the cover letter is built from. Reaching the end is a fatal
    // failure that shows the number; the FAIL macro needs the void return type.
    void standOnContract(dbf::DbServer& contracts, int number) {
        open(contracts, "Vertrag.dbf");
        for (; !contracts.eof(); contracts.skip())
            if (contracts.fieldGet("V_NR").asNumber() == number) return;
        FAIL() << number;
    }
    // A course of events of 80 lines, "Ablauf 1" to "Ablauf 80", into the claim.
    void putLongCourse(dbf::DbServer& claims) {
        std::string course;
        // Each line ends in CR LF, so the letter gets 80 separate lines, enough to push the text
        // past the first page.
        for (int i = 1; i <= 80; ++i) course += "Ablauf " + std::to_string(i) + "\r\n";
        put(claims, {{"HERGANG", course}});
    }
    testdata::Contract contract_;
    dbf::DbServer customer_;
};

TEST_F(Letters, TheClaimNoticeReportsTheChosenClaimAndIsRegisteredOnceWhenPrinted) {
    dbf::DbServer temp;
    copyClaims(contract_.number, temp);
    temp.goTop();
    temp.skip();
    // Edits the second record, and the letter below is asked for claim 2. Finding "S-2-4711" on
    // the page therefore shows that the letter picked the claim by its number.
    put(temp, {{"SCHADENNR", "S-2-4711"}, {"HERGANG", "Wasser trat aus der Leitung aus."}});
    RPTSCHADENANZEIGE letter(temp, rt::Value(rt::Symbol("ADRESS")), true, 2);

    // The preview comes first, while the register is still empty, so an entry made by previewing
    // would show up at once.
    const auto preview = record(letter, RPTSCHADENANZEIGE::frame(), OutputKind::Preview);
    ASSERT_EQ(preview->pageCount(), 1);
    EXPECT_TRUE(registerRows().empty());
    const report::Page& page = preview->page(1);
    EXPECT_NE(page.findText(contract_.insurer + " Versicherung AG"), nullptr);
    const report::TextItem& subject = recordtest::item(page, "Schadenanzeige");
    EXPECT_EQ(subject.font.pointSize, 12);
    EXPECT_TRUE(subject.font.bold);
    const report::TextItem& date = recordtest::item(page, "17.03.2026");
    // The date shares the subject's line but stands at 14 cm in 11 point, against the subject's
    // bold 12 point.
    EXPECT_EQ(date.y, subject.y);
    EXPECT_NEAR(recordtest::cm(date.x), 14, 0.02);
    EXPECT_EQ(date.font.pointSize, 11);
    EXPECT_NE(page.findTextContaining("Schadennummer: S-2-4711"), nullptr);
    EXPECT_NE(page.findText("Wasser trat aus der Leitung aus."), nullptr);
    EXPECT_EQ(page.findText("KFZ-Schaden:"), nullptr);
    EXPECT_NE(page.findText("Quendor Versicherungsmakler GmbH"), nullptr);

    // Prints the same letter object again. Only the effect on the register matters here, so the
    // recording is dropped.
    record(letter, RPTSCHADENANZEIGE::frame(), OutputKind::Print);
    const auto rows = registerRows();
    ASSERT_EQ(rows.size(), 1u);
    // The first number is still free because the preview used none.
    EXPECT_EQ(rows[0].at("DOKNR"), "1");
    EXPECT_EQ(rows[0].at("DURSPRUNG"), "G");
    EXPECT_EQ(rows[0].at("ADRESSNR"), contract_.adressnr);
    EXPECT_EQ(rows[0].at("GESELL"), contract_.insurer);
    EXPECT_EQ(rows[0].at("VERSANDART"), "Brief");
    EXPECT_EQ(rows[0].at("DATUM"), "17.03.2026");
    // Comparing rfind(..., 0) with 0 tests a prefix; what follows "für " is left open.
    EXPECT_EQ(rows[0].at("DOKTITEL").rfind("Schadensmeldung an " + contract_.insurer + " für ", 0),
              0u);
}

TEST_F(Letters, ALongCourseOfEventsGoesOnAndTheClosingFollowsIt) {
    dbf::DbServer temp;
    copyClaims(contract_.number, temp);
    putLongCourse(temp);
    // Reads the number from the very record that received the long text, so the letter is sure to
    // report that claim.
    const int number = int(temp.fieldGet("SCHADZAHL").asNumber());
    RPTSCHADENANZEIGE letter(temp, rt::Value(rt::Symbol("ADRESS")), false, number);
    const auto rec = record(letter, RPTSCHADENANZEIGE::frame(), OutputKind::Print);
    ASSERT_GE(rec->pageCount(), 2);
    const report::Page& second = rec->page(2);
    // The heading is repeated on the continuation page, while the salutation stays on the first.
    EXPECT_NE(second.findText("Schadenhergang:"), nullptr);
    EXPECT_EQ(second.findText("Sehr geehrte Damen und Herren,"), nullptr);
    const std::string all = recordtest::textOf(*rec);
    // The line breaks on both sides keep "Ablauf 1" from being found inside "Ablauf 10", so each
    // of the 80 lines must be there in its own right.
    for (int i = 1; i <= 80; ++i)
        EXPECT_NE(all.find("\nAblauf " + std::to_string(i) + "\n"), std::string::npos) << i;
    const report::Page& last = rec->page(rec->pageCount());
    EXPECT_NE(last.findText("Mit freundlichen Grüßen"), nullptr);
    // No text on any page may start below the printable area, which is how an overrun at the page
    // break would show.
    for (const report::Page& page : rec->pages())
        for (const report::TextItem& t : page.texts())
            EXPECT_LE(t.y, page.setup().areaLength) << t.text;
    // The entry counts the letter, not its pages.
    EXPECT_EQ(registerRows().size(), 1u);
}

TEST_F(Letters, ThePolicyCoverLetterGoesToTheCustomerAndIsRegistered) {
    // "Firma" leads to the general salutation and appears in the register title below; with an
    // empty country the town line is expected to begin with the postcode.
    put(customer_, {{"LAND", ""}, {"ANREDE", "Firma"}});
    dbf::DbServer contracts;
    standOnContract(contracts, contract_.number);
    // The letter works on the caller's server, so the record it stands on is noted here and
    // compared after printing.
    const std::uint32_t customerRecord = customer_.recNo();
    RPTPOLICENVERSAND letter(customer_, contracts);
    const auto rec = record(letter, RPTPOLICENVERSAND::frame(), OutputKind::Print);
    ASSERT_EQ(rec->pageCount(), 1);
    const report::Page& page = rec->page(1);
    EXPECT_NE(page.findText("Sehr geehrte Damen und Herren,"), nullptr);
    EXPECT_NE(page.findTextContaining("Versicherungsschein-Nr.: " + contract_.policy), nullptr);
    const report::TextItem* town =
        page.findTextContaining(rt::trim(customer_.fieldGet("ORT").asString()));
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->text.rfind(rt::trim(customer_.fieldGet("PLZ").asString()), 0), 0u);
    EXPECT_EQ(customer_.recNo(), customerRecord);
    const auto rows = registerRows();
    ASSERT_EQ(rows.size(), 1u);
    // "K" marks the letter to the customer, where the letters to insurers are entered with "G".
    EXPECT_EQ(rows[0].at("DURSPRUNG"), "K");
    EXPECT_EQ(rows[0].at("ADRESSNR"), contract_.adressnr);
    EXPECT_EQ(rows[0].at("VERSSPARTE"), contract_.line);
    EXPECT_EQ(rows[0].at("DOKTITEL").rfind("Policenversand an Firma ", 0), 0u);

    // Previewing after the print must leave the count at one, whichever of the two comes first.
    record(letter, RPTPOLICENVERSAND::frame(), OutputKind::Preview);
    EXPECT_EQ(registerRows().size(), 1u);
}

TEST_F(Letters, TheChangeNoticeWritesOneLetterPerInsurerEachRegisteredUnderTheCustomer) {
    // Two active contracts at two insurers, one contract in a state that takes no part.
    const std::string nr = contract_.adressnr;
    {
        dbf::DbServer contracts;
        open(contracts, "Vertrag.dbf", {"Vertrag.ntx"});
        // The seek finds the customer's first contract and the index keeps the others next to it,
        // so the walk ends at the first foreign number. The field is trimmed because it may be
        // padded. Setting all of these to "storniert" leaves only the contracts appended below to
        // decide the result.
        for (contracts.seek(rt::Value(nr));
             !contracts.eof() && rt::trim(contracts.fieldGet("ADRESSNR").asString()) == nr;
             contracts.skip())
            put(contracts, {{"VERTRAG", "storniert"}});
        append(contracts, {{"ADRESSNR", nr},
                           {"VERTRAG", "Eigen"},
                           {"GESELL", "Alpha"},
                           {"VERSSPARTE", "Hausrat"},
                           {"VERSNR", "H-1"},
                           {"V_NR", 7001.0}});
        append(contracts, {{"ADRESSNR", nr},
                           {"VERTRAG", "ruht-beitragsfrei"},
                           {"GESELL", "Beta"},
                           {"VERSSPARTE", "Leben"},
                           {"VERSNR", "L-2"},
                           {"V_NR", 7002.0}});
        // "Alpha-Test" is the state that takes no part: neither a page nor a register row may come
        // from it, and its policy number X-3 must appear nowhere.
        append(contracts, {{"ADRESSNR", nr},
                           {"VERTRAG", "Alpha-Test"},
                           {"GESELL", "Gamma"},
                           {"VERSSPARTE", "Hausrat"},
                           {"VERSNR", "X-3"},
                           {"V_NR", 7003.0}});
    }
    // The insurer records carry a branch that goes with the contract's line: "Sach" for the
    // Hausrat contract, "LV" for the Leben contract. The address on each page shows that the right
    // record was found.
    append("Gesell.dbf", {"Gesell.ntx"},
           {{"GESELL", "Alpha"}, {"SPARTE", "Sach"}, {"HVFIRMA1", "Alpha Direktion"}});
    append("Gesell.dbf", {"Gesell.ntx"},
           {{"GESELL", "Beta"}, {"SPARTE", "LV"}, {"HVFIRMA1", "Beta Leben Direktion"}});
    // The insurer window's working list is open elsewhere and must stay as it is.
    createLike("GesTemp.dbf", "Gesell.dbf");
    dbf::DbServer workList;
    open(workList, "GesTemp.dbf");
    // The working list holds a different address for Alpha, so the letter would betray itself if
    // it took its address from here instead of from Gesell.dbf.
    append(workList, {{"GESELL", "Alpha"}, {"SPARTE", "Sach"}, {"HVFIRMA1", "Alte Anschrift"}});
    // Taken after the append, so that only a write made by the letter can change the time compared
    // at the end.
    const auto before = QFileInfo(QString::fromStdString(file("GesTemp.dbf"))).lastModified();

    customer_.seek(rt::Value(nr));
    // The fifth and the ninth of eleven flags are set, and they yield exactly two changed items.
    // "'Name '" keeps its trailing blank, both here and in the register title.
    const rt::Value choice =
        rt::Value::array({rt::Value(false), rt::Value(false), rt::Value(false), rt::Value(false),
                          rt::Value(true), rt::Value(false), rt::Value(false), rt::Value(false),
                          rt::Value(true), rt::Value(false), rt::Value(false)});
    RPTMITTEILUNG letter(customer_, choice, true);
    EXPECT_EQ(letter.changedItems(), "'Adresse' 'Name '");
    const auto rec = record(letter, RPTMITTEILUNG::frame(), OutputKind::Print);
    // One page for each of the two insurers; the cancelled contracts and the one at Gamma add
    // none.
    ASSERT_EQ(rec->pageCount(), 2);
    EXPECT_NE(rec->page(1).findText("Alpha Direktion"), nullptr);
    EXPECT_NE(rec->page(1).findText("H-1"), nullptr);
    // Each insurer sees only its own contracts, so Beta's policy number must not stand on Alpha's
    // page.
    EXPECT_EQ(rec->page(1).findText("L-2"), nullptr);
    EXPECT_NE(rec->page(2).findText("Beta Leben Direktion"), nullptr);
    EXPECT_EQ(recordtest::textOf(*rec).find("X-3"), std::string::npos);
    const report::TextItem& mark = recordtest::item(rec->page(1), "X");
    EXPECT_TRUE(mark.font.bold);
    // The cross is tied to its item by height: it must stand on the same line as "Anschrift".
    EXPECT_EQ(mark.y, recordtest::item(rec->page(1), "Anschrift").y);

    const auto rows = registerRows();
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        // The letters go to insurers, yet each row is filed under the customer's number.
        EXPECT_EQ(row.at("ADRESSNR"), nr);
        EXPECT_EQ(row.at("DURSPRUNG"), "G");
        EXPECT_EQ(row.at("DOKTITEL"), "Änderung von - 'Adresse' 'Name '");
    }
    EXPECT_EQ(rows[0].at("GESELL"), "Alpha");
    EXPECT_EQ(rows[1].at("GESELL"), "Beta");
    EXPECT_EQ(QFileInfo(QString::fromStdString(file("GesTemp.dbf"))).lastModified(), before);
    // The single record is still there, so the list was neither emptied nor refilled while it was
    // open here.
    EXPECT_EQ(workList.countVisible(), 1u);
}

// The claim notice, the policy cover letter and the change notice go out on the firm's paper:
// its letterhead heads the first page; a claim notice going on over a further page carries it
// once.
TEST_F(Letters, EachLetterBearsTheFirmsLetterhead) {
    // Comes before any letter is built, since the address is what the checks below look for on the
    // paper.
    giveFirmAnAddress();
    {
        SCOPED_TRACE("claim notice");
        dbf::DbServer temp;
        copyClaims(contract_.number, temp);
        putLongCourse(temp);
        const int number = int(temp.fieldGet("SCHADZAHL").asNumber());
        RPTSCHADENANZEIGE letter(temp, rt::Value(rt::Symbol("ADRESS")), false, number);
        const auto rec = record(letter, RPTSCHADENANZEIGE::frame(), OutputKind::Preview);
        ASSERT_GE(rec->pageCount(), 2);
        recordtest::expectFirmLetterhead(rec->page(1));
        // Continuation pages are recognised by the missing firm address.
        for (int p = 2; p <= rec->pageCount(); ++p)
            EXPECT_EQ(rec->page(p).findText(recordtest::kFirmAddress), nullptr) << p;
    }
    {
        SCOPED_TRACE("policy cover letter");
        dbf::DbServer contracts;
        standOnContract(contracts, contract_.number);
        RPTPOLICENVERSAND letter(customer_, contracts);
        const auto rec = record(letter, RPTPOLICENVERSAND::frame(), OutputKind::Preview);
        recordtest::expectFirmLetterhead(rec->page(1));
    }
    {
        SCOPED_TRACE("change notice");
        // The customer's existing contracts stay as they are here, so the number of letters is not
        // fixed; that is why the test asks for at least one page and checks the first.
        append("Vertrag.dbf", {"Vertrag.ntx"},
               {{"ADRESSNR", contract_.adressnr},
                {"VERTRAG", "Eigen"},
                {"GESELL", "Alpha"},
                {"VERSSPARTE", "Hausrat"},
                {"VERSNR", "H-1"},
                {"V_NR", 7001.0}});
        append("Gesell.dbf", {"Gesell.ntx"},
               {{"GESELL", "Alpha"}, {"SPARTE", "Sach"}, {"HVFIRMA1", "Alpha Direktion"}});
        const rt::Value choice = rt::Value::array(
            {rt::Value(false), rt::Value(false), rt::Value(false), rt::Value(false),
             rt::Value(true), rt::Value(false), rt::Value(false), rt::Value(false),
             rt::Value(false), rt::Value(false), rt::Value(false)});
        RPTMITTEILUNG letter(customer_, choice, true);
        const auto rec = record(letter, RPTMITTEILUNG::frame(), OutputKind::Preview);
        ASSERT_GE(rec->pageCount(), 1);
        recordtest::expectFirmLetterhead(rec->page(1));
    }
}

TEST_F(Letters, ThePdfOfAClaimNoticeReadsBack) {
    dbf::DbServer temp;
    copyClaims(contract_.number, temp);
    temp.goTop();
    // Blank hours and minutes around the colon are how an empty time is stored; the letter must
    // then leave out "Uhr" as well.
    put(temp, {{"SCHADENZEI", "  :  "}});
    RPTSCHADENANZEIGE letter(temp, rt::Value(rt::Symbol("ADRESS")), true, 1);
    const std::string text = pdfOf(letter, RPTSCHADENANZEIGE::frame(), "rptschadenanzeige_page1");
    // Neither an empty time nor missing agency numbers leave marks on the paper.
    EXPECT_EQ(text.find("Uhr"), std::string::npos) << text;
    // The first pattern catches a semicolon with no number before it, as in "Agenturnummern: ;",
    // the second a semicolon left at the end of the line, as in "Agenturnummern: 12;". The dot
    // does not match a line break, so the second stays within one line.
    EXPECT_FALSE(std::regex_search(text, std::regex("Agenturnummern: *;|Agenturnummern:.*; *\n")))
        << text;
    EXPECT_EQ(reporttest::pdfPageCount(text), 1);
    EXPECT_NE(text.find("Schadenanzeige"), std::string::npos);
    EXPECT_NE(text.find("hiermit zeigen wir Ihnen folgenden Schaden an:"), std::string::npos);
    EXPECT_NE(text.find("Mit freundlichen Grüßen"), std::string::npos);
    // Writing a PDF for reading back does not count as printing, so nothing is registered.
    EXPECT_TRUE(registerRows().empty());
}

// The PDF of a letter carries its German title and, as the program names it at start, the firm
// of the letterhead as author; a changed letterhead counts for the next file.
TEST_F(Letters, ThePdfOfALetterNamesItsTitleAndTheFirm) {
    // Hands over a function instead of a fixed name, so the firm can be read anew for each file;
    // the second half of the test depends on that.
    report::setDocumentAuthorSource([] { return fw::firmName(shell::programFolders()); });
    // The author source outlives the test, so a destructor clears it, even when an assertion
    // returns early.
    struct Reset {
        ~Reset() { report::setDocumentAuthorSource({}); }
    } reset;
    dbf::DbServer temp;
    copyClaims(contract_.number, temp);
    RPTSCHADENANZEIGE letter(temp, rt::Value(rt::Symbol("ADRESS")), true, 1);
    pdfOf(letter, RPTSCHADENANZEIGE::frame(), "");
    // Both exports go to this path, named after the job, so the second set of properties is read
    // from the rewritten file.
    const std::string pdf = file(RPTSCHADENANZEIGE::frame().jobName + ".pdf");
    reporttest::PdfProperties properties = reporttest::pdfProperties(pdf);
    EXPECT_EQ(properties.title, "Schadenanzeige");
    EXPECT_EQ(properties.xmpTitle, "Schadenanzeige");
    EXPECT_EQ(properties.xmpAuthor, "Quendor Versicherungsmakler GmbH");
    EXPECT_EQ(properties.author, "Quendor Versicherungsmakler GmbH");

    dbf::DbServer firm;
    open(firm, "Steuer.dbf");
    // The ampersand must be escaped in the XMP packet, which is XML, and still read back as a
    // plain "&" there and in the document properties.
    put(firm, {{"ZEILE1", "Kranz & Partner"}});
    // Closed before the next export, which has to find the new name in the table.
    firm.close();
    pdfOf(letter, RPTSCHADENANZEIGE::frame(), "");
    properties = reporttest::pdfProperties(pdf);
    EXPECT_EQ(properties.xmpAuthor, "Kranz & Partner");
    EXPECT_EQ(properties.author, "Kranz & Partner");
    // Only the author follows the letterhead; the title stays that of the letter.
    EXPECT_EQ(properties.title, "Schadenanzeige");
}

}  // namespace
