// The kit device's jobs: the page loop and its callbacks, the state flags, the outputs (PDF,
// preview, printer) and the paper.

#include <QCoreApplication>
#include <QPrinter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gui/modalscript.h"
#include "platform/gui/shellwindow.h"
#include "platform/report/pdftarget.h"
#include "platform/report/previewwindow.h"
#include "platform/report/printerdevice.h"
#include "platform/report/units.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/placement.h"
#include "platform/folder/setaside.h"
#include "tests/support/plantedentries.h"
#include "tests/support/scratchfolder.h"

namespace {

using report::OutputKind;

// A report of `pages` pages that logs its callbacks and writes "Seite n" on each page.
class LoggingDevice : public report::PrinterDevice {
public:
    explicit LoggingDevice(int pages) : report::PrinterDevice(nullptr), pages_(pages) {}

    std::vector<std::string> log;
    int page = 0;  // the report's own position
    bool endless = false;

    std::string flags() const {
        return std::string(inPrint() ? "P" : "") + (inPreview() ? "V" : "") +
               (inExport() ? "E" : "");
    }
    // Each text on a line of its own.
    void text(const std::string& s) {
        report::TextItem t;
        t.text = s;
        t.y = int(output().texts().size()) * 200;
        output().add(t);
    }

protected:
    long callPrintStart() override {
        log.push_back("start " + flags());
        return -1;
    }
    long callPrintSetPage(int n) override {
        log.push_back("setpage " + std::to_string(n) + " at " +
                      std::to_string(currentPageNumber()));
        // Positioning draws nothing that may reach the page.
        text("Stray");
        if (n == 1) page = 0;
        if (n > pages_ && !endless) return pages_;
        page = n;
        return n;
    }
    long callPrintPageHeader() override {
        text("Kopf " + std::to_string(currentPageNumber()));
        return -1;
    }
    long callPrintPageBody() override {
        log.push_back("body " + std::to_string(page) + " " + flags());
        text("Seite " + std::to_string(page));
        return (endless || page < pages_) ? -1 : -2;
    }
    long callPrintPageFooter() override {
        text("Fuss");
        return -1;
    }
    long callPrintEnd() override {
        log.push_back("end " + flags());
        return -1;
    }

private:
    int pages_;
};

TEST(PrinterDevice, RunsStartPagesAndEndInOrderAndKeepsPositioningOffThePage) {
    LoggingDevice d(3);
    report::Recorder rec;
    EXPECT_FALSE(d.producesOutput());
    ASSERT_TRUE(d.run(rec, OutputKind::Export, "Test"));
    EXPECT_EQ(d.log,
              (std::vector<std::string>{"start E", "setpage 1 at 1", "body 1 E", "setpage 2 at 1",
                                        "body 2 E", "setpage 3 at 2", "body 3 E", "end E"}));
    ASSERT_EQ(rec.pageCount(), 3);
    for (int n = 1; n <= 3; ++n) {
        const report::Page& p = rec.page(n);
        EXPECT_EQ(p.number(), n);
        std::vector<std::string> texts;
        for (const auto& t : p.texts()) texts.push_back(t.text);
        const std::string s = std::to_string(n);
        EXPECT_EQ(texts, (std::vector<std::string>{"Kopf " + s, "Seite " + s, "Fuss"}));
    }
    EXPECT_FALSE(d.producesOutput());
    ASSERT_EQ(rec.jobs().size(), 1u);
    EXPECT_EQ(rec.jobs()[0].jobName, "Test");
}

TEST(PrinterDevice, APageTheReportCannotReachEndsThePass) {
    // The report answers a lower page when asked for one beyond its end.
    class Device : public LoggingDevice {
    public:
        Device() : LoggingDevice(2) {}

    protected:
        long callPrintPageBody() override {
            LoggingDevice::callPrintPageBody();
            return -1;  // claims more pages than it has
        }
    } d;
    report::Recorder rec;
    ASSERT_TRUE(d.run(rec, OutputKind::Preview));
    EXPECT_EQ(rec.pageCount(), 2);
}

TEST(PrinterDevice, ARunawayReportStopsAtThePageLimit) {
    LoggingDevice d(1);
    d.endless = true;
    report::Recorder rec;
    ASSERT_TRUE(d.run(rec, OutputKind::Export));
    EXPECT_EQ(rec.pageCount(), report::PrinterDevice::kMaxPages);
    EXPECT_EQ(d.log.back(), "end E");
}

TEST(PrinterDevice, PaperMarginsAndLandscapeGiveThePrintArea) {
    LoggingDevice d(1);
    report::PageSetup s = d.pageSetup();
    EXPECT_EQ(s.paperWidth, 4961);  // A4, 210 mm
    EXPECT_EQ(s.paperLength, 7016);
    EXPECT_EQ(s.areaLeft, 450);
    EXPECT_EQ(s.areaWidth, 4961 - 900);
    EXPECT_EQ(d.logPrintAreaLength(), 7016 - 900);

    d.setLandscape(true);
    d.setLeftMargin(1.5 / 2.54);
    s = d.pageSetup();
    EXPECT_EQ(s.paperWidth, 7016);
    EXPECT_EQ(s.areaLeft, 354);
    EXPECT_EQ(s.areaWidth, 7016 - 354 - 450);
    // The reports' right edges (16 cm portrait, 25 cm landscape) lie inside the print area.
    EXPECT_GT(report::cmFromUnits(s.areaWidth), 25.0);

    d.setRightMargin(100);  // no room left: cut down
    d.setTopMargin(-1);
    s = d.pageSetup();
    EXPECT_EQ(s.areaWidth, 1);
    EXPECT_EQ(s.areaTop, 0);
    d.setPaperSize(1);
    d.setLandscape(false);
    EXPECT_EQ(d.pageSetup().paperWidth, 5100);  // Letter, 8.5 inches
}

TEST(PrinterDevice, ExportsAPdfThatReadsBack) {
    testsupport::ScratchFolder dir;
    LoggingDevice d(3);
    std::string error;
    ASSERT_TRUE(d.exportPdf(dir / "bericht.pdf", "Bericht", &error)) << error;
    const std::string text = reporttest::pdfText(dir / "bericht.pdf");
    EXPECT_EQ(reporttest::pdfPageCount(text), 3);
    const auto s1 = text.find("Seite 1");
    const auto s3 = text.find("Seite 3");
    ASSERT_NE(s1, std::string::npos) << text;
    ASSERT_NE(s3, std::string::npos) << text;
    EXPECT_LT(s1, s3);
    EXPECT_EQ(text.find("Stray"), std::string::npos);

    EXPECT_FALSE(d.exportPdf(dir / "no/such/folder/x.pdf", "Bericht", &error));
    EXPECT_NE(error.find("PDF-Datei"), std::string::npos);
}

// A link, a FIFO or a folder at the name the clerk chose for the PDF is never written through or
// waited on: it is set aside and told, and the PDF is written fresh in its place.
TEST(PrinterDevice, APdfIsNeverWrittenThroughWhatStandsAtItsName) {
    testsupport::ScratchFolder dir;
    testsupport::ScratchFolder outsideFolder("outside");
    const testsupport::Outside outside(outsideFolder.path());
    std::vector<os::SetAsideNotice> told;
    const os::SetAsideListener saved =
        os::listenToSetAside([&](const os::SetAsideNotice& n) { told.push_back(n); });
    for (const testsupport::PlantedKind kind : testsupport::kEveryPlantedKind) {
        SCOPED_TRACE(testsupport::plantedKindName(kind));
        told.clear();
        const std::string name = "bericht-" + std::to_string(static_cast<int>(kind)) + ".pdf";
        testsupport::plant(kind, dir.path() / name, outside);
        LoggingDevice d(1);
        std::string error;
        ASSERT_TRUE(d.exportPdf(dir / name, "Bericht", &error)) << error;
        EXPECT_EQ(reporttest::pdfPageCount(reporttest::pdfText(dir / name)), 1);
        EXPECT_EQ(std::filesystem::hard_link_count(dir.path() / name), 1U);
        EXPECT_EQ(told.size(), 1U);
        EXPECT_TRUE(outside.unchanged());
    }
    os::listenToSetAside(saved);
}

// A PDF, exported or printed into a file through the print dialog, carries the report's German
// title (not the program's job name) and the firm as its author.
TEST(PrinterDevice, APdfCarriesTheReportsTitleAndTheFirmAsAuthor) {
    struct AuthorSource {
        explicit AuthorSource(const std::string& firm) {
            report::setDocumentAuthorSource([firm] { return firm; });
        }
        ~AuthorSource() { report::setDocumentAuthorSource({}); }
    };
    testsupport::ScratchFolder dir;
    {
        const AuthorSource firm("Müller & Söhne <Makler>");
        LoggingDevice exported(2);
        std::string error;
        ASSERT_TRUE(
            exported.exportPdf(dir / "export.pdf", "rptListe", &error, "Report Vertragsübersicht"))
            << error;

        LoggingDevice printed(3);
        gui::test::ModalScript script;
        script.expectPrinterSetup(true, [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(dir / "druck.pdf"));
        });
        ASSERT_TRUE(printed.print("rptListe", "PRINT.PRN", "Report Vertragsübersicht"));
        // The print dialog offers the file under the printout's title, not the kind of output.
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(std::filesystem::path(script.shown()[0].file).filename().string(),
                  "Vertragsübersicht.pdf");
        EXPECT_EQ(reporttest::pdfPageCount(reporttest::pdfText(dir / "druck.pdf")), 3);

        for (const char* name : {"export.pdf", "druck.pdf"}) {
            SCOPED_TRACE(name);
            const reporttest::PdfProperties pdf = reporttest::pdfProperties(dir / name);
            EXPECT_EQ(pdf.title, "Vertragsübersicht");
            EXPECT_EQ(pdf.xmpTitle, "Vertragsübersicht");
            EXPECT_EQ(pdf.xmpAuthor, "Müller & Söhne <Makler>");
            EXPECT_EQ(pdf.author, "Müller & Söhne <Makler>");
        }
    }
    // Without a firm the file names no author; without a title it carries the job name.
    LoggingDevice plain(1);
    std::string error;
    ASSERT_TRUE(plain.exportPdf(dir / "ohne.pdf", "Bericht", &error)) << error;
    const reporttest::PdfProperties pdf = reporttest::pdfProperties(dir / "ohne.pdf");
    EXPECT_EQ(pdf.title, "Bericht");
    EXPECT_EQ(pdf.xmpTitle, "Bericht");
    EXPECT_EQ(pdf.xmpAuthor, "");
    EXPECT_EQ(pdf.author, "");
}

