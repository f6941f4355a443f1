// The printer device of the reports: units, font metrics, the text cursor, text in boxes, the
// page protocol, and a small list report of several pages through the recorder, into a PDF and
// through the preview onto a printer.

#include <QPrinter>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/rpprinter.h"
#include "framework/rtf.h"
#include "platform/gui/modalscript.h"
#include "platform/report/pagetarget.h"
#include "platform/report/units.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/qtmessages.h"

namespace {

using fw::RPPRINTER;
using report::OutputKind;

// Device units of a length in centimetres, rounded as the device rounds.
int cm(double v) {
    // An inch is 600 device units and 2.54 cm, so 1 cm gives 236.2 and is kept as 236. Each length
    // is rounded on its own: cm(1) + cm(2) is 236 + 472 = 708, while cm(3) is 709. Sums of rounded
    // lengths can therefore be a unit away from the rounded sum.
    return int(std::lround(v * 600 / 2.54));
}

// A report whose one page runs a test's code.
class ScriptReport : public fw::PageCallbacks {
public:
    // A body usually captures the test's locals by reference, so those must live until the run is
    // over.
    explicit ScriptReport(std::function<void(RPPRINTER&)> body) : body_(std::move(body)) {}
    long PRINTPAGEBODY(RPPRINTER& d, bool) override {
        body_(d);
        // -2 ends the report after this page; -1 would ask for another one, and the body would
        // then run again on it.
        return -2;
    }

private:
    std::function<void(RPPRINTER&)> body_;
};

// Runs a one-page report in the preview state and gives its page.
report::Page runOnePage(std::function<void(RPPRINTER&)> body, int unit = fw::unit::Centimetre) {
    // The report is declared before the device, which calls it back during the run, so it also
    // outlives the device.
    ScriptReport r(std::move(body));
    RPPRINTER d(nullptr, r);
    // A new device measures in inches. Without this call a 2 in the body would mean 1200 units
    // instead of the 472 of 2 cm.
    d.UNITOFMEASURE(unit);
    report::Recorder rec;
    EXPECT_TRUE(d.run(rec, OutputKind::Preview, "test"));
    // Pages count from 1. When the run recorded none, an empty page comes back, so the caller's
    // checks on its contents fail instead of asking for a page that is not there.
    return rec.pageCount() > 0 ? rec.page(1) : report::Page();
}

// A list in the shape of the program's reminder lists: a title and a page number in the
// header, rows in the body, the print date right-aligned in the footer under the print area.
class ListReport : public fw::PageCallbacks {
public:
    explicit ListReport(int rows) : rows_(rows) {}

    std::vector<std::string> bodyStates;  // state flags of the drawn bodies, P V or E
    // Counts the requests for a page, so that a cancelled print can be shown not to have reached
    // the report at all.
    int setPageCalls = 0;

