#include "main/search/rptauswertung2.h"

#include <algorithm>

#include "platform/gui/color.h"

namespace search {

namespace {

constexpr double kRight = 17.5;
constexpr double kRowRoom = 1.5;

}  // namespace

RPTAUSWERTUNG2::RPTAUSWERTUNG2(gui::Window* owner, int mode, CrossSellingFigures figures)
    : ReportJob(owner, {.jobName = "rptAuswertung2", .title = "Report Auswertung2"}),
      figures_(std::move(figures)) {
    std::stable_sort(figures_.combinations.begin(), figures_.combinations.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    start(mode);
}

void RPTAUSWERTUNG2::rewind() {
    state_ = State{};
}

std::uint32_t RPTAUSWERTUNG2::position() {
    noted_.push_back(state_);
    return std::uint32_t(noted_.size() - 1);
}

void RPTAUSWERTUNG2::returnTo(std::uint32_t position) {
    if (position < noted_.size()) state_ = noted_[position];
}

long RPTAUSWERTUNG2::PRINTSTART(fw::RPPRINTER&) {
    rewind();
    noted_.clear();
    return -1;
}

long RPTAUSWERTUNG2::PRINTSETPAGE(fw::RPPRINTER& d, long page) {
    std::uint32_t noted = position();
    return reports::runToPage(d, *this, page,
                              {.laidOut = state_.pages,
                               .restart = [this] { rewind(); },
                               .more = [this] { return !dataAtEnd(); },
                               .beforePage = [&] { noted = position(); },
                               .ranOut = [&] { returnTo(noted); }});
}

long RPTAUSWERTUNG2::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    d.PROW(0);
    d.SETFONT("Arial", 16, true);
    d.TEXTOUT(0, 0, "Cross-Selling Auswertung QUENDOR");
    // The page this report lays out (also when it passes over pages to reach a later one).
    d.TEXTOUT(0, kRight, "Seite " + std::to_string(state_.pages + 1), 2);
    const double rule = d.NEXTPROW();
    d.DRAWLINE(rule, 0, rule, kRight);
    d.PROW(rule);
    d.SETFONT("Arial", 10);
    d.TEXTOUT(d.NEXTPROW(), 0, "");
    return -1;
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
    text(row, 8, std::to_string(f.customers), 9.5);
    d.TEXTOUT(d.NEXTPROW(), 0, "");
    row = d.NEXTPROW();
    text(row, 0.1, "Gesamtanzahl Verträge(Eigen):", 17.4);
    text(row, 8, std::to_string(f.ownContracts), 9.5);
    row = d.NEXTPROW() + 0.5;
    text(row, 0.1, "Kunden/Interessenten mit ... Anzahl Verträge:", 17.4);

    const auto distribution = [&](double at, const std::string& label, std::int64_t count) {
        text(at, 3.5, label, 14);
        text(at, 10, "-", 1, 1);
        text(at, 11, std::to_string(count), 4, 2);
    };
    row = d.NEXTPROW() + 0.2;
    distribution(row, "keinen Vertrag", f.withoutOwn);
    for (int n = 1; n <= 10; ++n) {
        const std::string number = std::to_string(n);
        distribution(d.NEXTPROW(),
                     std::string(3 - number.size(), ' ') + number +
                         (n == 1 ? " Vertrag" : " Verträge"),
                     f.withContracts[std::size_t(n - 1)]);
    }
    distribution(d.NEXTPROW(), ">10 Verträge", f.moreThanTen);
}

long RPTAUSWERTUNG2::PRINTPAGEBODY(fw::RPPRINTER& d, bool) {
    State& s = state_;
    ++s.pages;
    if (s.next == 0) {
        // The combinations always begin on page 2.
        drawSummary(d);
        s.next = 1;
        return -1;
    }
    d.SETFONT("Arial", 11);
    d.DRAWTEXT(d.NEXTPROW() + 0.2, 0.1, "Vorhandene Spartenkombinationen", {}, 17.4, 0,
               gui::colors::black, {}, true);
    const auto& combinations = figures_.combinations;
    bool placed = false;
    while (s.next <= combinations.size()) {
        if (d.PROW() + kRowRoom > d.PRINTAREALENGTH()) {
            if (!placed) return endForLackOfRoom();
            return -1;
        }
        const auto& [letters, count] = combinations[s.next - 1];
        const double row = d.NEXTPROW() + 0.2;
        d.DRAWTEXT(row, 0.1, combinationText(letters), {}, 17.4, 0, gui::colors::black, {},
                   true);
        d.DRAWTEXT(row, 16, std::to_string(count), {}, 1.5, 2, gui::colors::black, {}, true);
        ++s.next;
        placed = true;
    }
    s.ended = true;
    return -2;
}

long RPTAUSWERTUNG2::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 8);
    d.TEXTOUT(d.PRINTAREALENGTH() + 1.0, kRight, reports::printDateText(), 2);
    return -1;
}

}  // namespace search
