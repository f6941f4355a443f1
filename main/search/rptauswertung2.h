#pragma once
// RPTAUSWERTUNG2: "Cross-Selling Auswertung", portrait. Page 1 sums up the customers by the
// number of their own contracts; the pages from 2 on list the combinations of lines, the one
// with the most customers first (combinations with equally many customers in the order first
// met).
//
// The report prints the figures it is handed (crossSellingFigures). Pages passed over on the way
// to a later page are laid out exactly as drawn ones, so a jump to page n shows page n of a full
// run.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "main/search/evaluationreport.h"
#include "main/search/evaluationcrossselling.h"

namespace search {

class RPTAUSWERTUNG2 : public EvaluationReport {
public:
    // mode 1 prints, 2 previews, anything else builds the report only (record, exportPdf).
    RPTAUSWERTUNG2(gui::Window* owner, int mode, CrossSellingFigures figures);

    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;

    // The combinations in the order printed.
    const std::vector<std::pair<std::string, std::int64_t>>& combinations() const {
        return figures_.combinations;
    }

protected:
    // The run state is where the list goes on: 0 the summary page comes next, n the
    // combinations from the n-th (from 1) on.
    void resetRun() override { next_ = 0; }
    std::uint32_t noteRun() override { return std::uint32_t(next_); }
    void restoreRun(std::uint32_t note) override { next_ = note; }
    void dropNotes() override {}

private:
    void drawSummary(fw::RPPRINTER& d);

    CrossSellingFigures figures_;
    std::size_t next_ = 0;
};

}  // namespace search
