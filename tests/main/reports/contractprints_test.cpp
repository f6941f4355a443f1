// The contract list page's print command reaching the data sheets, the claim record sheets,
// the claim notice (through the claim chooser when the contract has several claims) and the
// policy cover letter, in preview and on the printer as a PDF. The list stays on the contract
// it stood on; an empty claim copy or a cancelled choice prints nothing.

#include <QPrinter>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "main/contracts/tabvertraege.h"
#include "main/customers/dtaadress.h"
#include "main/reports/dlgschadenauswahl.h"
#include "main/shell/serviceregistry.h"
#include "framework/buildcontext.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/scriptedmodaldriver.h"
#include "platform/report/previewwindow.h"
#include "tests/main/reports/reporttest.h"
#include "tests/platform/report/reporttest.h"

namespace {

// The tests work through the contract page as a user would: openOn marks a contract, a ModalScript
// holds the answers to the coming dialogs, and DATENSATZDRUCKEN then runs the command through
// them. The script must therefore be filled before the command is called. Results are read from
// preview windows, from PDF files or from the tables.
class ContractPrints : public rpttest::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        build(12, 30, 150);
        // The letters enter themselves in the document register when printed.
        schema::BuildContext ctx{.programFolder = folder_, .addressFolder = folder_};
        // The tables are built only where build has not already made them, so rows that are there
        // stay untouched.
        for (const char* table : {"DokVW.dbf", "Steuer.dbf"})
            if (!std::filesystem::exists(file(table))) {
                ASSERT_TRUE(schema::buildTable(ctx, schema::declaredTable(table), "Voll"));
            }
        // The first match of each kind is kept: a contract without claims, one with exactly one,
        // and one with at least three. The last must also have an insurer, since the letters are
        // addressed to it. A missing kind ends the setup, because the tests dereference all three.
        for (const testdata::Contract& c : testdata::contractsOf(0, spec_)) {
            if (c.claims == 0 && !none_) none_ = c;
            if (c.claims == 1 && !one_) one_ = c;
            if (c.claims >= 3 && !several_ && !c.insurer.empty()) several_ = c;
        }
        ASSERT_TRUE(none_ && one_ && several_);
    }

    // The window on the contract page with the contract marked.
    DTAADRESS& openOn(int contractNumber) {
        DTAADRESS& w = openWindow();
        // The page can be asked for only once the window is open. The list is operated by row, so
        // the contract number is first turned into its position, and the next line confirms that
        // this row really shows the contract.
        page().listView().chooseRow(positionOf(contractNumber));
        EXPECT_EQ(page().shownRow(page().listView().selectedRow()).contractNumber, contractNumber);
        return w;
    }

    // Ticks the boxes in the print choice and presses the button.
    static gui::ScriptedModalDriver::DialogScript choose(const std::vector<std::string>& boxes,
                                                         const std::string& button) {
        // Boxes and button are captured by copy, because the returned function runs later, when
        // the dialog opens, and the caller's temporary lists are gone by then. The button comes
        // last since it ends the dialog.
        return [boxes, button](gui::DialogWindow& d) {
            for (const std::string& box : boxes) d.control<gui::CheckBox>(box)->click();
            d.control<gui::PushButton>(button)->click();
        };
    }

    // The list still marks the contract, and the page's contract server stands where it stood.
    void expectStillOn(int contractNumber, std::uint32_t record) {
        // Two positions are compared, since a report could move one without the other: the marked
        // row of the list and the record of the page's server. The caller has to note the record
        // before it starts the command.
        const int row = page().listView().selectedRow();
        ASSERT_GE(row, 0);
        EXPECT_EQ(page().shownRow(row).contractNumber, contractNumber);
        EXPECT_EQ(page().contractServer().recNo(), record);
    }

    std::optional<testdata::Contract> none_;
    std::optional<testdata::Contract> one_;
    std::optional<testdata::Contract> several_;
};

