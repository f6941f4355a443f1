// The print commands of the real windows: the customer window's print choice leads to the
// record sheet's preview and to the customer list on the printer; the contract list page's
// choice to the risk-key list and the contract list; a closed choice prints nothing.

#include <QPrinter>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "main/contracts/tabvertraege.h"
#include "main/customers/dtaadress.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/report/previewwindow.h"
#include "tests/main/reports/reporttest.h"
#include "tests/platform/report/reporttest.h"

namespace {

class PrintCommandTest : public rpttest::ReportTest {
protected:
    // The customer window on its address page.
    DTAADRESS& customerWindow() {
        build(12, 30, 150);
        DTAADRESS& w = custtest::CustomerTest::openWindow();
        w.selectPage("TABADRESS1");
        return w;
    }
};

TEST_F(PrintCommandTest, CustomerWindowPreviewsTheRecordSheetAndPrintsTheList) {
    DTAADRESS& w = customerWindow();
    int previewPages = 0;
    gui::test::ModalScript script;
    script
        .expectDialog("Druckauswahl Interessenten und Kunden",
                      [](gui::DialogWindow& d) {
                          d.control<gui::CheckBox>("CHKPERSON")->click();
                          d.control<gui::PushButton>("PSHPREVIEW")->click();
                      })
        .expectDialog("RPPRINTPREVIEW", [&](gui::DialogWindow& d) {
            EXPECT_EQ(d.caption(), "Interessenten und Kunden");
            previewPages = static_cast<report::PreviewDialog&>(d).pane().pageCount();
            d.close();
        });
    w.DATENSATZDRUCKEN();
    EXPECT_EQ(previewPages, 2);

    const testsupport::ScratchFolder scratch;
    const std::string pdf = scratch / "liste.pdf";
    script
        .expectDialog("Druckauswahl Interessenten und Kunden",
                      [](gui::DialogWindow& d) {
                          d.control<gui::CheckBox>("CHKLISTE")->click();
                          d.control<gui::PushButton>("PSHDRUCKEN")->click();
                      })
        .expectPrinterSetup(true, [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf));
        });
    w.DATENSATZDRUCKEN();
    const std::string text = reporttest::pdfText(pdf);
    EXPECT_NE(text.find("Interessenten und Kundenliste"), std::string::npos) << text;
    EXPECT_NE(text.find("Druck: 17. März 2026"), std::string::npos);
}

TEST_F(PrintCommandTest, AClosedCustomerChoicePrintsNothing) {
    DTAADRESS& w = customerWindow();
    // An earlier choice must not come back when the next one is closed.
    w.ADRUCKAUSWAHL(rt::Value::array({rt::Value(true), rt::Value(false), rt::Value(false)}));
    gui::test::ModalScript script;
    script.expectDialog("Druckauswahl Interessenten und Kunden",
                        [](gui::DialogWindow& d) { d.close(); });
    w.DATENSATZDRUCKEN();
    EXPECT_TRUE(w.ADRUCKAUSWAHL().isNil());
}

TEST_F(PrintCommandTest, ACancelledCustomerChoiceMakesNoReportAndRegistersNoLetter) {
    DTAADRESS& w = customerWindow();
    gui::test::ModalScript script;
    // A report or preview here would be a dialog the script does not expect.
    script.expectDialog("Druckauswahl Interessenten und Kunden", [](gui::DialogWindow& d) {
        for (const char* box : {"CHKPERSON", "CHKLISTE", "CHKADRESSE", "CHKNAMEN"})
            d.control<gui::CheckBox>(box)->click();
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    w.DATENSATZDRUCKEN();
    EXPECT_EQ(script.pending(), 0u);
    // No register, or an empty one: nothing was entered.
    if (std::filesystem::exists(file("DokVW.dbf"))) {
        dbf::DbServer documents;
        ASSERT_TRUE(documents.open(file("DokVW.dbf"), true, true));
        EXPECT_EQ(documents.countVisible(), 0u);
    }
}

TEST_F(PrintCommandTest, ContractPagePrintsTheRiskKeysAndTheListOfItsContracts) {
    DTAADRESS& w = openWindow();
    int riskPages = 0;
    int listPages = 0;
    std::string listCaption;
    report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& preview) {
        listCaption = preview.caption();
        listPages = preview.pane().pageCount();
        preview.close();
    });
    gui::test::ModalScript script;
    script
        .expectDialog("Druckauswahl Verträge",
                      [](gui::DialogWindow& d) {
                          d.control<gui::CheckBox>("CHKRISIKOSCHLUESSEL")->click();
                          d.control<gui::CheckBox>("CHKLISTE")->click();
                          d.control<gui::PushButton>("PSHPREVIEW")->click();
                      })
        .expectDialog("RPPRINTPREVIEW", [&](gui::DialogWindow& d) {
            EXPECT_EQ(d.caption(), "Risikoschlüssel");
            riskPages = static_cast<report::PreviewDialog&>(d).pane().pageCount();
            d.close();
        });
    w.DATENSATZDRUCKEN();
    EXPECT_GE(riskPages, 1);
    EXPECT_EQ(listCaption, "Verträge");
    EXPECT_GE(listPages, 1);
    // The list read a copy of the job's own, which is gone again; no shared Temp.dbf is used.
    EXPECT_FALSE(std::filesystem::exists(file("Temp.dbf")));
    for (const auto& entry : std::filesystem::directory_iterator(file(""))) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.size() > 4 && name.rfind("Temp", 0) == 0 &&
                     std::isdigit(static_cast<unsigned char>(name[4])))
            << name;
    }
}

