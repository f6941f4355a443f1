#pragma once
// What every printout of the program shares: the words and formats of printed values, the
// print date of the footers, the texts printed the same way everywhere (broker mandate,
// password mask, memo lines), the start of a job (print, preview, PDF, recorder runs), the
// room test of a page, the page flow that breaks long blocks over pages with the one message
// when nothing fits, and the positioning on a page by number (PRINTSETPAGE).
//
// Positions are centimetres (unit of measure 2), rows from the top and columns from the left of
// the print area.
//
// One pagination. A report lays its pages out the same way whether the device draws them or
// only runs through them to reach a later page: while a report positions itself the device
// keeps whatever is drawn off the output, so a report draws (and moves its cursor) exactly as
// on a drawn page, and page n reached by positioning is page n of a full run.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/pagewalk.h"
#include "framework/printdate.h"
#include "platform/report/pagetarget.h"
#include "platform/report/printerdevice.h"
#include "platform/runtime/date.h"

namespace dbf {
class DbServer;
}
namespace fw {
class RPPRINTER;
class PageCallbacks;
}  // namespace fw
namespace gui {
class Window;
}

namespace reports {

// --- printed values ---------------------------------------------------------------------------

// The currency word printed before the amounts of one record, from the record's own WAEHRUNG:
// "EUR" for euro (any case, also "EURO"), "DM" for a record kept in DM ("DEM", "DM"), "ATS" for
// one kept in schillings, any other code as itself. A record without a currency is in the
// installation's own currency: `national` ("ATS" in an Austrian installation, else "DM").
std::string currencyWord(std::string_view waehrung, std::string_view national = "DM");
// The national currency word of the running program: "ATS" when its display currency is the
// schilling or its country Austria, else "DM".
std::string nationalCurrencyWord();

// "Druck: " and the date as "12. Dezember 2026" (day without leading zero, month in full), for
// a given day or today; the commission program's printouts print it too.
using fw::printDateText;

// A date as day.month.four-digit year; nothing for the empty date, which a printout leaves
// blank.
std::string dateText(rt::Date date);
// A day and its time as a printout names them: "10.12.2026  14:30 Uhr"; without a time (a
// stored time of blanks and a colon) the day alone; without either nothing.
std::string dayAndTimeText(std::string_view day, std::string_view storedTime);
// The parts that are not blank, trimmed and joined by "; " ("4711; 0815", "4711" or nothing).
std::string filledList(std::initializer_list<std::string_view> parts);
// "Ja" or "Nein".
std::string yesNo(bool value);
// A number in a width and decimals, right-aligned (rounded half away from zero), with the
// decimal comma and thousands point every printout shows (rt::germanAmountStr).
std::string numberText(double value, int width, int decimals);

// Values of a field of a table's current record, formatted by the field's own definition.
// A field that the table does not have prints as blank text (and zero, "Nein", empty date).
class FieldFormat {
public:
    explicit FieldFormat(dbf::DbServer& table) : table_(table) {}

    // The field as stored: a text with its trailing blanks; other types in their printed form.
    std::string text(std::string_view field) const;
    // Trimmed on both sides.
    std::string trimmed(std::string_view field) const;
    // A number in the field's own width and decimals, right-aligned, as rt::germanAmountStr shows
    // it.
    std::string number(std::string_view field) const;
    // The number without blanks.
    std::string bare(std::string_view field) const;
    // The currency word, one blank and the number (or a text field as stored).
    std::string amount(std::string_view field, std::string_view word) const;
    // The currency word, one blank and the amount with two decimals in 12 places (the fields
    // of fees and surcharges keep no cents of their own, but a printed amount shows them).
    std::string wholeAmount(std::string_view field, std::string_view word) const;
    std::string date(std::string_view field) const;
    std::string yesNo(std::string_view field) const;
    // The number formatted with a picture ("9,999,999.99" prints "1.234,50").
    std::string picture(std::string_view field, std::string_view picture) const;

