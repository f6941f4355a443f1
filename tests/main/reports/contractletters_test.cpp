// The letters about one contract: the cancellation to the insurer (in the customer's name or by
// the broker, to the head office or the managing office, with or without return receipt), the
// cover confirmation to the customer and the portfolio transfer request. Each stays on one page
// inside the print area, names the right office of the insurer for the contract's line, and is
// entered in the document register once per print, never in preview.

#include <algorithm>

#include <gtest/gtest.h>

#include "main/reports/rptbestuber.h"
#include "main/reports/rptdeckbest.h"
#include "main/reports/rptkuend.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/main/reports/recordtest.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/killedsave.h"
#include "tests/support/recordheld.h"

namespace {

using report::OutputKind;
using reports::RPTBESTUBER;
using reports::RPTDECKBEST;
using reports::RPTKUEND;

// Each test hands the same two servers, customer_ and contracts_table_, to the letters it builds.
// SetUp leaves them on the chosen contract's customer and row, so whatever a test puts into them
// is what the next letter shows. Expected names come from contract_, while register rows and the
// cancellation mark are read back from the tables.
class ContractLetters : public recordtest::RecordTest {
protected:
    // The order matters: the contract must be chosen before openLetterTables, which looks for its
    // address number and contract number, and the tables must be open before put can change their
    // rows.
    void SetUp() override {
        RecordTest::SetUp();
        // The first contract that has an insurer and whose line falls under "Sach" is taken.
        // Without an insurer there would be no office to address, and with another category the
        // expected "Verwaltung Sach" would not be the office looked up.
        for (const testdata::Contract& c : contracts_)
            if (!c.insurer.empty() && insurerCategoryOf(c.line) == "Sach") {
                contract_ = c;
                break;
            }
        ASSERT_FALSE(contract_.insurer.empty());
        openLetterTables();
        // Known values allow literal expectations such as "D 80331 München" and "Tel.: 089 12345".
        // The empty title is deliberate input too: it leaves two blanks in "Herr  Hans Meier",
        // which the register and the portfolio transfer show.
        put(customer_, {{"ANREDE", "Herr"},
                        {"TITEL", ""},
                        {"VNAME", "Hans"},
                        {"NNAME", "Meier"},
                        {"STRASSE", "Lindenweg 3"},
                        {"LAND", "D"},
                        {"PLZ", "80331"},
                        {"ORT", "München"},
                        {"TELEFONA", "089 12345"},
                        {"FAX", "089 12346"}});
        // ENDE turns up as 31.12.2026 in the cancellation and BEGINN as 01.04.2026 in the cover
        // confirmation. KUENDSCHR starts out false, so a mark found later was set by a printed
        // letter.
        put(contracts_table_, {{"ENDE", rt::makeDate(2026, 12, 31)},
                               {"BEGINN", rt::makeDate(2026, 4, 1)},
                               {"RISIKOBEZ", "Einfamilienhaus"},
                               {"KUENDSCHR", false}});
        // The managing office of every category the tests use, and no other row for the
        // insurer before them.
        {
            // The block ends this server's life before append works on the same table. The
            // insurer's existing rows are renamed rather than removed; under "Altbestand" they no
            // longer match the insurer, so the rows appended below are the only ones found for it.
            dbf::DbServer offices;
            open(offices, "GesellA.dbf");
            for (; !offices.eof(); offices.skip())
                if (rt::trim(offices.fieldGet("GESELL").asString()) == contract_.insurer)
                    put(offices, {{"GESELL", "Altbestand"}});
        }
        // Office name and agency number both carry the category, for instance "Verwaltung Invest"
        // with "A-Invest". A text on the page therefore shows which of the two rows the letter
        // looked up.
        for (const char* category : {"Sach", "Invest"})
            append("GesellA.dbf", {},
                   {{"GESELL", contract_.insurer},
                    {"SPARTE", category},
                    {"VSFIRMA1", contract_.insurer + " Verwaltung " + category},
                    {"VSSTRASSE", "Amtsweg 2"},
                    {"VSPLZ", "20095"},
                    {"VSORT", "Hamburg"},
                    {"AGENTURNR1", std::string("A-") + category},
                    {"AGENTURNR2", ""}});
        // The head office of the category "Invest" gets the ending "Invest AG", distinct from the
        // "Versicherung AG" expected for "Sach", so the funds test can tell the two head offices
        // apart.
        append("Gesell.dbf", {},
               {{"GESELL", contract_.insurer},
                {"SPARTE", "Invest"},
                {"HVFIRMA1", contract_.insurer + " Invest AG"}});
    }

