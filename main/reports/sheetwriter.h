#pragma once
// SheetWriter: writes the rows of a record sheet (labels with values, lists, rules) into a
// page flow, so that the rows break over pages with a room test instead of running past the
// print area.
//
// A row starts a block of the flow: its label at the next row (plus a gap) in column 0, its
// value on the same row in column 6, in a box 10 cm wide. What is added on the same row
// (further labels and values at other columns) belongs to that block and moves with it to the
// next page. A font set before a row is selected by the row itself, so a row that lands on a
// new page still has its font.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "main/reports/reportframe.h"

namespace reports {

// Text drawn in a box at (row, column), left-aligned, wrapping inside a width the caller gives
// (a box of the default width holds the text on one line).
void drawLabel(fw::RPPRINTER& device, double row, double column, std::string_view text);
void drawValue(fw::RPPRINTER& device, double row, double column, std::string_view text,
               double width = 10.0);
// A horizontal rule from column 0 to column `to` at the row.
void drawRule(fw::RPPRINTER& device, double row, double to = 16.5);

// How a field prints on a label row.
enum class FieldKind {
    Text,      // as stored
    Trimmed,   // trailing and leading blanks removed
    Amount,    // currency word and the amount aligned (amountLine; a text field as stored)
    Number,    // the field's width and decimals, right-aligned
    Bare,      // the number without blanks
    Date,      // day.month.year
    YesNo,     // "Ja" / "Nein"
    Percent,   // "% " and the number
    Promille,  // "Promille " and the number
    Days,      // "Tage: " and the number
    None,      // the label alone
};

// One label row of a sheet: the gap above it, its label, and the field with its print form.
struct FieldRow {
    double gap;
    const char* label;
    FieldKind kind;
    const char* field;
};

// The printed value of a field in one of the forms above.
std::string fieldText(const FieldFormat& fields, FieldKind kind, std::string_view field,
                      std::string_view currencyWord);

class SheetWriter {
public:
    static constexpr double kValueColumn = 6.0;
    static constexpr double kValueWidth = 10.0;

    explicit SheetWriter(PageFlow& flow) : flow_(flow) {}
    ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // The next row starts a page of its own.
    SheetWriter& newPage();
    // Selects the font for the rows that follow (from the next row on).
    SheetWriter& font(std::string face, double size, bool bold = false);
    // A label at the next row + gap, column 0, and its value at column 6 on the same row.
    SheetWriter& line(std::string label, std::string value, double gap = 0.0);
    // A label only.
    SheetWriter& label(std::string label, double gap = 0.0);
    // A value only, at the next row + gap.
    SheetWriter& value(std::string value, double column = kValueColumn, double gap = 0.0);
    // On the row of the last line: a label at one column and its value at another (a width of
    // 0 or less: a box as wide as the value).
    SheetWriter& same(double labelColumn, std::string label, double valueColumn, std::string value,
                      double valueWidth = kValueWidth);
    // Label rows of the fields of a table's current record, values at column 6 (or `column`).
    SheetWriter& rows(std::span<const FieldRow> rows, const FieldFormat& fields,
                      std::string_view currencyWord, double column = kValueColumn);
    // One label row with its value at a column of its own.
    SheetWriter& lineAt(std::string label, std::string value, double column, double gap = 0.0);
    // An amount row: the label, the currency word at the value column and the amount (two
    // decimals, thousands point) right-aligned in kAmountWidth behind it, so that the amounts
    // of a sheet stand digit under digit; `rest` (a discount's text, a date) follows.
    SheetWriter& amountLine(std::string label, std::string word, double amount,
                            std::string rest = {}, double gap = 0.0, double column = kValueColumn);
    static constexpr double kAmountWidth = 3.6;
    // A block drawn by the caller, needing `room` below the current row; `group` names the
    // heading that a page continuing the list draws first (-1: none).
    SheetWriter& block(PageFlow::Draw draw, PageFlow::Measure room, int group = -1);
    // A heading that a page continuing a list draws first.
    int heading(PageFlow::Draw draw) { return flow_.addHeading(std::move(draw)); }
    // Closes the open row (also done by the destructor).
    void finish();

private:
    void start(PageFlow::Measure room, int group);

    PageFlow& flow_;
    std::vector<PageFlow::Draw> prefix_;
    std::vector<PageFlow::Draw> ops_;
    PageFlow::Measure room_;
    int group_ = -1;
    bool open_ = false;
    bool newPage_ = false;
    bool nextNewPage_ = false;
};

}  // namespace reports