TEST_F(PrintCommandTest, AClosedContractChoicePrintsNothing) {
    DTAADRESS& w = openWindow();
    page().ADRUCKAUSWAHL(rt::Value::array(std::vector<rt::Value>(18, rt::Value(true))));
    gui::test::ModalScript script;
    script.expectDialog("Druckauswahl Verträge", [](gui::DialogWindow& d) {
        d.control<gui::CheckBox>("CHKRISIKOSCHLUESSEL")->click();
        d.close();
    });
    w.DATENSATZDRUCKEN();
    EXPECT_TRUE(page().ADRUCKAUSWAHL().isNil());
    EXPECT_FALSE(std::filesystem::exists(file("Temp.dbf")));
}

}  // namespace

namespace {

// The user's home with a documents folder, for as long as the object lives.
class ScopedHome {
public:
    explicit ScopedHome(const std::filesystem::path& home)
        : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", QByteArray::fromStdString(home.string()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / ".config").string()));
    }
    ~ScopedHome() {
        qputenv("HOME", home_);
        if (config_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", config_);
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    QByteArray home_;
    QByteArray config_;
};

// Printed into a PDF three times in a row, the customer list ("Report Adressen") is offered in
// the user's documents folder under its German title, and never under a name that is taken:
// each PDF stays.
TEST_F(PrintCommandTest, ListsPrintedIntoPdfsInARowAreOfferedNewNamesInTheDocumentsFolder) {
    DTAADRESS& w = customerWindow();
    const testsupport::ScratchFolder home("home");
    const std::filesystem::path documents = home.path() / "Documents";
    std::filesystem::create_directories(documents);
    const ScopedHome scopedHome(home.path());

    gui::test::ModalScript script;
    std::vector<std::string> offered;
    for (int n = 0; n < 3; ++n) {
        script
            .expectDialog("Druckauswahl Interessenten und Kunden",
                          [](gui::DialogWindow& d) {
                              d.control<gui::CheckBox>("CHKLISTE")->click();
                              d.control<gui::PushButton>("PSHDRUCKEN")->click();
                          })
            .expectPrinterSetup(true, [&](QPrinter& p) {
                // The user takes the file the dialog offers.
                offered.push_back(script.shown().back().file);
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(QString::fromStdString(offered.back()));
            });
        w.DATENSATZDRUCKEN();
    }
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0], (documents / "Adressen.pdf").string());
    EXPECT_EQ(offered[1], (documents / "Adressen (2).pdf").string());
    EXPECT_EQ(offered[2], (documents / "Adressen (3).pdf").string());
    for (const std::string& pdf : offered) {
        SCOPED_TRACE(pdf);
        EXPECT_NE(reporttest::pdfText(pdf).find("Interessenten und Kundenliste"),
                  std::string::npos);
    }
}

// Without a documents folder the PDF is offered at home, never in the data folder among the tables
// even when that is the working folder.
TEST_F(PrintCommandTest, WithoutADocumentsFolderThePdfIsOfferedAtHomeNotAmongTheTables) {
    DTAADRESS& w = customerWindow();
    const testsupport::ScratchFolder home("home");
    const ScopedHome scopedHome(home.path());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    gui::test::ModalScript script;
    script
        .expectDialog("Druckauswahl Interessenten und Kunden",
                      [](gui::DialogWindow& d) {
                          d.control<gui::CheckBox>("CHKLISTE")->click();
                          d.control<gui::PushButton>("PSHDRUCKEN")->click();
                      })
        .expectPrinterSetup(false);
    w.DATENSATZDRUCKEN();
    std::filesystem::current_path(before);
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(std::filesystem::path(script.shown().back().file), home.path() / "Adressen.pdf");
}

}  // namespace