    // The letter's customer and contract, each server on the test contract's record.
    void openLetterTables() {
        // The customer is found through the address number index, the contract by walking the
        // table from its start. The walk ends at the end of the table when the number is missing,
        // which the last assertion turns into a failure.
        open(customer_, "Adressen.dbf", {"Adressnr.ntx"});
        ASSERT_TRUE(customer_.seek(rt::Value(contract_.adressnr)));
        open(contracts_table_, "Vertrag.dbf");
        for (; !contracts_table_.eof(); contracts_table_.skip())
            if (contracts_table_.fieldGet("V_NR").asNumber() == contract_.number) break;
        ASSERT_FALSE(contracts_table_.eof());
    }

    // The category is asked of the reports' own mapping instead of a list kept here, so the choice
    // of the test contract follows when that mapping changes.
    static std::string insurerCategoryOf(const std::string& line) {
        return reports::insurerCategory(line);
    }

    // Reads the mark through a server of its own, so the answer does not depend on
    // contracts_table_ and can also be had while that one is closed, as in the test with killed
    // saves. A contract that is not found counts as unmarked.
    bool kuendschr() {
        dbf::DbServer t;
        open(t, "Vertrag.dbf");
        for (; !t.eof(); t.skip())
            if (t.fieldGet("V_NR").asNumber() == contract_.number)
                return t.fieldGet("KUENDSCHR").asLogic();
        return false;
    }

    // One page, every text inside the print area.
    static void expectOnePageInside(const report::Recorder& rec) {
        // Fatal, because the next line takes page 1 and needs it to exist.
        ASSERT_EQ(rec.pageCount(), 1);
        const report::Page& page = rec.page(1);
        for (const report::TextItem& t : page.texts()) {
            EXPECT_GE(t.x, 0) << t.text;
            // Checked is the position of each text, not its extent. A text may not begin on the
            // right edge itself, hence the strict comparison, while the lower edge still counts as
            // inside.
            EXPECT_LT(t.x, page.setup().areaWidth) << t.text;
            EXPECT_GE(t.y, 0) << t.text;
            EXPECT_LE(t.y, page.setup().areaLength) << t.text;
        }
    }

