// Writing a job's pages into a PDF file, each with its own paper and orientation.
#include "platform/report/pdftarget.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QtGlobal>

#include <cstdio>
#include <optional>
#include <utility>

#include "platform/folder/folder.h"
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

// A PDF text string: UTF-16 (big endian, behind its byte order mark) in hexadecimal.
std::string pdfTextString(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    for (const char16_t unit :
         QString::fromUtf8(text.data(), qsizetype(text.size())).toStdU16String()) {
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
    }
    return out + ">";
}

// The whole number behind `key` in a PDF dictionary's text; -1 when there is none.
long long pdfNumberAfter(std::string_view text, std::string_view key) {
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos) return -1;
    std::size_t i = at + key.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return -1;
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < (1LL << 40); ++i)
        n = n * 10 + (text[i] - '0');
    return n;
}

// The PDF writer knows no author: a short incremental update adds it, as PDF editors save a
// change, without touching a byte already written. It is a new document information dictionary
// (the title, the author, the creator and producer, the creation date of the first one), a
// cross-reference section for it and a trailer that points back at the writer's.
bool addAuthorToDocumentInfo(std::string& bytes, std::string_view title, std::string_view author) {
    const std::string_view pdf(bytes);
    const std::size_t trailerAt = pdf.rfind("trailer");
    const std::size_t startxrefAt = pdf.rfind("startxref");
    if (trailerAt == std::string_view::npos || startxrefAt == std::string_view::npos ||
        startxrefAt < trailerAt) {
        return false;
    }
    const std::string_view trailer = pdf.substr(trailerAt, startxrefAt - trailerAt);
    const long long size = pdfNumberAfter(trailer, "/Size");
    const long long root = pdfNumberAfter(trailer, "/Root");
    const long long oldInfo = pdfNumberAfter(trailer, "/Info");
    const long long previous = pdfNumberAfter(pdf.substr(startxrefAt), "startxref");
    if (size <= 0 || root <= 0 || previous < 0) return false;

    std::string created;
    if (oldInfo > 0) {
        const std::string head = "\n" + std::to_string(oldInfo) + " 0 obj";
        const std::size_t infoAt = pdf.find(head);
        const std::size_t dateAt =
            infoAt == std::string_view::npos ? infoAt : pdf.find("/CreationDate (", infoAt);
        const std::size_t endAt =
            infoAt == std::string_view::npos ? infoAt : pdf.find("endobj", infoAt);
        if (dateAt != std::string_view::npos && dateAt < endAt) {
            const std::size_t close = pdf.find(')', dateAt);
            if (close != std::string_view::npos && close < endAt)
                created = std::string(pdf.substr(dateAt, close + 1 - dateAt));
        }
    }

    // The update starts on a line of its own.
    std::string update = pdf.empty() || pdf.back() == '\n' ? "" : "\n";
    const std::size_t objectAt = pdf.size() + update.size();
    update += std::to_string(size) + " 0 obj\n<<\n/Title " + pdfTextString(title) + "\n/Author " +
              pdfTextString(author) + "\n/Creator " + pdfTextString("Tarvik") + "\n/Producer " +
              pdfTextString("Qt " + std::string(qVersion())) + "\n";
    if (!created.empty()) update += created + "\n";
    update += ">>\nendobj\n";
    const std::size_t xrefAt = pdf.size() + update.size();
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", objectAt);
    update += "xref\n0 1\n0000000000 65535 f \n" + std::to_string(size) + " 1\n" + entry +
              "trailer\n<<\n/Size " + std::to_string(size + 1) + "\n/Info " + std::to_string(size) +
              " 0 R\n/Root " + std::to_string(root) + " 0 R\n/Prev " + std::to_string(previous) +
              "\n>>\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
    bytes += update;
    return true;
}

// The folder and the name of the path the clerk chose.
std::pair<std::string, std::string> folderAndName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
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
        // The document is made in memory and written into its folder whole at the end.
        device_ = std::make_unique<QBuffer>();
        device_->open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(device_.get());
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
    const bool made = writer_ != nullptr;
    writer_.reset();
    if (failed_ || !made) return !failed_;
    const QByteArray& data = device_->data();
    std::string bytes(data.constData(), std::size_t(data.size()));
    device_.reset();
    if (!author_.empty() && !addAuthorToDocumentInfo(bytes, title_, author_)) {
        failed_ = true;
        setError("Die PDF-Datei kann nicht geschrieben werden: " + path_);
        return false;
    }
    // The folder the clerk chose, opened as the clerk named it; the file is written fresh
    // there and put in place whole, never through what stands at its name.
    const auto [folderPath, name] = folderAndName(path_);
    std::string why;
    const std::optional<os::Folder> folder = os::Folder::openFollowing(folderPath, &why);
    if (!folder || !folder->writeOwn(name, bytes, &why)) {
        failed_ = true;
        setError("Die PDF-Datei kann nicht geschrieben werden: " + path_ + "\r\n" + why);
    }
    return !failed_;
}

}  // namespace report
