// What record sheets and letters share: texts printed alike, a record's lines flowing over pages.
#include "main/reports/recordframe.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

#include "framework/firmname.h"
#include "main/contracts/insurercategory.h"
#include "main/documents/register.h"
#include "main/shell/programvariables.h"
#include "main/shell/usererrortext.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tabletext.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace reports {

// --- texts -------------------------------------------------------------------------------------

std::string dateText(const rt::Value& value) {
    // The type is tested before asDate() is called, so nil and values of other types print as ten
    // blanks too, and the column keeps its width.
    if (!value.isDate() || value.asDate().isEmpty()) return std::string(10, ' ');
    return rt::dtoc(value.asDate());
}

// "D", "80331", "Ulm" give "D  80331  Ulm"; without a country the line starts with the postcode.
// Padding stored in the postcode stays and widens the distance to the town.
std::string sheetAddressLine(std::string_view land, std::string_view plz, std::string_view ort) {
    const std::string country = rt::trim(land);
    return country + (country.empty() ? "" : "  ") + std::string(plz) + "  " + std::string(ort);
}

// "D", "80331 ", "Ulm" give "D 80331 Ulm". The blank between postcode and town is always set, so
// three empty parts give one blank, not an empty text.
std::string townLine(std::string_view land, std::string_view plz, std::string_view ort) {
    const std::string country = rt::alltrim(land);
    return (country.empty() ? std::string() : country + " ") + rt::alltrim(plz) + " " +
           rt::alltrim(ort);
}

bool choiceSet(const rt::Value& choice, std::size_t element) {
    // Element 0 is refused here because element - 1 would wrap round to a huge index further down;
    // an element past the end or of another type counts as not chosen.
    if (!choice.isArray() || !choice.asArray() || element == 0) return false;
    const rt::Array& a = *choice.asArray();
    return element <= a.size() && a[element - 1].isLogic() && a[element - 1].asLogic();
}

// --- the page flow -------------------------------------------------------------------------------

void RowFlow::clear() {
    // exact_ is left as it is, so the way of measuring stays in force for the next record built
    // into the same flow.
    lines_.clear();
    next_ = 0;
}

// The caller sets keepWithNext, fromRow or newPage through the returned reference. Use it before
// the next add: the vector may move its lines when it grows.
Line& RowFlow::add(double gap, FontChoice font, std::vector<Cell> cells) {
    lines_.push_back(Line{gap, false, std::move(font), std::move(cells), false, false});
    return lines_.back();
}

Line& RowFlow::addSameRow(FontChoice font, std::vector<Cell> cells) {
    lines_.push_back(Line{0, true, std::move(font), std::move(cells), false, false});
    return lines_.back();
}

void RowFlow::draw(fw::RPPRINTER& d, const Line& line) {
    d.SETFONT(line.font.face, line.font.size, line.font.bold);
    // The row is worked out once, before any cell is drawn, because drawing moves the device's row
    // and all cells must start level. sameRow wins over fromRow, and its gap is not applied.
    const double row = line.sameRow   ? d.PROW()
                       : line.fromRow ? d.PROW() + line.gap
                                      : d.NEXTPROW() + line.gap;
    // A line without cells is a blank row: the empty output still hands its row to the device.
    if (line.cells.empty()) {
        d.TEXTOUT(row, 0, "");
        return;
    }
    double lowest = row;
    for (const Cell& cell : line.cells) {
        if (cell.text.empty() && !cell.width)
            d.TEXTOUT(row, cell.column, "");
        else
            d.DRAWTEXT(row, cell.column, cell.text, {}, cell.width, cell.alignment, cell.color,
                       cell.background, true);
        // A wrapped cell can end lower than its neighbours. With cells ending at rows 5.0, 5.8 and
        // 5.4 the line ends at 5.8; without the maximum the last cell would decide and the next
        // line could run into the second.
        lowest = std::max(lowest, d.PROW());
    }
    d.PROW(lowest);
}