    // Holds the contract as the test data describes it. Values that SetUp or a test puts into the
    // tables afterwards, such as the dates or the line "Fonds", do not reach this copy.
    testdata::Contract contract_;
    dbf::DbServer customer_;
    dbf::DbServer contracts_table_;
};

// Three cases vary the writer, the office and the return receipt together. The salutation "Firma"
// changes the wording from "ich" to "wir", and the broker's letter speaks of his client instead.
TEST_F(ContractLetters, TheCancellationSpeaksForWhoeverWritesItAndGoesToTheChosenOffice) {
    struct Case {
        const char* what;
        bool inName, headOffice, receipt;
        const char* anrede;
        const char* firstLine;
        const char* request;
        const char* dispatch;
        // A tag, "hv" or "vs", that picks one of the two office names built below; it has to agree
        // with headOffice in the same row.
        const char* office;
    };
    const std::string hv = contract_.insurer + " Versicherung AG";
    const std::string vs = contract_.insurer + " Verwaltung Sach";
    const Case cases[] = {
        {"person in own name", true, true, true, "Herr",
         "hiermit kündige ich v.g. Vertrag zum 31.12.2026, spätestens zum nächstmöglichen",
         "Ich erbitte umgehend eine schriftliche Bestätigung. Vielen Dank.",
         "Einschreiben Rückschein", "hv"},
        {"firm in own name", true, false, false, "Firma",
         "hiermit kündigen wir v.g. Vertrag zum 31.12.2026, spätestens zum nächstmöglichen",
         "Wir erbitten umgehend eine schriftliche Bestätigung. Vielen Dank.", "Einschreiben", "vs"},
        {"by the broker", false, false, true, "Herr",
         "Vollmacht unseres Mandanten o.g. Vertrag zum 31.12.2026, spätestens zum",
         "reicht aus. Vielen Dank.", "Einschreiben Rückschein", "vs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The salutation stays in the customer's record from one round to the next, so it is set
        // in each one: after "Firma" in the second case the third needs "Herr" again. It is
        // written before the letter is made and recorded.
        put(customer_, {{"ANREDE", c.anrede}});
        RPTKUEND letter(customer_, contracts_table_, c.inName, c.headOffice, c.receipt);
        const auto rec = record(letter, RPTKUEND::frame(), OutputKind::Preview);
        expectOnePageInside(*rec);
        // The page and the texts found on it belong to the recording, so rec has to live until the
        // end of the round.
        const report::Page& page = rec->page(1);
        EXPECT_NE(page.findText(c.firstLine), nullptr) << recordtest::textOf(page);
        EXPECT_NE(page.findText(c.request), nullptr);
        const report::TextItem& dispatch = recordtest::item(page, c.dispatch);
        EXPECT_TRUE(dispatch.font.bold);
        // One name must be there and the other must not, so a letter that names both offices fails
        // as well as one that names the wrong one.
        EXPECT_NE(page.findText(std::string(c.office) == "hv" ? hv : vs), nullptr);
        EXPECT_EQ(page.findText(std::string(c.office) == "hv" ? vs : hv), nullptr);
        EXPECT_NE(page.findText("D 80331 München"), nullptr);
        EXPECT_TRUE(recordtest::item(page, "Kündigung").font.bold);
        // The sender block stands on top only in the customer's name; the broker names the
        // policyholder with phone and fax at column 6 and signs with the firm's name.
        const bool brokerBlock = page.findText("Versicherungsnehmer:") != nullptr;
        EXPECT_EQ(brokerBlock, !c.inName);
        EXPECT_EQ(page.findText("Quendor Versicherungsmakler GmbH") != nullptr, !c.inName);
        if (!c.inName) {
            const report::TextItem* tel = page.findTextContaining("Tel.: 089 12345");
            ASSERT_NE(tel, nullptr);
            // The tolerance of 0.02 cm leaves room for rounding when the page's units are turned
            // into centimetres.
            EXPECT_NEAR(recordtest::cm(tel->x), 6, 0.02);
            // The same height means that the policyholder's details begin beside their label, not
            // below it.
            EXPECT_EQ(recordtest::item(page, "Versicherungsnehmer:").y,
                      recordtest::item(page, c.anrede).y);
        } else {
            // Heights grow downwards, so the smaller value puts the customer's name above the
            // dispatch note, where a sender belongs.
            EXPECT_LT(recordtest::item(page, "Hans Meier").y, dispatch.y);
        }
        EXPECT_TRUE(registerRows().empty()) << "a preview registers nothing";
        EXPECT_FALSE(kuendschr()) << "nor marks the contract";
    }
}

TEST_F(ContractLetters, TheManagingOfficeStandsLowerThanTheHeadOfficeAndFundsLookUpSach) {
    // Measures how far the office stands below the dispatch note of the same letter, so a shift of
    // the whole address block cancels out. The letter is made without return receipt, which is why
    // the note reads just "Einschreiben".
    const auto officeGap = [&](bool headOffice, const std::string& office) {
        RPTKUEND letter(customer_, contracts_table_, false, headOffice, false);
        const auto rec = record(letter, RPTKUEND::frame(), OutputKind::Preview);
        const report::Page& page = rec->page(1);
        return recordtest::cm(recordtest::item(page, office).y -
                              recordtest::item(page, "Einschreiben").y);
    };
    const double hv = officeGap(true, contract_.insurer + " Versicherung AG");
    const double vs = officeGap(false, contract_.insurer + " Verwaltung Sach");
    // The managing office has to stand 1.6 cm further below the dispatch note than the head office
    // does, give or take 0.02 cm.
    EXPECT_NEAR(vs - hv, 1.6, 0.02);

    // A funds contract: the cancellation knows no "Invest", the portfolio transfer does.
    put(contracts_table_, {{"VERSSPARTE", "Fonds"}});
    // SetUp gave the insurer an "Invest" office as well, so finding the "Sach" office here shows
    // how the cancellation chooses and is not merely the result of a missing row.
    RPTKUEND cancellation(customer_, contracts_table_, false, false, false);
    const auto rec = record(cancellation, RPTKUEND::frame(), OutputKind::Preview);
    EXPECT_NE(rec->page(1).findText(contract_.insurer + " Verwaltung Sach"), nullptr);
    RPTBESTUBER transfer(customer_, contracts_table_);
    const auto rec2 = record(transfer, RPTBESTUBER::frame(), OutputKind::Preview);
    EXPECT_NE(rec2->page(1).findText(contract_.insurer + " Invest AG"), nullptr);
    // The portfolio transfer draws on two tables: the head office's name comes from the "Invest"
    // row in Gesell.dbf, the agency number from the "Invest" row in GesellA.dbf.
    EXPECT_NE(rec2->page(1).findText("Unsere Agenturnummer(n): A-Invest"), nullptr);
}

// One letter object serves the preview and both prints. This would catch a letter that remembers
// having been previewed or registered and then skips an entry.
TEST_F(ContractLetters, ThePrintedCancellationIsRegisteredEachTimeAndMarksTheContract) {
    RPTKUEND letter(customer_, contracts_table_, true, true, true);
    record(letter, RPTKUEND::frame(), OutputKind::Preview);
    EXPECT_TRUE(registerRows().empty());
    // Printed from the preview twice: two entries, the second written as surely as the first.
    record(letter, RPTKUEND::frame(), OutputKind::Print);
    record(letter, RPTKUEND::frame(), OutputKind::Print);
    const auto rows = registerRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("DOKNR"), "1");
    EXPECT_EQ(rows[1].at("DOKNR"), "2");
    EXPECT_EQ(rows[0].at("DURSPRUNG"), "G");
    EXPECT_EQ(rows[0].at("ADRESSNR"), contract_.adressnr);
    EXPECT_EQ(rows[0].at("GESELL"), contract_.insurer);
    EXPECT_EQ(rows[0].at("VERSSPARTE"), contract_.line);
    // The register writes the dispatch with a hyphen, while the page prints "Einschreiben
    // Rückschein" with a blank. The two spellings must not be unified here.
    EXPECT_EQ(rows[0].at("VERSANDART"), "Einschreiben-Rückschein");
    EXPECT_EQ(rows[0].at("KUNDE"), "Herr  Hans Meier") << "an empty title leaves two blanks";
    // The expected title is cut to 60 like the stored one. The words before the insurer take up 34
    // characters, so a long insurer's name loses its end.
    EXPECT_EQ(rows[0].at("DOKTITEL"),
              rt::left("Kündigung VN - Hans Meier an VR - " + contract_.insurer, 60));
    // The day is a literal, so this holds only while the program's date stands at 17.03.2026
    // during the test.
    EXPECT_EQ(rows[0].at("DATUM"), "17.03.2026");
    EXPECT_TRUE(kuendschr());

    // The contract is already marked by now, yet the broker's letter still gets its row, the
    // third. Its title names the broker in place of the customer, and without a receipt the
    // dispatch is plain "Einschreiben".
    RPTKUEND broker(customer_, contracts_table_, false, false, false);
    record(broker, RPTKUEND::frame(), OutputKind::Print);
    const auto after = registerRows();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[2].at("VERSANDART"), "Einschreiben");
    EXPECT_EQ(after[2].at("DOKTITEL"), "Kündigung Makler an VR - " + contract_.insurer);
}