TEST_F(ContractPrints, EveryChoicePreviewsItsReportAndTheListStaysOnTheContract) {
    struct Case {
        std::vector<std::string> boxes;
        const char* caption;
        int minPages;  // 0: as many pages as the marked contract has claims
        bool oneClaim;
        bool child;  // the preview is a child window of the main window
    };
    // The claim notice uses the contract with one claim, so no chooser comes between the print
    // choice and the preview. The contract sheets open a modal preview, the other reports a child
    // window, and that decides below which of the two ways is prepared.
    const std::vector<Case> cases{
        {{"CHKVERTRAG"}, "Verträge", 1, false, false},
        {{"CHKVERTRAGALLE"}, "Verträge", 30, false, false},
        {{"CHKSCHADEN"}, "Schäden", 0, false, true},
        {{"CHKSCHADENALLE"}, "Schäden", 0, false, true},
        {{"CHKPOLICENVERSAND"}, "Policenversand", 1, false, true},
        {{"CHKSCHADENMELDUNG"}, "Schadenanzeige", 1, true, true},
        {{"CHKKUENDVN"}, "Kündigung", 1, false, true},
        {{"CHKKUENDMAKLER"}, "Kündigung", 1, false, true},
        // Both ticked: one letter.
        {{"CHKKUENDVN", "CHKKUENDMAKLER"}, "Kündigung", 1, false, true},
        {{"CHKDECK"}, "Deckungsbestätigung", 1, false, true},
        {{"CHKBESTUBER"}, "Bestandsübertragung", 1, false, true},
    };
    // All claims of the customer, added up over the contracts; the sheets printed by
    // "CHKSCHADENALLE" are measured against this sum.
    int allClaims = 0;
    for (const testdata::Contract& c : testdata::contractsOf(0, spec_)) allClaims += c.claims;
    const testdata::Contract marked = *several_;
    DTAADRESS& w = openOn(marked.number);
    for (const Case& c : cases) {
        const testdata::Contract& contract = c.oneClaim ? *one_ : marked;
        // The row is chosen anew in each round, because the claim notice switches to another
        // contract and the rounds after it need the first one again. The record to compare with is
        // noted after that.
        page().listView().chooseRow(positionOf(contract.number));
        const std::uint32_t record = page().contractServer().recNo();
        std::string caption;
        int pages = 0;
        int previews = 0;
        // Takes over the child previews while it lives: caption and page count are noted and the
        // window is closed at once, so the command can go on without a user.
        report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& preview) {
            ++previews;
            caption = preview.caption();
            pages = preview.pane().pageCount();
            preview.close();
        });
        gui::test::ModalScript script;
        script.expectDialog("Druckauswahl Verträge", choose(c.boxes, "PSHPREVIEW"));
        if (!c.child) {
            // The modal preview adds to the same counter as the child window. Exactly one preview
            // afterwards therefore rules out a second one by either way.
            script.expectDialog("RPPRINTPREVIEW", [&](gui::DialogWindow& d) {
                ++previews;
                caption = d.caption();
                pages = static_cast<report::PreviewDialog&>(d).pane().pageCount();
                d.close();
            });
        }
        w.DATENSATZDRUCKEN();
        EXPECT_EQ(previews, 1) << c.boxes[0];
        // A given number is used as it stands; 0 stands for the claims of the marked contract or,
        // for "CHKSCHADENALLE", of the whole customer. With three claims on the marked contract
        // "CHKSCHADEN" needs at least three pages. It is a lower bound, so a claim may fill more
        // than one page.
        const int minPages = c.minPages > 0                   ? c.minPages
                             : c.boxes[0] == "CHKSCHADENALLE" ? allClaims
                                                              : contract.claims;
        EXPECT_EQ(caption, c.caption) << c.boxes[0];
        EXPECT_GE(pages, minPages) << c.boxes[0];
        expectStillOn(contract.number, record);
    }
}

