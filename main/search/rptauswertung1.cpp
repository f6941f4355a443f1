// The landscape report of the contract statistics: a block per line, a row per risk key, totals.
#include "main/search/rptauswertung1.h"

#include <utility>

#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

// Frames, total rules and the last column rule end here, and the footer sets its date against it.
// The last figure ends at 25.5, just inside, so a narrower page means moving the cells as well.
constexpr double kRptauswertung1Right = 25.7;
// A row needs this much room below it (the total of its line may follow it).
constexpr double kRptauswertung1RowRoom = 1.5;
// The rules of a value row and of the second heading row.
constexpr double kValueRules[] = {0,  1.4,  6,  7.5,  9,  11.5,
                                  14, 15.5, 18, 20.5, 23, kRptauswertung1Right};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The cells of a value row's figures, left to right: the right end of each figure and the rule
// left of its cell. A big office's figures take what their cell holds (RPPRINTER::FIGUREOUT).
struct FigureCell {
    double right;
    double leftRule;
    // The 0.1 keeps a figure off the rule to its left: the contracts cell gives 7.3 - 6 - 0.1 =
    // 1.2, the last amount cell 25.5 - 23 - 0.1 = 2.4.
    double width() const { return right - leftRule - 0.1; }
};
constexpr FigureCell kContractsCell{7.3, 6};
// The left rules repeat values of kValueRules and of the heading rules in drawTopBlock; moving a
// column means changing all three places, or figures and lines part.
constexpr FigureCell kCancelledCells[] = {{8.8, 7.5}, {11.3, 9}, {13.8, 11.5}};
constexpr FigureCell kMonthCells[] = {{15.3, 14}, {17.8, 15.5}, {20.3, 18}};
constexpr FigureCell kYearCells[] = {{22.8, 20.5}, {25.5, 23}};

// A sum that lacks a contract whose amount could not be read says so with its mark.
std::string amountText(double value, std::int64_t lacking) {
    return rt::germanAmount(value, 2) + (lacking > 0 ? "*" : "");
}

void figure(fw::RPPRINTER& d, double row, const FigureCell& cell, const std::string& text) {
    d.FIGUREOUT(row, cell.right, text, cell.width(), 2);
}

constexpr const char* kLackingNote =
    "* Ohne die folgenden Verträge: ihr gespeicherter Betrag ist keine Zahl (\"########\") "
    "und wurde nicht mitgezählt.";

// "Nicht gezählt: 3 Verträge dieser Selektion ohne Vertragsstatus; …".
std::string withoutStateNote(std::int64_t count) {
    // Noun and verb both follow the count: 1 gives "1 Vertrag" with "er wird", while 3 gives "3
    // Verträge" with "sie werden".
    const bool one = count == 1;
    return "Nicht gezählt: " + rt::germanCount(count) + (one ? " Vertrag" : " Verträge") +
           " dieser Selektion ohne Vertragsstatus; " + (one ? "er wird" : "sie werden") +
           " unter dem Vertragsstatus " + quoted(std::string(kOhneStatus)) + " ausgewertet.";
}

void rules(fw::RPPRINTER& d, double top, double bottom, std::initializer_list<double> columns) {
    for (double c : columns) d.DRAWLINE(top, c, bottom, c);
}

}  // namespace

RPTAUSWERTUNG1::RPTAUSWERTUNG1(gui::Window* owner, int mode, StatisticsSelection selection,
                               std::vector<StatisticsRow> rows, std::string currency,
                               std::int64_t withoutState)
    : EvaluationReport(
          owner, {.jobName = "rptAuswertung1", .title = "Report Auswertung1", .landscape = true},
          "Vertragsstatistik nach Versicherungssparten", kRptauswertung1Right),
      selection_(std::move(selection)),
      rows_(std::move(rows)),
      currency_(std::move(currency)),
      withoutState_(withoutState) {
    // Reads the member rows_, because the parameter has already been moved from. Collecting in row
    // order makes the list below the grand total follow the order of the printed rows.
    for (const StatisticsRow& r : rows_)
        unreadable_.insert(unreadable_.end(), r.unreadable.begin(), r.unreadable.end());
    // Comes last, so that the rows and the list of unreadable contracts are complete before the
    // base class is started.
    start(mode);
}

