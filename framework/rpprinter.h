#pragma once
// RPPRINTER: the printer device through which every report and letter draws.
//
// A report creates the device with its owner window and itself (the page callbacks), sets the
// unit of measure (the program's reports use centimetres, code 2), margins or landscape where
// it needs them, and starts PRINT or PRINTPREVIEW. The device then calls the report's page
// methods (PageCallbacks) and the report draws through the operations below. The page loop,
// the paper and the outputs (printer, preview, PDF, recorder) are the report kit's device
// underneath (report::PrinterDevice).
//
// Units. Positions and sizes are in the unit of measure (1 inch, 2 centimetre, 3 millimetre,
// 4 character cell, 5 device unit; any other code behaves as 5 for positions and as inches for
// margins), rows from the top and columns
// from the left edge of the print area. The device works in device units, 600 per inch in both
// directions; conversion to device units rounds half away from zero, conversion back is
// unrounded, and the operations run in the order multiply, then divide. Character cells are
// the average character width across and the line height down; the margins are kept in inches.
//
// The text cursor (PROW, PCOL) is kept in device units. It moves only by its assigns, by
// TEXTOUT and DRAWTEXT, and by the two page callbacks that set it to row 0, column 0: the
// device's set-page callback (before the report positions itself on a page) and its header
// callback. Body and footer continue where the header left it.
//
// Output guard. TEXTOUT, DRAWTEXT, GETTEXTLENGTH and the drawing operations do nothing (and
// GETTEXTLENGTH answers 0) unless the device is printing, previewing or exporting; GETTEXTFACE
// answers only while printing or previewing.
//
// Arguments that the program may leave out are std::optional (or have defaults); left out,
// a position takes the cursor.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/color.h"
#include "platform/report/previewwindow.h"
#include "platform/report/printerdevice.h"
#include "platform/runtime/value.h"

namespace report {
class DeviceFont;
}

namespace fw {

class DIBMP;
class RPPRINTER;
class RTF;

// The kit's child preview window; a report's own preview window derives from it.
using RPPRINTPREVIEWMDI = report::PreviewChildWindow;

// The page methods a report offers its device. The device calls, per job: PRINTSTART once;
// for each page PRINTSETPAGE (the page wanted), PRINTPAGEHEADER and PRINTPAGEBODY with the
// draw flag true, PRINTPAGEFOOTER; another page while the body answers -1; PRINTEND once.
// What a report draws inside PRINTSETPAGE (replaying earlier pages with the flag false) stays
// off the output. A preview runs the pages once to show them and, when the user prints from
// it, once more from page 1 with INPRINT true; PRINTEND comes when the preview has closed.
class PageCallbacks {
public:
    virtual ~PageCallbacks();
    virtual long PRINTSTART(RPPRINTER& device);
    // The page number reached. The default answers the page wanted: a report without
    // positioning of its own simply goes on.
    virtual long PRINTSETPAGE(RPPRINTER& device, long page);
    virtual long PRINTPAGEHEADER(RPPRINTER& device, bool draw);
    // -1 while further pages follow, -2 after the last page.
    virtual long PRINTPAGEBODY(RPPRINTER& device, bool draw) = 0;
    virtual long PRINTPAGEFOOTER(RPPRINTER& device);
    virtual long PRINTEND();
};

// Units of measure.
namespace unit {
inline constexpr int Inch = 1;
inline constexpr int Centimetre = 2;
inline constexpr int Millimetre = 3;
inline constexpr int CharacterCell = 4;
inline constexpr int DeviceUnit = 5;
}  // namespace unit

class RPPRINTER : public report::PrinterDevice {
public:
    // INIT: the owner window and the report; switches the kit's page selection off and makes
    // the initial font (Arial, 12 points). The report must outlive the device.
    RPPRINTER(gui::Window* owner, PageCallbacks& report);
    ~RPPRINTER() override;

    // Deletes the font (also done by the destructor).
    void AXIT();