TEST_F(ContractPrints, SeveralClaimsAskWhichOneAndTheNoticeReportsTheChosenClaim) {
    {
        // Each claim of the contract gets a number built from its SCHADZAHL, so claim 2 becomes
        // "S-2-4711" and can be recognised in the printed text. This is committed and the server
        // gone before the window opens.
        dbf::DbServer claims;
        ASSERT_TRUE(claims.open(file("Schaden.dbf")));
        for (claims.goTop(); !claims.eof(); claims.skip()) {
            if (claims.fieldGet("V_NR").asNumber() != several_->number) continue;
            const int n = int(claims.fieldGet("SCHADZAHL").asNumber());
            claims.fieldPut("SCHADENNR", rt::Value("S-" + std::to_string(n) + "-4711"));
        }
        claims.commit();
    }
    DTAADRESS& w = openOn(several_->number);
    const std::uint32_t record = page().contractServer().recNo();
    const testsupport::ScratchFolder scratch;
    const std::string pdf = scratch / "anzeige.pdf";
    int chooserRows = 0;
    gui::test::ModalScript script;
    // The order of the script is the order of the command: print choice, claim chooser, printer
    // setup.
    script.expectDialog("Druckauswahl Verträge", choose({"CHKSCHADENMELDUNG"}, "PSHDRUCKEN"))
        .expectDialog("Schadenauswahl zum Vertrag",
                      [&](gui::DialogWindow& d) {
                          auto& chooser = dynamic_cast<reports::DLGSCHADENAUSWAHL&>(d);
                          chooserRows = chooser.browser()->rowCount();
                          // The second row is chosen rather than the first, so a notice that
                          // ignored the choice and took the first claim would show "S-1-4711" and
                          // fail below.
                          ASSERT_TRUE(chooser.browser()->SetCurrentRow(2));
                          d.control<gui::PushButton>("PSHDRUCKEN")->click();
                      })
        .expectPrinterSetup(true, [&](QPrinter& p) {
            // Sends the print job into a file, whose text is then searched in place of paper.
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf));
        });
    w.DATENSATZDRUCKEN();
    // The chooser has to offer the claims of this contract and no others.
    EXPECT_EQ(chooserRows, several_->claims);
    const std::string text = reporttest::pdfText(pdf);
    EXPECT_NE(text.find("S-2-4711"), std::string::npos) << text;
    EXPECT_EQ(text.find("S-1-4711"), std::string::npos);
    expectStillOn(several_->number, record);

    // Cancelling the chooser prints no notice.
    script.expectDialog("Druckauswahl Verträge", choose({"CHKSCHADENMELDUNG"}, "PSHPREVIEW"))
        .expectDialog("Schadenauswahl zum Vertrag", [](gui::DialogWindow& d) {
            d.control<gui::PushButton>("PSHABBRECHEN")->click();
        });
    w.DATENSATZDRUCKEN();
    expectStillOn(several_->number, record);
}

TEST_F(ContractPrints, TheDataSheetsAndThePolicyLetterPrintIntoPdf) {
    DTAADRESS& w = openOn(several_->number);
    const testsupport::ScratchFolder scratch;
    // Each call has its own script and its own file name, so the text returned comes from this one
    // print job.
    const auto printTo = [&](const std::vector<std::string>& boxes, const std::string& name) {
        const std::string pdf = scratch / name;
        gui::test::ModalScript script;
        script.expectDialog("Druckauswahl Verträge", choose(boxes, "PSHDRUCKEN"))
            .expectPrinterSetup(true, [&](QPrinter& p) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(QString::fromStdString(pdf));
            });
        w.DATENSATZDRUCKEN();
        return reporttest::pdfText(pdf);
    };
    const std::string all = printTo({"CHKVERTRAGALLE"}, "alle.pdf");
    // Contracts without a policy number are left out, because searching for an empty text succeeds
    // at position 0 and would prove nothing.
    for (const testdata::Contract& c : testdata::contractsOf(0, spec_))
        if (!c.policy.empty()) {
            EXPECT_NE(all.find(c.policy), std::string::npos) << c.policy;
        }

    const std::string one = printTo({"CHKVERTRAG"}, "einer.pdf");
    EXPECT_NE(one.find(several_->policy), std::string::npos) << one;
    // The single sheet must not mention other contracts. Here an empty policy number would be
    // found in any text and fail the check wrongly, hence the same exception.
    for (const testdata::Contract& c : testdata::contractsOf(0, spec_))
        if (c.number != several_->number && !c.policy.empty()) {
            EXPECT_EQ(one.find(c.policy), std::string::npos) << c.policy;
        }

    const std::string letter = printTo({"CHKPOLICENVERSAND"}, "police.pdf");
    EXPECT_NE(letter.find(several_->policy), std::string::npos) << letter;
}