TEST(PrinterDevice, TheDocumentTitleIsTheJobsTitleWithoutTheKindOfOutput) {
    struct Case {
        const char* title;
        const char* expected;
    };
    const Case cases[] = {
        {"Report Interessenten und Kunden", "Interessenten und Kunden"},
        {"Druck Abrechnung", "Abrechnung"},
        {"Provisionsabrechnung", "Provisionsabrechnung"},
        {"Reporting Kunden", "Reporting Kunden"},
        {"Report ", "rptJob"},
        {"", "rptJob"},
    };
    for (const Case& c : cases) EXPECT_EQ(report::documentTitle(c.title, "rptJob"), c.expected);
}

TEST(PrinterDevice, PreviewThenPrintRunsThePagesTwiceAndOnlyThePrintPassPrints) {
    testsupport::ScratchFolder dir;
    const std::string pdf = dir / "druck.pdf";
    LoggingDevice d(3);
    gui::test::ModalScript script;
    script
        .expectDialog("RPPRINTPREVIEW",
                      [&](gui::DialogWindow& w) {
                          auto& pane = static_cast<report::PreviewDialog&>(w).pane();
                          EXPECT_EQ(w.caption(), "Vorschau Test");
                          EXPECT_EQ(pane.pageCount(), 3);
                          EXPECT_EQ(pane.pageLabel(), "Seite 1 von 3");
                          EXPECT_FALSE(pane.renderedPage().isNull());
                          pane.nextPage();
                          pane.nextPage();
                          pane.nextPage();  // stays on the last page
                          EXPECT_EQ(pane.pageLabel(), "Seite 3 von 3");
                          pane.setZoom(100);
                          EXPECT_EQ(pane.zoom(), 100);
                          EXPECT_TRUE(pane.print());
                          w.close();
                      })
        .expectPrinterSetup(true, [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf));
        });
    report::PreviewOptions o;
    o.jobName = "Test";
    // The window names the document, as its PDF file does, not the kind of output.
    o.title = "Report Vorschau Test";
    d.setPdfFolder(dir.string());
    ASSERT_TRUE(d.printPreview(o));
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].file, dir.string() + "/Vorschau Test.pdf")
        << "offered in the device's folder, named as the window";
    EXPECT_EQ(d.log, (std::vector<std::string>{
                         "start V", "setpage 1 at 1", "body 1 V", "setpage 2 at 1", "body 2 V",
                         "setpage 3 at 2", "body 3 V",  // the preview pass
                         "setpage 1 at 1", "body 1 P", "setpage 2 at 1", "body 2 P",
                         "setpage 3 at 2", "body 3 P",  // printing from the preview
                         "end V"}));
    const std::string text = reporttest::pdfText(pdf);
    EXPECT_EQ(reporttest::pdfPageCount(text), 3);
    EXPECT_NE(text.find("Seite 2"), std::string::npos);
}

