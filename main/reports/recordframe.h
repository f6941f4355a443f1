#pragma once
// What the record sheets and letters share beyond the report frame: the texts every one of them
// prints the same way and a report of records laid out as lines through the frame's page flow
// (PageFlow), so that a record's rows break over as many pages as they need.
//
// The page flow. A record (an insurer row, a broker, a claim, a letter) is a list of lines; a
// page draws the lines of the page top (title rows, blocks every page repeats) and then as many
// lines of the record as fit, and the next page goes on with the first line that did not fit.
// The same code runs whether a page is drawn or only passed over to reach a later one (the
// device keeps what is drawn while passing over off the output), so passing over counts
// exactly the pages that printing makes. A page on which not one line of the record fits ends
// the job with a message instead of repeating the same page without end.
//
//   rewind ──► build record ──► page: top lines, record lines that fit ──┐
//                  ▲                    ▲         lines left: next page ─┘
//                  │                    └──────────────────────────────────
//                  └── all lines drawn: recordDone, advance (none left: last page)

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/rpprinter.h"
#include "framework/tablefolders.h"
#include "main/reports/reportframe.h"
#include "platform/gui/color.h"
#include "platform/report/pagetarget.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}

namespace reports {

// --- texts -------------------------------------------------------------------------------------

// The date as dd.mm.yyyy; the empty date as blanks of that width.
std::string dateText(const rt::Value& value);
// The record sheets' address line: country trimmed, two blanks unless it is empty, postcode as
// stored, two blanks, town as stored.
std::string sheetAddressLine(std::string_view land, std::string_view plz, std::string_view ort);
// The letters' town line: country and a blank (left out without a country), postcode, a blank,
// town, each trimmed.
std::string townLine(std::string_view land, std::string_view plz, std::string_view ort);
// An element of a choice array counts only when it is the logical true (from 1).
bool choiceSet(const rt::Value& choice, std::size_t element);

// --- the page flow -------------------------------------------------------------------------------

struct Cell {
    double column = 0;
    std::string text;
    std::optional<double> width;  // centimetres; the device's default when left out
    int alignment = 0;
    gui::Color color = gui::colors::black;
    std::optional<gui::Color> background;  // an opaque band behind the text
};

struct FontChoice {
    std::string face = "Arial";
    double size = 10;
    bool bold = false;
};

// One printed row: its cells stand on one row, `gap` centimetres below the next row (or on the
// row of the last line with sameRow). keepWithNext holds it on one page with the line after it.
struct Line {
    double gap = 0;
    bool sameRow = false;
    FontChoice font;
    std::vector<Cell> cells;
    bool keepWithNext = false;
    // The gap counts from the row of the last line instead of the next row.
    bool fromRow = false;
    // The line starts a page of its own (a section that takes a page).
    bool newPage = false;
};

class RowFlow {
public:
    void clear();
    Line& add(double gap, FontChoice font, std::vector<Cell> cells);
    Line& addSameRow(FontChoice font, std::vector<Cell> cells);
    std::size_t size() const { return lines_.size(); }
    std::size_t next() const { return next_; }
    bool done() const { return next_ >= lines_.size(); }
    const std::vector<Line>& lines() const { return lines_; }
    Line& line(std::size_t i) { return lines_.at(i); }