TEST_F(ContractPrints, TheContractLettersPrintForTheMarkedContractAndAreRegisteredOnce) {
    // Opens the register anew for each count, so rows written by the command since the last call
    // are included. EXPECT is used because a fatal assertion returns without a value, which a
    // function with a result does not allow.
    const auto registerCount = [&] {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(file("DokVW.dbf"), true, true));
        return t.countVisible();
    };
    // Looks the contract up by its number and returns its mark; a contract that is not found
    // counts as not cancelled.
    const auto cancelled = [&] {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(file("Vertrag.dbf"), true, true));
        for (t.goTop(); !t.eof(); t.skip())
            if (t.fieldGet("V_NR").asNumber() == several_->number)
                return t.fieldGet("KUENDSCHR").asLogic();
        return false;
    };
    DTAADRESS& w = openOn(several_->number);
    const std::uint32_t record = page().contractServer().recNo();
    const testsupport::ScratchFolder scratch;
    const auto printTo = [&](const std::vector<std::string>& boxes, const std::string& name) {
        const std::string pdf = scratch / name;
        gui::test::ModalScript script;
        script.expectDialog("Druckauswahl Verträge", choose(boxes, "PSHDRUCKEN"))
            .expectPrinterSetup(true, [&](QPrinter& p) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(QString::fromStdString(pdf));
            });
        w.DATENSATZDRUCKEN();
        return reporttest::pdfText(pdf);
    };
    // The counts below are relative to this one, so rows already in the register do no harm.
    const std::size_t before = registerCount();
    // With both cancellations ticked one letter comes out, and it is the customer's: the broker's
    // block "Versicherungsnehmer:" is missing and the register grows by one row, not two.
    const std::string kuend = printTo({"CHKKUENDVN", "CHKKUENDMAKLER"}, "kuend.pdf");
    EXPECT_NE(kuend.find("Versicherungs-Nr.: " + several_->policy), std::string::npos) << kuend;
    EXPECT_EQ(kuend.find("Versicherungsnehmer:"), std::string::npos) << "in the customer's name";
    EXPECT_EQ(registerCount(), before + 1);
    EXPECT_TRUE(cancelled());

    const std::string deck = printTo({"CHKDECK"}, "deck.pdf");
    EXPECT_NE(deck.find("Deckungsbestätigung"), std::string::npos);
    const std::string uber = printTo({"CHKBESTUBER"}, "uber.pdf");
    EXPECT_NE(uber.find("Bestandsübertragung"), std::string::npos);
    // One row for the cancellation, one for the cover confirmation and one for the portfolio
    // transfer.
    EXPECT_EQ(registerCount(), before + 3);
    expectStillOn(several_->number, record);

    // The close box and "&Abbruch" make no letter and register nothing.
    for (const bool closeBox : {true, false}) {
        gui::test::ModalScript script;
        script.expectDialog("Druckauswahl Verträge", [closeBox](gui::DialogWindow& d) {
            // The boxes are ticked before leaving in either way, so the unchanged count shows that
            // ticks without the print button have no effect.
            for (const char* box : {"CHKKUENDVN", "CHKDECK", "CHKBESTUBER"})
                d.control<gui::CheckBox>(box)->click();
            if (closeBox)
                d.close();
            else
                d.control<gui::PushButton>("PSHABBRUCH")->click();
        });
        w.DATENSATZDRUCKEN();
        EXPECT_EQ(registerCount(), before + 3);
    }
}

TEST_F(ContractPrints, ALetterToAnInsurerWithoutAddressIsPrintedOnlyWhenTheUserSaysSo) {
    {
        // The contract is given an insurer that the address tables do not know. This happens
        // before the window opens, so that the page already reads the changed name.
        dbf::DbServer contracts;
        ASSERT_TRUE(contracts.open(file("Vertrag.dbf")));
        for (contracts.goTop(); !contracts.eof(); contracts.skip())
            if (contracts.fieldGet("V_NR").asNumber() == several_->number)
                contracts.fieldPut("GESELL", rt::Value("Ohne Anschrift"));
        ASSERT_TRUE(contracts.commit());
    }
    const auto registerCount = [&] {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(file("DokVW.dbf"), true, true));
        return t.countVisible();
    };
    DTAADRESS& w = openOn(several_->number);
    const std::size_t before = registerCount();
    const testsupport::ScratchFolder scratch;
    const std::string pdf = scratch / "kuend.pdf";
    // A cancellation and a portfolio transfer are both answered with No. No printer setup is
    // announced after the question, as the command should not get that far.
    for (const char* box : {"CHKKUENDMAKLER", "CHKBESTUBER"}) {
        SCOPED_TRACE(box);
        gui::test::ModalScript script;
        script.expectDialog("Druckauswahl Verträge", choose({box}, "PSHDRUCKEN"))
            .expectBox(gui::BoxAnswer::No, "Soll der Brief trotzdem gedruckt werden?");
        w.DATENSATZDRUCKEN();
        // Fatal, because back() on an empty list is undefined. The last dialog shown is the
        // question itself, which came after the print choice.
        ASSERT_FALSE(script.shown().empty());
        const auto& shown = script.shown().back();
        EXPECT_EQ(shown.title, "Brief unvollständig");
        EXPECT_NE(
            shown.text.find("Anschrift des Versicherers „Ohne Anschrift“ (Name, Straße, Ort)"),
            std::string::npos)
            << shown.text;
        EXPECT_EQ(registerCount(), before) << "nothing printed";
    }
    gui::test::ModalScript script;
    // The same insurer, now answered with Yes: the printer setup follows, the letter is printed
    // with its gap, and the register grows by this one row, since the two refusals above added
    // none.
    script.expectDialog("Druckauswahl Verträge", choose({"CHKKUENDMAKLER"}, "PSHDRUCKEN"))
        .expectBox(gui::BoxAnswer::Yes, "Brief trotzdem gedruckt")
        .expectPrinterSetup(true, [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf));
        });
    w.DATENSATZDRUCKEN();
    EXPECT_NE(reporttest::pdfText(pdf).find("Versicherungsnehmer:"), std::string::npos);
    EXPECT_EQ(registerCount(), before + 1);
}

