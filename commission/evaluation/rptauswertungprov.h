#pragma once
// RPTAUSWERTUNGPROV: the printed evaluation of received commissions. A landscape list of what
// the evaluation window's grid shows (EvaluationSheet): every page opens with the heading
// "Auswertung Provisionseingang", the print date and the selection, then the column captions
// as the grid gives them; one line per grid row follows, and after the last row the line of
// totals. Rows that do not fit go on to the next page under the same head and captions; every
// page ends with "Seite: n".
//
// Columns are as wide as their widest text. When the columns do not fit the page width they
// are printed in parts one after another (printcolumns.h), each part opening with the insurer
// column and starting on a page of its own; a line group's columns stay together.
//
// The object is one output: output() runs the preview or the print. Positions are centimetres,
// rows from the top and columns from the left of the print area.

#include <cstddef>
#include <string>
#include <vector>

#include "commission/evaluation/evaluationsheet.h"
#include "commission/evaluation/printcolumns.h"
#include "framework/rpprinter.h"

namespace prov {

class RPTAUSWERTUNGPROV : public fw::PageCallbacks {
public:
    explicit RPTAUSWERTUNGPROV(EvaluationSheet sheet);

    // Unit, orientation and margins of the job.
    static void setUpDevice(fw::RPPRINTER& device);
    // 2 preview, 1 print without preview, anything else nothing. False when nothing was output.
    bool output(gui::Window* owner, int mode);

    // The column parts of the last pass (indexes into the sheet's columns).
    const std::vector<std::vector<std::size_t>>& parts() const { return parts_; }

    // --- page protocol ------------------------------------------------------------------------
    long PRINTSETPAGE(fw::RPPRINTER& device, long page) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;

private:
    // Measures the columns on the device and splits them into parts; back to the first row.
    void startOver(fw::RPPRINTER& device);
    std::string footerOf(std::size_t column) const;
    double lineHeight(fw::RPPRINTER& device) const;
    // Captions of the part from the row on; answers the row below them.
    double drawCaptions(fw::RPPRINTER& device, const std::vector<std::size_t>& part,
                        double row) const;
    void drawCells(fw::RPPRINTER& device, const std::vector<std::size_t>& part,
                   const std::vector<std::string>& cells, double row) const;
    // A vertical rule before every line group of the part, from top to bottom.
    void drawBlockRules(fw::RPPRINTER& device, const std::vector<std::size_t>& part, double top,
                        double bottom) const;
    double partWidth(const std::vector<std::size_t>& part) const;

    EvaluationSheet sheet_;
    std::vector<std::vector<std::string>> captionLines_;
    std::size_t captionRows_ = 1;
    // Block of each column, and its width as the last pass measured it.
    std::vector<PrintColumn> columns_;
    std::vector<std::vector<std::size_t>> parts_;
    std::size_t part_ = 0;
    std::size_t next_ = 0;
};

}  // namespace prov
