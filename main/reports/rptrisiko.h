#pragma once
// RPTRISIKO: the list of every risk key, portrait: the shipped keys of Risiko.dbf grouped by
// line of insurance in key order, each group followed by the firm's own keys of that line
// from Risiko2.dbf; own keys of lines that have no shipped key follow at the end under their
// line. A group that runs over a page end goes on under its repeated heading (and its
// "Eigenschlüssel:" row when the own keys were in progress).

#include <cstdint>
#include <string>
#include <vector>

#include "main/reports/listframe.h"

namespace reports {

class RPTRISIKO : public ReportJob {
public:
    // mode 1 prints, 2 previews, anything else prints nothing. The two tables are read from the
    // program folder.
    RPTRISIKO(gui::Window* owner, int mode);

    long PRINTSTART(fw::RPPRINTER& device) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;

    int pageTotal() const { return pageTotal_; }

    // One printed row of the list.
    struct Row {
        enum class Kind { Heading, Blank, Key, OwnHeading, OwnKey };
        Kind kind;
        std::string text;
        std::size_t heading = 0;  // index of the group's heading row
    };
    const std::vector<Row>& rows() const { return rows_; }

protected:
    void rewind() override { next_ = 0; }
    bool dataAtEnd() override { return next_ >= rows_.size(); }
    std::uint32_t position() override { return std::uint32_t(next_); }
    void returnTo(std::uint32_t position) override { next_ = position; }

private:
    void readTables();
    // Lays one page out from row `from` on, starting at `top`; returns the row after the last
    // that fits. draw: really write the rows through the device.
    std::size_t layPage(fw::RPPRINTER& device, std::size_t from, bool draw);

    std::vector<Row> rows_;
    std::size_t next_ = 0;
    int pageTotal_ = 1;
};

}  // namespace reports