std::string RPTAUSWERTUNG1::currencyNote() const {
    // Only "DM" and "ATS" are named as they stand; any other value, an empty one included, reads
    // "alle Werte in EURO".
    return "alle Werte in " + (currency_ == "DM" || currency_ == "ATS" ? currency_ : "EURO");
}

std::uint32_t RPTAUSWERTUNG1::noteRun() {
    // Copies the whole state, running totals included, and answers its index in noted_. The first
    // note is 0, and numbering starts there again once dropNotes has emptied the list.
    noted_.push_back(state_);
    return std::uint32_t(noted_.size() - 1);
}

void RPTAUSWERTUNG1::restoreRun(std::uint32_t note) {
    // A number outside the list leaves the current state as it is. The note stays in the list, so
    // the same page can be restored again.
    if (note < noted_.size()) state_ = noted_[note];
}

void RPTAUSWERTUNG1::drawTopBlock(fw::RPPRINTER& d) {
    const double row = d.NEXTPROW() + 0.5;
    d.SETFONT("Arial", 10, true);
    d.TEXTOUT(row, 0, "Selektion: ");
    d.SETFONT("Arial", 10);
    d.TEXTOUT(row, 3, "Sparte:");
    d.TEXTOUT(row, 10, "Gesellschaft:");
    d.TEXTOUT(row, 17, "Vermittler:");
    d.SETFONT("Arial", 10, true);
    d.TEXTOUT(row, 5, selection_.lineGroup);
    d.TEXTOUT(row, 13, selection_.insurer);
    d.TEXTOUT(row, 19, selection_.broker);

    const double top = row + 1.2;
    const double bottom = row + 2.9;
    d.DRAWRECTANGLE(top, 0, bottom, kRptauswertung1Right);
    d.DRAWLINE(top, 6, bottom, 6);
    d.SETFONT("Arial", 14, true);
    // Centres the title in its box, which is 1.7 high: half of what the character height leaves
    // over goes above the text.
    const double title = top + (bottom - top - d.AVGCHARHEIGHT()) / 2;
    d.TEXTOUT(title, 0.2, "Sparte");
    d.TEXTOUT(title, 6.2, "Vertragsstatus: " + quoted(rt::alltrim(selection_.state)));

    // Two heading rows below a rule.
    d.SETFONT("Arial", 10, true);
    const double first = bottom + 0.2;
    const double second = first + d.AVGCHARHEIGHT() + 0.1;
    d.TEXTOUT(first, 0.2, "Risiko");
    d.TEXTOUT(first, 1.6, "Risikobezeichnung");
    d.TEXTOUT(first, 6.2, "Anzahl");
    d.TEXTOUT(first, 8.7, "davon Status " + quoted("gekündigt"));
    d.TEXTOUT(first, 14.2,
              "Vertragsbeginn im Monat " + quoted(std::string(rt::monthName(selection_.month))));
    d.TEXTOUT(first, 21.8, "Jahresbeiträge");
    // This row has fewer rules than the one below, because "davon Status", the month heading and
    // "Jahresbeiträge" each span several columns.
    rules(d, bottom, second, {1.4, 6, 7.5, 14, 20.5});
    d.DRAWLINE(second, 7.5, second, kRptauswertung1Right);
    d.SETFONT("Arial", 10);
    const double end = second + d.AVGCHARHEIGHT() + 0.1;
    d.TEXTOUT(second, 0.2, "Nr.");
    d.TEXTOUT(second, 7.7, "Anzahl");
    d.TEXTOUT(second, 9.2, "Nettobeitrag");
    d.TEXTOUT(second, 11.7, "Bruttobeitrag");
    d.TEXTOUT(second, 14.2, "Anzahl");
    d.TEXTOUT(second, 15.7, "Nettobeitrag");
    d.TEXTOUT(second, 18.2, "Bruttobeitrag");
    d.TEXTOUT(second, 20.7, "Nettobeitrag");
    d.TEXTOUT(second, 23.2, "Bruttobeitrag");
    rules(d, second, end, {1.4, 7.5, 9, 11.5, 14, 15.5, 18, 20.5, 23});
    d.DRAWLINE(end, 0, end, kRptauswertung1Right);
    // Leaves the print row at the lower rule, from where the next block takes its position with
    // NEXTPROW.
    d.PROW(end);
}

