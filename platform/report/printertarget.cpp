// Drawing a job's pages onto a set-up printer, scaled from device units to its resolution.
#include "platform/report/printertarget.h"

#include <QPainter>
#include <QPrinter>

#include "platform/report/pagerenderer.h"
#include "platform/report/pdftarget.h"
#include "platform/report/units.h"

namespace report {

// Picks where a print goes and starts it: a PDF file when the printer is set to PDF and has a file
// name, otherwise the printer itself. Pages then go through addPage(), which opens the painter on
// the first one, and end() closes it and reports whether any step failed.
std::unique_ptr<PageTarget> beginPrint(QPrinter& printer, const JobInfo& job) {
    std::unique_ptr<PageTarget> target;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        target = std::make_unique<PdfTarget>(printer.outputFileName().toStdString());
    else
        target = std::make_unique<PrinterTarget>(printer);
    target->begin(job);
    return target;
}

PrinterTarget::PrinterTarget(QPrinter& printer) : printer_(printer) {}

PrinterTarget::~PrinterTarget() {
    if (painter_ && painter_->isActive()) painter_->end();
}

bool PrinterTarget::begin(const JobInfo& job) {
    printer_.setDocName(QString::fromStdString(job.jobName));
    printer_.setFullPage(true);
    pages_ = 0;
    failed_ = false;
    return true;
}

void PrinterTarget::addPage(const Page& page) {
    if (failed_) return;
    if (!painter_) {
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(&printer_)) {
            failed_ = true;
            setError("Der Drucker kann nicht geöffnet werden.");
            // QPainter::begin() already supplies the first sheet, so newPage() is asked for only
            // from the second page on.
            return;
        }
    } else if (!printer_.newPage()) {
        failed_ = true;
        setError("Der Drucker hat die nächste Seite nicht angenommen.");
        return;
    }
    // The painter stays open across pages; without save and restore the scale would multiply from
    // page to page.
    painter_->save();
    painter_->scale(double(printer_.logicalDpiX()) / kUnitsPerInch,
                    double(printer_.logicalDpiY()) / kUnitsPerInch);
    renderPage(*painter_, page);
    painter_->restore();
    ++pages_;
}

bool PrinterTarget::end() {
    // Without any page there is no painter, and end() succeeds.
    if (painter_ && painter_->isActive() && !painter_->end()) failed_ = true;
    painter_.reset();
    return !failed_;
}

}  // namespace report