int RowFlow::place(fw::RPPRINTER& d) {
    // The lines from the next one on go through the page flow of every printout, a run of lines
    // held together as one block: its first line needs one centimetre below its row, each
    // further line its own font's height and gap.
    PageFlow flow;
    for (std::size_t first = next_; first < lines_.size();) {
        std::size_t last = first;
        while (last + 1 < lines_.size() && lines_[last].keepWithNext) ++last;
        // The callbacks hold indexes into lines_, so no line may be added or removed until fill()
        // returns. Only the newPage of a block's first line is handed on; on a later line of a
        // kept-together run it has no effect.
        flow.add(
            [this, first, last](fw::RPPRINTER& device) {
                for (std::size_t i = first; i <= last; ++i) draw(device, lines_[i]);
                // Only a block that is really drawn moves next_, so the blocks left over are where
                // the next page's call begins.
                next_ = last + 1;
            },
            [this, first, last](fw::RPPRINTER& device) {
                if (exact_) return exactRoom(device, first, last);
                // The further lines of the run: with a second line of height 0.4 and gap 0.1 and a
                // third on the same row, the run needs 1.0 + 0.5 = 1.5 cm.
                double further = 0;
                for (std::size_t i = first + 1; i <= last; ++i) {
                    const Line& l = lines_[i];
                    if (l.sameRow) continue;
                    device.SETFONT(l.font.face, l.font.size, l.font.bold);
                    further += device.AVGCHARHEIGHT() + l.gap;
                }
                return 1.0 + further;
            },
            -1, lines_[first].newPage);
        first = last + 1;
    }
    // The count comes from how far the draw callbacks moved next_; 0 tells PRINTPAGEBODY that not
    // even the first block fitted.
    const std::size_t from = next_;
    flow.fill(d);
    return int(next_ - from);
}

// Adds up the steps from row to row, then the height of the last line. Two unwrapped lines of
// height 0.4, the second with a gap of 0.2, need 0.4 + 0.6 + 0.4 = 1.4 cm. The measuring changes
// the device's font, which is harmless because draw() sets the font for each line.
double RowFlow::exactRoom(fw::RPPRINTER& d, std::size_t first, std::size_t last) const {
    // From the current row to the foot of the run's last row.
    double room = 0;
    double height = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const Line& l = lines_[i];
        d.SETFONT(l.font.face, l.font.size, l.font.bold);
        height = d.AVGCHARHEIGHT();
        int rows = 1;
        for (const Cell& cell : l.cells) {
            if (!cell.width || *cell.width <= 0) continue;
            const double length = d.GETTEXTLENGTH(cell.text);
            if (length <= *cell.width) continue;
            // Words do not break exactly at the box's edge: one row more than the bare width.
            rows = std::max(rows, int(std::ceil(length / *cell.width)) + 1);
        }
        // Mirrors the row choice in draw(): a sameRow line takes no step down, a fromRow line only
        // its gap, any other line its height and gap. Change both places together.
        if (!l.sameRow) room += (l.fromRow ? 0.0 : height) + l.gap;
        room += (rows - 1) * height;
    }
    return room + height;
}

// Neither room nor keepWithNext nor newPage is looked at here, so the lines must be few enough to
// leave room for the record below them.
void RowFlow::placeAll(fw::RPPRINTER& d) {
    for (; next_ < lines_.size(); ++next_) draw(d, lines_[next_]);
}

long FlowReport::PRINTSTART(fw::RPPRINTER&) {
    resetRun();
    return -1;
}

// With built_ cleared, the next body builds its record from the start. told_ is kept on purpose of
// this order of calls: it outlives a restart within the same report object.
void FlowReport::resetRun() {
    flow_.clear();
    built_ = false;
    pageOfRecord_ = 0;
}

long FlowReport::PRINTSETPAGE(fw::RPPRINTER& d, long page) {
    // A restart needs both steps: resetRun() drops a half-drawn record, rewind() goes back to the
    // first one. More pages follow while a record is still being laid out (built_) or another one
    // is waiting; built_ is asked first, so atEnd() is not called in the middle of a record.
    return runToPage(d, *this, page,
                     {.laidOut = d.CURRENTPAGENUMBER(),
                      .restart =
                          [this] {
                              resetRun();
                              rewind();
                          },
                      .more = [this] { return built_ || !atEnd(); }});
}

// Lays out one page of the current record. The record is built on its first page only and stays in
// flow_ with its position until its last line is drawn; -1 means that another page follows, -2
// that the run ends. Each record starts on a page of its own, and one without lines still gets a
// page with its top.
long FlowReport::PRINTPAGEBODY(fw::RPPRINTER& d, bool draw) {
    if (!built_) {
        if (atEnd()) {
            emptyPage(d);
            return -2;
        }
        flow_.clear();
        buildRecord(flow_);
        built_ = true;
        pageOfRecord_ = 0;
    }
    ++pageOfRecord_;
    // The top goes onto the page before the record's lines, since place() fills only the room left
    // under it. It is made afresh for each page and gets the first line still to draw, so that
    // headings can suit the rows below.
    RowFlow top;
    pageTop(top, pageOfRecord_, flow_.next());
    top.placeAll(d);
    const int placed = flow_.place(d);
    if (!flow_.done()) {
        // Some progress was made, so the next page goes on with the rest. Without any, each
        // further page would look the same, so the run stops here.
        if (placed > 0) return -1;
        reportPageTooSmall(d.owner(), told_);
        resetRun();
        return -2;
    }
    // recordDone() comes before advance() so that it still finds the current record; draw tells it
    // whether the page was drawn or only passed over.
    recordDone(d, draw);
    built_ = false;
    return advance() ? -1 : -2;
}

