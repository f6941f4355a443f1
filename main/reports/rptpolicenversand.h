#pragma once
// RPTPOLICENVERSAND: the cover letter with which the firm sends a contract's policy to the
// customer. Printed for real (not in preview), it is entered once in the document register
// under the customer.

#include "main/reports/recordframe.h"

namespace reports {

class RPTPOLICENVERSAND : public FlowReport {
public:
    // Note the order: the customer server before the mode. Both servers belong to the caller,
    // stand on the customer and the contract, and are neither moved nor closed.
    RPTPOLICENVERSAND(gui::Window* owner, dbf::DbServer& customer, int mode,
                      dbf::DbServer& contract);
    // Sets up the letter without running a job.
    RPTPOLICENVERSAND(dbf::DbServer& customer, dbf::DbServer& contract);

    static const JobFrame& frame();

    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;

protected:
    void rewind() override { finished_ = false; }
    bool atEnd() override { return finished_; }
    bool advance() override;
    void buildRecord(RowFlow& flow) override;
    void recordDone(fw::RPPRINTER& device, bool draw) override;

private:
    dbf::DbServer& customer_;
    dbf::DbServer& contract_;
    bool finished_ = false;
    RegisterEntry entry_;
};

}  // namespace reports
