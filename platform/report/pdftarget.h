#pragma once
// Pages into a PDF file, at the device's resolution, each page with the paper and
// orientation it was laid out for.

#include <memory>
#include <string>

#include "platform/report/pagetarget.h"

class QPainter;
class QPdfWriter;

namespace report {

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
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    int pages_ = 0;
    bool failed_ = false;
};

}  // namespace report
