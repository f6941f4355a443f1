#pragma once
// RPTSCHADEN: the claim record sheet ("interne Info"). For every claim of the claim server a
// first page with the claim's data, the expert's office and the police station, then the
// course of events and the notes, which run on over further pages; every page of a claim
// repeats the heading lines and the police block above the continued text.
//
// Amounts carry the currency word of their own claim. The claim's contract is found by its key
// (customer and contract number); a claim without one prints empty contract fields. The claim
// server is the caller's scratch copy; the sheet closes it at the end of the job.

#include "main/reports/recordframe.h"

namespace reports {

class RPTSCHADEN : public FlowReport {
public:
    // owner: the contract list page; when it is a data window its server is the owner's record
    // (the customer, for context key #ADRESS). mode: 2 preview, 1 print, else nothing.
    RPTSCHADEN(gui::Window* owner, int mode, dbf::DbServer& claims, const rt::Value& contextKey);
    // Sets up the report without running a job; ownerRecord may be null.
    RPTSCHADEN(dbf::DbServer& claims, const rt::Value& contextKey, dbf::DbServer* ownerRecord);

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
    bool customerList() const;
    std::string customerLine();
    void addPoliceBlock(RowFlow& flow);

    dbf::DbServer& claims_;
    rt::Value contextKey_;
    dbf::DbServer* ownerRecord_ = nullptr;
    std::uint32_t savedRecord_ = 0;
    std::size_t policeEnd_ = 0;
    std::string footerCreated_;
    std::string footerChanged_;
};

}  // namespace reports
