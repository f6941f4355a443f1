#pragma once
// RPTPROVSCHEMA: the printed commission scheme, "&Drucken" of the scheme window. A landscape
// list of every row the window holds, in key order, with the values as they stand in the window
// (changes not yet saved with "&OK" included): insurer, line, risk key, the agency's percentage
// and the nine scheme percentages. Every page opens with the heading "Provisionsschema", the
// print date and the column captions; the insurer and the line are named where they change and
// at the top of each page, and a rule sets off each new insurer. Every page ends with
// "Seite: n".
//
// The object is one output: output() runs the preview or the print. Positions are centimetres,
// rows from the top and columns from the left of the print area.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "framework/rpprinter.h"

namespace grid {
class ArrayServer;
}

namespace prov {

struct SchemePrintRow {
    std::string insurer;
    std::string line;
    std::string risk;
    // AGProvP, then VProvP1 … VProvP9.
    std::array<double, 10> percents{};
};

// Every row of the scheme row set (whatever its filter shows), ordered by insurer, line and
// risk key as the table's key orders them; texts trimmed.
std::vector<SchemePrintRow> schemePrintRows(grid::ArrayServer& rows);

class RPTPROVSCHEMA : public fw::PageCallbacks {
public:
    explicit RPTPROVSCHEMA(std::vector<SchemePrintRow> rows);

    // Unit, orientation and margins of the job.
    static void setUpDevice(fw::RPPRINTER& device);
    // 2 preview, 1 print without preview, anything else nothing. False when nothing was output.
    bool output(gui::Window* owner, int mode);

    // --- page protocol ------------------------------------------------------------------------
    long PRINTSETPAGE(fw::RPPRINTER& device, long page) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;

private:
    // Measures the columns on the device; back to the first row.
    void startOver(fw::RPPRINTER& device);
    std::vector<std::string> cellsOf(std::size_t row, bool namesShown) const;

    std::vector<SchemePrintRow> rows_;
    std::vector<double> widths_;
    std::size_t next_ = 0;
};

}  // namespace prov