// --- letters -------------------------------------------------------------------------------------

std::string insurerCategory(std::string_view versSparte) {
    return contracts::insurerCategory(versSparte);
}

InsurerAddress insurerAddressIn(const std::string& tablePath, std::string_view gesell,
                                std::string_view category, bool headOffice) {
    InsurerAddress address;
    dbf::DbServer t;
    // A missing or unopenable table gives the same answer as an insurer without a row: found stays
    // false, which lets headOfficeOf() go on to its second table.
    if (!os::fileExists(os::resolvePath(tablePath)) || !t.open(tablePath, true, true))
        return address;
    const std::string name = rt::alltrim(gesell);
    const std::string line = rt::alltrim(category);
    for (t.goTop(); !t.eof(); t.skip()) {
        if (t.fieldTrimmed("GESELL") != name || t.fieldTrimmed("SPARTE") != line) continue;
        // The prefix selects the set of fields: "HV" with "FIRMA1" reads HVFIRMA1, "VS" reads
        // VSFIRMA1.
        const char* p = headOffice ? "HV" : "VS";
        const auto f = [&](const char* suffix) { return t.fieldText(std::string(p) + suffix); };
        address.found = true;
        address.name1 = rt::trim(f("FIRMA1"));
        address.name2 = rt::trim(f("FIRMA2"));
        address.street = rt::trim(f("STRASSE"));
        address.town = townLine(f("LKZ"), f("PLZ"), f("ORT"));
        // The agency fields are read only where the table has them; otherwise both numbers stay
        // empty.
        if (t.fieldPos("AGENTURNR1") > 0) {
            address.agency1 = t.fieldTrimmed("AGENTURNR1");
            address.agency2 = t.fieldTrimmed("AGENTURNR2");
        }
        break;
    }
    return address;
}

InsurerAddress headOfficeOf(const fw::TableFolders& folders, std::string_view gesell,
                            std::string_view category) {
    InsurerAddress a = insurerAddressIn(folders.inAddress("Gesell.dbf"), gesell, category, true);
    // The second table is asked only when the first has no matching row; a row found with blank
    // address fields still counts as the answer.
    if (!a.found) a = insurerAddressIn(folders.inProgram("GesellEi.dbf"), gesell, category, true);
    return a;
}

InsurerAddress managingOfficeOf(const fw::TableFolders& folders, std::string_view gesell,
                                std::string_view category) {
    return insurerAddressIn(folders.inAddress("GesellA.dbf"), gesell, category, false);
}

std::string letterheadLine(const fw::TableFolders& folders) {
    return fw::firmName(folders);
}

namespace {

// The firm's letterhead at the top right of the page: its name, and under it its second line
// and postal address. It stays within the head's rows, above the first line of every letter.
void drawFirmLetterhead(fw::RPPRINTER& d) {
    const fw::FirmLetterhead firm = fw::firmLetterhead(shell::programFolders());
    std::string address;
    // Empty parts are skipped so that no separator stands alone: no second name, "Hauptstr. 5",
    // "80331" and "Ulm" give "Hauptstr. 5 · 80331 Ulm". The trim removes the joining blank when
    // postcode and town are both empty.
    for (const std::string& part :
         {firm.name2, firm.street, rt::alltrim(firm.postcode + " " + firm.town)}) {
        if (part.empty()) continue;
        address += (address.empty() ? "" : " · ") + part;
    }
    // A hair inside the print area: the box's place and width are rounded each on its own.
    const double width = d.PRINTAREAWIDTH() - 0.02;
    d.SETFONT("Arial", 12, true);
    if (!firm.name.empty()) d.DRAWTEXT(0.0, 0.0, firm.name, {}, width, 2);
    // Taken after the name is drawn and before the font shrinks, so the address row follows the
    // name's row, drawn up by 0.1 cm.
    const double below = d.NEXTPROW() - 0.1;
    d.SETFONT("Arial", 8);
    if (!address.empty()) d.DRAWTEXT(below, 0.0, address, {}, width, 2);
    // Back to the top, so that the letterhead does not push the letter down and the text starts at
    // the same height as on pages without one.
    d.PROW(0);
}

}  // namespace

void drawLetterHeader(fw::RPPRINTER& d, bool fromFirm) {
    d.SETFONT("Courier New", 14, true);
    d.PROW(0);
    // A letterhead on the first page; the pages after it go on without one.
    if (fromFirm && d.CURRENTPAGENUMBER() <= 1) {
        drawFirmLetterhead(d);
        // drawFirmLetterhead() leaves its small font selected; this puts back the font that the
        // path without a letterhead has at this point.
        d.SETFONT("Courier New", 14, true);
    }
    d.SETFONT("Arial", 10);
    // The empty output sets the row from which the letter's first line is counted.
    d.TEXTOUT(d.NEXTPROW(), 0, "");
}