    // --- units and font ---------------------------------------------------------------------
    void UNITOFMEASURE(int code) { unit_ = code; }
    RPPRINTER& SETFONT(std::string_view face, double pointSize, bool bold = false,
                       bool italic = false, bool underline = false, int orientation = 0,
                       int escapement = 0);
    double AVGCHARWIDTH() const;
    double AVGCHARHEIGHT() const;

    // --- cursor -----------------------------------------------------------------------------
    double PROW() const;
    void PROW(double row);
    double PCOL() const;
    void PCOL(double column);
    double NEXTPROW() const;

    // --- print area and margins ---------------------------------------------------------------
    double PRINTAREAWIDTH() const;
    double PRINTAREALENGTH() const;
    int LOGPRINTAREAWIDTH() const { return logPrintAreaWidth(); }
    int LOGPRINTAREALENGTH() const { return logPrintAreaLength(); }
    double TOPMARGIN() const;
    void TOPMARGIN(double margin);
    double LEFTMARGIN() const;
    void LEFTMARGIN(double margin);
    double BOTTOMMARGIN() const;
    void BOTTOMMARGIN(double margin);
    double RIGHTMARGIN() const;
    void RIGHTMARGIN(double margin);

    // --- text -------------------------------------------------------------------------------
    // One line of text with its top at the row: alignment 2 puts its right end at the column,
    // 1 its centre, anything else its left end. Afterwards PROW is the row and PCOL the column
    // plus the text's width (also for right and centred text).
    RPPRINTER& TEXTOUT(std::optional<double> row, std::optional<double> column,
                       std::string_view text, int alignment = 0,
                       std::optional<gui::Color> color = {},
                       std::optional<gui::Color> background = {});
    // Text laid out in a box (height default AVGCHARHEIGHT, width default AVGCHARWIDTH × the
    // number of characters). alignment: 1 centred, 2 right, 4 vertically centred, anything
    // else left. wrap (the last flag, true in almost every report) breaks the text into lines
    // at blanks to fit a width the caller gave; false, or a width left to the default, breaks
    // lines only at line ends. A text that needs
    // more lines than the box holds continues below it: nothing is cut off. A figure (a count,
    // an amount, a rate) wider than the width given is never broken or run over the box's
    // neighbours: it stands on one line as FIGUREOUT puts it in a cell of the box's width.
    // Afterwards PROW is the top of the box's last line (of the last text line where the text ran
    // longer) and PCOL the box's right edge. The text is drawn in the colour of the seventh
    // argument (black when left out; the callers pass black).
    RPPRINTER& DRAWTEXT(std::optional<double> row = {}, std::optional<double> column = {},
                        std::string_view text = {}, std::optional<double> height = {},
                        std::optional<double> width = {}, int alignment = 0,
                        std::optional<gui::Color> seventh = {},
                        std::optional<gui::Color> background = {}, bool wrap = false);
    // A figure of the printout (a count, a sum) in a cell `width` wide whose right end
    // (alignment 2), centre (1) or left end (anything else) is at the column, as TEXTOUT puts
    // it. A figure the cell does not hold in the current font is drawn whole in the largest
    // smaller size of it, by half points down to kSmallestFigurePoints, that the cell holds, on
    // the line the other texts of the row stand on; one that not even that holds is marked
    // "***". Nothing of a figure is cut, and none runs over its neighbours. The font is the
    // caller's again afterwards, and PROW is the row.
    RPPRINTER& FIGUREOUT(std::optional<double> row, std::optional<double> column,
                         std::string_view figure, double width, int alignment = 2);
    static constexpr double kSmallestFigurePoints = 6;
    double GETTEXTLENGTH(std::string_view text) const;
    // The face of the current font: the face asked for when its installed stand-in is in use,
    // else the family the font system substituted; at most 79 characters.
    std::string GETTEXTFACE() const;

