// Writing a job's pages into a PDF file, each with its own paper and orientation.
#include "platform/report/pdftarget.h"

#include <QDateTime>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QtGlobal>

#include <utility>

#include "platform/report/pagerenderer.h"
#include "platform/report/units.h"

namespace report {

namespace {

std::function<std::string()>& authorSource() {
    static std::function<std::string()> source;
    return source;
}

std::string xmlText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                // Control characters have no place in XML 1.0; a blank keeps the words apart.
                out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
    }
    return out;
}

}  // namespace

std::string documentTitle(std::string_view title, std::string_view jobName) {
    // The titles the jobs show on screen name the kind of output ("Report Adressen", "Druck
    // Abrechnung"); the document itself is what follows.
    for (const std::string_view word : {std::string_view("Report "), std::string_view("Druck ")}) {
        if (title.substr(0, word.size()) == word) {
            title.remove_prefix(word.size());
            break;
        }
    }
    while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
    while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
    return std::string(title.empty() ? jobName : title);
}

void setDocumentAuthorSource(std::function<std::string()> source) {
    authorSource() = std::move(source);
}

std::string documentAuthor() {
    return authorSource() ? authorSource()() : std::string();
}

std::string pdfMetadata(std::string_view title, std::string_view author) {
    const QDateTime now = QDateTime::currentDateTime();
    const std::string created =
        now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate).toStdString();
    std::string xmp =
        "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
        xmlText(title) + "</rdf:li></rdf:Alt></dc:title>\n";
    if (!author.empty()) {
        xmp += "<dc:creator><rdf:Seq><rdf:li>" + xmlText(author) +
               "</rdf:li></rdf:Seq></dc:creator>\n";
    }
    xmp +=
        "</rdf:Description>\n"
        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
        "<xmp:CreatorTool>Tarvik</xmp:CreatorTool>\n"
        "<xmp:CreateDate>" +
        created +
        "</xmp:CreateDate>\n"
        "</rdf:Description>\n"
        "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
        "<pdf:Producer>Qt " +
        std::string(qVersion()) +
        "</pdf:Producer>\n"
        "</rdf:Description>\n"
        "</rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end='w'?>";
    return xmp;
}

PdfTarget::PdfTarget(std::string path) : path_(std::move(path)) {}

PdfTarget::~PdfTarget() {
    if (painter_ && painter_->isActive()) painter_->end();
}

bool PdfTarget::begin(const JobInfo& job) {
    title_ = job.title.empty() ? job.jobName : job.title;
    author_ = documentAuthor();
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
        writer_->setDocumentXmpMetadata(QByteArray::fromStdString(pdfMetadata(title_, author_)));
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