    // Brings next_ to the first row of page n and returns the page reached. Rows are not mapped to
    // pages in advance, so pages in between are laid out with draw false just to see where they
    // break. From page 1 to page 5, c goes to 2, then pages 2, 3 and 4 are laid out and c ends at
    // 5.
    long PRINTSETPAGE(RPPRINTER& d, long n) override {
        ++setPageCalls;
        long c = d.CURRENTPAGENUMBER();
        // Rows can only be counted forwards, so page 1 or an earlier page means starting again
        // from the first row. This is also what lets one report object run twice, as preview and
        // then print: without it the second run would find its rows used up.
        if (n == 1 || n < c) {
            c = 1;
            next_ = 0;
        } else {
            ++c;
        }
        // The usual case of the following page: next_ already stands where the page before ended,
        // and nothing needs to be laid out.
        if (c == n) return n;
        // Header and body are both needed here, since the height the header takes decides how many
        // rows the body places before it breaks.
        while (c < n && next_ < rows_) {
            PRINTPAGEHEADER(d, false);
            // Any answer but -1 means that the rows ended on page c. The loop stops without
            // raising c, so the result is below n and names the last page there is.
            if (PRINTPAGEBODY(d, false) != -1) break;
            ++c;
        }
        return c;
    }
    long PRINTPAGEHEADER(RPPRINTER& d, bool draw) override {
        d.SETFONT("ARIAL", 16, true);
        d.PROW(0);
        d.TEXTOUT(0, 0, "Memo Testliste");
        d.TEXTOUT(0, 16, "Seite " + std::to_string(d.CURRENTPAGENUMBER()), 2);
        // The body's font is set before the step down, so the step is a line of Arial 10 and not
        // one of the title's 16 points.
        d.SETFONT("ARIAL", 10);
        // Both branches lower the row by one line of the current font, the first through an empty
        // text and the second by setting the row. They have to agree: if a page laid out without
        // drawing began its body at another height, it would break at another row than the drawn
        // one.
        if (draw)
            d.TEXTOUT(d.NEXTPROW(), 0, "");
        else
            d.PROW(d.PROW() + d.AVGCHARHEIGHT());
        return -1;
    }
    // Places rows from next_ on until the page is full (-1) or the rows are used up (-2). next_
    // carries the position from one page to the next, and PRINTSETPAGE relies on this happening
    // whether draw is set or not.
    long PRINTPAGEBODY(RPPRINTER& d, bool draw) override {
        // Only drawn passes are noted; the layout passes of PRINTSETPAGE call this with draw false
        // and leave no trace. "E" stands for a run that is neither print nor preview, which is an
        // export.
        if (draw) bodyStates.push_back(d.INPRINT() ? "P" : d.INPREVIEW() ? "V" : "E");
        d.TEXTOUT(d.NEXTPROW() + 0.1, 8, "Kundenliste", 1);
        d.DRAWLINE(d.PROW() + d.AVGCHARHEIGHT() + 0.05, 0, d.PROW() + d.AVGCHARHEIGHT() + 0.05, 16);
        while (next_ < rows_) {
            // NEXTPROW is the top of the coming row, so the row is placed only if its whole line
            // still fits into the print area. The return comes before next_ is raised, and the
            // same row opens the next page.
            if (d.NEXTPROW() > d.PRINTAREALENGTH() - d.AVGCHARHEIGHT()) return -1;
            d.TEXTOUT(d.NEXTPROW(), 0, "Zeile " + std::to_string(next_ + 1));
            // The row's number has left the cursor on its line, so PROW puts the amount beside it.
            // Row 1 shows 10,00 EUR and row 150 shows 1500,00 EUR.
            d.TEXTOUT(d.PROW(), 16, std::to_string((next_ + 1) * 10) + ",00 EUR", 2);
            ++next_;
        }
        // Reached when the last row is placed, and at once in a list without rows, which still
        // gets its caption and line.
        return -2;
    }
    long PRINTPAGEFOOTER(RPPRINTER& d) override {
        // This font stays set after the page, which is why the header sets its own again and why a
        // test that reads AVGCHARHEIGHT after the run gets the footer's line height.
        d.SETFONT("Arial", 8);
        // The row lies past the print area's length, in the bottom margin. The rows stop at the
        // area's end, so they cannot run into the footer.
        d.DRAWTEXT(d.PRINTAREALENGTH() + d.AVGCHARHEIGHT() / 2 + 0.1, 0, "Druck: 5. Mai 2006", {},
                   15.927, 2, gui::colors::black, {}, true);
        return -1;
    }

private:
    int rows_;
    // Index from 0 of the next row to place; the row's printed number is one higher. PRINTSETPAGE
    // sets it back and PRINTPAGEBODY advances it.
    int next_ = 0;
};

// --- units, fonts, cursor ---------------------------------------------------------------------

TEST(RpPrinter, ANewDeviceMeasuresInInchesWithArialTwelve) {
    // The body is empty because no job is run: everything checked here is the state the device
    // starts with or takes on outside a job.
    ScriptReport r([](RPPRINTER&) {});
    RPPRINTER d(nullptr, r);
    EXPECT_EQ(d.PROW(), 0);
    EXPECT_EQ(d.PCOL(), 0);
    // Line height in device units: 12 points are 100 units at 600 to the inch, and the line takes
    // 115 with the font's own spacing.
    EXPECT_EQ(d.lineHeightUnits(), 115);
    EXPECT_DOUBLE_EQ(d.AVGCHARHEIGHT(), 115.0 / 600);
    EXPECT_DOUBLE_EQ(d.NEXTPROW(), d.AVGCHARHEIGHT());
    // Arial is of variable pitch: one and a half times its average width of 44.
    EXPECT_EQ(d.avgCharWidthUnits(), 66);
    EXPECT_TRUE(d.noSelection());
    d.SETFONT("Courier New", 12);
    // Courier New has a fixed pitch, so its average width counts as it is; with the factor used
    // for Arial it would be 90.
    EXPECT_EQ(d.avgCharWidthUnits(), 60);
    d.SETFONT("Arial", 10, true, true, true);
    // 10 points at 600 units to the inch are 10 * 600 / 72 = 83.3, kept as 83 with a minus sign.
    EXPECT_EQ(d.deviceFont().spec().height, -83);
    EXPECT_TRUE(d.deviceFont().spec().italic);
}

TEST(RpPrinter, ConvertsEachUnitOfMeasure) {
    ScriptReport r([](RPPRINTER&) {});
    RPPRINTER d(nullptr, r);
    struct Case {
        int unit;
        double value;
        long across;  // device units, horizontal
        long down;    // device units, vertical
    };
    // Units 1, 2 and 3 are inches, centimetres and millimetres. Unit 4 counts average characters
    // across and lines down, 10 * 66 = 660 and 10 * 115 = 1150, the one unit where the two
    // directions differ. Unit 5 is the device's own, and the unknown 0 and 9 are taken the same
    // way. Results are rounded: 2.5 becomes 3, and 0.00211 cm, just under half a unit, becomes 0.
    const Case cases[] = {
        {1, 1.0, 600, 600},   {2, 1.0, 236, 236}, {3, 10.0, 236, 236}, {4, 10.0, 660, 1150},
        {5, 123.4, 123, 123}, {0, 77.0, 77, 77},  {9, 2.5, 3, 3},      {2, 0.00211, 0, 0},
    };
    for (const Case& c : cases) {
        d.UNITOFMEASURE(c.unit);
        EXPECT_EQ(d._XLATEHUNITOFMEASURE2LOGICAL(c.value), c.across) << c.unit;
        EXPECT_EQ(d._XLATEVUNITOFMEASURE2LOGICAL(c.value), c.down) << c.unit;
    }
    // Back from device units, unrounded, in the order divide then multiply.
    d.UNITOFMEASURE(2);
    // The cursor is kept in whole device units, so 1 cm is stored as 236 and reads back as 236 /
    // 600 * 2.54 = 0.999. Code that compares a row with the value it has just set must allow for
    // this.
    d.PROW(1);
    EXPECT_EQ(d.prowUnits(), 236);
    EXPECT_DOUBLE_EQ(d.PROW(), 236.0 / 600 * 2.54);
    EXPECT_NE(d.PROW(), 1.0);
    // In characters nothing is lost on the way: 10 * 66 = 660 is a whole number of units, and 660
    // / 66 is 10 again.
    d.UNITOFMEASURE(4);
    d.PCOL(10);
    EXPECT_EQ(d.pcolUnits(), 660);
    EXPECT_DOUBLE_EQ(d.PCOL(), 10.0);
}

TEST(RpPrinter, KeepsMarginsInInches) {
    ScriptReport r([](RPPRINTER&) {});
    RPPRINTER d(nullptr, r);
    struct Case {
        int unit;
        double set;
        double inches;
        double readBack;
    };
    // Margins are held in inches and, unlike the cursor, without rounding: 301.4 device units stay
    // 301.4 / 600 inch, and only reading them back in unit 5 gives 301. An unknown unit also
    // differs here: it counts as inches, while a position in an unknown unit is taken as device
    // units. Unit 4 uses the average character, 2 * 66 / 600 = 0.22 inch.
    const Case cases[] = {
        {2, 2.54, 1.0, 2.54},      {3, 12.7, 0.5, 12.7},         {1, 0.8, 0.8, 0.8},
        {5, 300, 0.5, 300},        {5, 301.4, 301.4 / 600, 301},  // read back rounded
        {7, 1.25, 1.25, 1.25},  // an unknown unit is taken as inches
        {4, 2, 2 * 66.0 / 600, 2},
    };
    for (const Case& c : cases) {
        d.UNITOFMEASURE(c.unit);
        d.LEFTMARGIN(c.set);
        // leftMargin() gives the stored inches whatever the unit, LEFTMARGIN() the same margin in
        // the current unit.
        EXPECT_DOUBLE_EQ(d.leftMargin(), c.inches) << c.unit;
        EXPECT_NEAR(d.LEFTMARGIN(), c.readBack, 1e-9) << c.unit;
    }
    d.UNITOFMEASURE(2);
    d.TOPMARGIN(1);
    d.BOTTOMMARGIN(1);
    d.RIGHTMARGIN(1);
    d.LEFTMARGIN(1.5);
    // The sheet is A4. Left and right take 1.5 + 1 = 2.5 cm of its 21.0, top and bottom 1 + 1 = 2
    // cm of its 29.7, leaving 18.5 by 27.7 cm.
    EXPECT_NEAR(d.PRINTAREAWIDTH(), 21.0 - 2.5, 0.01);
    EXPECT_NEAR(d.PRINTAREALENGTH(), 29.7 - 2.0, 0.01);
    d.LANDSCAPE(true);
    // Landscape swaps the sheet's sides but not the margins: left and right still take their 2.5
    // cm, now from 29.7, which leaves 27.2 cm.
    EXPECT_NEAR(d.PRINTAREAWIDTH(), 29.7 - 2.5, 0.01);
    EXPECT_EQ(d.LOGPRINTAREALENGTH(), d.logPrintAreaLength());
}

TEST(RpPrinter, DrawsNothingAndKeepsTheCursorOutsideAJob) {
    ScriptReport r([](RPPRINTER&) {});
    RPPRINTER d(nullptr, r);
    d.UNITOFMEASURE(2);
    // The cursor can be set without a job. Inside a job TEXTOUT and DRAWTEXT would move it, so
    // finding 3 and 4 unchanged below shows that the calls did nothing.
    d.PROW(3);
    d.PCOL(4);
    d.TEXTOUT(10, 10, "nichts");
    d.DRAWTEXT(10, 10, "nichts");
    d.DRAWLINE(1, 1, 2, 2);
    d.DRAWRECTANGLE(1, 1, 2, 2);
    d.DRAWBMP(1, 1, "/no/such/picture.png");
    EXPECT_EQ(d.prowUnits(), cm(3));
    EXPECT_EQ(d.pcolUnits(), cm(4));
    // Measuring text needs a running job as well; without one the width is 0 and the face is
    // empty. Code that lays out by text width has to do so from within a callback.
    EXPECT_EQ(d.GETTEXTLENGTH("nichts"), 0);
    EXPECT_EQ(d.GETTEXTFACE(), "");
    EXPECT_TRUE(d.output().order().empty());
}

TEST(RpPrinter, TextOutMovesTheCursorByTheTextWidthWhateverTheAlignment) {
    double width = 0;
    double rowAfter = 0;
    double colAfter = 0;
    double colAfterLeft = 0;
    const report::Page page = runOnePage([&](RPPRINTER& d) {
        // Measured inside the body, since outside a job the answer would be 0.
        width = d.GETTEXTLENGTH("Betrag");
        d.TEXTOUT(2, 15, "Betrag", 2);
        rowAfter = d.PROW();
        colAfter = d.PCOL();
        d.TEXTOUT(3, 1, "Links");
        colAfterLeft = d.PCOL();
        d.TEXTOUT(4, 8, "Mitte", 1, gui::colors::red, gui::colors::white);
    });
    ASSERT_EQ(page.texts().size(), 3u);
    const report::TextItem& right = page.texts()[0];
    EXPECT_EQ(right.x + right.width, cm(15));  // ends at column 15
    EXPECT_EQ(right.y, cm(2));
    EXPECT_EQ(right.align, report::TextAlign::Right);
    EXPECT_NEAR(width, right.width / 600.0 * 2.54, 1e-9);
    // A device unit is 2.54 / 600 = 0.0042 cm and rounding moves a value by at most half of that,
    // 0.0021 cm. Hence the 0.003 used for cursor positions here and below.
    EXPECT_NEAR(rowAfter, 2, 0.003);
    // The column after a text is the column passed in plus the text's width, also where that
    // column was the right end. A caller that goes on at PCOL after right-aligned text starts one
    // text width further right.
    EXPECT_NEAR(colAfter, 15 + width, 0.003);  // not 15: beyond the text's right end
    EXPECT_NEAR(colAfterLeft, 1 + page.texts()[1].width / 600.0 * 2.54, 0.003);
    const report::TextItem& centred = page.texts()[2];
    // Alignment 1 puts the text's middle on the given column: it starts half its width to the left
    // of 8 cm.
    EXPECT_EQ(centred.x, cm(8) - centred.width / 2);
    EXPECT_EQ(centred.color, gui::colors::red);
    ASSERT_TRUE(centred.background.has_value());
    // The text records around each text: begins and ends, alignment, position, sizes.
    ASSERT_EQ(page.comments().size(), 6u);
    // The opening record holds its mark 0xFFFE, the alignment, the position, and a size taken from
    // the average character rather than from the text as drawn: six letters give 6 * 66 + 1 = 397
    // across and two lines give 2 * 115 + 1 = 231 down.
    EXPECT_EQ(page.comments()[0].values,
              (std::vector<std::int32_t>{0xFFFE, 2, cm(15), cm(2), 6 * 66 + 1, 2 * 115 + 1}));
    EXPECT_EQ(page.comments()[1].values[0], 0xFFFF);
    // Each text has two records, so index 4 opens the third. The recorded alignment is the Windows
    // flag, TA_CENTER being 6 and TA_RIGHT 2, and not the caller's 1.
    EXPECT_EQ(page.comments()[4].values[1], 6);  // centred
}

// A figure stays whole in its cell: as it is where it fits, smaller on the same base line where
// it does not, "***" where not even the smallest size holds it; the caller's font stays.
TEST(RpPrinter, AFigureIsDrawnWholeInsideItsCellOrMarked) {
    // Column 10 is the cell's right end for alignment 2, its middle for 1 and its left end for 0.
    // The "***" is drawn in the caller's size, so `smaller` is false in the last row although its
    // figure did not fit.
    const struct {
        const char* figure;
        double cell;
        int alignment;
        const char* shown;
        bool smaller;
    } cases[] = {
        {"200.000", 3.0, 2, "200.000", false},
        {"123.456.789", 1.3, 2, "123.456.789", true},
        {"9.999.999.999,99", 2.2, 0, "9.999.999.999,99", true},
        {"1.234.567", 1.0, 1, "1.234.567", true},
        {"123.456.789.012.345.678", 1.0, 2, "***", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.figure);
        double after = 0;
        double rowAfter = 0;
        const report::Page page = runOnePage([&](RPPRINTER& d) {
            d.SETFONT("Arial", 10, true);
            // The label serves twice: its base line is the one the figure must stand on, and its
            // width shows later whether the font was put back.
            d.TEXTOUT(5, 0.5, "Gesamt");
            d.FIGUREOUT(5, 10, c.figure, c.cell, c.alignment);
            rowAfter = d.PROW();
            // Measured again after FIGUREOUT: had the shrunken font stayed set, the same word
            // would come out narrower than the label drawn before.
            after = d.GETTEXTLENGTH("Gesamt");
        });
        ASSERT_EQ(page.texts().size(), 2u);
        const report::TextItem& label = page.texts()[0];
        const report::TextItem& figure = page.texts()[1];
        EXPECT_EQ(figure.text, c.shown);
        EXPECT_EQ(figure.font.pointSize < 10, c.smaller);
        EXPECT_TRUE(figure.font.bold);
        EXPECT_LE(figure.width, cm(c.cell));
        // The cell's left edge in device units. For a cell of 1.3 cm ending at column 10 it is
        // 2362 - 307 = 2055. The checks below allow one unit, since halving and rounding can each
        // shift an edge.
        const int left = c.alignment == 2   ? cm(10) - cm(c.cell)
                         : c.alignment == 1 ? cm(10) - cm(c.cell) / 2
                                            : cm(10);
        EXPECT_GE(figure.x, left - 1);
        EXPECT_LE(figure.x + figure.width, left + cm(c.cell) + 1);
        // The top of a text plus its ascent is its base line. A smaller font has a smaller ascent,
        // so its top must lie lower for the two sums to agree; comparing y alone would be wrong
        // for the shrunken figures.
        EXPECT_EQ(figure.y + figure.ascent, label.y + label.ascent) << "on the row's base line";
        EXPECT_NEAR(rowAfter, 5, 0.003);
        EXPECT_NEAR(after * 600 / 2.54, label.width, 1) << "the caller's font again";
    }
}

// A figure in a text box narrower than it stays one line, whole and inside the box, whether the
// box wraps or not; a text of words still wraps at its blanks.
TEST(RpPrinter, AFigureInATextBoxIsNeverBrokenOrRunOverItsNeighbours) {
    // A leading minus and a trailing percent sign still belong to a figure, while a text of words
    // does not shrink. The box is 1.4 cm, 331 units, so at 9 points 200.000 fits and 1.234.567,89
    // does not.
    const struct {
        const char* text;
        bool wrap;
        int alignment;
        std::vector<std::string> lines;
        bool smaller;
    } cases[] = {
        {"1.234.567,89", true, 2, {"1.234.567,89"}, true},
        {"-1.234.567,89", false, 2, {"-1.234.567,89"}, true},
        {"200.000", true, 1, {"200.000"}, false},
        {"123.456,789%", true, 2, {"123.456,789%"}, true},
        {"123.456.789.012.345.678.901,00", true, 2, {"***"}, false},
        {"Hausrat Komfort plus", true, 0, {"Hausrat", "Komfort", "plus"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double rowAfter = 0;
        const report::Page page = runOnePage([&](RPPRINTER& d) {
            d.SETFONT("Arial", 9);
            d.DRAWTEXT(4, 20.1, c.text, {}, 1.4, c.alignment, {}, {}, c.wrap);
            rowAfter = d.PROW();
        });
        std::vector<std::string> lines;
        for (const report::TextItem& t : page.texts()) {
            lines.push_back(t.text);
            EXPECT_EQ(t.font.pointSize < 9, c.smaller);
            // Only the single-line cases are checked against the box's edges, from 20.1 to 21.5
            // cm. The two units on the right cover rounding and the one unit by which a text box
            // reaches past its width.
            if (c.lines.size() == 1) {
                EXPECT_GE(t.x, cm(20.1) - 1);
                EXPECT_LE(t.x + t.width, cm(21.5) + 2);
            }
        }
        EXPECT_EQ(lines, c.lines);
        // A figure that had been wrapped would leave the cursor on a lower line, so the row is a
        // second sign that it stayed in one piece.
        if (c.lines.size() == 1) {
            EXPECT_NEAR(rowAfter, 4, 0.01) << "one line";
        }
    }
}

TEST(RpPrinter, DrawTextWithDefaultsLeavesTheCursorOnItsLineAtTheBoxEnd) {
    double prow = 0;
    double pcol = 0;
    double next = 0;
    double avgWidth = 0;
    double lineHeight = 0;
    double capitalsRow = 0;
    const report::Page page = runOnePage([&](RPPRINTER& d) {
        avgWidth = d.AVGCHARWIDTH();
        lineHeight = d.AVGCHARHEIGHT();
        d.DRAWTEXT(5, 2, "Vertrag");
        prow = d.PROW();
        pcol = d.PCOL();
        // NEXTPROW is the cursor's row plus one line. DRAWTEXT leaves the cursor on its own line,
        // so this is the line directly below.
        next = d.NEXTPROW();
        d.DRAWTEXT(next, 2);  // an empty text moves the row one line down
        // Capitals are wider than the default box; without a width of its own the text keeps
        // to its line, also with wrap on, and the cursor stays on that line.
        d.DRAWTEXT(8, 2, "MÜLLER GMBH WWW", {}, {}, 0, {}, {}, true);
        capitalsRow = d.PROW();
    });
    EXPECT_NEAR(capitalsRow, 8, 0.003);
    ASSERT_NE(page.findText("MÜLLER GMBH WWW"), nullptr);
    // The default box is 15 characters of 66 units, 990 in all. The check makes sure that this
    // text really is wider, as otherwise keeping to one line would prove nothing.
    EXPECT_GT(page.findText("MÜLLER GMBH WWW")->width, 15 * 66);
    EXPECT_NEAR(prow, 5, 0.003);
    // The column is the end of the box, seven average characters wide, and not the end of the text
    // as drawn. TEXTOUT differs here: it adds the measured width.
    EXPECT_NEAR(pcol, 2 + 7 * avgWidth, 0.003);
    EXPECT_NEAR(next, 5 + lineHeight, 0.003);
    // Three and not two, because the empty text is recorded too. It is index 1 and stands on the
    // line that NEXTPROW gave.
    ASSERT_EQ(page.texts().size(), 3u);
    EXPECT_EQ(page.texts()[0].text, "Vertrag");
    EXPECT_EQ(page.texts()[0].x, cm(2));
    EXPECT_EQ(page.texts()[1].y, cm(next));
}

TEST(RpPrinter, DrawTextWrapsInItsBoxAndGrowsDownwards) {
    std::vector<double> rows;
    const report::Page page = runOnePage([&](RPPRINTER& d) {
        d.SETFONT("Arial", 10);
        // Four lines in a box of two; wrapped at blanks to 4 cm.
        d.DRAWTEXT(1, 1, "Die Versicherungssumme wird jährlich angepasst und bleibt wertbeständig",
                   d.AVGCHARHEIGHT() * 2, 4, 0, {}, {}, true);
        rows.push_back(d.PROW());
        // A box taller than its text: the cursor goes to the box's last line.
        d.DRAWTEXT(10, 1, "kurz", d.AVGCHARHEIGHT() * 3, 4, 2, {}, {}, true);
        rows.push_back(d.PROW());
        // Without wrap the lines break only at line ends.
        d.DRAWTEXT(15, 1, "eins zwei drei vier fünf\r\nsechs", {}, 2, 0, {}, {}, false);
        rows.push_back(d.PROW());
    });
    const int lh = 96;  // Arial 10
    std::vector<const report::TextItem*> first;
    // All three calls draw on the same page; what lies above 9 cm belongs to the first one.
    for (const auto& t : page.texts())
        if (t.y < cm(9)) first.push_back(&t);
    ASSERT_GE(first.size(), 3u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]->y, cm(1) + int(i) * lh);
        // The text may reach one unit past the width, 236 + 945 + 1 = 1182, as the box's right
        // edge does in the right-aligned case below.
        EXPECT_LE(first[i]->x + first[i]->width, cm(1) + cm(4) + 1);
        EXPECT_EQ(first[i]->x, cm(1));
    }
    // The cursor stands on the last line drawn, even though the box was given only two lines. Text
    // that does not fit grows out of the box, and what follows must be placed by PROW and not by
    // the box's height.
    EXPECT_EQ(int(std::lround(rows[0] * 600 / 2.54)), cm(1) + int(first.size() - 1) * lh);
    const report::TextItem* kurz = page.findText("kurz");
    ASSERT_NE(kurz, nullptr);
    EXPECT_EQ(kurz->x + kurz->width, cm(1) + cm(4) + 1);  // right-aligned in the box
    // The box holds three lines and the text only one. The cursor goes to the third line, 2 * 96 =
    // 192 units or 0.81 cm below the start.
    EXPECT_NEAR(rows[1], 10 + 2 * lh * 2.54 / 600, 0.003);
    // The line is wider than its box of 2 cm and still comes out in one piece, since without wrap
    // only the line end in the text breaks it.
    EXPECT_NE(page.findText("eins zwei drei vier fünf"), nullptr);
    EXPECT_NE(page.findText("sechs"), nullptr);
    EXPECT_NEAR(rows[2], 15 + lh * 2.54 / 600, 0.003);
}

TEST(RpPrinter, DrawTextDrawsItsBackgroundBoxFirstAlsoForAnEmptyText) {
    const report::Page page = runOnePage([&](RPPRINTER& d) {
        // Nothing to write, yet the box must appear: reports can use an empty text with a
        // background to fill a cell.
        d.DRAWTEXT(1, 1, "", 1, 3, 0, {}, gui::Color{200, 200, 200}, true);
        d.DRAWTEXT(3, 1, "grau", 1, 3, 0, {}, gui::Color{200, 200, 200}, true);
    });
    ASSERT_EQ(page.shapes().size(), 2u);
    const report::ShapeItem& box = page.shapes()[0];
    EXPECT_EQ(box.brushStyle, report::brush::Solid);
    EXPECT_EQ(box.fillColor, (gui::Color{200, 200, 200}));
    EXPECT_EQ(box.penColor, (gui::Color{200, 200, 200}));
    EXPECT_EQ(box.left, cm(1));
    // A box from 1 cm with a width of 3 cm ends at 4 cm, and its right edge is one unit beyond,
    // 945 + 1 = 946.
    EXPECT_EQ(box.right, cm(4) + 1);
    // The second box comes before its text in the drawing order.
    std::size_t shape2 = 0;
    std::size_t text = 0;
    // Each match overwrites the one before, so the loop ends with the last shape and the last
    // text, which are the second box and its "grau". Drawn the other way round, the box would
    // cover the text.
    for (std::size_t i = 0; i < page.order().size(); ++i) {
        if (page.order()[i].kind == report::Page::Kind::Shape) shape2 = i;
        if (page.order()[i].kind == report::Page::Kind::Text) text = i;
    }
    EXPECT_LT(shape2, text);
}

TEST(RpPrinter, TheTwoPageCallbacksPutTheCursorBackToTheTopLeft) {
    // A report whose pages end far down and far right.
    class Report : public fw::PageCallbacks {
    public:
        std::vector<double> seen;
        long PRINTSETPAGE(RPPRINTER& d, long n) override {
            // Row and column are added up, so a single 0 shows that both were put back.
            seen.push_back(d.PROW() + d.PCOL());
            return n;
        }
        long PRINTPAGEHEADER(RPPRINTER& d, bool) override {
            seen.push_back(d.PROW() + d.PCOL());
            // The header moves the row and the body must find it there: the cursor is put back
            // before the page request and the header, but not between header and body.
            d.PROW(3);
            return -1;
        }
        long PRINTPAGEBODY(RPPRINTER& d, bool) override {
            seen.push_back(d.PROW());  // the body goes on below the header
            // The page ends far from the top left, so the zeros seen on page 2 can only come from
            // the device putting the cursor back.
            d.PROW(25);
            d.PCOL(15);
            return d.CURRENTPAGENUMBER() < 2 ? -1 : -2;
        }
        long PRINTPAGEFOOTER(RPPRINTER& d) override {
            seen.push_back(d.PROW());
            return -1;
        }
    } r;
    RPPRINTER d(nullptr, r);
    d.UNITOFMEASURE(2);
    report::Recorder rec;
    ASSERT_TRUE(d.run(rec, OutputKind::Export));
    // Four values a page, in the order page request, header, body, footer; index page * 4 + 2 is
    // therefore the body's.
    ASSERT_EQ(r.seen.size(), 8u);
    for (std::size_t page = 0; page < 2; ++page) {
        EXPECT_EQ(r.seen[page * 4 + 0], 0) << page;
        EXPECT_EQ(r.seen[page * 4 + 1], 0) << page;
        EXPECT_NEAR(r.seen[page * 4 + 2], 3, 0.003) << page;
        EXPECT_NEAR(r.seen[page * 4 + 3], 25, 0.003) << page;
    }
}

TEST(RpPrinter, GetTextFaceAnswersWhilePrintingOrPreviewing) {
    std::string previewFace;
    std::string courierFace;
    runOnePage([&](RPPRINTER& d) {
        previewFace = d.GETTEXTFACE();
        d.SETFONT("Courier New", 10);
        courierFace = d.GETTEXTFACE();
    });
    EXPECT_EQ(previewFace, "Arial");
    EXPECT_EQ(courierFace, "Courier New");
    // Starts with a value the device would not give, so that the empty answer proves the body ran
    // and asked.
    std::string exportFace = "x";
    ScriptReport r([&](RPPRINTER& d) { exportFace = d.GETTEXTFACE(); });
    RPPRINTER d(nullptr, r);
    report::Recorder rec;
    // An export is neither print nor preview, and the face is empty although a job is running.
    // Code that runs in all three must not depend on it.
    d.run(rec, OutputKind::Export);
    EXPECT_EQ(exportFace, "");
}

// --- drawing primitives ---------------------------------------------------------------------

TEST(RpPrinter, LinesAndShapesTakeTheCursorAndTheirEdges) {
    const report::Page page = runOnePage([](RPPRINTER& d) {
        // Sets the column that the first line takes for its missing end, so it runs slanting from
        // row 1, column 1 to row 2, column 7. In all these calls the row comes before the column.
        d.PCOL(7);
        d.DRAWLINE(1, 1, 2);                        // column 2 is the cursor's
        d.DRAWRECTANGLE(1, 1, 2, 3);                // hollow 1-unit frame
        d.DRAWRECTANGLE(4, 1, 5, 3, 1, 0, {}, -1);  // filled, white by default
        d.DRAWLINE(6, 0, 6, 16, 1, 2);              // dotted, width 1: thinnest
        d.DRAWLINE(7, 0, 7, 16, 3, 2);              // dotted, width 3
        d.DRAWLINE(8, 0, 8, 16, 5);                 // 5 device units, not 5 cm
        d.DRAWELLIPSE(9, 1, 10, 3, 1, 0, gui::colors::red, 5, gui::Color{0, 0, 255});
    });
    ASSERT_EQ(page.lines().size(), 4u);
    const report::LineItem& l = page.lines()[0];
    EXPECT_EQ(l.x1, cm(1));
    EXPECT_EQ(l.y1, cm(1));
    EXPECT_EQ(l.y2, cm(2));
    EXPECT_EQ(l.x2, cm(7));
    // A dotted line one unit wide is recorded with width 0, the thinnest pen; from there on, as
    // with 3, the width stays as given.
    EXPECT_EQ(page.lines()[1].penWidth, 0);
    EXPECT_EQ(page.lines()[2].penWidth, 3);
    // Pen widths are device units whatever the unit of measure, while the same call's coordinates
    // are centimetres.
    EXPECT_EQ(page.lines()[3].penWidth, 5);

    ASSERT_EQ(page.shapes().size(), 3u);
    const report::ShapeItem& frame = page.shapes()[0];
    EXPECT_EQ(frame.kind, report::ShapeKind::Rectangle);
    EXPECT_EQ(frame.left, cm(1));
    EXPECT_EQ(frame.top, cm(1));
    EXPECT_EQ(frame.right, cm(3) + 1);  // the caller's right edge belongs to the frame
    EXPECT_EQ(frame.bottom, cm(2) + 1);
    EXPECT_EQ(frame.brushStyle, report::brush::Hollow);
    EXPECT_EQ(frame.penWidth, 1);
    // The -1 in the call asks for a solid fill, where the frame without this argument stays
    // hollow. Styles from the caller such as the ellipse's 5 are passed on as they are.
    EXPECT_EQ(page.shapes()[1].brushStyle, report::brush::Solid);
    EXPECT_EQ(page.shapes()[1].fillColor, gui::colors::white);
    const report::ShapeItem& ellipse = page.shapes()[2];
    EXPECT_EQ(ellipse.kind, report::ShapeKind::Ellipse);
    EXPECT_EQ(ellipse.brushStyle, 5);  // diagonal cross hatch
    EXPECT_EQ(ellipse.fillColor, (gui::Color{0, 0, 255}));
    EXPECT_EQ(ellipse.penColor, gui::colors::red);
    const RPPRINTER::Brush b = RPPRINTER::_RPCREATEBRUSH(5, gui::colors::red);
    EXPECT_EQ(b.style, 5);
    EXPECT_EQ(b.color, gui::colors::red);
}

TEST(RpPrinter, DrawsBitmapsAndLeavesOutWhatCannotBeReadWithANoteInTheLog) {
    testsupport::ScratchFolder dir;
    QImage picture(96, 48, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // 96 dots to the inch are 96 / 0.0254 = 3780 dots to the metre. This gives the 96 by 48 pixels
    // a natural size of 1 by 0.5 inch, 600 by 300 units; without it the size would depend on the
    // image's default resolution.
    picture.setDotsPerMeterX(int(std::lround(96 / 0.0254)));
    picture.setDotsPerMeterY(int(std::lround(96 / 0.0254)));
    ASSERT_TRUE(picture.save(QString::fromStdString(dir / "logo.png")));
    // The first bytes of a PNG and nothing else.
    const unsigned char broken[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,
                                    0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52};
    {
        FILE* f = std::fopen((dir / "kaputt.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(broken, 1, sizeof broken, f);
        std::fclose(f);
    }
    // A link to the logo is not followed, and a FIFO is not waited on: read through the folder.
    ASSERT_EQ(::symlink((dir / "logo.png").c_str(), (dir / "verweis.png").c_str()), 0);
    // Opening a FIFO for reading normally waits until someone writes to it, and nobody does here:
    // a device that opened it like a plain file would hang the test.
    ASSERT_EQ(::mkfifo((dir / "warten.png").c_str(), 0600), 0);
    double prowAfter = 0;
    // Must exist before the page is run, so that the notes the device writes while drawing are
    // collected.
    tarvik_test::QtMessages messages;
    const report::Page page = runOnePage([&](RPPRINTER& d) {
        d.PROW(20);
        d.DRAWBMP(1, 1, dir / "logo.png");                  // its own size: 1 x 0.5 inch
        d.DRAWBMP(5, 1, dir / "logo.png", {}, 5.08);        // width given: height follows
        d.DRAWBMP(10, 1, dir / "logo.png", 1, 1, {}, 0.5);  // shrunk to fit
        d.DRAWBMP(15, 1, dir / "kaputt.png", 1, 2);
        d.DRAWBMP(18, 1, dir / "fehlt.png");
        d.DRAWBMP(19, 1, dir / "verweis.png");
        d.DRAWBMP(20, 1, dir / "warten.png");
        prowAfter = d.PROW();
    });
    EXPECT_NEAR(prowAfter, 20, 0.003);  // no drawing moves the cursor
    ASSERT_EQ(page.pictures().size(), 3u);
    EXPECT_EQ(page.pictures()[0].width, 600);
    EXPECT_EQ(page.pictures()[0].height, 300);
    EXPECT_EQ(page.pictures()[0].x, cm(1));
    EXPECT_EQ(page.pictures()[1].width, cm(5.08));
    // Only the width was given, 5.08 cm or 1200 units. The height follows from the picture's 2 to
    // 1 shape.
    EXPECT_EQ(page.pictures()[1].height, cm(2.54));
    // Height and width were both given as 1 cm, so the picture's own shape no longer counts and it
    // becomes a square. The last argument then brings both sides down to 0.5 cm.
    EXPECT_EQ(page.pictures()[2].width, cm(0.5));
    EXPECT_EQ(page.pictures()[2].height, cm(0.5));
    // The bitmap record before each picture.
    EXPECT_EQ(page.comments()[0].values, (std::vector<std::int32_t>{999999, cm(1)}));

    // The customer's page shows nothing of the four that cannot be read; the log names them.
    EXPECT_TRUE(page.texts().empty());
    EXPECT_TRUE(page.shapes().empty());
    const std::vector<std::string> notes = messages.texts("tarvik");
    ASSERT_EQ(notes.size(), 4u);
    // In the order of the DRAWBMP calls, since the notes are compared by position.
    const char* const unread[] = {"kaputt.png", "fehlt.png", "verweis.png", "warten.png"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(notes[i].rfind("Bild nicht lesbar: " + (dir / unread[i]) + " (", 0), 0u)
            << notes[i];
}

// --- a list report of several pages ---------------------------------------------------------

TEST(RpPrinter, AListReportOfSeveralPagesThroughTheRecorder) {
    ListReport r(150);
    RPPRINTER d(nullptr, r);
    d.UNITOFMEASURE(2);
    report::Recorder rec;
    ASSERT_TRUE(d.run(rec, OutputKind::Preview, "rptListe"));
    ASSERT_GE(rec.pageCount(), 3);

    const double areaLength = d.PRINTAREALENGTH();
    const double footerLine = d.AVGCHARHEIGHT();  // the footer's font was set last
    // Runs on over all pages and is not set back, so a row lost or repeated at a page break shows
    // as a wrong number on the next page.
    int row = 1;
    for (int n = 1; n <= rec.pageCount(); ++n) {
        const report::Page& p = rec.page(n);
        SCOPED_TRACE("page " + std::to_string(n));
        // Header: the title at the top left, the page number ending at 16 cm.
        const report::TextItem* title = p.findText("Memo Testliste");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->x, 0);
        EXPECT_EQ(title->y, 0);
        EXPECT_EQ(title->font.face, "ARIAL");
        EXPECT_EQ(title->font.pointSize, 16);
        EXPECT_TRUE(title->font.bold);
        const report::TextItem* number = p.findText("Seite " + std::to_string(n));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->x + number->width, cm(16));
        EXPECT_EQ(number->y, 0);
        // The centred caption over the rows.
        const report::TextItem* caption = p.findText("Kundenliste");
        ASSERT_NE(caption, nullptr);
        // The caption's width may be odd, and halving it then shifts the middle by half a unit;
        // one unit is allowed for that.
        EXPECT_NEAR(caption->x + caption->width / 2.0, cm(8), 1);
        // Footer: right-aligned in its 15.927 cm box half a line under the print area.
        const report::TextItem* footer = p.findText("Druck: 5. Mai 2006");
        ASSERT_NE(footer, nullptr);
        // DRAWTEXT aligns to its box's right edge, which is one unit past the width. The page
        // number above comes from TEXTOUT and ends exactly on its column.
        EXPECT_EQ(footer->x + footer->width, cm(15.927) + 1);
        EXPECT_EQ(footer->font.pointSize, 8);
        EXPECT_EQ(footer->y, cm(areaLength + footerLine / 2 + 0.1));
        EXPECT_GT(footer->y, d.logPrintAreaLength());
        // The rows continue from page to page, each once, in Arial 10, inside the area.
        int previousY = -1;
        for (const report::TextItem& t : p.texts()) {
            if (t.text.rfind("Zeile ", 0) != 0) continue;
            EXPECT_EQ(t.text, "Zeile " + std::to_string(row));
            EXPECT_EQ(t.font.pointSize, 10);
            EXPECT_FALSE(t.font.bold);
            EXPECT_EQ(t.x, 0);
            EXPECT_GT(t.y, previousY);
            // 96 units is the line height of Arial 10: the row's lower edge must lie in the print
            // area too, not just its top. The extra unit covers rounding.
            EXPECT_LE(t.y + 96, d.logPrintAreaLength() + 1);
            const report::TextItem* amount = p.findText(std::to_string(row * 10) + ",00 EUR");
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->y, t.y);
            EXPECT_EQ(amount->x + amount->width, cm(16));
            previousY = t.y;
            ++row;
        }
        EXPECT_EQ(p.lines().size(), 1u);
    }
    // 150 rows were counted and row stands one beyond the last, so none is missing at the end.
    EXPECT_EQ(row, 151);
    // One drawn body a page, all in the preview state. A page drawn twice would add an entry here,
    // even if the recorded pages looked right.
    EXPECT_EQ(r.bodyStates, std::vector<std::string>(std::size_t(rec.pageCount()), "V"));
}

TEST(RpPrinter, TheSameListReportAsAPdf) {
    testsupport::ScratchFolder dir;
    ListReport r(150);
    RPPRINTER d(nullptr, r);
    d.UNITOFMEASURE(2);
    report::Recorder rec;
    ASSERT_TRUE(d.run(rec, OutputKind::Export));
    std::string error;
    ASSERT_TRUE(d.exportPdf(dir / "liste.pdf", "rptListe", &error)) << error;
    const std::string text = reporttest::pdfText(dir / "liste.pdf");
    ASSERT_EQ(reporttest::pdfPageCount(text), rec.pageCount()) << text;
    // The extracted text separates pages with a form feed. Should the last page have none, find
    // gives npos and substr simply takes the rest of the text.
    std::size_t pageStart = 0;
    for (int n = 1; n <= rec.pageCount(); ++n) {
        const std::size_t pageEnd = text.find('\f', pageStart);
        const std::string page = text.substr(pageStart, pageEnd - pageStart);
        SCOPED_TRACE("page " + std::to_string(n));
        EXPECT_NE(page.find("Memo Testliste"), std::string::npos);
        EXPECT_NE(page.find("Seite " + std::to_string(n)), std::string::npos);
        EXPECT_NE(page.find("Druck: 5. Mai 2006"), std::string::npos);
        pageStart = pageEnd + 1;
    }
    // The blank after the number matters: without it "Zeile 10" or "Zeile 150" would also satisfy
    // the search.
    EXPECT_NE(text.find("Zeile 1 "), std::string::npos);
    EXPECT_NE(text.find("Zeile 150"), std::string::npos);
    EXPECT_NE(text.find("1500,00 EUR"), std::string::npos);
}

TEST(RpPrinter, PreviewThenPrintRunsTheReportTwiceAndOnlyThePrintRunPrints) {
    testsupport::ScratchFolder dir;
    const std::string pdf = dir / "gedruckt.pdf";
    ListReport r(150);
    RPPRINTER d(nullptr, r);
    d.UNITOFMEASURE(2);
    int previewPages = 0;
    gui::test::ModalScript script;
    // The printer setup is opened by the preview's own print call, so it is answered while the
    // handler of the preview dialog is still running.
    script
        .expectDialog("RPPRINTPREVIEW",
                      [&](gui::DialogWindow& w) {
                          // The title passed in is "Report Testliste"; the window shows it without
                          // the leading word.
                          EXPECT_EQ(w.caption(), "Testliste");
                          auto& pane = static_cast<report::PreviewDialog&>(w).pane();
                          previewPages = pane.pageCount();
                          pane.showPage(2);
                          EXPECT_EQ(pane.pageLabel(),
                                    "Seite 2 von " + std::to_string(previewPages));
                          EXPECT_TRUE(pane.print());
                          w.close();
                      })
        .expectPrinterSetup(true, [&](QPrinter& p) {
            // The output goes into a PDF file, so the test needs no printer and can count the
            // printed pages afterwards.
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf));
        });
    ASSERT_TRUE(d.PRINTPREVIEW("rptListe", "PRINT.PRN", "Report Testliste", "Drucken...", false,
                               false, false));
    ASSERT_GE(previewPages, 3);
    // One "V" for each page of the preview, then one "P" for each page printed. This order shows
    // that the print run draws the report anew instead of reusing the preview's pages, and that
    // going back to page 1 restarts the rows.
    std::vector<std::string> expected(std::size_t(previewPages), "V");
    expected.insert(expected.end(), std::size_t(previewPages), "P");
    EXPECT_EQ(r.bodyStates, expected);
    EXPECT_EQ(reporttest::pdfPageCount(reporttest::pdfText(pdf)), previewPages);
}

