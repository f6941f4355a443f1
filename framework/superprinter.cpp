// The line printer: queued lines and rules printed top to bottom, page after page.
#include "framework/superprinter.h"

namespace fw {

// Turns queued text into printed pages in two phases that share the queue, the font table and the
// limits. While queuing, each entry is fixed at the current position, font number and page, and
// advance() then moves the position down or over to a new page. While printing, PRINTEREXPOSE
// walks the same queue with nextEntry_ and draws the entries of one page per call. The constructor
// has to set a font before it places the first line, because that position depends on the measured
// line height.
SUPERPRINTER::SUPERPRINTER(std::optional<std::string> jobName,
                           std::unique_ptr<report::PrintingDevice> device)
    : SUPERPRINTER(jobName.value_or("SUPERPrinter"), device != nullptr, std::move(device)) {}

// The device comes as an rvalue reference, so the delegating call moves nothing while it evaluates
// its arguments; its null test is right in whatever order they are evaluated.
SUPERPRINTER::SUPERPRINTER(std::string jobName, bool deviceGiven,
                           std::unique_ptr<report::PrintingDevice>&& device)
    : report::Printer(std::move(jobName), std::move(device)) {
    // A device of its own is set up by the user at once.
    if (!deviceGiven) SETPRINTINGDEVICE();
    SETFONT("FONTMODERN10", report::predefinedPrinterFont(1));
    canvasHeight_ = canvasHeight();
    canvasBottom_ = canvasBottom();
    topLimit_ = canvasHeight_ - topMargin_;
    // A line is placed by its lower edge: with a top limit of 5850 and a line height of 100 the
    // first line lies at 5750.
    currentY_ = topLimit_ - lineHeight_;
    bottomLimit_ = canvasBottom_ + bottomMargin_;
    rightLimit_ = canvasWidth() - rightMargin_;
}

SUPERPRINTER::~SUPERPRINTER() = default;

void SUPERPRINTER::readCanvas() {
    canvasHeight_ = canvasHeight();
    canvasBottom_ = canvasBottom();
}

void SUPERPRINTER::SETPRINTINGDEVICE() {
    if (printingDevice() == nullptr) return;
    printingDevice()->setup(nullptr);
    readCanvas();
    topLimit_ = canvasHeight_ - topMargin_;
    currentY_ = topLimit_;
    bottomLimit_ = canvasBottom_ + bottomMargin_;
}

int SUPERPRINTER::measureLineHeight() const {
    return textSize(kSampleText).height;
}

// Heights are measured in the printer's current font, so the old one is taken before setFont.
// Going from height 100 to 140 at position 5000 gives 4960, and the upper edge stays at 5100.
void SUPERPRINTER::SETFONT(std::string_view key, const gui::Font& font) {
    int oldHeight = 0;
    if (fonts_.empty()) {
        fonts_.push_back({std::string(key), font});
        currentFont_ = 1;
    } else {
        oldHeight = measureLineHeight();
        int found = 0;
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i].key == key) {
                found = int(i) + 1;
                break;
            }
        if (found == 0) {
            fonts_.push_back({std::string(key), font});
            found = int(fonts_.size());
        }
        currentFont_ = found;
    }
    setFont(fonts_[std::size_t(currentFont_ - 1)].font);
    lineHeight_ = measureLineHeight();
    // The next line keeps its upper edge.
    if (oldHeight != 0 && oldHeight != lineHeight_) currentY_ += oldHeight - lineHeight_;
}

// With a bottom limit of 150 and a line height of 100, position 260 moves to 160 on the same page;
// the next step would give 60, so a new page starts. Landing exactly on the limit also turns the
// page.
void SUPERPRINTER::advance() {
    currentY_ -= lineHeight_;
    if (currentY_ > bottomLimit_) {
        newPage_ = false;
    } else {
        ++pageNumber_;
        currentY_ = topLimit_ - lineHeight_;
        newPage_ = true;
    }
}

void SUPERPRINTER::enqueue(std::string text) {
    queue_.push_back({std::move(text), currentFont_, {leftMargin_, currentY_}, pageNumber_});
    advance();
}

