// The page frame the two evaluation reports share: the head with title and page number.
#include "main/search/evaluationreport.h"

#include <utility>

namespace search {

// Keeps the page count and end flag of a report run, prints the page head and takes the run back
// to noted positions. A mark joins both values with the number of the derived report's own note,
// so returnTo restores the two sides together. PRINTSTART begins a job without marks and with the
// run rewound.
EvaluationReport::EvaluationReport(gui::Window* owner, reports::JobFrame frame, std::string title,
                                   double rightEdge)
    : ReportJob(owner, std::move(frame)), title_(std::move(title)), rightEdge_(rightEdge) {}

void EvaluationReport::rewind() {
    pages_ = 0;
    ended_ = false;
    resetRun();
}

std::uint32_t EvaluationReport::position() {
    marks_.push_back({noteRun(), pages_, ended_});
    return std::uint32_t(marks_.size() - 1);
}

void EvaluationReport::returnTo(std::uint32_t position) {
    if (position >= marks_.size()) return;
    const Mark& mark = marks_[position];
    pages_ = mark.pages;
    ended_ = mark.ended;
    restoreRun(mark.run);
}

long EvaluationReport::PRINTSTART(fw::RPPRINTER&) {
    // Marks hold numbers of the derived report's notes, so both are dropped together; a surviving
    // mark would refer to a dropped note.
    marks_.clear();
    dropNotes();
    rewind();
    return -1;
}

long EvaluationReport::PRINTSETPAGE(fw::RPPRINTER& d, long page) {
    std::uint32_t noted = position();
    // The callbacks share noted: ranOut returns to what beforePage stored last, or to the position
    // on entry if it stored nothing.
    return reports::runToPage(d, *this, page,
                              {.laidOut = pages_,
                               .restart = [this] { rewind(); },
                               .more = [this] { return !dataAtEnd(); },
                               .beforePage = [&] { noted = position(); },
                               .ranOut = [&] { returnTo(noted); }});
}

long EvaluationReport::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    d.PROW(0);
    d.SETFONT("Arial", 16, true);
    d.TEXTOUT(0, 0, title_);
    d.TEXTOUT(0, rightEdge_, "Seite " + std::to_string(pages_ + 1), 2);
    const double rule = d.NEXTPROW();
    d.DRAWLINE(rule, 0, rule, rightEdge_);
    d.PROW(rule);
    d.SETFONT("Arial", 10);
    d.TEXTOUT(d.NEXTPROW(), 0, "");
    return -1;
}

}  // namespace search