void RPTAUSWERTUNG1::drawLineHeading(fw::RPPRINTER& d, const std::string& line) {
    d.SETFONT("Arial", 10);
    d.TEXTOUT(d.NEXTPROW(), 0, "");
    d.SETFONT("Arial", 14, true);
    const double top = d.NEXTPROW();
    const double bottom = top + d.AVGCHARHEIGHT() + 0.2;
    d.DRAWRECTANGLE(top, 0, bottom, kRptauswertung1Right);
    d.TEXTOUT(top + 0.1, 0.2, rt::upperLatin1(line));
    d.SETFONT("Arial", 10);
    // Sets the row one character height back to offset the step NEXTPROW makes, so the first value
    // row starts 0.1 below the box.
    d.PROW(bottom + 0.1 - d.AVGCHARHEIGHT());
}

void RPTAUSWERTUNG1::drawValues(fw::RPPRINTER& d, const StatisticsRow& r, bool bold) {
    d.SETFONT("Arial", 10, bold);
    const double row = d.NEXTPROW();
    const StatisticsLacking& l = r.lacking;
    figure(d, row, kContractsCell, rt::germanCount(r.contracts));
    figure(d, row, kCancelledCells[0], rt::germanCount(r.cancelled));
    figure(d, row, kCancelledCells[1], amountText(r.netCancelled, l.netCancelled));
    figure(d, row, kCancelledCells[2], amountText(r.grossCancelled, l.grossCancelled));
    figure(d, row, kMonthCells[0], rt::germanCount(r.inMonth));
    figure(d, row, kMonthCells[1], amountText(r.netMonth, l.netMonth));
    figure(d, row, kMonthCells[2], amountText(r.grossMonth, l.grossMonth));
    figure(d, row, kYearCells[0], amountText(r.netYear, l.netYear));
    figure(d, row, kYearCells[1], amountText(r.grossYear, l.grossYear));
    const double bottom = row + d.AVGCHARHEIGHT();
    // A total row's "Gesamt" and line name run across the risk-number column.
    for (double c : kValueRules)
        if (!bold || c != 1.4) d.DRAWLINE(row, c, bottom, c);
    // Leaves the print row on the row just drawn; the callers then write the risk key or the
    // "Gesamt" label beside the figures at d.PROW().
    d.PROW(row);
}

// Prints the totals of state_.line without checking for room, since the row before it was placed
// only with kRptauswertung1RowRoom to spare. It must run before state_.line changes, and it leaves
// the totals for the caller to clear.
void RPTAUSWERTUNG1::drawLineTotal(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 10, true);
    const double top = d.NEXTPROW();
    d.DRAWLINE(top, 0, top, kRptauswertung1Right);
    d.PROW(top - d.AVGCHARHEIGHT() + 0.05);
    StatisticsRow totals = state_.totals;
    drawValues(d, totals, true);
    d.TEXTOUT(d.PROW(), 0.2, "Gesamt " + rt::alltrim(state_.line));
    const double bottom = d.PROW() + d.AVGCHARHEIGHT();
    d.DRAWLINE(bottom, 0, bottom, kRptauswertung1Right);
    d.SETFONT("Arial", 10);
    d.PROW(bottom + 0.05 - d.AVGCHARHEIGHT());
}

// The line's totals start afresh when the line changes, the grand total runs on to the end. Both
// are built while rows are laid out, so each row must pass here exactly once per run.
void RPTAUSWERTUNG1::addToTotals(const StatisticsRow& r) {
    addRow(state_.totals, r);
    addRow(state_.grand, r);
}

