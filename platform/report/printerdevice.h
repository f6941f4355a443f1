#pragma once
// PrinterDevice: the printer device of the report kit — the page loop, the state flags, the
// paper and its print area, and the output the program's device draws into.
//
// Units. The device has ONE logical resolution, kUnitsPerInch in both directions, for every
// output: pages are computed once into the page model (page.h) and the preview, the PDF
// writer and the printer only draw that model. Positions are measured from the top-left corner
// of the print area, which lies inside the paper by the four margins (inches).
//
// A job. print(), printPreview(), exportPdf() and run() are jobs:
//   1. callPrintStart() once, with the job's state flag set;
//   2. one or more passes over the pages. For page n of a pass:
//        callPrintSetPage(n)   the report positions itself on page n; whatever is drawn while
//                              it runs (a report replaying earlier pages) is kept off the
//                              output. An answer other than n ends the pass: that page does
//                              not exist. Before the call currentPageNumber() is the page
//                              before (n - 1, or 1), afterwards it is n;
//        callPrintPageHeader(), callPrintPageBody(), callPrintPageFooter()
//                              drawn onto page n; the pass goes on while the body answers -1;
//   3. callPrintEnd() once.
// A preview makes one pass in the preview state and keeps the pages for its window; printing
// from the preview makes a further pass in the printing state (the report starts again from
// page 1), so that only output really printed has inPrint() set. The job ends, and
// callPrintEnd() runs, when the preview window closes.
// A pass stops after kMaxPages pages, so that a report that never answers -2 cannot run away.
//
// The program's device (the framework's RPPRINTER) derives from this class and overrides the
// callPrint methods to call its report.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/report/page.h"
#include "platform/report/pagetarget.h"
#include "platform/report/units.h"

class QPrinter;

namespace gui {
class Window;
}

namespace report {

class PreviewChildWindow;
struct PreviewSession;

// Makes the window of a preview shown as a child of the main window; the window shows
// `session`. Empty: the kit's own child preview window.
using PreviewWindowFactory = std::function<std::unique_ptr<PreviewChildWindow>(
    gui::Window* owner, std::shared_ptr<PreviewSession> session)>;

struct PreviewOptions {
    std::string jobName;
    std::string printFile = "PRINT.PRN";
    // The job's title; the preview window shows it as its PDF file carries it (documentTitle:
    // "Adressen" for "Report Adressen").
    std::string title;
    std::string progressText = "Drucken...";
    // Child window of the main window instead of the modal preview dialog.
    bool asChildWindow = false;
    PreviewWindowFactory windowFactory;
};

class PrinterDevice {
public:
    static constexpr int kMaxPages = 9999;

    explicit PrinterDevice(gui::Window* owner);
    virtual ~PrinterDevice();
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    gui::Window* owner() const { return owner_; }

    // --- resolution, paper, print area ------------------------------------------------------
    int logPixelsPerInchX() const { return kUnitsPerInch; }
    int logPixelsPerInchY() const { return kUnitsPerInch; }
    void setLandscape(bool landscape) { landscape_ = landscape; }
    bool landscape() const { return landscape_; }
    // The desktop's paper-size code (9 A4, the default; 10 A4 small; 1 Letter ...).
    void setPaperSize(int code) { paperSize_ = code; }
    int paperSize() const { return paperSize_; }
    // Margins in inches; each defaults to 0.75 inch (1.905 cm), which leaves room under the
    // print area for the footer line the reports put there.
    double topMargin() const { return top_; }
    double leftMargin() const { return left_; }
    double bottomMargin() const { return bottom_; }
    double rightMargin() const { return right_; }
    // Negative margins are taken as 0; margins that leave no print area are cut down.
    void setTopMargin(double inches);
    void setLeftMargin(double inches);
    void setBottomMargin(double inches);
    void setRightMargin(double inches);
    int logPrintAreaWidth() const { return pageSetup().areaWidth; }
    int logPrintAreaLength() const { return pageSetup().areaLength; }
    PageSetup pageSetup() const;

