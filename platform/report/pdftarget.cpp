// Writing a job's pages into a PDF file, each with its own paper and orientation.
#include "platform/report/pdftarget.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "platform/report/pagerenderer.h"
#include "platform/report/units.h"

namespace report {

PdfTarget::PdfTarget(std::string path) : path_(std::move(path)) {}

PdfTarget::~PdfTarget() {
    if (painter_ && painter_->isActive()) painter_->end();
}

bool PdfTarget::begin(const JobInfo& job) {
    title_ = job.jobName;
    pages_ = 0;
    failed_ = false;
    return true;
}

void PdfTarget::addPage(const Page& page) {
    if (failed_) return;
    const QPageLayout layout = pageLayoutOf(page.setup());
    if (!writer_) {
        writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(path_));
        writer_->setResolution(kUnitsPerInch);
        writer_->setTitle(QString::fromStdString(title_));
        writer_->setCreator(QStringLiteral("Tarvik"));
        writer_->setPageLayout(layout);
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(writer_.get())) {
            failed_ = true;
            setError("Die PDF-Datei kann nicht geschrieben werden: " + path_);
            return;
        }
    } else {
        writer_->setPageLayout(layout);
        writer_->newPage();
    }
    renderPage(*painter_, page);
    ++pages_;
}

bool PdfTarget::end() {
    if (painter_ && painter_->isActive() && !painter_->end()) {
        failed_ = true;
        setError("Die PDF-Datei kann nicht geschrieben werden: " + path_);
    }
    painter_.reset();
    writer_.reset();
    return !failed_;
}

}  // namespace report
