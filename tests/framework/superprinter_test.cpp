// The line printer: queuing lines and rules onto pages, rules and frames, fonts by key, and a
// whole error report printed through the printer set-up.

#include <QPrinter>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/superprinter.h"
#include "platform/gui/modalscript.h"
#include "tests/platform/report/reporttest.h"

namespace {

using fw::SUPERPRINTER;

// A printing device that prints into a PDF file instead of onto paper.
std::unique_ptr<report::PrintingDevice> pdfDevice(const std::string& path) {
    // The device is fully set up before it is handed over, and ownership passes to the caller.
    // Each SUPERPRINTER built this way holds a device of its own and runs without a scripted
    // printer set-up.
    auto d = std::make_unique<report::PrintingDevice>();
    d->printer().setOutputFormat(QPrinter::PdfFormat);
    d->printer().setOutputFileName(QString::fromStdString(path));
    return d;
}

// Lines drawn on a page, in canvas coordinates (y upwards) as the printer drew them.
struct Stroke {
    // Equality compares all four coordinates in order, so a stroke drawn from right to left does
    // not equal the same stroke drawn from left to right.
    int x1, y1, x2, y2;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};
// Turns the page's line items, whose y grows downwards, back into canvas coordinates by
// subtracting y from the canvas height: on a canvas 3000 high, an item at y 150 becomes 2850. The
// drawing order is kept, because the tests below address strokes by index.
std::vector<Stroke> strokes(const SUPERPRINTER& p, const report::Page& page) {
    std::vector<Stroke> out;
    for (const report::LineItem& l : page.lines())
        out.push_back({l.x1, p.canvasHeight() - l.y1, l.x2, p.canvasHeight() - l.y2});
    return out;
}

// A page break belongs to the line that fills the page, not to the one that follows: PAGENUMBER()
// already shows 2 while page 2 is still empty. NEWPAGE() is true in that gap and turns false once
// a line is queued.
TEST(SuperPrinter, QueuesLinesDownThePageAndBreaksAtTheBottomLimit) {
    testsupport::ScratchFolder dir;
    SUPERPRINTER p("Liste", pdfDevice(dir / "x.pdf"));
    EXPECT_EQ(p.PRINTJOBNAME(), "Liste");
    const int h = p.lineHeight();
    ASSERT_GT(h, 0);
    EXPECT_EQ(h, p.textSize(SUPERPRINTER::kSampleText).height);
    EXPECT_EQ(p.topLimit(), p.canvasHeight() - 150);
    EXPECT_EQ(p.bottomLimit(), 150);
    EXPECT_EQ(p.rightLimit(), p.canvasWidth() - 200);
    // The first line lies one line height below the top limit, because a position marks the lower
    // edge of its line. With a top limit of 2850 and a height of 50 it stands at 2800.
    EXPECT_EQ(p.currentY(), p.topLimit() - h);

    while (p.PAGENUMBER() == 1) p.QOUT("Zeile");
    EXPECT_TRUE(p.NEWPAGE());
    // This has to be a reference to the live queue: the checks further down read entries that are
    // queued only after this point.
    const auto& q = p.queue();
    const std::size_t last = q.size() - 1;  // the last line of page 1
    EXPECT_EQ(q.front().position, (gui::Point{200, p.topLimit() - h}));
    for (std::size_t i = 0; i < q.size(); ++i) {
        EXPECT_EQ(q[i].position.y, p.topLimit() - int(i + 1) * h);
        EXPECT_EQ(q[i].page, 1);
    }
    // Its advance reached the bottom limit; the advance of the line before did not.
    EXPECT_LE(q[last].position.y - h, p.bottomLimit());
    // Together with the check above, this pins the break to one exact line. With a bottom limit of
    // 150 and a height of 50, a line at 250 advances to 200 and stays on the page; the next one,
    // at 200, advances to 150 and breaks it.
    EXPECT_GT(q[last - 1].position.y - h, p.bottomLimit());
    p.QOUT("Seite 2");
    EXPECT_FALSE(p.NEWPAGE());
    EXPECT_EQ(q.back().page, 2);
    EXPECT_EQ(q.back().position.y, p.topLimit() - h);
    // A line space moves without queuing.
    p.ADDLINESPACE();
    // The line "Seite 2" took the first step down and left the cursor at two heights below the
    // limit; the line space adds the third.
    EXPECT_EQ(p.currentY(), p.topLimit() - 3 * h);
    // Page 1 holds last + 1 entries and "Seite 2" is one more; the line space adds none.
    EXPECT_EQ(q.size(), last + 2);
}

TEST(SuperPrinter, SplitsTextAtCarriageReturnsAndQueuesNothingWithoutText) {
    struct Case {
        // An absent text differs from an empty one: it queues nothing and leaves the cursor where
        // it was.
        std::optional<std::string> text;
        std::vector<std::string> lines;
    };
    // Only the carriage return splits; a line feed is dropped. So "x\ny" joins to "xy", and a text
    // ending in a carriage return gives a last, empty line.
    const Case cases[] = {
        {"a\r\nb", {"a", "b"}}, {"a\r\n", {"a", ""}}, {"a", {"a"}},
        {"x\ny", {"xy"}},       {"\r", {"", ""}},     {std::nullopt, {}},
    };
    testsupport::ScratchFolder dir;
    for (const Case& c : cases) {
        SUPERPRINTER p({}, pdfDevice(dir / "x.pdf"));
        EXPECT_EQ(p.PRINTJOBNAME(), "SUPERPrinter");
        const int y = p.currentY();
        p.QCRLFOUT(c.text);
        std::vector<std::string> got;
        for (const auto& e : p.queue()) got.push_back(e.text);
        EXPECT_EQ(got, c.lines);
        // Empty lines use up height too: "\r" gives two of them and moves the cursor down by two
        // line heights.
        EXPECT_EQ(p.currentY(), y - int(c.lines.size()) * p.lineHeight());
    }
    SUPERPRINTER p({}, pdfDevice(dir / "x.pdf"));
    p.QOUT();
    p.QQOUT();
    EXPECT_TRUE(p.queue().empty());
    p.QQOUT("eins");
    EXPECT_EQ(p.queue().size(), 1u);
}

TEST(SuperPrinter, DrawsRulesAsStrokesAroundTheMiddleOfTheirLine) {
    testsupport::ScratchFolder dir;
    SUPERPRINTER p({}, pdfDevice(dir / "regel.pdf"));
    const int h = p.lineHeight();
    // Rules run past both text margins by overMargin().
    const int l = p.LEFTMARGIN() - p.overMargin();
    const int r = p.rightLimit() + p.overMargin();
    p.LINETHICK(10);
    p.DRAWLINE();
    const int y = p.queue()[0].position.y;
    ASSERT_TRUE(p.START());
    ASSERT_EQ(p.pages().size(), 1u);
    const std::vector<Stroke> s = strokes(p, p.pages()[0]);
    ASSERT_EQ(s.size(), 10u);
    // A rule is drawn as one stroke per unit of thickness, from the top down. With y 1000 and h
    // 40, base is 1025 and the ten strokes run from 1024 to 1015, around the middle of the line at
    // 1020.
    const int base = y + h / 2 + 5;
    for (int j = 1; j <= 10; ++j)
        EXPECT_EQ(s[std::size_t(j - 1)], (Stroke{l, base - j, r, base - j}));
    EXPECT_TRUE(p.pages()[0].texts().empty());
    EXPECT_EQ(p.lineThick(), 10);
}

// The thickness is cut to the line height, so a rule fills its own line and does not run into its
// neighbours. The reduced value replaces the setting, as lineThick() shows at the end.
TEST(SuperPrinter, ARuleThickerThanALineIsReducedToALineForGood) {
    testsupport::ScratchFolder dir;
    SUPERPRINTER p({}, pdfDevice(dir / "regel.pdf"));
    const int h = p.lineHeight();
    p.LINETHICK(h + 5);
    p.DRAWLINE();
    p.DRAWLINE();
    const int y = p.queue()[0].position.y;
    ASSERT_TRUE(p.START());
    const std::vector<Stroke> s = strokes(p, p.pages()[0]);
    ASSERT_EQ(s.size(), std::size_t(2 * h));
    // With y 1000 and h 40, the first rule covers 1039 down to 1000.
    EXPECT_EQ(s.front().y1, y + h - 1);
    EXPECT_EQ(s[std::size_t(h - 1)].y1, y);
    EXPECT_EQ(p.lineThick(), h);
}

TEST(SuperPrinter, FramesEveryPageWithStrokesBeyondTheMargins) {
    testsupport::ScratchFolder dir;
    SUPERPRINTER p({}, pdfDevice(dir / "rahmen.pdf"));
    p.PRINTFRAME(true);
    while (p.PAGENUMBER() < 2) p.QOUT("Zeile");
    // The loop stops as soon as page 2 has begun, so this is the only text on that page.
    p.QOUT("letzte");
    ASSERT_TRUE(p.START());
    ASSERT_EQ(p.pages().size(), 2u);
    const int L = p.LEFTMARGIN(), R = p.rightLimit(), T = p.topLimit(), B = p.bottomLimit();
    const int O = p.overMargin(), t = p.lineThick();
    for (const report::Page& page : p.pages()) {
        const std::vector<Stroke> s = strokes(p, page);
        ASSERT_EQ(s.size(), std::size_t(4 * t));
        for (int i = 1; i <= t; ++i) {
            // The frame is drawn in t rounds of four strokes, one for each side; round 2 starts at
            // index 4.
            const std::size_t k = std::size_t(4 * (i - 1));
            EXPECT_EQ(s[k + 0], (Stroke{L - O, B + O - i, R + O, B + O - i}));      // bottom
            // The top strokes run t further to the right so that they close the corner over the
            // right side, whose strokes lie at R + O + 1 to R + O + t. Both sides reach down to B
            // + O - t, the level of the lowest bottom stroke.
            EXPECT_EQ(s[k + 1], (Stroke{L - O, T + O + i, R + O + t, T + O + i}));  // top
            EXPECT_EQ(s[k + 2], (Stroke{L - O + i, T + O, L - O + i, B + O - t}));  // left
            EXPECT_EQ(s[k + 3], (Stroke{R + O + i, T + O, R + O + i, B + O - t}));  // right
        }
    }
    EXPECT_EQ(p.pages()[1].texts().size(), 1u);
    const std::string text = reporttest::pdfText(dir / "rahmen.pdf");
    EXPECT_EQ(reporttest::pdfPageCount(text), 2);
    EXPECT_NE(text.find("letzte"), std::string::npos);
}

TEST(SuperPrinter, FontsAreKeptByKeyAndTheNextLineKeepsItsUpperEdge) {
    testsupport::ScratchFolder dir;
    SUPERPRINTER p({}, pdfDevice(dir / "x.pdf"));
    const int small = p.lineHeight();
    const int y = p.currentY();
    p.SETFONT("FONTMODERN12", report::predefinedPrinterFont(2));
    const int big = p.lineHeight();
    EXPECT_GT(big, small);
    // The upper edge of the next line stays put while its lower edge moves. With y 1000, small 40
    // and big 48, the cursor goes to 992 and the upper edge remains at 1040; changing back
    // restores 1000.
    EXPECT_EQ(p.currentY(), y + small - big);
    p.SETFONT("FONTMODERN10", gui::Font{"Arial", 30});  // known key: the stored font is used
    EXPECT_EQ(p.lineHeight(), small);
    EXPECT_EQ(p.font().family, "Courier New");
    EXPECT_EQ(p.currentY(), y);
    p.QOUT("zehn");
    // A queue entry stores the number of its font, and the key FONTMODERN10 stands for font 1
    // without having been set before.
    EXPECT_EQ(p.queue()[0].font, 1);
}

TEST(SuperPrinter, EachLinePrintsInTheFontItWasQueuedWith) {
    // Page 1 ends in font 1 while font 2 is current when printing starts; the first line of
    // page 2 was queued in font 2 and must print in it.
    testsupport::ScratchFolder dir;
    SUPERPRINTER p({}, pdfDevice(dir / "x.pdf"));
    p.SETFONT("FONTMODERN12", report::predefinedPrinterFont(2));
    p.SETFONT("FONTMODERN10", report::predefinedPrinterFont(1));
    while (p.PAGENUMBER() == 1) p.QOUT("klein");
    p.SETFONT("FONTMODERN12", report::predefinedPrinterFont(2));
    // The loop left page 2 empty, so this line is the first and only text there.
    p.QOUT("gross");
    ASSERT_TRUE(p.START());
    ASSERT_EQ(p.pages().size(), 2u);
    EXPECT_EQ(p.pages()[0].texts().front().font.pointSize, 10);
    EXPECT_EQ(p.pages()[0].texts().back().font.pointSize, 10);
    ASSERT_EQ(p.pages()[1].texts().size(), 1u);
    EXPECT_EQ(p.pages()[1].texts()[0].font.pointSize, 12);
    EXPECT_EQ(p.pages()[1].texts()[0].font.face, "Courier New");
}

// The call returns the margin in force afterwards. 0 and -5 are refused and leave 200 in place,
// while 199 and 50 are taken.
TEST(SuperPrinter, TakesALeftMarginOnlyBetweenZeroAndTheRightMargin) {
    testsupport::ScratchFolder dir;
    SUPERPRINTER p({}, pdfDevice(dir / "x.pdf"));
    EXPECT_EQ(p.LEFTMARGIN(0), 200);
    EXPECT_EQ(p.LEFTMARGIN(200), 200);
    EXPECT_EQ(p.LEFTMARGIN(-5), 200);
    EXPECT_EQ(p.LEFTMARGIN(199), 199);
    EXPECT_EQ(p.LEFTMARGIN(50), 50);
    p.QOUT("x");
    EXPECT_EQ(p.queue()[0].position.x, 50);
}

TEST(SuperPrinter, PrintsTheErrorReportThroughThePrinterSetUp) {
    testsupport::ScratchFolder dir;
    const std::string pdf = dir / "fehler.pdf";
    gui::test::ModalScript script;
    // The set-up dialog runs inside the constructor when no device is passed, so the script must
    // be ready before p is created. The callback sends the output to a PDF file, and it holds pdf
    // by reference.
    script.expectPrinterSetup(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
    });
    SUPERPRINTER p(dir / "TarvikE.log");
    ASSERT_TRUE(p.isValid());
    p.LINETHICK(10);
    p.PRINTFRAME(true);
    p.SETFONT("FONTMODERN12", report::predefinedPrinterFont(2));
    p.QCRLFOUT("Fehlerprotokoll\r\nBenutzer: Anna");
    p.DRAWLINE();
    p.QCRLFOUT("Dokumenation zur F E H L E R M E L D U N G ");
    p.DRAWLINE();
    // Each call queues two lines, the text and an empty one after the carriage return. The 160
    // lines are what pushes the report past its first page.
    for (int i = 1; i <= 80; ++i) p.QCRLFOUT("Aufruf " + std::to_string(i) + "\r\n");
    p.DRAWLINE();
    p.QOUT("End logfile " + (dir / "TarvikE.log"));
    ASSERT_TRUE(p.START());
    // DESTROY() empties the queue and makes the printer invalid, so it may come only after START()
    // has printed.
    p.DESTROY();
    EXPECT_FALSE(p.isValid());
    EXPECT_TRUE(p.queue().empty());

