#pragma once
// RPTDECKUNGSAUFTRAG: the cover order, the letter with which the firm asks an insurer to grant
// cover for one contract: the insurer's office, the contract, the customer, the contract and
// premium data, the data of the contract's line (coverordersections.h), the text blocks the
// user ticked, the request for a confirmation by fax and the policy, and the firm's letterhead.
//
// It runs over as many pages as it needs: a motor contract takes three pages for its motor
// data, the text blocks continue on further pages, and the closing block, measured whole,
// moves to the next page when it does not fit. Every page after the first begins with the
// continuation heading. Printed for real (not in preview) the letter is entered once in the
// document register; every printing from the same preview enters it again, each time through
// a register opened for that entry.

#include <array>
#include <string>

#include "main/reports/recordframe.h"

namespace reports {

class RPTDECKUNGSAUFTRAG : public FlowReport {
public:
    struct Choice {
        bool headOffice = true;      // to the head office, else to the administrative office
        bool toPolicyholder = true;  // the policy goes to the policyholder, else to the firm
        std::array<bool, 4> blocks{};
        std::string origin = "K";  // DURSPRUNG of the register row
    };

    // The servers belong to the caller and are neither moved nor closed: the contract, its
    // text-block row of PDeckA.dbf and its customer (each at its end when there is none).
    // Mode 1 prints, 2 previews.
    RPTDECKUNGSAUFTRAG(gui::Window* owner, int mode, dbf::DbServer& contract, dbf::DbServer& blocks,
                       dbf::DbServer& customer, Choice choice);
    // Sets up the letter without running a job.
    RPTDECKUNGSAUFTRAG(dbf::DbServer& contract, dbf::DbServer& blocks, dbf::DbServer& customer,
                       Choice choice);

    static const JobFrame& frame();

    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;

    // The assembled text blocks, wrapped into lines of at most 90 characters.
    std::vector<std::string> blockLines() const;

protected:
    void rewind() override { finished_ = false; }
    bool atEnd() override { return finished_; }
    bool advance() override;
    void buildRecord(RowFlow& flow) override;
    void pageTop(RowFlow& top, int page, std::size_t position) override;
    void recordDone(fw::RPPRINTER& device, bool draw) override;

private:
    void addHead(RowFlow& flow);
    void addClosing(RowFlow& flow);

    dbf::DbServer& contract_;
    dbf::DbServer& blocks_;
    dbf::DbServer& customer_;
    Choice choice_;
    std::string currency_;
    bool motor_ = false;
    bool finished_ = false;
    RegisterEntry entry_;
};

}  // namespace reports