// An empty string still queues an entry and uses up a line; only a missing text does nothing.
void SUPERPRINTER::QOUT(std::optional<std::string_view> text) {
    if (text) enqueue(std::string(*text));
}

void SUPERPRINTER::QQOUT(std::optional<std::string_view> text) {
    QOUT(text);
}

// "a\r\nb\r\n" queues "a", "b" and an empty line, while "a\nb" becomes the single line "ab".
void SUPERPRINTER::QCRLFOUT(std::optional<std::string_view> text) {
    if (!text) return;
    std::string rest;
    for (char c : *text)
        if (c != '\n') rest += c;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cr = rest.find('\r', start);
        if (cr == std::string::npos) {
            enqueue(rest.substr(start));
            break;
        }
        enqueue(rest.substr(start, cr - start));
        start = cr + 1;
    }
}

void SUPERPRINTER::DRAWLINE() {
    enqueue(kRuleText);
}

void SUPERPRINTER::ADDLINESPACE() {
    advance();
}

void SUPERPRINTER::drawRule(gui::Point at) {
    const int h = lineHeight_;
    int base = 0;
    if (lineThick_ >= h) {
        // A rule never gets thicker than a line; the reduced thickness stays for good.
        base = at.y + h;
        lineThick_ = h;
    } else {
        // Centres the rule in the line: height 100 and thickness 2 give base y + 51, with strokes
        // at y + 50 and y + 49.
        base = at.y + h / 2 + lineThick_ / 2;
    }
    for (int j = 1; j <= lineThick_; ++j) {
        moveTo({leftMargin_ - overMargin_, base - j});
        lineTo({rightLimit_ + overMargin_, base - j});
    }
}

void SUPERPRINTER::DOPRINTFRAME() {
    const int l = leftMargin_;
    const int r = rightLimit_;
    const int t = topLimit_;
    const int b = bottomLimit_;
    const int o = overMargin_;
    const int k = lineThick_;
    for (int i = 1; i <= k; ++i) {
        moveTo({l - o, b + o - i});
        lineTo({r + o, b + o - i});
        moveTo({l - o, t + o + i});
        // The top strokes run k units further so that they reach the right side, whose strokes lie
        // at r + o + 1 to r + o + k.
        lineTo({r + o + k, t + o + i});
        moveTo({l - o + i, t + o});
        lineTo({l - o + i, b + o - k});
        moveTo({r + o + i, t + o});
        lineTo({r + o + i, b + o - k});
    }
}

bool SUPERPRINTER::PRINTEREXPOSE(int) {
    // Leaving here on an empty queue also keeps the font lookup below away from the font table
    // that DESTROY has emptied.
    if (nextEntry_ >= queue_.size()) return false;
    // The page comes from the queue, not from the request: entries on pages 1 and 3 only print as
    // two pages in a row.
    const int pageToPrint = queue_[nextEntry_].page;
    int remembered = currentFont_;
    // The printer's font is set to the remembered one, so that the comparison below tells
    // the truth on every page (the previous page may have ended in another font).
    setFont(fonts_[std::size_t(remembered - 1)].font);
    if (printFrame_) DOPRINTFRAME();
    for (std::size_t i = nextEntry_; i < queue_.size(); ++i) {
        const Entry& e = queue_[i];
        if (e.page != pageToPrint) {
            nextEntry_ = i;
            return true;
        }
        if (e.font != remembered && e.font >= 1 && e.font <= int(fonts_.size())) {
            setFont(fonts_[std::size_t(e.font - 1)].font);
            remembered = e.font;
        }
        if (e.text == kRuleText)
            drawRule(e.position);
        else
            textAt(e.position, e.text);
    }
    nextEntry_ = queue_.size();
    return false;
}

// Queued text keeps its position, but rules and the frame read the margin when they are printed.
int SUPERPRINTER::LEFTMARGIN(int margin) {
    if (margin > 0 && margin < rightMargin_) leftMargin_ = margin;
    return leftMargin_;
}

void SUPERPRINTER::DESTROY() {
    destroyDevice();
    queue_.clear();
    fonts_.clear();
}

}  // namespace fw
