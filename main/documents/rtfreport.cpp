// Prints or previews an RTF document page by page, each page going on where the last one ended.
#include "main/documents/rtfreport.h"

#include <filesystem>

#include "framework/rtf.h"
#include "platform/rtf/rtfreader.h"

namespace documents {

namespace {
// The platform's paper-size code of the report (A4 small).
constexpr int kPaperSize = 10;
}  // namespace

bool RTFREPORT::isRtfText(const std::string& source) {
    return rtf::looksLikeRtf(source);
}

RTFREPORT::RTFREPORT(const std::string& source) {
    load(source);
}

RTFREPORT::RTFREPORT(gui::Window* owner, const std::string& source, bool preview,
                     const std::string& documentName, const std::string& pdfFolder) {
    fw::RPPRINTER device(owner, *this);
    setUp(device);
    if (!device.ISVALID()) return;
    load(source);
    if (loaded_) {
        const bool text = isRtfText(source);
        // A printed document's PDF goes beside the document.
        device.setPdfFolder(!pdfFolder.empty() || text
                                ? pdfFolder
                                : std::filesystem::path(source).parent_path().string());
        const std::string job = text      ? "RTF Printing"
                                : preview ? "Vorschau Dokument"
                                          : "Druck Dokument";
        // The print dialog offers a PDF file named after the document.
        std::string name = documentName;
        if (name.empty() && !text) name = std::filesystem::path(source).stem().string();
        if (preview)
            device.PRINTPREVIEW(job, "PRINT.PRN", name.empty() ? "RTF" : name, "Drucken...", true,
                                false, false);
        else
            device.PRINT(job, "PRINT.PRN", name.empty() ? "RTF" : name, "Drucken...", false, false);
    }
    ORTF.reset();
}

RTFREPORT::~RTFREPORT() = default;

void RTFREPORT::setUp(fw::RPPRINTER& device) {
    device.UNITOFMEASURE(fw::unit::Centimetre);
    device.PAPERSIZE(kPaperSize);
}

void RTFREPORT::load(const std::string& source) {
    ORTF = std::make_unique<fw::RTF>();
    loaded_ = isRtfText(source) ? ORTF->LoadRTFFromString(source) : ORTF->LoadRTFFromFile(source);
    if (!loaded_) ORTF.reset();
    nextChar_ = 1;
}

bool RTFREPORT::layOut(fw::RPPRINTER& device, bool draw) {
    if (!ORTF) return false;
    ORTF->DrawText(device, 0, 0, device.LOGPRINTAREALENGTH(), device.LOGPRINTAREAWIDTH(), nextChar_,
                   draw);
    // A page on which nothing could be placed would repeat for ever: the text ends there.
    if (ORTF->LastChar() < nextChar_) {
        nextChar_ = ORTF->TextLength() + 1;
        return false;
    }
    nextChar_ = ORTF->LastChar() + 1;
    return true;
}

long RTFREPORT::PRINTSETPAGE(fw::RPPRINTER& device, long page) {
    long p = device.CURRENTPAGENUMBER();
    if (page <= 1 || page < p) {
        nextChar_ = 1;
        p = 1;
    } else {
        p = p + 1;
    }
    if (p == page) return page;
    while (p < page) {
        const long remembered = nextChar_;
        if (!layOut(device, false) || nextChar_ > (ORTF ? ORTF->TextLength() : 0)) {
            nextChar_ = remembered;
            break;
        }
        ++p;
    }
    return p;
}

long RTFREPORT::PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) {
    ++pagesMade_;
    if (!layOut(device, draw)) return -2;
    return nextChar_ > ORTF->TextLength() ? -2 : -1;
}

long RTFREPORT::PRINTEND() {
    ORTF.reset();
    return -1;
}

bool RTFREPORT::exportPdf(const std::string& source, const std::string& pdfPath,
                          std::string* error) {
    RTFREPORT report(source);
    if (!report.loaded_) {
        if (error != nullptr) *error = "Das Dokument kann nicht gelesen werden.";
        return false;
    }
    fw::RPPRINTER device(nullptr, report);
    report.setUp(device);
    const bool text = isRtfText(source);
    // The file carries the document's name as its title, as a printout offers it for the file.
    return device.exportPdf(
        pdfPath, text ? "RTF Printing" : "Druck Dokument", error,
        text ? std::string("Dokument") : std::filesystem::path(source).stem().string());
}

}  // namespace documents