    const std::string text = reporttest::pdfText(pdf);
    ASSERT_GE(reporttest::pdfPageCount(text), 2);
    EXPECT_NE(text.find("Dokumenation zur F E H L E R M E L D U N G"), std::string::npos);
    EXPECT_NE(text.find("Benutzer: Anna"), std::string::npos);
    EXPECT_NE(text.find("Aufruf 80"), std::string::npos);
    EXPECT_NE(text.find("End logfile"), std::string::npos);
}

TEST(SuperPrinter, ACancelledSetUpPrintsNothing) {
    testsupport::ScratchFolder dir;
    gui::test::ModalScript script;
    script.expectPrinterSetup(false);
    SUPERPRINTER p;
    EXPECT_FALSE(p.isValid());
    // Queuing on an invalid printer is allowed; it is START() that reports the failure.
    p.QOUT("nichts");
    EXPECT_FALSE(p.START());
    EXPECT_TRUE(p.pages().empty());

    // An empty queue prints no page at all.
    SUPERPRINTER empty({}, pdfDevice(dir / "leer.pdf"));
    // Unlike the cancelled printer, this one is valid, so START() succeeds although it has nothing
    // to print and creates no file.
    EXPECT_TRUE(empty.START());
    EXPECT_TRUE(empty.pages().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "leer.pdf"));
}

}  // namespace
