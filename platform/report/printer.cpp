// The plain printer: a job drawn page by page on a canvas with y growing upwards.
#include "platform/report/printer.h"

#include <QPageLayout>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include "platform/gui/modaldriver.h"
#include "platform/report/devicefont.h"
#include "platform/report/pagerenderer.h"
#include "platform/report/printertarget.h"
#include "platform/report/units.h"

namespace report {

// Runs a print job in two steps: start() has the subclass draw each page through printerExpose()
// into the page model, then hands the collected pages to a print target. The drawing calls share
// the font, the pen position and the current page, and turn upward y into the page's downward y.
// The printing device supplies the paper size and must be valid before start().
PrintingDevice::PrintingDevice()
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), valid_(printer_->isValid()) {
    printer_->setPageLayout(pageLayoutOf(PageSetup{}));
}

PrintingDevice::~PrintingDevice() = default;

bool PrintingDevice::setup(gui::Window* owner) {
    // Cancelling also makes a device invalid that was valid before.
    valid_ = gui::modalDriver().printerSetup(owner, *printer_) && printer_->isValid();
    return valid_;
}

bool PrintingDevice::isValid() const {
    return valid_;
}

QPrinter& PrintingDevice::printer() {
    return *printer_;
}

gui::Font predefinedPrinterFont(int number) {
    gui::Font f;
    f.family = "Courier New";
    f.pointSize = number == 2 ? 12 : 10;
    return f;
}

Printer::Printer(std::string jobName, std::unique_ptr<PrintingDevice> device)
    : jobName_(std::move(jobName)),
      device_(device ? std::move(device) : std::make_unique<PrintingDevice>()) {
    // Sets up deviceFont_ at once, since measuring and drawing text use it unchecked.
    setFont(predefinedPrinterFont(1));
}

Printer::~Printer() = default;

void Printer::destroyDevice() {
    device_.reset();
}

// Worked out afresh at each call, so the canvas follows the chosen paper. Paper of 8.5 x 11 inches
// gives 5100 x 6600 units and an area of 4800 x 6300. The fallback size serves when there is no
// device or its paper is implausibly small.
PageSetup Printer::setup() const {
    PageSetup s;
    int width = paperSizeOf(9).width;
    int length = paperSizeOf(9).length;
    if (device_) {
        const QRectF paper = device_->printer().pageLayout().fullRect(QPageLayout::Inch);
        if (paper.width() > 1 && paper.height() > 1) {
            width = int(std::lround(paper.width() * kUnitsPerInch));
            length = int(std::lround(paper.height() * kUnitsPerInch));
        }
    }
    s.landscape = width > length;
    s.paperWidth = width;
    s.paperLength = length;
    s.areaLeft = kBorder;
    s.areaTop = kBorder;
    s.areaWidth = std::max(1, width - 2 * kBorder);
    s.areaLength = std::max(1, length - 2 * kBorder);
    return s;
}

int Printer::canvasWidth() const {
    return setup().areaWidth;
}

int Printer::canvasHeight() const {
    return setup().areaLength;
}

void Printer::setFont(const gui::Font& font) {
    font_ = font;
    FontSpec spec;
    spec.face = font.family;
    spec.pointSize = font.pointSize;
    spec.height = fontHeightForPoints(font.pointSize, kUnitsPerInch);
    spec.bold = font.bold;
    spec.italic = font.italic;
    spec.underline = font.underline;
    deviceFont_ = std::make_unique<DeviceFont>(spec);
}

gui::Size Printer::textSize(std::string_view text) const {
    return {deviceFont_->textWidth(text), deviceFont_->metrics().height()};
}

void Printer::textAt(gui::Point lowerLeft, std::string_view text) {
    TextItem t;
    t.text = std::string(text);
    t.font = deviceFont_->spec();
    t.width = deviceFont_->textWidth(text);
    t.height = deviceFont_->metrics().height();
    t.ascent = deviceFont_->metrics().ascent;
    t.x = lowerLeft.x;
    t.anchorX = lowerLeft.x;
    // The item wants its top edge: on a canvas 6300 high, text 90 high at y 100 starts at 6110.
    t.y = toAreaY(lowerLeft.y) - t.height;
    output().add(std::move(t));
}

void Printer::lineTo(gui::Point p) {
    LineItem l;
    l.x1 = position_.x;
    l.y1 = toAreaY(position_.y);
    l.x2 = p.x;
    l.y2 = toAreaY(p.y);
    l.penWidth = 1;
    output().add(l);
    // The pen moves along, so successive calls draw a connected line.
    position_ = p;
}

bool Printer::start() {
    if (!isValid()) return false;
    pages_.clear();
    const PageSetup s = setup();
    for (int n = 1; n <= kMaxPages; ++n) {
        Page page(n, s);
        // Drawing goes to this page only while printerExpose() runs, otherwise to scratch_. The
        // pointer is reset on both ways out, because the page is local to the loop.
        page_ = &page;
        bool more = false;
        try {
            more = printerExpose(n);
        } catch (...) {
            page_ = nullptr;
            throw;
        }
        page_ = nullptr;
        // Only a blank last page is dropped; a blank page with others after it is kept, as an
        // empty sheet.
        if (!(page.isBlank() && !more)) pages_.push_back(std::move(page));
        if (!more) break;
    }
    // A job with nothing to print counts as a success and never opens the target.
    if (pages_.empty()) return true;
    const std::unique_ptr<PageTarget> target =
        beginPrint(device_->printer(), {jobName_, OutputKind::Print, jobName_});
    for (const Page& p : pages_) target->addPage(p);
    return target->end();
}

}  // namespace report
