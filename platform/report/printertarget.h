#pragma once
// Pages onto a printer. The printer is the caller's, set up before the job; its paper is used
// whole (full page), and the page is scaled from the device's resolution to the printer's.

#include <memory>

#include "platform/report/pagetarget.h"

class QPainter;
class QPrinter;

namespace report {

// Where a print on the printer the user set up goes: the printer, or, when the user chose to
// print into a PDF file, that file as PdfTarget writes it (with the job's title and the firm as
// author). The target has begun the job.
std::unique_ptr<PageTarget> beginPrint(QPrinter& printer, const JobInfo& job);

class PrinterTarget : public PageTarget {
public:
    explicit PrinterTarget(QPrinter& printer);
    ~PrinterTarget() override;

    bool begin(const JobInfo& job) override;
    void addPage(const Page& page) override;
    bool end() override;

    int pageCount() const { return pages_; }

private:
    QPrinter& printer_;
    std::unique_ptr<QPainter> painter_;
    int pages_ = 0;
    bool failed_ = false;
};

}  // namespace report