    // Draws from the next line on while the lines fit (the row of the last drawn line plus 1 cm
    // within the print area; a kept-together run counts its further lines too). Returns the
    // number of lines drawn.
    int place(fw::RPPRINTER& device);
    // Draws every line, whatever the room (the few lines on top of a page).
    void placeAll(fw::RPPRINTER& device);
    // A kept-together run is measured exactly (each line's gap and height, a boxed text by the
    // rows it wraps into) instead of by the one centimetre of its first line; for letters whose
    // closing block must stand whole on a page.
    void measureExactly(bool on) { exact_ = on; }

private:
    static void draw(fw::RPPRINTER& device, const Line& line);
    double exactRoom(fw::RPPRINTER& device, std::size_t first, std::size_t last) const;
    std::vector<Line> lines_;
    std::size_t next_ = 0;
    bool exact_ = false;
};

// A report of records, each drawn by the page flow. The device's page protocol (set page,
// header, body) is implemented here once; a report names its records and their lines.
class FlowReport : public fw::PageCallbacks {
public:
    long PRINTSTART(fw::RPPRINTER& device) override;
    // Rewinds for page 1 or an earlier page, else passes over the pages up to the one wanted.
    long PRINTSETPAGE(fw::RPPRINTER& device, long page) override;
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;

protected:
    // To the first record of the run (also at every restart).
    virtual void rewind() = 0;
    // No record left to print.
    virtual bool atEnd() = 0;
    // On to the next record of the run; false when the run ends.
    virtual bool advance() = 0;
    // The lines of the current record.
    virtual void buildRecord(RowFlow& flow) = 0;
    // The lines on top of each page of the current record (after the page header); page is the
    // page within the record from 1, position the first record line this page draws.
    virtual void pageTop(RowFlow& top, int page, std::size_t position);
    // All lines of the record are drawn (letters register here).
    virtual void recordDone(fw::RPPRINTER& device, bool draw);
    // The body of a page that holds no record (the run is empty).
    virtual void emptyPage(fw::RPPRINTER& device);

    int pageOfRecord() const { return pageOfRecord_; }

private:
    void resetRun();
    RowFlow flow_;
    bool told_ = false;
    bool built_ = false;
    int pageOfRecord_ = 0;
};

// --- letters -------------------------------------------------------------------------------------

// The insurer category of a line of insurance, by which the insurer lists are keyed:
// "Kranken-PKV" KV, "Leben"/"Rente" LV, "Bausparen" Bausp, "Fonds" Invest, anything else Sach.
std::string insurerCategory(std::string_view versSparte);

// Four address lines of an insurer; all empty when the insurer has no row.
struct InsurerAddress {
    bool found = false;
    std::string name1;
    std::string name2;
    std::string street;
    std::string town;
    std::string agency1;  // the managing office's agency numbers, trimmed
    std::string agency2;
};
// The first row of the table with the insurer's name and category (trimmed, exact), the whole
// table read; the head-office fields (HV...) or the managing-office fields (VS...).
InsurerAddress insurerAddressIn(const std::string& tablePath, std::string_view gesell,
                                std::string_view category, bool headOffice);
// The head office from the insurer lists themselves: the shipped Gesell.dbf (address-data
// folder), then the firm's own GesellEi.dbf (program folder). Nothing is written.
InsurerAddress headOfficeOf(const fw::TableFolders& folders, std::string_view gesell,
                            std::string_view category);
// The managing office of GesellA.dbf (address-data folder).
InsurerAddress managingOfficeOf(const fw::TableFolders& folders, std::string_view gesell,
                                std::string_view category);
// The firm's letterhead line ZEILE1 of Steuer.dbf (address-data folder).
std::string letterheadLine(const fw::TableFolders& folders);

// The page head and foot of the letters: no title, no date, no page number. A letter the firm
// writes carries the firm's letterhead on its first page; one written in the customer's name
// (fromFirm false) has the customer's sender block in its text instead.
void drawLetterHeader(fw::RPPRINTER& device, bool fromFirm = true);
void selectLetterFooter(fw::RPPRINTER& device);

// One row of the document register DokVW.dbf for a printed letter.
struct RegisterEntry {
    std::string origin;  // DURSPRUNG
    std::string adressnr;
    std::string gesell;
    std::string kunde;
    std::string versSparte;
    std::string title;               // DOKTITEL
    std::string dispatch = "Brief";  // VERSANDART
};
// Appends the row under the next document number (DATUM today); the number. When the register
// cannot be opened or numbered the user is told so in German, naming the file, and nothing is
// returned; the letter itself is printed all the same.
std::optional<std::uint32_t> registerLetter(const fw::TableFolders& folders,
                                            const RegisterEntry& entry);
// The same without a word: why it was not entered, in German naming the file, goes to why.
std::optional<std::uint32_t> enterLetter(const fw::TableFolders& folders,
                                         const RegisterEntry& entry, std::string& why);
// "Der Brief wurde nicht in das Dokumentenregister eingetragen." with the reason.
void tellLetterNotRegistered(const std::string& why);

}  // namespace reports
