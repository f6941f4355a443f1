#pragma once
// RPTSCHADENANZEIGE: the claim notice to the insurer of a contract, for one claim: the
// insurer's address (head office or managing office), the references, the policy holder, the
// claim details, the course of events over as many pages as it needs, the closing request and
// the firm's signature line. Printed for real (not in preview), it is entered once in the
// document register under the claim's customer.

#include "main/reports/recordframe.h"

namespace reports {

class RPTSCHADENANZEIGE : public FlowReport {
public:
    // claims: the caller's claims of the contract; the letter reports the one with the running
    // claim number. mode: 2 preview, 1 print, else nothing.
    RPTSCHADENANZEIGE(gui::Window* owner, int mode, dbf::DbServer& claims,
                      const rt::Value& contextKey, bool headOffice, int claimNumber);
    // Sets up the letter without running a job.
    RPTSCHADENANZEIGE(dbf::DbServer& claims, const rt::Value& contextKey, bool headOffice,
                      int claimNumber);

    static const JobFrame& frame();

    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;

protected:
    void rewind() override;
    bool atEnd() override { return finished_; }
    bool advance() override;
    void buildRecord(RowFlow& flow) override;
    void pageTop(RowFlow& top, int page, std::size_t position) override;
    void recordDone(fw::RPPRINTER& device, bool draw) override;

private:
    bool findClaim();

    dbf::DbServer& claims_;
    rt::Value contextKey_;
    bool headOffice_ = true;
    int claimNumber_ = 0;
    bool finished_ = false;
    std::size_t descriptionFrom_ = 0;
    std::size_t closingFrom_ = 0;
    RegisterEntry entry_;
};

}  // namespace reports