// The printed cancellation's register row and its mark on the contract, killed at each kind of
// their writes in a process of its own, then the next start: both are there, or neither.
TEST_F(ContractLetters, AKilledCancellationsEntryIsAfterTheNextStartWholeOrNotAtAll) {
    // Puts both results of the save into one text: the number of register rows and the mark. "0 F"
    // is the state before and "1 T" the state after; "1 F" or "0 T" would be a save done by half.
    const auto state = [&] {
        return std::to_string(registerRows().size()) + " " + (kuendschr() ? "T" : "F");
    };
    // The tables are opened by each save's own process, so that the next start finds the tables
    // nobody has open and removes the change markers of a save taken back.
    customer_.close();
    contracts_table_.close();
    const killedsave::Rounds rounds = killedsave::killAtEachKindOfWrite(
        folder_, {"dokvw.dbf", "vertrag.dbf", "vertrag.dbu"},
        [&] {
            openLetterTables();
            RPTKUEND letter(customer_, contracts_table_, true, true, true);
            record(letter, RPTKUEND::frame(), OutputKind::Print);
            // The save reports whether the mark is on the contract, read back from the table after
            // printing.
            return kuendschr();
        },
        state);
    // No round may end in a mixed state. The next two lines pin what the whole states are, and the
    // last demands more than two kills, so the test cannot pass because hardly any write was
    // interrupted.
    EXPECT_EQ(killedsave::problems(rounds), "");
    EXPECT_EQ(rounds.before, "0 F");
    EXPECT_EQ(rounds.after, "1 T");
    EXPECT_GT(rounds.killed, 2);
}

