#pragma once
// The GUI library's plain printer: a print job on a printing device, drawn page by page in
// the coordinates of the printer's canvas, with y growing upwards from the canvas's bottom
// edge. A subclass draws a page each time printerExpose is called; start() runs the job.
//
// The canvas is the paper of the printing device without an unprintable border of a quarter
// inch on every side, measured in device units (kUnitsPerInch per inch) whatever printer is
// chosen; only the paper size comes from the printer set-up. Pages are computed into the page
// model first and then printed, and stay readable through pages() (tests).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/font.h"
#include "platform/gui/geometry.h"
#include "platform/report/page.h"

class QPrinter;

namespace gui {
class Window;
}

namespace report {

class DeviceFont;

// A printer the user chose (the desktop's printing device).
class PrintingDevice {
public:
    PrintingDevice();
    ~PrintingDevice();
    PrintingDevice(const PrintingDevice&) = delete;
    PrintingDevice& operator=(const PrintingDevice&) = delete;

    // Shows the printer set-up through the modal driver. Cancelled, the device is not valid
    // (nothing is printed on it) and false is returned.
    bool setup(gui::Window* owner = nullptr);
    bool isValid() const;
    QPrinter& printer();

private:
    std::unique_ptr<QPrinter> printer_;
    bool valid_;
};

// The fonts the program selects by number: 1 and 2 are the fixed-pitch "modern" fonts,
// Courier New in 10 and 12 points; other numbers give font 1.
gui::Font predefinedPrinterFont(int number);

class Printer {
public:
    static constexpr int kMaxPages = 9999;
    static constexpr int kBorder = 150;  // unprintable border, device units

    // Takes the printing device (nullptr: a new one, not set up).
    Printer(std::string jobName, std::unique_ptr<PrintingDevice> device);
    virtual ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    const std::string& jobName() const { return jobName_; }
    bool isValid() const { return device_ && device_->isValid(); }
    PrintingDevice* printingDevice() const { return device_.get(); }
    // Gives up the printing device (destroyed).
    void destroyDevice();

    // --- the canvas (device units, y upwards) -------------------------------------------------
    int canvasWidth() const;
    int canvasHeight() const;
    int canvasBottom() const { return 0; }

    // --- drawing --------------------------------------------------------------------------------
    void setFont(const gui::Font& font);
    const gui::Font& font() const { return font_; }
    // Width and height (ascent plus descent) of a text in the current font.
    gui::Size textSize(std::string_view text) const;
    // A text whose lower edge lies at y.
    void textAt(gui::Point lowerLeft, std::string_view text);
    void moveTo(gui::Point p) { position_ = p; }
    void lineTo(gui::Point p);

    // Runs the job: printerExpose for page 1, 2 ... until it answers false, then prints the
    // pages made. A job whose only page stayed blank prints nothing. False when the printer
    // is not valid or did not take the pages.
    bool start();
    const std::vector<Page>& pages() const { return pages_; }

protected:
    // Draws page `page` (from 1); true while further pages follow.
    virtual bool printerExpose(int page) = 0;

private:
    PageSetup setup() const;
    int toAreaY(int y) const { return canvasHeight() - y; }
    Page& output() { return page_ ? *page_ : scratch_; }

    std::string jobName_;
    std::unique_ptr<PrintingDevice> device_;
    gui::Font font_;
    std::unique_ptr<DeviceFont> deviceFont_;
    gui::Point position_;
    Page* page_ = nullptr;
    Page scratch_;
    std::vector<Page> pages_;
};

}  // namespace report