    // The folder in which the print dialog offers the PDF file (the folder a printed letter
    // is filed in); empty, or a folder that is not there: the user's documents folder.
    void setPdfFolder(std::string folder) { pdfFolder_ = std::move(folder); }
    // The print dialog offers no "selection" range (the kit's NoSelection option).
    void setNoSelection(bool on) { noSelection_ = on; }
    bool noSelection() const { return noSelection_; }
    // A printer can be set up (a system printer or the PDF printer).
    bool isValid() const;

    // --- state ------------------------------------------------------------------------------
    bool inPrint() const { return running_ && kind_ == OutputKind::Print; }
    bool inPreview() const { return running_ && kind_ == OutputKind::Preview; }
    bool inExport() const { return running_ && kind_ == OutputKind::Export; }
    bool producesOutput() const { return running_; }
    int currentPageNumber() const { return currentPage_; }

    // --- output -----------------------------------------------------------------------------
    // The page being drawn. Outside a page (in the start callback, while a report positions
    // itself) a scratch page whose drawings are thrown away.
    Page& output() { return page_ ? *page_ : scratch_; }

    // --- jobs -------------------------------------------------------------------------------
    // Asks for the printer (through the modal driver; cancel prints nothing and calls no
    // callback), then prints every page, or the page range the user chose. True when printed.
    // title: the printout's title, which names the PDF file the print dialog offers (the job
    // name when empty). Printed into a PDF file, the pages go there as exportPdf writes them,
    // with the file's title and author.
    bool print(const std::string& jobName, const std::string& printFile = "PRINT.PRN",
               const std::string& title = {});
    // Runs the preview pass and shows its pages until the window closes; see the job note.
    bool printPreview(const PreviewOptions& options);
    // The whole job into a PDF file, in the export state. On failure *error (when given)
    // gets a German message. title: the report's title, which the file carries (documentTitle
    // in pdftarget.h).
    bool exportPdf(const std::string& path, const std::string& jobName = {},
                   std::string* error = nullptr, const std::string& title = {});
    // The whole job into a target, in the given state (tests, and exports of other kinds).
    bool run(PageTarget& target, OutputKind kind, const std::string& jobName = {});
    // The printing pass of a preview: asks for the printer (owner: the preview window) and
    // prints. Only while a preview job runs.
    bool printFromPreview(gui::Window* previewWindow);

    // The printer the device prints on (made on first use with the device's paper).
    QPrinter& printer();

protected:
    // The page callbacks of the kit, called by the page loop. The defaults: start, header,
    // footer and end answer -1; set page answers the page asked for (a report that does not
    // position itself); the body answers -2 (one page).
    virtual long callPrintStart();
    virtual long callPrintSetPage(int page);
    virtual long callPrintPageHeader();
    virtual long callPrintPageBody();
    virtual long callPrintPageFooter();
    virtual long callPrintEnd();

private:
    class JobScope;
    friend class JobScope;

    // One pass; pages from..to (to 0: to the end) go to the target. Returns the pages made.
    int pass(PageTarget& target, OutputKind kind, int from, int to);
    void preparePrinter(const std::string& jobName);
    // The PDF file the print dialog offers for the job.
    std::string offeredPdfFile(const std::string& jobName) const;
    bool printPass(gui::Window* dialogOwner, const std::string& jobName);

    gui::Window* owner_;
    bool landscape_ = false;
    int paperSize_ = 9;
    double top_ = 0.75;
    double left_ = 0.75;
    double bottom_ = 0.75;
    double right_ = 0.75;
    bool noSelection_ = false;
    std::string pdfFolder_;

    bool running_ = false;
    bool inJob_ = false;
    OutputKind kind_ = OutputKind::Export;
    int currentPage_ = 1;
    Page* page_ = nullptr;
    Page scratch_;
    std::string jobName_;
    std::string title_;
    std::unique_ptr<QPrinter> printer_;
};

// The PDF file the print dialog offers for a printout titled `title`: in `folder`, named after
// the title made fit for a file name ("Druck" when nothing is left of it), with " (2)",
// " (3)" ... added while a name is taken there (by a file, or by a link, whether or not it
// leads anywhere), so that printouts made one after another never offer a file that is there
// already.
std::string proposedPdfFile(std::string_view title, const std::string& folder);
// The same in the user's documents folder, else in the home folder: never in the working
// folder, which is the office's data folder among its tables.
std::string proposedPdfFile(std::string_view title);

}  // namespace report
