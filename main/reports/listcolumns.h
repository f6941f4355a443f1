#pragma once
// The column engine of the printed lists: the shown columns of one column set (a record of a
// layout table) over a data table, their captions and their cells, and the sums of the amount
// columns by currency.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/rpprinter.h"

namespace dbf {
class DbServer;
}

namespace reports {

struct ListColumn {
    std::string caption;  // the field's German caption (fw::columnCaption)
    int fieldPos = 0;     // in the data table
    int width = 0;        // characters
    char type = 'C';
    int decimals = 0;
    // A number with decimals in a table that names its currency: summed per currency word.
    bool amount = false;
    // An amount due per payment period (the premium and its parts in a table that names the
    // payment period ZAHLWEISE): summed as a yearly amount, a single premium apart.
    bool perPeriod = false;
};

// The shown columns of record `record` of the layout table, in position order: only fields the
// data table has, never a password field. Empty when the record does not exist.
std::vector<ListColumn> listColumns(const std::string& layoutTable, std::uint32_t record,
                                    dbf::DbServer& data);

// The text of a cell as the lists print it: texts as stored without trailing blanks (a memo
// by its first line), numbers with their field's decimals, dates day.month.year, logicals T/F.
std::string listCellText(dbf::DbServer& data, const ListColumn& column);

// Draws the columns of a list page. `factor` widens every column (1.25 in the contract list).
// A list fits its page: when its columns are wider than the print area, the body font gets
// smaller (down to 7 points), and what is still too wide continues on further lines of the
// same record, each line as wide as the page allows, with the captions in the same lines.
class ListPainter {
public:
    ListPainter(const std::vector<ListColumn>& columns, double factor, double cellOffset)
        : columns_(columns), factor_(factor), cellOffset_(cellOffset) {}

    // Sets the body font: the face at the size the columns fit the print area with (at most
    // pointSize), and lays the columns out in lines.
    void setBodyFont(fw::RPPRINTER& device, const std::string& face, double pointSize);
    // The lines one record takes (1 while the columns fit one line).
    int lines() const { return lines_; }

    double columnWidth(fw::RPPRINTER& device, const ListColumn& column) const;
    // Captions centred over their columns with a line under each; the device's font is in use.
    // The first row starts lines() + 1 text heights below.
    void drawCaptions(fw::RPPRINTER& device, double row) const;
    // One record's cells from the row on.
    void drawRow(fw::RPPRINTER& device, dbf::DbServer& data, double row) const;
    // What a cell shows in place of listCellText (a name looked up elsewhere).
    using CellText = std::function<std::string(dbf::DbServer&, const ListColumn&)>;
    void setCellText(CellText cellText) { cellText_ = std::move(cellText); }
    // Adds the amount cells of the current record to the sums of its currency word; an amount
    // per payment period counts as the year's (times the payments of a year), a single premium
    // goes to a sum of its own, so that a sum never adds a half-year to a year.
    void addToSums(dbf::DbServer& data);
    bool hasAmounts() const;
    // The rows the sums need (lines() per sum).
    int sumRows() const { return int(sums_.size()) * lines_; }
    // "Summe EUR" / "Summe DM" rows under the amount columns, from the row on; where amounts per
    // payment period are summed, "Summe EUR jährlich" and, for single premiums,
    // "Summe EUR einmalig".
    void drawSums(fw::RPPRINTER& device, double row) const;
    void clearSums() { sums_.clear(); }

private:
    // Where a column stands: its line of the record and its left edge, in average character
    // widths of the body font (the column's own width and one character's gap before the next).
    struct Place {
        int line = 0;
        double left = 0;
    };
    // Lays the columns out in lines no wider than the print area; false when one line does not
    // hold them all.
    bool layOut(fw::RPPRINTER& device);

    const std::vector<ListColumn>& columns_;
    double factor_;
    double cellOffset_;
    std::vector<Place> places_;
    int lines_ = 1;
    CellText cellText_ = listCellText;
    bool hasPerPeriod() const;
    // (currency word, single premium) -> cents per column (index as in columns_).
    std::map<std::pair<std::string, bool>, std::vector<std::int64_t>> sums_;
};

}  // namespace reports
