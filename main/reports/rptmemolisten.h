#pragma once
// The landscape lists of the reminder pages: each prints the rows a page of the memo window
// shows, in the page's order, under a selection block that repeats the page's choices and the
// column headings, both on every page; a row that does not fit goes whole to the next page.
// After the last row the totals follow (on a page of their own when no room is left).
//
//   RPTMEMOABLDECK    expiring provisional cover notes (kind 4), up to the end date
//   RPTMEMOGEBURT     birthdays (kind 5), from today up to the end date
//   RPTMEMOKUEND      upcoming cancellations (kind 6)              premium total
//   RPTMEMOSTORNO     contracts at risk of lapse (kind 7)          premium total
//   RPTMEMOLFDANTRAG  running applications (kind 8)                premium total
//   RPTMEMOLFDDECK    running cover orders (kind 9)                premium total
//   RPTMEMOFEHLMAKLER missing broker mandates (kind 10)
//   RPTMEMOFEHLPROT   missing protocols (kind 11)
//   RPTMEMOSCHADEN    open claims (kind 12)
//   RPTMEMOPRAEMIE    premium arrears (kind 13)                    premium and arrears totals
//   RPTMEMOABLKUEND   expired contracts neither cancelled nor renewed (kind 14), premium total
//
// Amounts arrive in the display currency and are named by it ("EUR", "DM", "ATS").

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "main/reports/memoreportframe.h"

namespace reports {

// What a reminder page hands its list. Choice texts as the page's boxes show them ("<Alle>"
// for no choice). A total left out is summed over the rows.
struct MemoListArgs {
    grid::ArrayServer* rows = nullptr;
    std::string gesell = "<Alle>";
    std::string vermittler = "<Alle>";  // the broker or Betreuer choice
    std::string sparte = "<Alle>";
    std::string funktion = "<Alle>";  // birthdays: the person kind
    // Contract states (cancellation lists): all, "Eigen", "Fremd", "ruht-Anwartschaft",
    // "ruht-beitragsfrei", "Stornogefahr".
    std::array<bool, 6> states{true, false, false, false, false, false};
    std::optional<double> premiumSum;
    std::optional<double> arrearsSum;
    rt::Date endDate;  // cover notes and birthdays: the last day the page shows
};

// The contract-state text of the selection block: "<Alle>", or the ticked states joined by
// ", " ("Eigen " keeps its blank).
std::string contractStateText(const std::array<bool, 6>& states);
// The age a person reaches at the birthday listed from `today` on (this year's birthday, or
// next year's when this year's has passed).
int ageAtListedBirthday(rt::Date birth, rt::Date today);

// One column of a list: its line within a row (from 1), its column, its heading and its value.
struct MemoListColumn {
    int line = 1;
    double column = 0;
    std::string heading;
    std::function<std::string(const MemoRows&, std::size_t)> value;
};

struct MemoSelectionItem {
    double column = 0;
    std::string text;
    bool bold = false;
};

// A row of the selection block below "aktuelle Selektion:", `gap` below the next row.
struct MemoSelectionLine {
    double gap = 0;
    std::vector<MemoSelectionItem> items;
};

struct MemoListLayout {
    std::vector<MemoSelectionLine> selection;
    double headingGap = 0.3;  // the space above the column headings
    double rowOffset = 0.3;   // the space above each row
    int lines = 2;            // lines of a row and of the headings
    std::vector<MemoListColumn> columns;
    // Labels of the totals, each followed by its amount.
    std::vector<std::pair<std::string, double>> totals;
};

class MemoList : public MemoReport {
public:
    const MemoListLayout& layout() const { return layout_; }
    const MemoRows& rows() const { return rows_; }

protected:
    // Starts the job (mode 1 prints, 2 previews, anything else nothing).
    MemoList(gui::Window* owner, int mode, JobFrame job, std::string headerTitle,
             grid::ArrayServer* rows, MemoListLayout layout);

    void build(PageFlow& flow) override;
    void pageTop(fw::RPPRINTER& device, bool first) override;

private:
    grid::ArrayServer* server_;
    MemoListLayout layout_;
    MemoRows rows_;
};

#define TARVIK_MEMO_LIST(NAME)                                        \
    class NAME : public MemoList {                                    \
    public:                                                           \
        NAME(gui::Window* owner, int mode, const MemoListArgs& args); \
    };

TARVIK_MEMO_LIST(RPTMEMOABLDECK)
TARVIK_MEMO_LIST(RPTMEMOGEBURT)
TARVIK_MEMO_LIST(RPTMEMOKUEND)
TARVIK_MEMO_LIST(RPTMEMOSTORNO)
TARVIK_MEMO_LIST(RPTMEMOLFDANTRAG)
TARVIK_MEMO_LIST(RPTMEMOLFDDECK)
TARVIK_MEMO_LIST(RPTMEMOFEHLMAKLER)
TARVIK_MEMO_LIST(RPTMEMOFEHLPROT)
TARVIK_MEMO_LIST(RPTMEMOSCHADEN)
TARVIK_MEMO_LIST(RPTMEMOPRAEMIE)
TARVIK_MEMO_LIST(RPTMEMOABLKUEND)

#undef TARVIK_MEMO_LIST

}  // namespace reports