void RPTAUSWERTUNG1::addRow(StatisticsRow& t, const StatisticsRow& r) {
    t.contracts += r.contracts;
    t.cancelled += r.cancelled;
    t.inMonth += r.inMonth;
    // In whole cents, so that a long line gathers no binary error.
    const auto add = [](double& sum, double amount) {
        // Both sides become cents before adding: 0.10 and 0.20 are added as 10 + 20 = 30 and come
        // back as 0.30.
        sum = rt::fromCents(rt::toCents(sum) + rt::toCents(amount));
    };
    add(t.netCancelled, r.netCancelled);
    add(t.grossCancelled, r.grossCancelled);
    add(t.netMonth, r.netMonth);
    add(t.grossMonth, r.grossMonth);
    add(t.netYear, r.netYear);
    add(t.grossYear, r.grossYear);
    StatisticsLacking& l = t.lacking;
    l.netCancelled += r.lacking.netCancelled;
    l.grossCancelled += r.lacking.grossCancelled;
    l.netMonth += r.lacking.netMonth;
    l.grossMonth += r.lacking.grossMonth;
    l.netYear += r.lacking.netYear;
    l.grossYear += r.lacking.grossYear;
}

// Lays out one page from state_ and moves it on: -1 asks for another page, -2 ends the report. A
// page that could place nothing ends through endForLackOfRoom, because the next one would start
// from the same state and never finish.
long RPTAUSWERTUNG1::PRINTPAGEBODY(fw::RPPRINTER& d, bool) {
    State& s = state_;
    pageLaidOut();
    drawTopBlock(d);
    if (s.firstPage) {
        // With no rows the line name stays empty; the page then shows an empty heading and totals
        // of zero.
        s.line = s.next < rows_.size() ? rows_[s.next].line : std::string();
        s.firstPage = false;
    }
    // Every page begins with the heading of the line being printed; when the line changed
    // right at the end of the page before, this is already the new line's heading.
    if (s.newLine && s.next < rows_.size()) s.line = rows_[s.next].line;
    s.newLine = false;
    // Taken before the loop, because lastLineTotalled may turn true further down on this page.
    // When it is already true here, only the grand total or the notes remain, and these need no
    // line heading.
    const bool onlyTheGrandTotal = s.lastLineTotalled;
    if (!onlyTheGrandTotal) drawLineHeading(d, s.line);
    bool placed = false;
    while (s.next < rows_.size()) {
        const StatisticsRow& row = rows_[s.next];
        // A new line needs room for its heading as well.
        const double needed = kRptauswertung1RowRoom + (s.newLine ? 2.0 : 0.0);
        if (d.PROW() + needed > d.PRINTAREALENGTH()) {
            if (!placed) return endForLackOfRoom();
            return -1;
        }
        if (s.newLine) {
            s.line = row.line;
            drawLineHeading(d, s.line);
        }
        if (row.line == s.line) {
            s.newLine = false;
            d.SETFONT("Arial", 10);
            drawValues(d, row, false);
            d.TEXTOUT(d.PROW(), 0.2, row.riskKey);
            d.TEXTOUT(d.PROW(), 1.6, rt::left(row.riskText, 24));
            addToTotals(row);
            // Moves on only after the row is drawn and added, so a page end before it leaves the
            // row to the next page uncounted.
            ++s.next;
            placed = true;
        } else {
            // The line changed: its total, then the next line under its own heading.
            drawLineTotal(d);
            // The row is not consumed: the next pass meets it again, checks the larger room and
            // draws the new heading. For lines A, A, B the third row first brings A's total, then
            // B's heading, then its own figures.
            s.newLine = true;
            s.totals = StatisticsRow{};
        }
    }
    if (!s.lastLineTotalled) {
        drawLineTotal(d);
        s.lastLineTotalled = true;
    }
    // The grand total under the last line's, or alone on a page of its own.
    if (!s.grandTotalled) {
        if (d.PROW() + kRptauswertung1RowRoom > d.PRINTAREALENGTH())
            return onlyTheGrandTotal ? endForLackOfRoom() : -1;
        drawGrandTotal(d);
        s.grandTotalled = true;
        placed = true;
    }
    // Both values are kept to tell whether this page printed at least one note. A page holding
    // only notes counts as progress through them, since placed stays false there.
    const std::size_t named = s.nextUnreadable;
    const bool told = s.withoutStateTold;
    // The order matters: if the count without a state does not fit, the unreadable contracts are
    // not begun, so they never come before it.
    if (!drawWithoutState(d) || !drawUnreadable(d))
        return placed || s.nextUnreadable > named || s.withoutStateTold != told
                   ? -1
                   : endForLackOfRoom();
    reportEnded();
    return -2;
}