TEST(PrinterDevice, PrintsThePageRangeChosenAndNothingWhenCancelled) {
    testsupport::ScratchFolder dir;
    const std::string pdf = dir / "teil.pdf";
    {
        LoggingDevice d(4);
        gui::test::ModalScript script;
        script.expectPrinterSetup(false);
        EXPECT_FALSE(d.print("Test"));
        EXPECT_TRUE(d.log.empty());
    }
    LoggingDevice d(4);
    gui::test::ModalScript script;
    script.expectPrinterSetup(true, [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 3);
    });
    ASSERT_TRUE(d.print("Test"));
    const std::string text = reporttest::pdfText(pdf);
    EXPECT_EQ(reporttest::pdfPageCount(text), 2);
    EXPECT_EQ(text.find("Seite 1"), std::string::npos);
    EXPECT_NE(text.find("Seite 2"), std::string::npos);
    EXPECT_NE(text.find("Seite 3"), std::string::npos);
    EXPECT_EQ(text.find("Seite 4"), std::string::npos);
    EXPECT_EQ(d.log.back(), "end P");
    // The pass stopped after the last page asked for.
    EXPECT_EQ(std::count(d.log.begin(), d.log.end(), std::string("body 4 P")), 0);
}

TEST(PrinterDevice, AChildPreviewEndsTheJobWhenItCloses) {
    LoggingDevice d(2);
    int shown = 0;
    report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& w) {
        ++shown;
        EXPECT_TRUE(w.isA("RPPRINTPREVIEWMDI"));
        EXPECT_EQ(w.pane().pageCount(), 2);
        EXPECT_EQ(d.log.back(), "body 2 V");  // the job is still open
        w.close();
    });
    report::PreviewOptions o;
    o.title = "Kind";
    o.asChildWindow = true;
    ASSERT_TRUE(d.printPreview(o));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(d.log.back(), "end V");
}

