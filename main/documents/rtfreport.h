#pragma once
// RTFREPORT: prints or previews one RTF document page by page on the printer device. Each page
// holds what of the text fits into the print area from the first character not yet printed;
// the next page goes on with the character after the last one placed.
//
// The document comes as RTF text or as the path of an RTF file: text that starts like RTF is
// the document, anything else is a path (a path of any form, also one without a drive letter).
// A document that cannot be loaded, or no usable printer, prints nothing and says nothing.

#include <memory>
#include <string>

#include "framework/rpprinter.h"

namespace gui {
class Window;
}

namespace fw {
class RTF;
}

namespace documents {

class RTFREPORT : public fw::PageCallbacks {
public:
    // Runs the whole preview (preview true) or print inside the constructor.
    // documentName: what the preview's title, a printout into a PDF file and the file's title
    // are named after (the file's own name when empty and the source is a file). pdfFolder:
    // where the print dialog offers that PDF file (the file's own folder when empty and the
    // source is a file; else the user's documents folder).
    RTFREPORT(gui::Window* owner, const std::string& source, bool preview,
              const std::string& documentName = {}, const std::string& pdfFolder = {});
    // Only loads the document, for a device and job of the caller's own.
    explicit RTFREPORT(const std::string& source);
    ~RTFREPORT() override;

    // Positions NNEXTCHAR at the first character of the page and answers the page the next
    // body draws: the page asked for, or the last page when the text ends earlier.
    long PRINTSETPAGE(fw::RPPRINTER& device, long page) override;
    // One page; -1 while text follows, -2 after the last page.
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTEND() override;

    // Whether the document could be loaded (a run took place).
    bool loaded() const { return loaded_; }
    // The page bodies drawn so far (all runs).
    int pagesMade() const { return pagesMade_; }
    long NNEXTCHAR() const { return nextChar_; }

    // The document into a PDF file without any dialog (the job name as for printing). False
    // with a German message in *error when it cannot be loaded or written.
    static bool exportPdf(const std::string& source, const std::string& pdfPath,
                          std::string* error = nullptr);

    // The device as the report sets it up: centimetres, paper code 10.
    static void setUp(fw::RPPRINTER& device);

private:
    void load(const std::string& source);
    static bool isRtfText(const std::string& source);
    // The page from NNEXTCHAR; false when nothing more could be placed.
    bool layOut(fw::RPPRINTER& device, bool draw);

    std::unique_ptr<fw::RTF> ORTF;
    long nextChar_ = 1;
    bool loaded_ = false;
    int pagesMade_ = 0;
};

}  // namespace documents
