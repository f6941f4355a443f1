#pragma once
// RPTAUSWERTUNG1: "Vertragsstatistik nach Versicherungssparten", the landscape list of the
// contract statistics: one block per line of insurance with a row per risk key and a total row
// per line, headed on every page by the selection, the state and the column headings.
//
// The report prints the rows it is handed (AUSWERTUNG1); it reads no table, so a further run of
// the statistics never changes a preview that is open. Pages are laid out the same way whether
// they are drawn or passed over on the way to a later page, and a line that runs over a page
// end goes on under its heading with its running totals. A sum that lacks a contract whose amount
// could not be read is marked "*", and the contracts it lacks are named below the grand total.
// Below the grand total, too, a note counts the contracts of the selection that have no state and
// so are in no state's list but that of "ohne Status".

#include <cstdint>
#include <string>
#include <vector>

#include "main/search/evaluationreport.h"
#include "main/search/evaluationstatistics.h"

namespace search {

class RPTAUSWERTUNG1 : public EvaluationReport {
public:
    // mode 1 prints, 2 previews, anything else builds the report only (record, exportPdf).
    // currency: the display currency the amounts are in ("EURO", "DM", "ATS"); withoutState:
    // the selection's contracts without a state (StatisticsResult::withoutState).
    RPTAUSWERTUNG1(gui::Window* owner, int mode, StatisticsSelection selection,
                   std::vector<StatisticsRow> rows, std::string currency,
                   std::int64_t withoutState = 0);

    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;

    // "alle Werte in EURO" (DM, ATS): the currency the amounts are shown in.
    std::string currencyNote() const;

protected:
    void resetRun() override { state_ = State{}; }
    std::uint32_t noteRun() override;
    void restoreRun(std::uint32_t note) override;
    void dropNotes() override { noted_.clear(); }

private:
    // Where the list stands: the next row, the line being printed and its running totals.
    struct State {
        std::size_t next = 0;
        bool firstPage = true;
        bool newLine = false;
        std::string line;
        StatisticsRow totals;
        // Every line's rows added up, printed under the last line's total.
        StatisticsRow grand;
        bool lastLineTotalled = false;
        bool grandTotalled = false;
        // The next contract named below the grand total as left out of the sums.
        std::size_t nextUnreadable = 0;
        bool withoutStateTold = false;
    };

    void drawTopBlock(fw::RPPRINTER& d);
    void drawLineHeading(fw::RPPRINTER& d, const std::string& line);
    void drawValues(fw::RPPRINTER& d, const StatisticsRow& row, bool bold);
    void drawLineTotal(fw::RPPRINTER& d);
    void drawGrandTotal(fw::RPPRINTER& d);
    // The contracts left out of the sums, as far as the page takes them; false when one more
    // needs the next page.
    bool drawUnreadable(fw::RPPRINTER& d);
    // The count of the contracts without a state; false when it needs the next page.
    bool drawWithoutState(fw::RPPRINTER& d);
    void addToTotals(const StatisticsRow& row);
    static void addRow(StatisticsRow& totals, const StatisticsRow& row);

    StatisticsSelection selection_;
    std::vector<StatisticsRow> rows_;
    // Every row's contracts whose amounts could not be read, in the order of the rows.
    std::vector<std::string> unreadable_;
    std::string currency_;
    std::int64_t withoutState_ = 0;
    State state_;
    // The states noted for the page walk.
    std::vector<State> noted_;
};

}  // namespace search
