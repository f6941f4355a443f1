#pragma once
// The frame of the list reports and the customer sheet on top of the report frame
// (reportframe.h): a report derives from ReportJob, names its job (job name, title,
// orientation, preview kind) and implements the page callbacks of the printer device. Its
// constructor calls start(mode): 1 prints, 2 previews, anything else builds the report and
// prints nothing. record() and exportPdf() run the same job into a page target or a PDF file
// (tests, exports). Positioning on a page goes through the frame's one page walk (runToPage);
// a list adds only how its data is noted and returned to.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/rpprinter.h"
#include "main/reports/reportframe.h"
#include "platform/report/pagetarget.h"
#include "platform/runtime/date.h"

namespace dbf {
class DbServer;
}

namespace gui {
class Window;
}

namespace reports {

// The currency word of the server's current record (its WAEHRUNG field; "DM" without one).
// Read afresh for every record: a list of mixed records never carries one record's word over.
std::string currencyWordOf(dbf::DbServer& server);

// The job of one report.
class ReportJob : public fw::PageCallbacks {
public:
    using Frame = JobFrame;

    // The same job into a target or a PDF file; false when it could not run.
    bool record(report::PageTarget& target, report::OutputKind kind = report::OutputKind::Preview);
    bool exportPdf(const std::string& path, std::string* error = nullptr);

    // The page walk of the frame (runToPage) from the device's page. When the data ran out on
    // the way, the data goes back to the first record of the last page walked and the lower
    // page number is answered.
    long PRINTSETPAGE(fw::RPPRINTER& device, long page) override;

    const Frame& frame() const { return frame_; }
    gui::Window* owner() const { return owner_; }

protected:
    ReportJob(gui::Window* owner, Frame frame);

    // 1 print, 2 preview, anything else nothing.
    void start(int mode);

    // --- the page walk's hooks -------------------------------------------------------------
    // Back to the first record (or the one the job started on) with every per-run state reset.
    virtual void rewind() = 0;
    virtual bool dataAtEnd() = 0;
    virtual std::uint32_t position() = 0;
    virtual void returnTo(std::uint32_t position) = 0;

    // A body that could place nothing on an empty page would ask for page after page: it ends
    // the job instead, telling the user once. Answers -2 to return from the body.
    long endForLackOfRoom();

private:
    gui::Window* owner_;
    Frame frame_;
    bool roomMessageShown_ = false;
};

}  // namespace reports
