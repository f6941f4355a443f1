// The report device's page loop: margins, passes over the pages, print, preview and PDF jobs.
#include "platform/report/printerdevice.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

#include "platform/gui/modaldriver.h"
#include "platform/gui/shellwindow.h"
#include "platform/report/pagerenderer.h"
#include "platform/report/pdftarget.h"
#include "platform/report/previewwindow.h"
#include "platform/report/printertarget.h"

namespace report {

// The job state for the length of a job: set on entry, cleared on every way out (an abort
// through the error handler included).
class PrinterDevice::JobScope {
public:
    // Callers test inJob_ before making a scope, since scopes do not nest: the end of an inner one
    // would clear the flags of the job around it. Page 1 is set here so that callPrintStart()
    // already sees a valid page number.
    JobScope(PrinterDevice& device, OutputKind kind, const std::string& jobName) : device_(device) {
        device_.inJob_ = true;
        device_.running_ = true;
        device_.kind_ = kind;
        device_.currentPage_ = 1;
        device_.jobName_ = jobName;
    }
    // kind_, currentPage_ and jobName_ keep their last values. The state queries stay right
    // because they test running_ first, while currentPageNumber() still answers the last page
    // after the job.
    ~JobScope() {
        device_.inJob_ = false;
        device_.running_ = false;
        device_.page_ = nullptr;
        device_.scratch_.clear();
    }
    JobScope(const JobScope&) = delete;
    JobScope& operator=(const JobScope&) = delete;

private:
    PrinterDevice& device_;
};

namespace {

// Rounds to the nearest unit instead of cutting off: at 100 units per inch, 0.29 inch is 28.999...
// in floating point and still gives 29, not 28.
int inchesToUnits(double inches) {
    return int(std::lround(inches * kUnitsPerInch));
}

}  // namespace

PrinterDevice::PrinterDevice(gui::Window* owner) : owner_(owner) {}

// Defined here because the header only forward-declares QPrinter, and deleting it through the
// unique_ptr needs the full type.
PrinterDevice::~PrinterDevice() = default;

// The order of the arguments also turns NaN into 0, as 0.0 < NaN is false. The upper limit depends
// on the paper and is applied in pageSetup().
void PrinterDevice::setTopMargin(double inches) {
    top_ = std::max(0.0, inches);
}
void PrinterDevice::setLeftMargin(double inches) {
    left_ = std::max(0.0, inches);
}
void PrinterDevice::setBottomMargin(double inches) {
    bottom_ = std::max(0.0, inches);
}
void PrinterDevice::setRightMargin(double inches) {
    right_ = std::max(0.0, inches);
}

PageSetup PrinterDevice::pageSetup() const {
    PageSetup s;
    s.paperSizeCode = paperSize_;
    s.landscape = landscape_;
    const PaperSize paper = paperSizeOf(paperSize_);
    s.paperWidth = landscape_ ? paper.length : paper.width;
    s.paperLength = landscape_ ? paper.width : paper.length;
    // Margins that would leave no print area are cut down to leave at least one unit.
    s.areaLeft = std::clamp(inchesToUnits(left_), 0, s.paperWidth - 1);
    // The left margin wins over the right one. On paper 1000 units wide, margins of 990 and 50
    // give areaLeft 990, a right margin cut to 9 and an areaWidth of 1. Top and bottom work the
    // same way.
    const int right = std::clamp(inchesToUnits(right_), 0, s.paperWidth - s.areaLeft - 1);
    s.areaTop = std::clamp(inchesToUnits(top_), 0, s.paperLength - 1);
    const int bottom = std::clamp(inchesToUnits(bottom_), 0, s.paperLength - s.areaTop - 1);
    s.areaWidth = s.paperWidth - s.areaLeft - right;
    s.areaLength = s.paperLength - s.areaTop - bottom;
    return s;
}

bool PrinterDevice::isValid() const {
    return const_cast<PrinterDevice*>(this)->printer().isValid();
}

// One printer serves all jobs of the device, so what the user chose in one job is still set in the
// next until preparePrinter() overwrites it.
QPrinter& PrinterDevice::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

// Runs before the printer dialog, so that the dialog starts from the current paper and margins and
// from all pages, not from the range of an earlier job.
void PrinterDevice::preparePrinter(const std::string& jobName) {
    QPrinter& p = printer();
    p.setPageLayout(pageLayoutOf(pageSetup()));
    p.setFullPage(true);
    p.setDocName(QString::fromStdString(jobName));
    p.setPrintRange(QPrinter::AllPages);
    p.setFromTo(0, 0);
}

// --- the page loop ------------------------------------------------------------------------------

int PrinterDevice::pass(PageTarget& target, OutputKind kind, int from, int to) {
    struct Restore {
        PrinterDevice& d;
        OutputKind kind;
        ~Restore() {
            d.kind_ = kind;
            d.page_ = nullptr;
            d.scratch_.clear();
        }
    } restore{*this, kind_};
    kind_ = kind;
    running_ = true;

    // Counts the pages drawn, including those the range keeps from the target: with from 3 and to
    // 4 the pass delivers two pages and returns 4.
    int made = 0;
    for (int n = 1; n <= kMaxPages; ++n) {
        currentPage_ = std::max(1, n - 1);
        // With page_ null, output() hands out the scratch page, so drawings made while the report
        // positions itself never reach a real page.
        page_ = nullptr;
        scratch_.clear();
        const long reached = callPrintSetPage(n);
        scratch_.clear();
        if (reached != n) break;
        currentPage_ = n;

        // The setup is read after callPrintSetPage(), so a change of orientation or margins made
        // there already holds for this page.
        Page page(n, pageSetup());
        page_ = &page;
        callPrintPageHeader();
        const long body = callPrintPageBody();
        callPrintPageFooter();
        // page_ points at a local of this loop turn and must not outlive it. If a callback throws,
        // Restore clears it instead.
        page_ = nullptr;
        ++made;
        // Pages before the range are drawn too and then dropped, because the report reaches a page
        // by working through those before it.
        if (n >= from && (to <= 0 || n <= to)) target.addPage(page);
        if (body != -1 || (to > 0 && n >= to)) break;
    }
    return made;
}

bool PrinterDevice::run(PageTarget& target, OutputKind kind, const std::string& jobName) {
    if (inJob_) return false;
    // The target is opened before the job starts, so a failure here calls no callback.
    if (!target.begin({jobName, kind, documentTitle(title_, jobName)})) return false;
    {
        JobScope job(*this, kind, jobName);
        callPrintStart();
        pass(target, kind, 1, 0);
        callPrintEnd();
    }
    return target.end();
}

bool PrinterDevice::exportPdf(const std::string& path, const std::string& jobName,
                              std::string* error, const std::string& title) {
    // Tested before title_ is written, so a refused call leaves the title of the running job
    // alone.
    if (inJob_) return false;
    title_ = title;
    PdfTarget pdf(path);
    const bool ok = run(pdf, OutputKind::Export, jobName);
    if (!ok && error != nullptr)
        *error = pdf.error().empty() ? "Der Bericht kann nicht ausgegeben werden." : pdf.error();
    return ok;
}

bool PrinterDevice::print(const std::string& jobName, const std::string& /*printFile*/,
                          const std::string& title) {
    if (inJob_ || !isValid()) return false;
    title_ = title;
    preparePrinter(jobName);
    if (!gui::modalDriver().printerSetup(owner_, printer(), offeredPdfFile(jobName))) return false;
    // 0 and 0 mean every page: each n is at least 0, and pass() takes a to of 0 as no end.
    int from = 0;
    int to = 0;
    if (printer().printRange() == QPrinter::PageRange) {
        from = printer().fromPage();
        to = printer().toPage();
    }
    const std::unique_ptr<PageTarget> target =
        beginPrint(printer(), {jobName, OutputKind::Print, documentTitle(title_, jobName)});
    {
        JobScope job(*this, OutputKind::Print, jobName);
        callPrintStart();
        pass(*target, OutputKind::Print, from, to);
        callPrintEnd();
    }
    return target->end();
}

bool PrinterDevice::printPass(gui::Window* dialogOwner, const std::string& jobName) {
    // The reverse of the test in print(): this pass runs inside the preview's job, so it makes no
    // JobScope and calls neither callPrintStart() nor callPrintEnd().
    if (!inJob_) return false;
    preparePrinter(jobName);
    if (!gui::modalDriver().printerSetup(dialogOwner, printer(), offeredPdfFile(jobName)))
        return false;
    int from = 0;
    int to = 0;
    if (printer().printRange() == QPrinter::PageRange) {
        from = printer().fromPage();
        to = printer().toPage();
    }
    const std::unique_ptr<PageTarget> target =
        beginPrint(printer(), {jobName, OutputKind::Print, documentTitle(title_, jobName)});
    // The pass sets kind_ to Print and puts Preview back when it ends, so the preview window can
    // print again afterwards.
    pass(*target, OutputKind::Print, from, to);
    return target->end();
}

bool PrinterDevice::printFromPreview(gui::Window* previewWindow) {
    // While a printing pass runs kind_ is Print, so a second request from the window is refused.
    if (!inJob_ || kind_ != OutputKind::Preview) return false;
    return printPass(previewWindow, jobName_);
}

bool PrinterDevice::printPreview(const PreviewOptions& options) {
    if (inJob_ || !isValid()) return false;
    title_ = options.title;
    auto session = std::make_shared<PreviewSession>();
    // The window names the document, as its PDF file does, not the kind of output.
    session->title = documentTitle(options.title, options.jobName);
    // The closure holds a bare pointer to the device, which must outlive any call. After the job,
    // printFromPreview() answers false.
    session->print = [this](gui::Window* window) { return printFromPreview(window); };
    {
        JobScope job(*this, OutputKind::Preview, options.jobName);
        callPrintStart();
        Recorder pages;
        pages.begin({options.jobName, OutputKind::Preview});
        pass(pages, OutputKind::Preview, 1, 0);
        session->pages = pages.pages();

        if (options.asChildWindow) {
            gui::Window* owner = gui::mainWindow() != nullptr ? gui::mainWindow() : owner_;
            std::unique_ptr<PreviewChildWindow> window =
                options.windowFactory ? options.windowFactory(owner, session)
                                      : std::make_unique<PreviewChildWindow>(owner, session);
            // A factory may return null: nothing is shown then, but callPrintEnd() still runs and
            // the result is true.
            if (window) runChildPreview(*window);
        } else {
            PreviewDialog dialog(owner_, session);
            dialog.show();
        }
        callPrintEnd();
    }
    return true;
}

// --- the PDF file offered ----------------------------------------------------------------------

std::string proposedPdfFile(std::string_view title, const std::string& folder) {
    // Characters no file name may hold on the desktops the files travel to become dashes.
    QString stem;
    for (const QChar c : QString::fromUtf8(title.data(), qsizetype(title.size()))) {
        const bool bad = c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c);
        // "Liste 3/4: Mai." becomes "Liste 3-4- Mai." here, and the closing dot goes below.
        // Control characters turn into dashes before simplified() could take a tab for a blank.
        stem += bad ? QLatin1Char('-') : c;
    }
    stem = stem.simplified();
    while (stem.endsWith(QLatin1Char('.'))) stem.chop(1);
    // Cutting dots can bare a blank: "Mai ." is "Mai " by now and ends as "Mai".
    stem = stem.trimmed();
    if (stem.isEmpty()) stem = QStringLiteral("Druck");