// Without the document register the letter still prints; the user is told in German that it
// was not registered and which file is missing, instead of the error dialog.
TEST_F(ContractPrints, ALetterPrintedWithoutTheRegisterSaysSoInGerman) {
    DTAADRESS& w = openOn(several_->number);
    // The register is moved away after the setup built it and before the command runs, so it is
    // missing just when the letter wants to enter itself.
    std::filesystem::rename(file("DokVW.dbf"), file("DokVW.weg"));
    const testsupport::ScratchFolder scratch;
    const std::string pdf = scratch / "police.pdf";
    gui::test::ModalScript script;
    // The message stands last in the script: the letter is sent to the printer first, and the
    // failed entry is reported afterwards.
    script.expectDialog("Druckauswahl Verträge", choose({"CHKPOLICENVERSAND"}, "PSHDRUCKEN"))
        .expectPrinterSetup(true,
                            [&](QPrinter& p) {
                                p.setOutputFormat(QPrinter::PdfFormat);
                                p.setOutputFileName(QString::fromStdString(pdf));
                            })
        .expectBox(gui::BoxAnswer::Ok, "nicht in das Dokumentenregister eingetragen");
    w.DATENSATZDRUCKEN();
    // Print choice, printer setup and message make three. The count is checked first because the
    // message is then taken by its index, 2.
    ASSERT_EQ(script.shown().size(), 3u);
    const std::string& text = script.shown()[2].text;
    EXPECT_NE(text.find("Die Datei „DokVW.dbf“ kann nicht geöffnet werden"), std::string::npos)
        << text;
    EXPECT_EQ(text.find('/'), std::string::npos) << "no path of the system: " << text;
    // The letter itself came out complete in spite of the message, and the failed entry did not
    // create a new register in place of the missing one.
    EXPECT_NE(reporttest::pdfText(pdf).find(several_->policy), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file("DokVW.dbf")));
}

TEST_F(ContractPrints, AContractWithoutClaimsSaysSoAndTheCommandEndsThere) {
    DTAADRESS& w = openOn(none_->number);
    gui::test::ModalScript script;
    // The record sheets of all claims would follow; the message ends the command before them.
    script
        .expectDialog("Druckauswahl Verträge",
                      choose({"CHKSCHADEN", "CHKSCHADENALLE"}, "PSHPREVIEW"))
        .expectBox(gui::BoxAnswer::Ok, "Es sind keine Schäden vorhanden!");
    w.DATENSATZDRUCKEN();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].title, "QUENDOR");
}

// Rows a print job's copy holds: its path, whether it is a claims copy, and how many rows.
struct JobCopy {
    std::string path;
    bool claims = false;
    int rows = 0;
};

// A copy that cannot be opened comes back with zero rows and not as a claims copy, so the
// comparisons of the test fail instead of the reading. The claims copy is recognised by its field
// SCHADZAHL; position 0 means that a table has no such field.
JobCopy readJobCopy(const std::string& path) {
    JobCopy seen{path};
    dbf::DbServer copy;
    if (!copy.open(path, true, true)) return seen;
    seen.claims = copy.fieldPos("SCHADZAHL") != 0;
    for (copy.goTop(); !copy.eof(); copy.skip()) ++seen.rows;
    return seen;
}