TEST(RpPrinter, PrintAsksForThePrinterAndACancelPrintsNothing) {
    ListReport r(10);
    RPPRINTER d(nullptr, r);
    gui::test::ModalScript script;
    script.expectPrinterSetup(false);
    EXPECT_FALSE(d.PRINT("rptListe", "PRINT.PRN", "Report", "Drucken...", false, false));
    EXPECT_TRUE(r.bodyStates.empty());
    // The printer is chosen before the report is asked for anything, so a cancel leaves the
    // report's state untouched, not merely undrawn.
    EXPECT_EQ(r.setPageCalls, 0);
}

TEST(RpPrinter, APreviewAsChildWindowUsesTheReportsWindowClass) {
    class MyPreview : public fw::RPPRINTPREVIEWMDI {
    public:
        MyPreview(gui::Window* owner, std::shared_ptr<report::PreviewSession> session)
            : fw::RPPRINTPREVIEWMDI(owner, std::move(session)) {
            // Sets the window apart from its base class, as a report's own preview window would
            // do.
            setOrigin({0, 0});
        }
    };
    ListReport r(10);
    RPPRINTER d(nullptr, r);
    d.UNITOFMEASURE(2);
    // Set by the handler below. If the handler did not run, its checks would be skipped silently
    // and only this flag would show it.
    bool shown = false;
    report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& w) {
        shown = true;
        // A cast to the base class would succeed for the stock window too; this one succeeds only
        // if the factory passed to PRINTPREVIEW made the window.
        EXPECT_NE(dynamic_cast<MyPreview*>(&w), nullptr);
        EXPECT_EQ(w.caption(), "Verträge");
        EXPECT_EQ(w.pane().pageCount(), 1);
        w.close();
    });
    ASSERT_TRUE(d.PRINTPREVIEW(
        "rptVertrag", "PRINT.PRN", "Report Verträge", "Drucken...", false, false, false, 1, {},
        [](gui::Window* owner, std::shared_ptr<report::PreviewSession> session) {
            // The factory hands ownership of the window to the caller and passes its share of the
            // session on to the window.
            return std::make_unique<MyPreview>(owner, std::move(session));
        }));
    EXPECT_TRUE(shown);
}

}  // namespace