// Another workstation (a process of its own) holds the contract's row while the cancellation is
// printed: the letter is printed, but neither its register row nor the mark stays, and the clerk
// is told. Printed again once the other lets go, both are written.
TEST_F(ContractLetters, ACancellationWhoseMarkIsRefusedLeavesNoRegisterRow) {
    // The other process holds the row by its record number, the one contracts_table_ has stood on
    // since SetUp.
    testsupport::RecordHeldElsewhere other(file("Vertrag.dbf"), contracts_table_.recNo());
    ASSERT_TRUE(other.held());
    // While the row is held, errors get their default answer from this handler. The previous one
    // is put back in the test's last line, so no fatal assertion should come between: it would
    // leave the test early and keep this handler for the tests that follow.
    rt::ErrorHandler previous =
        rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
    RPTKUEND letter(customer_, contracts_table_, true, true, true);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok,
                         "Der Brief wurde nicht in das Dokumentenregister eingetragen.");
        const auto printed = record(letter, RPTKUEND::frame(), OutputKind::Print);
        EXPECT_EQ(printed->pageCount(), 1);
        // Nothing left pending means that the announced message really came up; the page count
        // above shows that the letter was still produced.
        EXPECT_EQ(script.pending(), 0u);
    }
    EXPECT_TRUE(registerRows().empty());
    EXPECT_FALSE(kuendschr());
    other.letGo();
    // The same letter object is printed again. Exactly one row afterwards means that the refused
    // attempt left none behind and did not stop the letter from registering itself later.
    record(letter, RPTKUEND::frame(), OutputKind::Print);
    EXPECT_EQ(registerRows().size(), 1u);
    EXPECT_TRUE(kuendschr());
    rt::setErrorHandler(std::move(previous));
}

