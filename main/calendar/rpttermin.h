#pragma once
// RPTTERMIN: the calendar report "Report Termine/Wiedervorlagen/Todos". One day record of
// Datermin.dbf after the other, from the first date to the last: the day's title, its fourteen
// hour slots (an empty time prints as the full hour), the day's resubmissions with their
// reasons and its to-dos with their priorities, done or open alike. A day longer than a page
// goes on on the next page under its title again; nothing is left out.
//
// The report moves the calendar's day table and puts it back afterwards on the first day
// record of the range (notifications held back while it runs). It opens Datwv.dbf and
// Datodo.dbf of the address-data folder itself, read-only.

#include <cstdint>

#include "main/reports/recordframe.h"

namespace calendar {

class RPTTERMIN : public reports::FlowReport {
public:
    // mode 1 prints, 2 previews, anything else does nothing after the set-up.
    RPTTERMIN(gui::Window* owner, dbf::DbServer& days, rt::Date first, rt::Date last, int mode);
    // Sets up the report without a job (tests, PDF export through runJob).
    RPTTERMIN(dbf::DbServer& days, rt::Date first, rt::Date last);
    ~RPTTERMIN() override;

    static const reports::JobFrame& frame();

    long PRINTSTART(fw::RPPRINTER& device) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;
    long PRINTEND() override;

protected:
    void rewind() override;
    bool atEnd() override;
    bool advance() override;
    void buildRecord(reports::RowFlow& flow) override;
    void pageTop(reports::RowFlow& top, int page, std::size_t position) override;

private:
    dbf::DbServer& days_;
    rt::Date first_;
    rt::Date last_;
    reports::ReadTable resubmissions_;
    reports::ReadTable todos_;
    std::uint32_t savedRecord_ = 0;
    bool suspended_ = false;
};

}  // namespace calendar

using calendar::RPTTERMIN;