// --- RTF documents --------------------------------------------------------------------------

namespace {

// A letter as the word processor writes one; `paragraphs` numbered body paragraphs.
std::string letterRtf(int paragraphs) {
    // Bytes above ASCII are written as \' and two hex digits of code page 1252, so fc is ü and df
    // is ß. \fs counts half points: fs20 is 10 points and fs24 is 12.
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New "
        "Roman;}}\n"
        "\\pard\\qr\\f0\\fs20 Musterstadt, 5. Mai 2006\\par\n"
        "\\pard\\f0\\fs24 Frau\\par Erika M\\'fcller\\par Hauptstra\\'dfe 1\\par 12345 "
        "Musterstadt\\par\\par\n"
        "{\\b Ihr Vertrag 4711}\\par\\par\n"
        "Sehr geehrte Frau M\\'fcller,\\par\n";
    for (int i = 1; i <= paragraphs; ++i)
        rtf += "\\f1 Absatz " + std::to_string(i) +
               ": wir best\\'e4tigen den Eingang Ihres Schreibens und teilen Ihnen mit, dass "
               "die Versicherungssumme zum Hauptf\\'e4lligkeitstermin angepasst wird.\\par\n";
    // The last brace closes the group opened by the very first one; a document without it would be
    // incomplete.
    rtf += "\\f0 Mit freundlichen Gr\\'fc\\'dfen\\par}";
    return rtf;
}

void writeFile(const std::string& path, const std::string& bytes) {
    // Opened in binary mode so that the bytes arrive unchanged. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Prints an RTF document page by page, each page continuing where the last one ended.
class LetterReport : public fw::PageCallbacks {
public:
    explicit LetterReport(fw::RTF& rtf) : rtf_(rtf) {}
    long PRINTPAGEBODY(RPPRINTER& d, bool) override {
        // Starts at character next_ and places as much as fits into the print area, here in device
        // units. The RTF object remembers how far it came, so LastChar must be read before
        // anything else uses the same object.
        rtf_.DrawText(d, 0, 0, d.LOGPRINTAREALENGTH(), d.LOGPRINTAREAWIDTH(), next_, true);
        next_ = rtf_.LastChar() + 1;
        // Characters count from 1. With a text of 100 characters, LastChar 100 gives next_ 101,
        // which is beyond the length and ends the report.
        return next_ > rtf_.TextLength() ? -2 : -1;
    }

private:
    fw::RTF& rtf_;
    // Not set back anywhere, as this class does not handle page requests. After one run it stands
    // behind the end of the text, so every run needs a new LetterReport.
    long next_ = 1;
};

}  // namespace

TEST(RpPrinter, DrawsALetterFromAnRtfFileIntoThePrintArea) {
    testsupport::ScratchFolder dir;
    writeFile(dir / "brief.rtf", letterRtf(3));
    writeFile(dir / "kaputt.rtf", "kein RTF");
    tarvik_test::QtMessages messages;
    const report::Page page = runOnePage([&](RPPRINTER& d) {
        // A row away from all three drawings, to show below that neither a drawn document nor an
        // unreadable one moves the cursor.
        d.PROW(9);
        d.DRAWRTF(2, 1, dir / "brief.rtf");
        d.DRAWRTF(20, 1, dir / "kaputt.rtf", 2, 5);
        d.DRAWRTF({}, {}, dir / "fehlt.rtf");
        EXPECT_NEAR(d.PROW(), 9, 0.003);
    });
    ASSERT_EQ(page.richTexts().size(), 1u);
    const report::RichTextItem& letter = page.richTexts()[0];
    EXPECT_EQ(letter.x, cm(1));
    EXPECT_EQ(letter.y, cm(2));
    // Without height and width it fills the print area to its bottom and right edges.
    EXPECT_EQ(letter.x + letter.width, page.setup().areaWidth);
    EXPECT_EQ(letter.y + letter.height, page.setup().areaLength);
    // Each \par becomes a line end and the escaped bytes become ü and ß in UTF-8, so the text can
    // be compared with plain literals.
    EXPECT_EQ(letter.text.rfind("Musterstadt, 5. Mai 2006\nFrau\nErika Müller\nHauptstraße 1\n", 0),
              0u)
        << letter.text;
    EXPECT_NE(letter.text.find("Sehr geehrte Frau Müller,"), std::string::npos);
    EXPECT_NE(letter.text.find("Mit freundlichen Grüßen"), std::string::npos);

    // The files that cannot be read are left out of the page and noted in the log.
    EXPECT_TRUE(page.texts().empty());
    const std::vector<std::string> notes = messages.texts("tarvik");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].rfind("RTF-Datei nicht lesbar: " + (dir / "kaputt.rtf"), 0), 0u) << notes[0];
    EXPECT_EQ(notes[1].rfind("RTF-Datei nicht lesbar: " + (dir / "fehlt.rtf"), 0), 0u) << notes[1];
}

