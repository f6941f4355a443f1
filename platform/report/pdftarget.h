#pragma once
// Pages into a PDF file, at the device's resolution, each page with the paper and
// orientation it was laid out for.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/report/pagetarget.h"

class QBuffer;
class QPainter;
class QPdfWriter;

namespace report {

// The title a document of the job carries, and its preview window: the report's title less a
// leading "Report " or "Druck " (the jobs call themselves "Report Adressen", "Druck Abrechnung"),
// else the job name.
std::string documentTitle(std::string_view title, std::string_view jobName);

// Where the author of the PDF files comes from: the firm that makes them. Each program sets it
// once at start; asked afresh for every file, so that a changed letterhead counts at once.
// Without a source, or when it answers nothing, the files name no author.
void setDocumentAuthorSource(std::function<std::string()> source);
std::string documentAuthor();

// The XMP packet of a PDF: title, author, the program that made it, the time it was made.
std::string pdfMetadata(std::string_view title, std::string_view author);

// The PDF file carries the job's title and the firm as author in its document information and
// in its XMP metadata, where the readers show them as the document's properties. It is made in
// memory and written at the end into the folder of the path the clerk chose, through that folder
// held open: fresh under a scratch name and put in place whole; whatever else stood at its name
// (a link, a FIFO, a folder) is set aside and told, never written through.
class PdfTarget : public PageTarget {
public:
    explicit PdfTarget(std::string path);
    ~PdfTarget() override;

    bool begin(const JobInfo& job) override;
    void addPage(const Page& page) override;
    // A job without pages writes no file.
    bool end() override;

    int pageCount() const { return pages_; }

private:
    std::string path_;
    std::string title_;
    std::string author_;
    std::unique_ptr<QBuffer> device_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    int pages_ = 0;
    bool failed_ = false;
};

}  // namespace report
