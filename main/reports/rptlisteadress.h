#pragma once
// RPTLISTEADRESS: the landscape list of customers and prospects (kind ADRESS, column sets of
// SpaltenA.dbf) or of brokers (kind VERMITT, SpaltenV.dbf), one row per record of the owner
// window's server in its name order, with the columns of the chosen set.

#include <cstdint>
#include <string>
#include <vector>

#include "main/reports/listcolumns.h"
#include "main/reports/listframe.h"

namespace reports {

class RPTLISTEADRESS : public ReportJob {
public:
    // The owner's SERVER is the data; mode 1 prints, 2 previews (a child window of the main
    // window), anything else prints nothing.
    RPTLISTEADRESS(gui::Window* owner, int mode, int columnSet, std::string kind);
    // The same over a server the caller names.
    RPTLISTEADRESS(gui::Window* owner, int mode, dbf::DbServer* server, int columnSet,
                   std::string kind);

    long PRINTSTART(fw::RPPRINTER& device) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;
    long PRINTEND() override;

    const std::vector<ListColumn>& columns() const { return columns_; }
    // The pages the job needs, at least 1 (known from the job's start).
    int pageTotal() const { return pageTotal_; }

protected:
    void rewind() override;
    bool dataAtEnd() override;
    std::uint32_t position() override;
    void returnTo(std::uint32_t position) override;

private:
    void prepare(int columnSet);
    // The head of a page under the title (filter lines, captions); answers the first row.
    double drawHead(fw::RPPRINTER& device);

    dbf::DbServer* server_;
    std::string kind_;
    std::vector<ListColumn> columns_;
    ListPainter painter_;
    std::uint32_t savedRecord_ = 0;
    int pageTotal_ = 1;
};

}  // namespace reports