TEST_F(ContractLetters, TheCoverConfirmationAnnouncesThePolicyAndIsRegisteredForTheCustomer) {
    put(customer_, {{"TITEL", "Dr."}});
    // Both variants run through the same checks, and the two closing sentences exclude each other:
    // with direct the insurer has delivered the confirmation, without it the customer is told to
    // expect the policy.
    for (const bool direct : {true, false}) {
        SCOPED_TRACE(direct);
        RPTDECKBEST letter(customer_, contracts_table_, direct);
        const auto rec = record(letter, RPTDECKBEST::frame(), OutputKind::Preview);
        expectOnePageInside(*rec);
        const report::Page& page = rec->page(1);
        EXPECT_NE(page.findText("Sehr geehrter Herr Dr. Meier,"), nullptr)
            << recordtest::textOf(page);
        EXPECT_NE(page.findText(contract_.insurer + " Gesellschaft, in Deckung gegeben haben."),
                  nullptr);
        EXPECT_NE(
            page.findText("Die Deckung zum 01.04.2026, 12:00 Uhr, wurde uns bereits, seitens des"),
            nullptr);
        EXPECT_NE(page.findTextContaining("Risiko: Einfamilienhaus"), nullptr);
        EXPECT_EQ(page.findText("Versicherer zugestellt.") != nullptr, direct);
        EXPECT_EQ(page.findText("Sie erhalten in nächster Zeit den Versicherungsschein "
                                "zugestellt.") != nullptr,
                  !direct);
        // The customer is the recipient, 3 cm below the page head.
        EXPECT_NEAR(recordtest::cm(recordtest::item(page, "Herr Dr.").y), 3.4, 0.4);
        EXPECT_TRUE(recordtest::item(page, "Deckungsbestätigung").font.bold);
        EXPECT_NE(page.findText("Quendor Versicherungsmakler GmbH"), nullptr);
    }
    EXPECT_TRUE(registerRows().empty());
    RPTDECKBEST letter(customer_, contracts_table_, false);
    record(letter, RPTDECKBEST::frame(), OutputKind::Print);
    record(letter, RPTDECKBEST::frame(), OutputKind::Print);
    const auto rows = registerRows();
    ASSERT_EQ(rows.size(), 2u);
    // The cover confirmation is registered with the origin "K" and as an ordinary "Brief", unlike
    // the cancellation with its "G" and "Einschreiben". With the title "Dr." the customer's name
    // has single blanks.
    EXPECT_EQ(rows[0].at("DURSPRUNG"), "K");
    EXPECT_EQ(rows[0].at("VERSANDART"), "Brief");
    EXPECT_EQ(rows[0].at("KUNDE"), "Herr Dr. Hans Meier");
    EXPECT_EQ(rows[0].at("DOKTITEL"),
              rt::left("Deckungsbestätigung an Hans Meier für " + contract_.insurer, 60));
    // Two printed confirmations leave the cancellation mark alone; printing the cancellation is
    // what sets it.
    EXPECT_FALSE(kuendschr());
}