void selectLetterFooter(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 8);
}

namespace {

// While alive, a failure that may fail quietly is kept instead of reaching the error dialog, so
// that the register's absence is told in plain words; any other goes on to the handler.
class QuietRegisterErrors {
public:
    QuietRegisterErrors() {
        // The handler refers to this object, which is why copying is ruled out and the destructor
        // must put the former handler back.
        previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
            if (e.canDefault) {
                // Only the first failure is kept; later ones are still answered by default but do
                // not replace it.
                if (!first_) first_ = e;
                return rt::ErrorAnswer::byDefault();
            }
            return previous_ ? previous_(e) : rt::ErrorAnswer::abort();
        });
    }
    ~QuietRegisterErrors() { rt::setErrorHandler(std::move(previous_)); }
    QuietRegisterErrors(const QuietRegisterErrors&) = delete;
    QuietRegisterErrors& operator=(const QuietRegisterErrors&) = delete;
    const std::optional<rt::ErrorObject>& first() const { return first_; }

private:
    rt::ErrorHandler previous_;
    std::optional<rt::ErrorObject> first_;
};

}  // namespace

std::optional<std::uint32_t> enterLetter(const fw::TableFolders& folders,
                                         const RegisterEntry& entry, std::string& why) {
    dbf::DbServer t;
    const std::string path = folders.inProgram("DokVW.dbf");
    {
        // Quiet only while the register is opened: the block ends before the row is appended, so
        // errors in numbering and writing reach the usual handler.
        const QuietRegisterErrors quiet;
        if (!documents::openDocumentRegister(t, folders)) {
            // The kept failure is used when it names a file; otherwise the text is made up as
            // "file not found" for DokVW.dbf, so the user is given a file name either way.
            why = quiet.first() && !quiet.first()->fileName.empty()
                      ? shell::userErrorText(*quiet.first())
                      : shell::userFileErrorText(rt::kGenOpen, path, ENOENT);
            return std::nullopt;
        }
    }
    documents::NumberingFailure failure = documents::NumberingFailure::LockHeld;
    // The callback fills the new row. The && chain stops at the first field that cannot be written
    // and returns false to appendNumbered().
    const auto number = documents::appendNumbered(
        t, "DOKNR", documents::kDocumentNumberOrder,
        [&entry](dbf::DbServer& row) {
            // The names the register lists: a longer one is listed shortened, marked "...".
            return row.fieldPut("DURSPRUNG", rt::Value(entry.origin)) &&
                   row.fieldPut("ADRESSNR", rt::Value(entry.adressnr)) &&
                   row.fieldPut("GESELL", rt::Value(entry.gesell)) &&
                   row.fieldPut("KUNDE",
                                rt::Value(dbf::shortenedToField(row, "KUNDE", entry.kunde))) &&
                   row.fieldPut("VERSSPARTE", rt::Value(entry.versSparte)) &&
                   row.fieldPut("VERSANDART", rt::Value(entry.dispatch)) &&
                   row.fieldPut("DATUM", rt::Value(rt::today())) &&
                   row.fieldPut("DOKTITEL",
                                rt::Value(dbf::shortenedToField(row, "DOKTITEL", entry.title)));
        },
        5000, failure);
    // failure is read only when no number came back, and chooses between the text for a lock and
    // the one for a failed write.
    if (!number)
        why = failure == documents::NumberingFailure::LockHeld
                  ? shell::userFileErrorText(rt::kGenLock, path, 0)
                  : shell::userFileErrorText(rt::kGenWrite, path, 0);
    return number;
}

void tellLetterNotRegistered(const std::string& why) {
    gui::errorBox(nullptr, "Dokumentenregister",
                  "Der Brief wurde nicht in das Dokumentenregister eingetragen.\r\n" + why);
}

std::optional<std::uint32_t> registerLetter(const fw::TableFolders& folders,
                                            const RegisterEntry& entry) {
    std::string why;
    const std::optional<std::uint32_t> number = enterLetter(folders, entry, why);
    if (!number) tellLetterNotRegistered(why);
    return number;
}

// Empty defaults: a report that overrides none of these has no repeated top lines, does nothing
// after a record and leaves the body of an empty run blank.
void FlowReport::pageTop(RowFlow&, int, std::size_t) {}
void FlowReport::recordDone(fw::RPPRINTER&, bool) {}
void FlowReport::emptyPage(fw::RPPRINTER&) {}

}  // namespace reports