    // --- drawing ----------------------------------------------------------------------------
    // Pen width in device units; a non-solid pen of width 1 is drawn with width 0 (thinnest).
    RPPRINTER& DRAWLINE(std::optional<double> row1 = {}, std::optional<double> column1 = {},
                        std::optional<double> row2 = {}, std::optional<double> column2 = {},
                        int penWidth = 1, int penStyle = 0, std::optional<gui::Color> color = {});
    // The rectangle includes its lower and right edges. brushStyle left out: not filled.
    RPPRINTER& DRAWRECTANGLE(std::optional<double> row1 = {}, std::optional<double> column1 = {},
                             std::optional<double> row2 = {}, std::optional<double> column2 = {},
                             int penWidth = 1, int penStyle = 0,
                             std::optional<gui::Color> color = {},
                             std::optional<int> brushStyle = {},
                             std::optional<gui::Color> fill = {});
    RPPRINTER& DRAWELLIPSE(std::optional<double> row1 = {}, std::optional<double> column1 = {},
                           std::optional<double> row2 = {}, std::optional<double> column2 = {},
                           int penWidth = 1, int penStyle = 0, std::optional<gui::Color> color = {},
                           std::optional<int> brushStyle = {}, std::optional<gui::Color> fill = {});
    // A picture file. The extents: height and width on the page (one left out follows the
    // picture's proportions; both left out: its own size), then a height and width the
    // picture is shrunk to fit into, keeping its proportions. A file that cannot be read is
    // left out; the program's log (os::logNote) gets "Bild nicht lesbar: <name> (<reason>)".
    RPPRINTER& DRAWBMP(std::optional<double> row, std::optional<double> column,
                       const std::string& fileName, std::optional<double> extent1 = {},
                       std::optional<double> extent2 = {}, std::optional<double> extent3 = {},
                       std::optional<double> extent4 = {}, const rt::Value& further = {});
    // NOLINTNEXTLINE(bugprone-reserved-identifier): the program's own name
    RPPRINTER& _DRAWBMP(std::optional<double> row, std::optional<double> column, DIBMP& bitmap,
                        std::optional<double> extent1 = {}, std::optional<double> extent2 = {},
                        std::optional<double> extent3 = {}, std::optional<double> extent4 = {},
                        const rt::Value& further = {});
    // An RTF file in a box (height left out: to the bottom of the print area; width: to its
    // right edge), from character `further` (1 = the start). A file that cannot be read is
    // left out; the program's log gets "RTF-Datei nicht lesbar: <name>" and the reason.
    RPPRINTER& DRAWRTF(std::optional<double> row, std::optional<double> column,
                       const std::string& fileName, std::optional<double> height = {},
                       std::optional<double> width = {}, std::optional<long> further = {});
    // flag false lays the text out without drawing it.
    // NOLINTNEXTLINE(bugprone-reserved-identifier): the program's own name
    RPPRINTER& _DRAWRTF(std::optional<double> row, std::optional<double> column, RTF& rtf,
                        std::optional<double> height = {}, std::optional<double> width = {},
                        std::optional<long> further = {}, std::optional<bool> flag = {});

    // A brush description for a style code (-2 hollow, -1 solid, 0..5 hatch) and colour.
    struct Brush {
        int style = -2;
        gui::Color color;
    };
    // NOLINTNEXTLINE(bugprone-reserved-identifier): the program's own name
    static Brush _RPCREATEBRUSH(int style, gui::Color color);

    // --- page callbacks of the device ---------------------------------------------------------
    // Cursor to 0, 0, then the report's PRINTSETPAGE.
    long CALLPRINTSETPAGE(long page);
    // Cursor to 0, 0, then the report's PRINTPAGEHEADER (draw flag true).
    long CALLPRINTPAGEHEADER();