TEST_F(ContractLetters, ThePortfolioTransferAsksTheHeadOfficeWithTheAgencyNumbers) {
    RPTBESTUBER letter(customer_, contracts_table_);
    const auto rec = record(letter, RPTBESTUBER::frame(), OutputKind::Preview);
    expectOnePageInside(*rec);
    const report::Page& page = rec->page(1);
    EXPECT_NE(page.findText(contract_.insurer + " Versicherung AG"), nullptr)
        << recordtest::textOf(page);
    EXPECT_TRUE(recordtest::item(page, "Bestandsübertragung").font.bold);
    // The policy number is taken from the table and trimmed, because a character field is padded
    // with blanks to its full width.
    const report::TextItem* policy = page.findTextContaining(
        "Ihre Versicherungs-Nr.: " + rt::trim(contracts_table_.fieldGet("VERSNR").asString()));
    ASSERT_NE(policy, nullptr);
    // Searching backwards from position 0 can match at the start of the text only, so this asks
    // whether the line begins with the blank before "Ihre".
    EXPECT_EQ(policy->text.rfind(" Ihre", 0), 0u);
    EXPECT_NE(page.findText("Unsere Agenturnummer(n): A-Sach"), nullptr);
    EXPECT_NE(page.findText("Herr  Hans Meier"), nullptr);
    EXPECT_NE(page.findTextContaining(" Fax:  089 12346"), nullptr);
    EXPECT_NE(page.findText("Wir erbitten um umgehende Bestätigung. Fax reicht aus. Vielen Dank."),
              nullptr);
    const report::TextItem& greeting = recordtest::item(page, "Mit freundlichen Grüßen");
    // The firm's name may stand elsewhere on the page too, so finding it is not enough; one
    // occurrence must lie below the greeting.
    EXPECT_TRUE(std::any_of(page.texts().begin(), page.texts().end(),
                            [&](const report::TextItem& t) {
                                return t.text == recordtest::kFirmName && t.y > greeting.y;
                            }))
        << "the firm signs under the greeting";
    EXPECT_TRUE(registerRows().empty());

    record(letter, RPTBESTUBER::frame(), OutputKind::Print);
    const auto rows = registerRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("DURSPRUNG"), "K");
    EXPECT_EQ(rows[0].at("VERSANDART"), "Brief");
    EXPECT_EQ(rows[0].at("DOKTITEL"),
              rt::left("Bestandsübertragung von " + contract_.insurer + " für Hans Meier", 60));
}

// The letters the firm writes go out on its paper, its letterhead on top; the cancellation the
// customer writes in his own name shares their page head but bears none of the firm.
TEST_F(ContractLetters, TheFirmsLettersBearItsLetterheadTheCustomersOwnCancellationNone) {
    giveFirmAnAddress();
    // Returns the page by value: the recording ends with this function, and a reference into it
    // would dangle. All three letters are accepted through their common base, fw::PageCallbacks.
    const auto firstPage = [&](fw::PageCallbacks& letter, const reports::JobFrame& frame) {
        const auto rec = record(letter, frame, OutputKind::Preview);
        EXPECT_GE(rec->pageCount(), 1);
        return rec->page(1);
    };
    {
        SCOPED_TRACE("cancellation by the broker");
        RPTKUEND letter(customer_, contracts_table_, false, false, true);
        recordtest::expectFirmLetterhead(firstPage(letter, RPTKUEND::frame()));
    }
    {
        SCOPED_TRACE("cover confirmation");
        RPTDECKBEST letter(customer_, contracts_table_, true);
        recordtest::expectFirmLetterhead(firstPage(letter, RPTDECKBEST::frame()));
    }
    {
        SCOPED_TRACE("portfolio transfer");
        RPTBESTUBER letter(customer_, contracts_table_);
        recordtest::expectFirmLetterhead(firstPage(letter, RPTBESTUBER::frame()));
    }
    // Both offices are tried, because the choice of the address must not bring the firm onto a
    // letter that the customer sends himself.
    for (const bool headOffice : {true, false}) {
        SCOPED_TRACE("cancellation in the customer's name");
        RPTKUEND letter(customer_, contracts_table_, true, headOffice, false);
        const report::Page page = firstPage(letter, RPTKUEND::frame());
        recordtest::expectNoFirmOn(page);
        EXPECT_NE(page.findText("Hans Meier"), nullptr) << "the customer is the sender";
    }
}

TEST_F(ContractLetters, ThePdfOfACancellationReadsBack) {
    RPTKUEND letter(customer_, contracts_table_, false, true, true);
    // This goes through a real PDF instead of the recorder, so it also shows that the umlauts
    // survive and the text can be read back.
    const std::string text = pdfOf(letter, RPTKUEND::frame(), "rptkuend_page1");
    EXPECT_EQ(reporttest::pdfPageCount(text), 1);
    EXPECT_NE(text.find("Kündigung"), std::string::npos);
    EXPECT_NE(text.find("unter Hinweis auf beiliegenden Maklerauftrag"), std::string::npos);
    EXPECT_NE(text.find("Quendor Versicherungsmakler GmbH"), std::string::npos);
}

}  // namespace