TEST_F(ContractPrints, TwoPrintJobsAtOnceEachReadTheirOwnRowsAndLeaveNoCopyBehind) {
    // The column list of the customer's contracts is still reading its copy when a second job
    // copies the marked contract's claims (another workstation, or a second window).
    DTAADRESS& w = openOn(several_->number);
    // The jobs are nested, so the two lists fill in different orders. At the start the column list
    // is entry 0 and the claims job entry 1; at the end the inner claims job finishes first and is
    // entry 0, the column list entry 1.
    std::vector<JobCopy> atStart;
    std::vector<JobCopy> atEnd;
    // Stands in for both reports and reads the copy named by the second argument, once on entry
    // and once before leaving. In between, the first call alone starts the command again; the size
    // check keeps the inner call from starting a third job.
    const auto spy = [&](gui::Window*, const shell::Arguments& a) {
        const std::string path = a.size() > 1 ? a[1].asString() : std::string();
        atStart.push_back(readJobCopy(path));
        if (atStart.size() == 1) w.DATENSATZDRUCKEN();
        atEnd.push_back(readJobCopy(path));
        return 2;
    };
    shell::registerDialog("RPTLISTEVERTRAG", spy);
    shell::registerDialog("RPTSCHADEN", spy);
    gui::test::ModalScript script;
    // Both print choices are announced up front. The second is opened by the command that the spy
    // starts while the first is still running.
    script.expectDialog("Druckauswahl Verträge", choose({"CHKLISTE"}, "PSHPREVIEW"))
        .expectDialog("Druckauswahl Verträge", choose({"CHKSCHADEN"}, "PSHPREVIEW"));
    w.DATENSATZDRUCKEN();

    ASSERT_EQ(atStart.size(), 2u);
    ASSERT_EQ(atEnd.size(), 2u);
    const int contracts = int(testdata::contractsOf(0, spec_).size());
    // The list's copy, before and after the claims job ran inside it.
    EXPECT_FALSE(atStart[0].claims);
    EXPECT_EQ(atStart[0].rows, contracts);
    // Entry 1 at the end is the column list again. Same path, same kind and same number of rows
    // mean that the claims job neither replaced nor emptied the copy under it.
    EXPECT_FALSE(atEnd[1].claims);
    EXPECT_EQ(atEnd[1].rows, contracts);
    EXPECT_EQ(atEnd[1].path, atStart[0].path);
    // The claims job's copy.
    EXPECT_TRUE(atStart[1].claims);
    EXPECT_EQ(atStart[1].rows, several_->claims);
    EXPECT_NE(atStart[1].path, atStart[0].path);
    // Neither copy is left behind in the program folder, and no shared Temp.dbf was used.
    for (const JobCopy& job : atStart) {
        // The paths were noted while the jobs ran; by now the command has returned and both files
        // must be gone.
        EXPECT_FALSE(std::filesystem::exists(job.path)) << job.path;
        EXPECT_NE(std::filesystem::path(job.path).filename(), "Temp.dbf");
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        const std::string name = entry.path().filename().string();
        // Looks for names with a digit right after "Temp": "Temp1.dbf" would fail here, "Temp.dbf"
        // would not. The length is tested first so that the fifth character exists, and the cast
        // is needed because isdigit is undefined for negative values.
        EXPECT_FALSE(name.size() > 4 && name.rfind("Temp", 0) == 0 &&
                     std::isdigit(static_cast<unsigned char>(name[4])))
            << name;
    }
}

TEST_F(ContractPrints, ACancelledChoicePrintsNothing) {
    DTAADRESS& w = openOn(several_->number);
    const std::uint32_t record = page().contractServer().recNo();
    gui::test::ModalScript script;
    // Three reports are ticked and then the dialog is cancelled. No preview, printer setup or
    // message is announced, so the print choice should be the only dialog.
    script.expectDialog("Druckauswahl Verträge",
                        choose({"CHKVERTRAG", "CHKSCHADEN", "CHKPOLICENVERSAND"}, "PSHABBRUCH"));
    w.DATENSATZDRUCKEN();
    EXPECT_FALSE(std::filesystem::exists(file("Temp.dbf")));
    expectStillOn(several_->number, record);
}

}  // namespace
