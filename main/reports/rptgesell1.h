#pragma once
// RPTGESELL1: the insurer record sheet. One sheet per row of the working insurer list (one row
// per insurer and line): agency numbers, the administrative office with its seven departments,
// the account manager, the head office with two contact persons and the notes, which run on
// over as many pages as they need.
//
// Which rows print (choice array, elements 1 to 3; 1 wins over 2, 2 over 3): the row the
// insurer server stands on, every row whose AUSW is true, or every row. The sheet moves the
// two servers of the insurer window and puts the insurer server back on its row at the end.
// The office record of a row is found by its key (insurer name and line); a row without one
// prints empty office fields, never those of another insurer or line. Passwords are not
// printed.

#include "main/reports/recordframe.h"

namespace reports {

class RPTGESELL1 : public FlowReport {
public:
    // mode: 2 preview, 1 print, anything else nothing. The servers belong to the caller.
    RPTGESELL1(gui::Window* owner, int mode, dbf::DbServer& insurers, dbf::DbServer& offices,
               const rt::Value& choice);
    // Sets up the report without running a job (tests, PDF export through runJob).
    RPTGESELL1(dbf::DbServer& insurers, dbf::DbServer& offices, const rt::Value& choice);

    static const JobFrame& frame();

    // Puts the office server on the office record of the current insurer row (at its end when
    // there is none).
    void GESELLASUCHEN();

    long PRINTSTART(fw::RPPRINTER& device) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;
    long PRINTEND() override;

protected:
    void rewind() override;
    bool atEnd() override;
    bool advance() override;
    void buildRecord(RowFlow& flow) override;
    void pageTop(RowFlow& top, int page, std::size_t position) override;

private:
    bool locateSelected();

    dbf::DbServer& insurers_;
    dbf::DbServer& offices_;
    rt::Value choice_;
    std::uint32_t savedRecord_ = 0;
    std::size_t notesAt_ = 0;
};

}  // namespace reports
