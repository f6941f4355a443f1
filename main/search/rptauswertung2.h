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

#include "main/reports/listframe.h"
#include "main/search/evaluationcrossselling.h"

namespace search {

class RPTAUSWERTUNG2 : public reports::ReportJob {
public:
    // mode 1 prints, 2 previews, anything else builds the report only (record, exportPdf).
    RPTAUSWERTUNG2(gui::Window* owner, int mode, CrossSellingFigures figures);

    long PRINTSTART(fw::RPPRINTER& device) override;
    // Passes over the pages before the one wanted, laid out as drawn pages are.
    long PRINTSETPAGE(fw::RPPRINTER& device, long page) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;

    // The combinations in the order printed.
    const std::vector<std::pair<std::string, std::int64_t>>& combinations() const {
        return figures_.combinations;
    }

protected:
    void rewind() override;
    bool dataAtEnd() override { return state_.ended; }
    std::uint32_t position() override;
    void returnTo(std::uint32_t position) override;

private:
    void drawSummary(fw::RPPRINTER& d);

    CrossSellingFigures figures_;
    struct State {
        // 0: the summary page comes next; n: the combinations from the n-th (from 1) on.
        std::size_t next = 0;
        bool ended = false;
        long pages = 0;  // pages laid out since the start
    };
    State state_;
    // The states noted by position(), for returnTo.
    std::vector<State> noted_;
};

}  // namespace search
