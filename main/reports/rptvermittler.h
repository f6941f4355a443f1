#pragma once
// RPTVERMITTLER: the broker record sheet. One sheet per broker: resubmission, personal data,
// bank account, broker mandate and program access, and on request the notes, which run on over
// as many pages as they need.
//
// Choice array: element 1 the broker the server stands on, element 2 every broker from the
// first (element 1 wins), element 3 the notes. The program password is never printed: a
// stored one shows as a mask.

#include "main/reports/recordframe.h"

namespace reports {

class RPTVERMITTLER : public FlowReport {
public:
    // mode: 2 preview, 1 print, anything else nothing. The server belongs to the caller.
    RPTVERMITTLER(gui::Window* owner, int mode, dbf::DbServer& brokers, const rt::Value& choice);
    // Sets up the report without running a job.
    RPTVERMITTLER(dbf::DbServer& brokers, const rt::Value& choice);

    static const JobFrame& frame();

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
    dbf::DbServer& brokers_;
    rt::Value choice_;
    std::uint32_t savedRecord_ = 0;
    std::size_t notesAt_ = 0;
    bool hasNotes_ = false;
};

}  // namespace reports
