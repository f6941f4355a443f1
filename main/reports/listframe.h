#pragma once
// The frame of the list reports and record sheets: how a job starts for a print mode, the page
// walk that positions a report on a wanted page, the room test, the guard against a page on
// which nothing fits, and the small texts every page carries (print date, currency word,
// broker-mandate text).
//
// A report derives from ReportJob, names its job (job name, title, orientation, preview kind)
// and implements the page callbacks of the printer device. Its constructor calls start(mode):
// 1 prints, 2 previews, anything else builds the report and prints nothing. record() and
// exportPdf() run the same job into a page target or a PDF file (tests, exports).
//
// Pagination. The reports lay a page out the same way whether it is drawn or only passed
// over to reach a later page: the device keeps whatever a report draws while it positions
// itself off the output, so a skipped page breaks exactly where the drawn page would.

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

// The long text of a broker-mandate code (MAKLERAUF); the empty text for an unknown code.
std::string brokerMandateText(std::string_view code);

// Fields that hold a password; no list or sheet prints them.
bool isPasswordField(std::string_view field);


// A memo broken into lines of at most `width` characters: a line ends at a hard line break or
// at the last blank that keeps it within the width (a word longer than the width is cut).
std::vector<std::string> memoLines(std::string_view text, std::size_t width);

// The job of one report.
class ReportJob : public fw::PageCallbacks {
public:
    struct Frame {
        std::string jobName;  // "rptListe"
        std::string title;    // "Report Adressen"
        bool landscape = false;
        // Preview as a child window of the main window (else the modal preview dialog).
        bool childPreview = false;
    };

    // The same job into a target or a PDF file; false when it could not run.
    bool record(report::PageTarget& target,
                report::OutputKind kind = report::OutputKind::Preview);
    bool exportPdf(const std::string& path, std::string* error = nullptr);

    // The page walk: restarts for page 1 or an earlier page (rewind), else passes over the
    // pages between the one reached and the one wanted with the draw flag false. When the data
    // ran out on the way, the data goes back to the first record of the last page walked and
    // the lower page number is answered.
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

    // The room test of every report: the row plus one centimetre stays in the print area.
    static bool hasRoom(fw::RPPRINTER& device, double row);
    static bool hasRoom(fw::RPPRINTER& device) { return hasRoom(device, device.PROW()); }
    // The footer row: half a line below the print area.
    static double footerRow(fw::RPPRINTER& device);
    // The print date, right-aligned in a box `width` wide at the footer row.
    static void drawPrintDate(fw::RPPRINTER& device, double width);

    // A body that could place nothing on an empty page would ask for page after page: it ends
    // the job instead, telling the user once. Answers -2 to return from the body.
    long endForLackOfRoom();

private:
    void setUp(fw::RPPRINTER& device);

    gui::Window* owner_;
    Frame frame_;
    bool roomMessageShown_ = false;
};

}  // namespace reports