    const QDir dir(QString::fromStdString(folder));
    // A link under the name is taken as well: the file written there would go where it leads.
    const auto taken = [](const QString& p) {
        const QFileInfo info(p);
        return info.exists() || info.isSymLink();
    };
    QString path = dir.filePath(stem + QStringLiteral(".pdf"));
    // Counting starts at 2 because the plain name is the first: with "Druck.pdf" and "Druck
    // (2).pdf" taken, the result is "Druck (3).pdf". The name is only proposed; no file is made
    // here.
    for (int n = 2; taken(path); ++n)
        path = dir.filePath(stem + QStringLiteral(" (%1).pdf").arg(n));
    return path.toStdString();
}

std::string proposedPdfFile(std::string_view title) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation() may name a folder that does not exist, hence the test on disk.
    const bool useDocuments = !documents.isEmpty() && QFileInfo(documents).isDir();
    return proposedPdfFile(title,
                           useDocuments ? documents.toStdString() : QDir::homePath().toStdString());
}

std::string PrinterDevice::offeredPdfFile(const std::string& jobName) const {
    const std::string title = documentTitle(title_, jobName);
    // Checked at each offer, so a folder removed since setPdfFolder() falls back to the default
    // place.
    if (!pdfFolder_.empty() && QFileInfo(QString::fromStdString(pdfFolder_)).isDir())
        return proposedPdfFile(title, pdfFolder_);
    return proposedPdfFile(title);
}

// --- the kit's page callbacks
// ---------------------------------------------------------------------

long PrinterDevice::callPrintStart() {
    return -1;
}
// Since this default accepts every page number, the body's answer, the range or kMaxPages has to
// end the pass.
long PrinterDevice::callPrintSetPage(int page) {
    return page;
}
long PrinterDevice::callPrintPageHeader() {
    return -1;
}
// Any answer but -1 ends the pass after the footer of the current page.
long PrinterDevice::callPrintPageBody() {
    return -2;
}
long PrinterDevice::callPrintPageFooter() {
    return -1;
}
long PrinterDevice::callPrintEnd() {
    return -1;
}

}  // namespace report