    double value(std::string_view field) const;
    // The table has the field and it holds a number.
    bool isNumber(std::string_view field) const;
    bool logic(std::string_view field) const;
    rt::Date dateValue(std::string_view field) const;

private:
    dbf::DbServer& table_;
};

// --- texts every printout prints the same way --------------------------------------------------

// The long text of a broker-mandate code (MAKLERAUF); the empty text for an unknown code.
std::string MAKLERAUFTRAGTEXT(std::string_view code);

// Fields that hold a password: no list prints them as a column, and a sheet prints the mask
// instead of what is stored.
bool isPasswordField(std::string_view field);
inline constexpr std::string_view kPasswordMask = "********";
// What a sheet prints for a stored password: the mask, or `whenEmpty` when none is stored.
std::string passwordMask(std::string_view stored, std::string_view whenEmpty = {});

// Memos and notes word-wrapped into lines of at most `width` characters (not bytes): a line
// ends at a line break (CR LF, LF or CR) or at the last blank that keeps it within the width,
// the blank at the break dropped; a word longer than the width is cut. Blanks and line breaks
// at the end of the text make no lines.
std::vector<std::string> memoLines(std::string_view text, std::size_t width);

// --- tables a printout opens itself ------------------------------------------------------------

// A table opened shared and read-only for one printout, with its indexes in the order given
// (the first is the controlling order), closed when it goes. A table or index that cannot be
// opened is reported through the program's error handler; the table then reads blank.
class ReadTable {
public:
    ReadTable(std::string_view folder, std::string_view name,
              std::initializer_list<std::string_view> indexes = {});
    ~ReadTable();
    ReadTable(const ReadTable&) = delete;
    ReadTable& operator=(const ReadTable&) = delete;

    dbf::DbServer& operator*() const { return *table_; }
    dbf::DbServer* operator->() const { return table_.get(); }
    bool isOpen() const { return open_; }

private:
    std::unique_ptr<dbf::DbServer> table_;
    bool open_ = false;
};

// --- detail rows --------------------------------------------------------------------------------

// Finds the row of a contract in a table whose controlling order begins with the customer
// number: seeks the customer and looks at every row of that customer (however many) for the
// contract number. Not found, the table stands at its end, so that every field reads blank.
bool seekCustomerRow(dbf::DbServer& table, std::string_view customer, double contractNumber);
// Finds the first row of a contract in a table whose controlling order is the contract number.
// Not found, the table stands at its end.
bool seekContractRows(dbf::DbServer& table, double contractNumber);
// Puts the table at its end (every field reads blank).
void toBlankRow(dbf::DbServer& table);

// --- room and page flow -------------------------------------------------------------------------

// The room test of every printout: whether `height` centimetres below `row` still lie inside
// the print area (a line needs one centimetre below its row).
bool roomAt(const fw::RPPRINTER& device, double row, double height = 1.0);
// The same below the current row.
bool hasRoom(const fw::RPPRINTER& device, double height = 1.0);

// The page head of the sheets: the title in "Courier New" 14 bold at row 0, then the body font
// (face, 10 points) one row below it.
void drawSheetHeader(fw::RPPRINTER& device, const std::string& title, std::string_view bodyFace);
// The page foot of the sheets in "Arial" 8: "angelegt: <created> geändert: <changed>" in a box
// 10 cm wide and the print date right-aligned, both at the footer row.
void drawSheetFooter(fw::RPPRINTER& device, std::string_view created, std::string_view changed);

// The footer row: half a line of the current font below the print area.
double footerRow(const fw::RPPRINTER& device);
// The print date ("Druck: ..."), right-aligned in a box `width` wide from column 0 at the
// footer row, in the current font, and the firm's line under it (drawFirmLine).
void drawPrintDate(fw::RPPRINTER& device, double width);

// The firm on every printout: its sender line ("name · street · postcode town") from the firm
// settings of the running program's folders; empty when the settings hold none.
std::string firmLine();
// The firm's line at column 0, one line of the current font under `row` (the footer row by
// default), so that whoever reads a page knows whose it is.
void drawFirmLine(fw::RPPRINTER& device, std::optional<double> row = {});

// A flow of blocks laid out page by page. Each block is drawn at the cursor when there is room
// for it; a block that does not fit goes to the next page, where the block's group heading (the
// table header of a list, "Notizen:" of notes) is drawn again before it. A block may ask for a
// page of its own (a stage of a section). The flow keeps its place between pages.
class PageFlow {
public:
    using Draw = std::function<void(fw::RPPRINTER&)>;
    // Room a block needs below the current row (it may select the fonts it measures with).
    using Measure = std::function<double(fw::RPPRINTER&)>;

