#pragma once
// The frame the two evaluation reports share: the page head (the title at the left, "Seite n"
// right-aligned at the right edge, a rule and an empty line) and the positioning on a page.
//
// The reports print what they are handed and keep all they need to go on in a small run state
// of their own. A page passed over on the way to a later page is laid out exactly as a drawn
// one (the device keeps it off the output), and the page number printed is the report's own
// count of laid-out pages, so a page reached by a jump is the page of a full run.

#include <cstdint>
#include <string>
#include <vector>

#include "main/reports/listframe.h"

namespace search {

class EvaluationReport : public reports::ReportJob {
public:
    long PRINTSTART(fw::RPPRINTER& device) override;
    long PRINTSETPAGE(fw::RPPRINTER& device, long page) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;

protected:
    EvaluationReport(gui::Window* owner, reports::JobFrame frame, std::string title,
                     double rightEdge);

    // The derived report's run state: back to the start, noted (answering the note's number)
    // and taken back from a note. Notes are dropped at the start of every job.
    virtual void resetRun() = 0;
    virtual std::uint32_t noteRun() = 0;
    virtual void restoreRun(std::uint32_t note) = 0;
    virtual void dropNotes() = 0;

    // The body tells the frame of each page it lays out and of the end of the report.
    void pageLaidOut() { ++pages_; }
    void reportEnded() { ended_ = true; }
    double rightEdge() const { return rightEdge_; }

    void rewind() override;
    bool dataAtEnd() override { return ended_; }
    std::uint32_t position() override;
    void returnTo(std::uint32_t position) override;

private:
    struct Mark {
        std::uint32_t run = 0;
        long pages = 0;
        bool ended = false;
    };
    std::string title_;
    double rightEdge_;
    long pages_ = 0;
    bool ended_ = false;
    std::vector<Mark> marks_;
};

}  // namespace search