TEST(PrinterDevice, AChildPreviewOpensInsideTheMainWindowsArea) {
    gui::ShellWindow shell;
    shell.show();
    shell.frameWidget()->resize(900, 500);
    QCoreApplication::processEvents();
    LoggingDevice d(1);
    int shown = 0;
    report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& w) {
        ++shown;
        QCoreApplication::processEvents();
        testsupport::expectInsideItsArea(w);
        w.close();
    });
    report::PreviewOptions o;
    o.title = "Kind";
    o.asChildWindow = true;
    ASSERT_TRUE(d.printPreview(o));
    EXPECT_EQ(shown, 1);
}

}  // namespace

namespace {

// The PDF the print dialog offers: the title made a file name, numbered past the files there.
TEST(PdfProposal, TitleBecomesAFreeFileNameInTheFolder) {
    const testsupport::ScratchFolder dir("report");
    const std::string& folder = dir.string();
    struct Case {
        const char* title;
        const char* file;
    };
    for (const Case& c : {Case{"Report Adressen", "Report Adressen.pdf"},
                          Case{"Report aktuelle Termine vom 13.12.2026",
                               "Report aktuelle Termine vom 13.12.2026.pdf"},
                          Case{"Liste 1/2: Kunden?", "Liste 1-2- Kunden-.pdf"},
                          Case{"  Umsätze   <2026>  ", "Umsätze -2026-.pdf"},
                          Case{"Ende...", "Ende.pdf"}, Case{"", "Druck.pdf"}}) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(report::proposedPdfFile(c.title, folder), folder + "/" + c.file);
    }
    // Taken names are passed over, one after another.
    for (const char* taken : {"Report Adressen.pdf", "Report Adressen (2).pdf"}) {
        std::ofstream(folder + "/" + taken) << "%PDF";
    }
    EXPECT_EQ(report::proposedPdfFile("Report Adressen", folder),
              folder + "/Report Adressen (3).pdf");
    // A link under the name, even one that leads nowhere, takes it as well: the file written
    // there would go where the link leads.
    std::filesystem::create_symlink(folder + "/nirgends/ziel.pdf", folder + "/Liste.pdf");
    EXPECT_EQ(report::proposedPdfFile("Liste", folder), folder + "/Liste (2).pdf");
}

// Without a folder of its own the file is offered among the user's documents, or at home, never
// in the working folder: that is the office's data folder among its tables.
TEST(PdfProposal, NeverInTheWorkingFolder) {
    const testsupport::ScratchFolder dir("report");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // A title no file of the user's is named after.
    const std::string title = "Liste " + dir.path().filename().string();
    const std::filesystem::path offered(report::proposedPdfFile(title));
    std::filesystem::current_path(before);
    EXPECT_EQ(offered.filename(), title + ".pdf");
    EXPECT_NE(offered.parent_path(), dir.path());
    EXPECT_TRUE(std::filesystem::is_directory(offered.parent_path())) << offered;
}

}  // namespace