    enum class Fill {
        Complete,     // every block is on a page
        NextPage,     // more follows on the next page
        NothingFits,  // the page took no block at all: the flow cannot go on
    };

    // A heading drawn again at the top of a page that continues its group; returns its number.
    int addHeading(Draw draw);
    // A block; `group` is the number of its heading (-1: none).
    void add(Draw draw, Measure room, int group = -1, bool newPage = false);
    // Room for `rows` rows of the current font after a gap, below the current row.
    static Measure rows(double gap, int rows = 1);

    // Draws blocks from the current place while they fit.
    Fill fill(fw::RPPRINTER& device);
    // Back to the first block (the blocks stay).
    void rewind() { next_ = 0; }
    // On from the block at `position` (one that position() answered before).
    void resume(std::size_t position) {
        next_ = position < blocks_.size() ? position : blocks_.size();
    }
    void clear();
    bool complete() const { return next_ >= blocks_.size(); }
    bool empty() const { return blocks_.empty(); }
    std::size_t size() const { return blocks_.size(); }
    std::size_t position() const { return next_; }

private:
    struct Block {
        Draw draw;
        Measure room;
        int group = -1;
        bool newPage = false;
    };
    std::vector<Block> blocks_;
    std::vector<Draw> headings_;
    std::size_t next_ = 0;
};

// Tells the user once per job that a page of the report holds nothing (a print area too small
// for a single line) and that printing stops there. A report's body then ends the job (-2)
// instead of asking for the same empty page again and again.
void reportPageTooSmall(gui::Window* owner, bool& alreadyTold);

// --- the job ------------------------------------------------------------------------------------

// How a report's job runs on the device.
struct JobFrame {
    std::string jobName;  // "rptListe"
    std::string title;    // "Report Adressen"
    // Preview as a child window of the main window (kind 1) instead of the modal dialog.
    bool childPreview = false;
    std::optional<double> leftMargin;  // centimetres
    bool landscape = false;
    // The child preview's own window class (the kit's window when left out).
    report::PreviewWindowFactory previewWindow = {};
};

// Centimetres, the frame's orientation and margins.
void setUpDevice(fw::RPPRINTER& device, const JobFrame& frame);
// The job of a report's constructor: mode 1 prints, mode 2 previews, any other mode and a
// device that is not valid do nothing. True when a job ran.
bool startJob(gui::Window* owner, fw::PageCallbacks& report, int mode, const JobFrame& frame);
// The whole job into a target (tests, recorder runs); `adjust` may change the device after the
// frame set it up.
bool runJob(fw::PageCallbacks& report, const JobFrame& frame, report::PageTarget& target,
            report::OutputKind kind, const std::function<void(fw::RPPRINTER&)>& adjust = {},
            gui::Window* owner = nullptr);
// The whole job into a PDF file; false with a German message in *error when it fails.
bool exportJobPdf(fw::PageCallbacks& report, const JobFrame& frame, const std::string& path,
                  std::string* error = nullptr, gui::Window* owner = nullptr);

// --- positioning on a page ----------------------------------------------------------------------

// PRINTSETPAGE of every report goes through the framework's one page walk.
using fw::PageWalk;
using fw::runToPage;

}  // namespace reports
