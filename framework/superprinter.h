#pragma once
// SUPERPRINTER: the line printer — plain lines of text and horizontal rules, top to bottom,
// page after page, optionally inside a frame. The error dialog prints its error report with it.
//
// The caller queues lines (QOUT, QQOUT, QCRLFOUT) and rules (DRAWLINE) first; every entry
// keeps its text, font, position and page from the moment it is queued. Then the caller starts
// the job (START) and the printer asks for one page after another (PRINTEREXPOSE), each
// printing the queued entries of the next page.
//
// Coordinates are those of the printer's canvas (report::Printer): device units, y growing
// upwards; a line is placed at its lower edge and the next one lies one line height lower.
// A rule is queued as the text "__DRAW__LINE__HERE__AND__NOW__", so a queued text equal to it
// prints as a rule.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/font.h"
#include "platform/gui/geometry.h"
#include "platform/report/printer.h"

namespace fw {

class SUPERPRINTER : public report::Printer {
public:
    static constexpr const char* kRuleText = "__DRAW__LINE__HERE__AND__NOW__";
    static constexpr const char* kSampleText = "THE_GREAT_SUPERPRINTER_CLASS";

    struct Entry {
        std::string text;
        int font = 1;  // number in the font table, from 1
        gui::Point position;
        int page = 1;
    };

    // INIT: job name (left out: "SUPERPrinter") and printing device (left out: a new one,
    // whose printer set-up is shown at once).
    explicit SUPERPRINTER(std::optional<std::string> jobName = {},
                          std::unique_ptr<report::PrintingDevice> device = {});
    ~SUPERPRINTER() override;

    const std::string& PRINTJOBNAME() const { return jobName(); }
    // Shows the printing device's set-up, then takes the canvas measures again.
    void SETPRINTINGDEVICE();
    // Selects the font of `key`; a key not seen before is added with `font`, a known key
    // reuses its stored font (the font passed is then not used).
    void SETFONT(std::string_view key, const gui::Font& font);
    // Queue one line; nothing when no text is given.
    void QOUT(std::optional<std::string_view> text = {});
    void QQOUT(std::optional<std::string_view> text = {});
    // LF dropped, one line per piece between CRs (the piece after the last CR included).
    void QCRLFOUT(std::optional<std::string_view> text = {});
    // A rule at the current position.
    void DRAWLINE();
    // One line down without queuing anything.
    void ADDLINESPACE();
    void DOPRINTFRAME();
    // Prints the next page of the queue; true while more pages follow.
    bool PRINTEREXPOSE(int pageRequest);
    // Starts the job (the printer class's start).
    bool START() { return start(); }
    // Destroys the printing device and drops the queue and the fonts.
    void DESTROY();

    // Taken only when greater than 0 and less than the right margin (200); answers the left
    // margin in force.
    int LEFTMARGIN(int margin);
    int LEFTMARGIN() const { return leftMargin_; }
    void OVERMARGIN(int v) { overMargin_ = v; }
    void LINETHICK(int v) { lineThick_ = v; }
    void PRINTFRAME(bool on) { printFrame_ = on; }
    int PAGENUMBER() const { return pageNumber_; }
    bool NEWPAGE() const { return newPage_; }

    // State, for tests and callers that lay out around the queue.
    const std::vector<Entry>& queue() const { return queue_; }
    int lineHeight() const { return lineHeight_; }
    int lineThick() const { return lineThick_; }
    int currentY() const { return currentY_; }
    int topLimit() const { return topLimit_; }
    int bottomLimit() const { return bottomLimit_; }
    int rightLimit() const { return rightLimit_; }
    int overMargin() const { return overMargin_; }

protected:
    bool printerExpose(int page) override { return PRINTEREXPOSE(page); }

private:
    SUPERPRINTER(std::string jobName, bool deviceGiven,
                 std::unique_ptr<report::PrintingDevice>&& device);

    struct FontEntry {
        std::string key;
        gui::Font font;
    };
    void enqueue(std::string text);
    void advance();
    void drawRule(gui::Point at);
    void readCanvas();
    int measureLineHeight() const;

    std::vector<FontEntry> fonts_;
    std::vector<Entry> queue_;
    int currentFont_ = 1;
    int canvasHeight_ = 0;
    int canvasBottom_ = 0;
    int leftMargin_ = 200;
    int rightMargin_ = 200;
    int topLimit_ = 0;
    int bottomLimit_ = 0;
    int rightLimit_ = 0;
    int lineHeight_ = 0;
    int topMargin_ = 150;
    int bottomMargin_ = 150;
    int currentY_ = 0;
    int pageNumber_ = 1;
    bool newPage_ = false;
    std::size_t nextEntry_ = 0;
    int overMargin_ = 30;
    int lineThick_ = 2;
    bool printFrame_ = false;
};

}  // namespace fw