    // --- the kit device's operations, passed through -------------------------------------------
    bool ISVALID() const { return isValid(); }
    void LANDSCAPE(bool on) { setLandscape(on); }
    void PAPERSIZE(int code) { setPaperSize(code); }
    long CURRENTPAGENUMBER() const { return currentPageNumber(); }
    bool INPRINT() const { return inPrint(); }
    bool INPREVIEW() const { return inPreview(); }
    bool INEXPORT() const { return inExport(); }
    // Print(job name, print-file name, caption, progress text, two options): asks for the
    // printer and prints; the caption names the PDF file the print dialog offers. The options
    // are accepted and have no effect.
    bool PRINT(std::string_view jobName, std::string_view printFile = "PRINT.PRN",
               std::string_view caption = {}, std::string_view progressText = "Drucken...",
               bool option1 = false, bool option2 = false);
    // PrintPreview(...): kind 1 shows the preview as a child window of the main window (of the
    // class windowClass makes, else RPPRINTPREVIEWMDI); otherwise the modal preview dialog.
    // Returns when the job has ended (the preview closed). The three options and the ninth
    // argument are accepted and have no effect.
    bool PRINTPREVIEW(std::string_view jobName, std::string_view printFile = "PRINT.PRN",
                      std::string_view title = {}, std::string_view progressText = "Drucken...",
                      bool option1 = false, bool option2 = false, bool option3 = false,
                      std::optional<int> kind = {}, const rt::Value& ninth = {},
                      report::PreviewWindowFactory windowClass = {});

    // --- internal conversions (device units) --------------------------------------------------
    // The program's own names.
    // NOLINTBEGIN(bugprone-reserved-identifier)
    void _CREATEFONT();
    long _XLATEHUNITOFMEASURE2LOGICAL(double value) const;
    long _XLATEVUNITOFMEASURE2LOGICAL(double value) const;
    double _XLATEHLOGICAL2UNITOFMEASURE(double units) const;
    double _XLATEVLOGICAL2UNITOFMEASURE(double units) const;
    double _XLATEHUNITOFMEASURE2INCHES(double value) const;
    double _XLATEVUNITOFMEASURE2INCHES(double value) const;
    double _XLATEHINCHES2UNITOFMEASURE(double inches) const;
    double _XLATEVINCHES2UNITOFMEASURE(double inches) const;
    // NOLINTEND(bugprone-reserved-identifier)

    // The current font (the font handle).
    const report::DeviceFont& deviceFont() const;
    // Average character width and line height in device units.
    int avgCharWidthUnits() const { return avgCharWidth_; }
    int lineHeightUnits() const { return lineHeight_; }
    int prowUnits() const { return row_; }
    int pcolUnits() const { return column_; }
    PageCallbacks& reportOwner() const { return report_; }

protected:
    long callPrintStart() override;
    long callPrintSetPage(int page) override;
    long callPrintPageHeader() override;
    long callPrintPageBody() override;
    long callPrintPageFooter() override;
    long callPrintEnd() override;

private:
    long toUnits(double value, bool horizontal) const;
    double fromUnits(double units, bool horizontal) const;
    double toInches(double value, bool horizontal) const;
    double fromInches(double inches, bool horizontal) const;
    void textComment(std::int32_t marker, int align, int x, int y, int w, int h);
    // TEXTOUT of a text already measured: width, its width in the current font.
    RPPRINTER& textOut(double row, double column, std::string_view text, int width, int alignment,
                       std::optional<gui::Color> color, std::optional<gui::Color> background);
    // The largest size of the current font below its own, by half points down to
    // kSmallestFigurePoints, in which the figure takes no more than `cell` device units;
    // nullptr when none does.
    std::unique_ptr<report::DeviceFont> smallerFigureFont(std::string_view figure, int cell) const;
    RPPRINTER& drawShape(bool ellipse, std::optional<double> row1, std::optional<double> column1,
                         std::optional<double> row2, std::optional<double> column2, int penWidth,
                         int penStyle, std::optional<gui::Color> color,
                         std::optional<int> brushStyle, std::optional<gui::Color> fill);

    PageCallbacks& report_;
    int unit_ = unit::Inch;
    std::string face_ = "Arial";
    double pointSize_ = 12.0;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    int escapement_ = 0;
    int orientation_ = 0;
    // Made by _CREATEFONT; AXIT deletes it and the next use makes it again.
    mutable std::unique_ptr<report::DeviceFont> font_;
    int avgCharWidth_ = 0;
    int lineHeight_ = 0;
    int row_ = 0;
    int column_ = 0;
};

}  // namespace fw