TEST(RpPrinter, ALongLetterContinuesPageByPageWithoutLosingAWord) {
    testsupport::ScratchFolder dir;
    fw::RTF rtf;
    ASSERT_TRUE(rtf.LoadRTFFromString(letterRtf(60))) << rtf.Error();
    LetterReport r(rtf);
    RPPRINTER d(nullptr, r);
    d.UNITOFMEASURE(2);
    report::Recorder rec;
    ASSERT_TRUE(d.run(rec, OutputKind::Preview));
    ASSERT_GE(rec.pageCount(), 2);
    // The pages' texts joined in order, so a word lost or doubled at a page break can be looked
    // for in one string.
    std::string all;
    for (const report::Page& p : rec.pages()) {
        ASSERT_EQ(p.richTexts().size(), 1u);
        all += p.richTexts()[0].text;
    }
    for (int i = 1; i <= 60; ++i)
        EXPECT_NE(all.find("Absatz " + std::to_string(i) + ":"), std::string::npos) << i;
    // First and last occurrence are the same, so the paragraph was placed once. The colon keeps
    // "Absatz 10:" and its like from matching.
    EXPECT_EQ(all.find("Absatz 1:"), all.rfind("Absatz 1:"));
    EXPECT_NE(rec.pages().back().richTexts()[0].text.find("Mit freundlichen Grüßen"),
              std::string::npos);

    // Measuring without drawing places the same characters and draws nothing.
    ScriptReport measure([&](RPPRINTER& dev) {
        dev._DRAWRTF(0, 0, rtf, dev.PRINTAREALENGTH(), dev.PRINTAREAWIDTH(), 1, false);
    });
    RPPRINTER m(nullptr, measure);
    m.UNITOFMEASURE(2);
    report::Recorder none;
    ASSERT_TRUE(m.run(none, OutputKind::Preview));
    // The page exists, since the report ran, but the last argument, false, kept the text off it.
    EXPECT_TRUE(none.page(1).richTexts().empty());
    // The RTF object is shared by all the runs and tells of the latest one, the measuring. Both
    // start at character 1 with the whole print area, so the text must equal page 1. This has to
    // be read before the PDF is made, which places text with the same object.
    EXPECT_EQ(rtf.PlacedText().toStdString(), rec.page(1).richTexts()[0].text);

    // The same letter as a PDF reads back page by page.
    LetterReport again(rtf);
    // A fresh LetterReport goes with this device, because the first one has already reached the
    // end of the letter. The unit stays inches, which changes nothing: LetterReport passes its
    // area in device units.
    RPPRINTER p(nullptr, again);
    ASSERT_TRUE(p.exportPdf(dir / "brief.pdf", "Druck Dokument"));
    const std::string text = reporttest::pdfText(dir / "brief.pdf");
    EXPECT_EQ(reporttest::pdfPageCount(text), rec.pageCount());
    // The greeting comes before the first form feed and so on page 1. If it were missing, find
    // would give npos and the comparison would fail as well.
    EXPECT_LT(text.find("Sehr geehrte Frau Müller"), text.find('\f'));
    EXPECT_NE(text.find("Absatz 60:"), std::string::npos);
}