bool RPTAUSWERTUNG1::drawWithoutState(fw::RPPRINTER& d) {
    State& s = state_;
    // Also true when there is nothing to tell or it has been told, so that later pages go straight
    // on to the unreadable contracts.
    if (s.withoutStateTold || withoutState_ <= 0) return true;
    d.SETFONT("Arial", 10);
    const double gap = 0.3;
    if (d.PROW() + gap + d.AVGCHARHEIGHT() + 0.5 > d.PRINTAREALENGTH()) return false;
    const double row = d.NEXTPROW() + gap;
    d.TEXTOUT(row, 0.2, withoutStateNote(withoutState_));
    d.PROW(row);
    s.withoutStateTold = true;
    return true;
}

bool RPTAUSWERTUNG1::drawUnreadable(fw::RPPRINTER& d) {
    State& s = state_;
    d.SETFONT("Arial", 10);
    while (s.nextUnreadable < unreadable_.size()) {
        // The note heads the list on the page where it begins.
        const bool first = s.nextUnreadable == 0;
        const double gap = first ? 0.3 : 0.0;
        // The first entry needs room for two rows, so the note never stands alone at the page end.
        // With a character height of 0.4 that is 0.3 + 0.8 + 0.5 = 1.6, for later entries 0.9.
        if (d.PROW() + gap + (first ? 2 : 1) * d.AVGCHARHEIGHT() + 0.5 > d.PRINTAREALENGTH())
            return false;
        if (first) {
            const double note = d.NEXTPROW() + gap;
            d.TEXTOUT(note, 0.2, kLackingNote);
            d.PROW(note);
        }
        const double row = d.NEXTPROW();
        d.TEXTOUT(row, 0.6, unreadable_[s.nextUnreadable]);
        d.PROW(row);
        // The index lives in the state, so the list resumes on the next page with the entry that
        // did not fit, without repeating the note.
        ++s.nextUnreadable;
    }
    return true;
}

void RPTAUSWERTUNG1::drawGrandTotal(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 10, true);
    const double top = d.NEXTPROW() + 0.2;
    d.DRAWLINE(top, 0, top, kRptauswertung1Right);
    d.PROW(top - d.AVGCHARHEIGHT() + 0.05);
    drawValues(d, state_.grand, true);
    d.TEXTOUT(d.PROW(), 0.2, "Gesamt alle Sparten");
    const double bottom = d.PROW() + d.AVGCHARHEIGHT();
    d.DRAWLINE(bottom, 0, bottom, kRptauswertung1Right);
    // A second rule 0.05 lower closes the grand total with a double line, where a line's total has
    // a single one.
    d.DRAWLINE(bottom + 0.05, 0, bottom + 0.05, kRptauswertung1Right);
    d.SETFONT("Arial", 10);
    d.PROW(bottom + 0.05 - d.AVGCHARHEIGHT());
}

long RPTAUSWERTUNG1::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 8);
    // Lies 1.0 below the print area, which the body's room checks keep to, so the footer takes no
    // space from the rows.
    const double row = d.PRINTAREALENGTH() + 1.0;
    d.TEXTOUT(row, 0, currencyNote());
    d.TEXTOUT(row, kRptauswertung1Right, reports::printDateText(), 2);
    reports::drawFirmLine(d, row);
    return -1;
}

}  // namespace search
