// The cross-selling report: customers by number of own contracts, then the line combinations.
#include "main/search/rptauswertung2.h"

#include <algorithm>

#include "platform/gui/color.h"
#include "platform/runtime/number.h"

namespace search {

namespace {

// Lays out the cross-selling figures as a summary page, then a list of combinations over as many
// pages as it takes. The constructor sorts the list before it starts the run. From then on next_
// carries the state from page to page: 0 leads to the summary, a higher value is the one-based
// entry the list goes on with. The body returns -1 while more is to come and -2 once the list is
// through.
constexpr double kRptauswertung2Right = 17.5;
constexpr double kRptauswertung2RowRoom = 1.5;

}  // namespace

RPTAUSWERTUNG2::RPTAUSWERTUNG2(gui::Window* owner, int mode, CrossSellingFigures figures)
    : EvaluationReport(owner, {.jobName = "rptAuswertung2", .title = "Report Auswertung2"},
                       "Cross-Selling Auswertung QUENDOR", kRptauswertung2Right),
      figures_(std::move(figures)) {
    // Must come before start(), which may print at once: next_ counts positions in the sorted
    // list.
    std::stable_sort(figures_.combinations.begin(), figures_.combinations.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    start(mode);
}

void RPTAUSWERTUNG2::drawSummary(fw::RPPRINTER& d) {
    const auto text = [&](double row, double column, const std::string& s, double width,
                          int alignment = 0) {
        d.DRAWTEXT(row, column, s, {}, width, alignment, gui::colors::black, {}, true);
    };
    const CrossSellingFigures& f = figures_;
    d.TEXTOUT(d.NEXTPROW(), 0, "");
    d.SETFONT("Arial", 11);
    double row = d.NEXTPROW() + 0.2;
    text(row, 0.1, "Gesamtanzahl Kunden/Interessenten:", 17.4);
    text(row, 8, rt::germanCount(f.customers), 9.5);
    d.TEXTOUT(d.NEXTPROW(), 0, "");
    row = d.NEXTPROW();
    text(row, 0.1, "Gesamtanzahl Verträge(Eigen):", 17.4);
    text(row, 8, rt::germanCount(f.ownContracts), 9.5);
    row = d.NEXTPROW() + 0.5;
    text(row, 0.1, "Kunden/Interessenten mit ... Anzahl Verträge:", 17.4);

    const auto distribution = [&](double at, const std::string& label, std::int64_t count) {
        text(at, 3.5, label, 14);
        text(at, 10, "-", 1, 1);
        text(at, 11, rt::germanCount(count), 4, 2);
    };
    row = d.NEXTPROW() + 0.2;
    distribution(row, "keinen Vertrag", f.withoutOwn);
    // The customers with n contracts stand at index n - 1, so withContracts must have ten entries.
    for (int n = 1; n <= 10; ++n) {
        const std::string number = std::to_string(n);
        distribution(
            d.NEXTPROW(),
            std::string(3 - number.size(), ' ') + number + (n == 1 ? " Vertrag" : " Verträge"),
            f.withContracts[std::size_t(n - 1)]);
    }
    distribution(d.NEXTPROW(), ">10 Verträge", f.moreThanTen);
}

long RPTAUSWERTUNG2::PRINTPAGEBODY(fw::RPPRINTER& d, bool) {
    pageLaidOut();
    if (next_ == 0) {
        // The combinations always begin on page 2.
        drawSummary(d);
        next_ = 1;
        return -1;
    }
    d.SETFONT("Arial", 11);
    d.DRAWTEXT(d.NEXTPROW() + 0.2, 0.1, "Vorhandene Spartenkombinationen", {}, 17.4, 0,
               gui::colors::black, {}, true);
    const auto& combinations = figures_.combinations;
    bool placed = false;
    while (next_ <= combinations.size()) {
        // Room is checked before a row is drawn, so next_ still names the undrawn entry when the
        // page ends. If this page took no entry at all, a further page would offer no more room
        // and the run would not end, so it stops here.
        if (d.PROW() + kRptauswertung2RowRoom > d.PRINTAREALENGTH()) {
            if (!placed) return endForLackOfRoom();
            return -1;
        }
        const auto& [letters, count] = combinations[next_ - 1];
        const double row = d.NEXTPROW() + 0.2;
        // The combination wraps before the count's column; the next row goes below its last
        // line.
        d.DRAWTEXT(row, 0.1, combinationText(letters), {}, 15.7, 0, gui::colors::black, {}, true);
        // The count goes on the entry's first line, which can move the print row back up. The row
        // reached by the wrapped text is therefore kept and set again, or the next entry could
        // overprint it.
        const double last = d.PROW();
        d.DRAWTEXT(row, 16, rt::germanCount(count), {}, 1.5, 2, gui::colors::black, {}, true);
        d.PROW(last);
        ++next_;
        placed = true;
    }
    reportEnded();
    return -2;
}

long RPTAUSWERTUNG2::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 8);
    d.TEXTOUT(d.PRINTAREALENGTH() + 1.0, kRptauswertung2Right, reports::printDateText(), 2);
    reports::drawFirmLine(d, d.PRINTAREALENGTH() + 1.0);
    return -1;
}

}  // namespace search
