#pragma once
// The frame of the reminder reports that the memo window prints: the day reports and the lists
// up to the memo horizon of the calendar, and the landscape lists of the reminder pages.
//
// A reminder report is a list of blocks (an entry, a reminder row with its rule, the totals)
// laid out through the frame's page flow: every page first draws its page top (the selection
// block and the column headings of a list, the date block of a day report's first page), then
// as many blocks as fit; a block that does not fit goes to the next page, where a list's
// headings and a calendar day's heading are drawn again. Pages passed over to reach a later one
// are laid out exactly as drawn ones.
//
// The reports never change the rows they are handed: a reminder page's rows are read once per
// run, in the page's order and with its filter, without moving the page's server, changing its
// order or filter, or telling its grid anything. The calendar reports read their own tables.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/reports/listframe.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace grid {
class ArrayServer;
}

namespace reports {

// The rows of a reminder page as a report reads them: the visible rows of the page's array
// server in its current order, copied once.
class MemoRows {
public:
    MemoRows() = default;
    // No server: no rows.
    explicit MemoRows(grid::ArrayServer* server);

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    // The value of a field of a row (any case); nil for a field the rows do not have.
    rt::Value value(std::size_t row, std::string_view field) const;
    // A text field as stored (other values as ""), trimmed on the right, a date as day.month.year.
    std::string text(std::size_t row, std::string_view field) const;
    std::string trimmed(std::size_t row, std::string_view field) const;
    std::string date(std::size_t row, std::string_view field) const;
    double number(std::size_t row, std::string_view field) const;
    // The sum of a numeric field over the rows, added in whole cents.
    double sum(std::string_view field) const;

private:
    std::vector<std::string> names_;
    std::vector<std::vector<rt::Value>> rows_;
};

// The word of the display currency that names the amounts of the reminders: "EUR" when the
// display currency is the euro, else the display currency's own word ("DM", "ATS").
std::string displayCurrencyWord();
// An amount in two decimals with the thousands point, as every amount is shown.
std::string amountText(double value);
// The amount right-aligned in ten places; a longer amount is shown whole, never cut.
std::string amountCell(double value);
// "Montag, 5. Mai 2006".
std::string dayHeadingText(rt::Date day);

// The values in which the reminder reports' page head and foot differ.
struct MemoPageFrame {
    std::string headerTitle;
    double titleSize = 16;
    double rightEdge = 16;  // 16 portrait, 25 landscape
    double bodySize = 10;
    double footerOffset = 0.1;
    double footerWidth = 15.927;
};

class MemoReport : public ReportJob {
public:
    long PRINTSTART(fw::RPPRINTER& device) override;
    // The title at the left, "Seite n" right-aligned at the right edge, then the body font one
    // line down.
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    // The page top, then the blocks that fit.
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    // The print date right-aligned below the print area.
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;

    const MemoPageFrame& pageFrame() const { return page_; }

protected:
    MemoReport(gui::Window* owner, JobFrame job, MemoPageFrame page);

    // The blocks of a run, read afresh at every start (printing from the preview runs again).
    virtual void build(PageFlow& flow) = 0;
    // What every page draws before its blocks; first: the page holds the first block.
    virtual void pageTop(fw::RPPRINTER& device, bool first) = 0;

    void rewind() override { flow_.rewind(); }
    bool dataAtEnd() override { return flow_.complete(); }
    std::uint32_t position() override { return std::uint32_t(flow_.position()); }
    void returnTo(std::uint32_t position) override { flow_.resume(position); }

private:
    MemoPageFrame page_;
    PageFlow flow_;
};

}  // namespace reports
