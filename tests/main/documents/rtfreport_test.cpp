// The RTF print report: a document page by page into a PDF, through the print dialog and the
// preview, and its positioning on a page.

#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

#include <fstream>

#include "framework/rpprinter.h"
#include "main/documents/rtfreport.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/report/pagetarget.h"
#include "platform/report/previewwindow.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/screenshot.h"

namespace {

using documents::RTFREPORT;

// A letter of `paragraphs` numbered paragraphs, each long enough to wrap.
std::string letter(int paragraphs) {
    std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs22 "
        "Sehr geehrte Frau M\\'fcller,\\par ";
    for (int i = 1; i <= paragraphs; ++i)
        rtf += "Absatz " + std::to_string(i) +
               ": Wir bedanken uns f\\'fcr Ihr Schreiben und best\\'e4tigen den Eingang der "
               "Unterlagen zu Ihrem Vertrag.\\par ";
    return rtf + "Mit freundlichen Gr\\'fc\\'dfen}";
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(RtfReport, AMultiPageLetterIntoAPdfPageByPage) {
    testsupport::ScratchFolder dir;
    writeFile(dir / "brief.rtf", letter(80));
    std::string error;
    ASSERT_TRUE(RTFREPORT::exportPdf(dir / "brief.rtf", dir / "brief.pdf", &error)) << error;
    const std::string text = reporttest::pdfText(dir / "brief.pdf");
    const int pages = reporttest::pdfPageCount(text);
    EXPECT_GE(pages, 3) << text;
    // Every paragraph once, in order, the greeting on the last page.
    std::size_t at = 0;
    for (int i = 1; i <= 80; ++i) {
        const std::size_t next = text.find("Absatz " + std::to_string(i) + ":", at);
        ASSERT_NE(next, std::string::npos) << i;
        EXPECT_EQ(text.find("Absatz " + std::to_string(i) + ":", next + 1), std::string::npos);
        at = next;
    }
    EXPECT_GT(text.find("Mit freundlichen Grüßen"), text.rfind('\f', text.size() - 2));
    EXPECT_LT(text.find("Sehr geehrte Frau Müller"), text.find('\f'));

    // The same document as RTF text prints the same pages.
    ASSERT_TRUE(RTFREPORT::exportPdf(letter(80), dir / "text.pdf", &error)) << error;
    EXPECT_EQ(reporttest::pdfPageCount(reporttest::pdfText(dir / "text.pdf")), pages);

    // The file is titled after the document, never after the program's job.
    EXPECT_EQ(reporttest::pdfProperties(dir / "brief.pdf").title, "brief");
    EXPECT_EQ(reporttest::pdfProperties(dir / "text.pdf").xmpTitle, "Dokument");
}

TEST(RtfReport, ThinTableBordersArePrinted) {
    // A hairline and the common 0.5 pt border: each box drawn at least as dark lines above and
    // below its cell of two inches, in the PDF as it comes out of a printer's resolution.
    for (const int width : {1, 10}) {
        SCOPED_TRACE(width);
        const std::string border = "\\brdrs\\brdrw" + std::to_string(width);
        std::string rtf =
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 Tabelle\\par\\trowd";
        for (const char* side : {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"}) {
            rtf += side;
            rtf += border;
        }
        rtf += "\\cellx2880\\pard\\intbl Zelle\\cell\\row\\pard Ende\\par}";
        const std::string name = "rtfreport_thin_border_" + std::to_string(width);
        const std::string pdf = (testsupport::screenshotFolder() / (name + ".pdf")).string();
        std::string error;
        ASSERT_TRUE(RTFREPORT::exportPdf(rtf, pdf, &error)) << error;
        ASSERT_TRUE(testsupport::screenshotOfPdf(pdf, name, 150)) << "pdftoppm failed";
        const QImage page(
            QString::fromStdString((testsupport::screenshotFolder() / (name + ".png")).string()));
        ASSERT_FALSE(page.isNull());
        int lines = 0;
        for (int y = 0; y < page.height(); ++y) {
            int run = 0;
            int longest = 0;
            for (int x = 0; x < page.width(); ++x) {
                run = qGray(page.pixel(x, y)) < 140 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            if (longest >= 250) ++lines;  // two inches are 300 pixels
        }
        EXPECT_GE(lines, 2);
    }
}

TEST(RtfReport, PrintGoesThroughThePrintDialog) {
    testsupport::ScratchFolder dir;
    const std::string pdf = dir / "gedruckt.pdf";
    gui::test::ModalScript script;
    script.expectPrinterSetup(true, [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
    });
    RTFREPORT report(nullptr, letter(40), false);
    EXPECT_TRUE(report.loaded());
    const std::string text = reporttest::pdfText(pdf);
    EXPECT_GE(reporttest::pdfPageCount(text), 2);
    EXPECT_NE(text.find("Absatz 40:"), std::string::npos);
}

TEST(RtfReport, PreviewShowsThePages) {
    testsupport::ScratchFolder dir;
    writeFile(dir / "brief.rtf", letter(40));
    int pages = 0;
    gui::test::ModalScript script;
    script.expectDialog("RPPRINTPREVIEW", [&](gui::DialogWindow& w) {
        pages = static_cast<report::PreviewDialog&>(w).pane().pageCount();
        EXPECT_EQ(w.caption(), "brief") << "the document's name";
        w.close();
    });
    RTFREPORT report(nullptr, dir / "brief.rtf", true);
    EXPECT_GE(pages, 2);
}

// The print dialog offers the PDF beside the document printed, or in the folder the caller
// names (where a letter not filed yet would be filed).
TEST(RtfReport, ThePdfIsOfferedBesideTheDocument) {
    testsupport::ScratchFolder dir;
    writeFile(dir / "brief.rtf", letter(2));
    std::filesystem::create_directories(dir.path() / "Kunden");
    gui::test::ModalScript script;
    script.expectPrinterSetup(false).expectPrinterSetup(false);
    RTFREPORT filed(nullptr, dir / "brief.rtf", false);
    RTFREPORT waiting(nullptr, letter(2), false, "Brief an Erika Muster",
                      (dir.path() / "Kunden").string());
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].file, dir / "brief.pdf");
    EXPECT_EQ(script.shown()[1].file,
              (dir.path() / "Kunden" / "Brief an Erika Muster.pdf").string());
}

TEST(RtfReport, WhatCannotBeLoadedPrintsNothing) {
    testsupport::ScratchFolder dir;
    writeFile(dir / "kaputt.rtf", "kein RTF");
    gui::test::ModalScript script;  // no dialog may appear
    for (const std::string& source : {dir / "kaputt.rtf", dir / "fehlt.rtf", std::string()}) {
        RTFREPORT report(nullptr, source, false);
        EXPECT_FALSE(report.loaded()) << source;
    }
    std::string error;
    EXPECT_FALSE(RTFREPORT::exportPdf(dir / "fehlt.rtf", dir / "x.pdf", &error));
    EXPECT_FALSE(error.empty());
}

// Runs the report's page protocol by hand on a device that records.
class Pages : public ::testing::Test {
protected:
    static int bodies(const std::string& rtf) {
        testsupport::ScratchFolder dir;
        std::string error;
        EXPECT_TRUE(RTFREPORT::exportPdf(rtf, dir / "p.pdf", &error)) << error;
        return reporttest::pdfPageCount(reporttest::pdfText(dir / "p.pdf"));
    }
};

TEST_F(Pages, OnePageDocumentEndsAfterTheFirstBody) {
    EXPECT_EQ(bodies(letter(1)), 1);
    EXPECT_EQ(bodies("{\\rtf1 }"), 1);
}

}  // namespace
