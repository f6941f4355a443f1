#pragma once
// RPTADRESS1: the record sheet of customers and prospects, portrait. Per address a first page
// (links, selection, origin, broker mandate, contact and resubmission dates, personal data of
// the customer and the spouse) and a second page (children and employer, or for a firm its
// contact persons; miscellaneous entries, nationality, tax adviser), then on request the notes,
// running on over as many pages as they need. For the address the window shows (choice element
// 1), for every address of the window's server (element 2), or the notes alone (element 3).

#include <cstdint>
#include <string>
#include <vector>

#include "main/reports/listframe.h"
#include "platform/runtime/value.h"

namespace reports {

class RPTADRESS1 : public ReportJob {
public:
    // owner: the address page; mode 1 prints, 2 previews, anything else prints nothing;
    // server: the page's address server; choice: the customer print choice's array.
    RPTADRESS1(gui::Window* owner, int mode, dbf::DbServer* server, const rt::Value& choice);

    long PRINTSTART(fw::RPPRINTER& device) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;
    long PRINTEND() override;

protected:
    void rewind() override;
    bool dataAtEnd() override;
    std::uint32_t position() override;
    void returnTo(std::uint32_t position) override;

private:
    void resetAddress();
    void drawFirstPage(fw::RPPRINTER& device);
    // False when the page filled up before the second page's content was complete.
    bool drawSecondPage(fw::RPPRINTER& device);
    // Draws note lines from the next one on; answers the number drawn.
    int drawNotes(fw::RPPRINTER& device);
    bool isFirm();

    dbf::DbServer* server_;
    bool current_ = false;  // element 1
    bool all_ = false;      // element 2
    bool notes_ = false;    // element 3
    std::uint32_t savedRecord_ = 0;
    // 1 first page next, 2 second page next, 3 only note lines remain.
    int block_ = 1;
    std::size_t nextNote_ = 1;
    // Contact persons of a firm already printed on an earlier second page.
    std::size_t nextContact_ = 0;
    // The second page's part after the contact persons is still to come.
    bool restPending_ = false;
    std::string pageCreated_;
    std::string pageChanged_;
};

}  // namespace reports
