// What every printout shares: printed value formats, common texts, job start, room test, paging.
#include "main/reports/reportframe.h"

#include <cmath>
#include <optional>

#include "framework/firmname.h"
#include "framework/rpprinter.h"
#include "main/lines/linepage.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/color.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/strings.h"

namespace reports {

// --- printed values ---------------------------------------------------------------------------

std::string currencyWord(std::string_view waehrung, std::string_view national) {
    // Trimming and upper case come first, so " Euro " becomes "EURO" and passes the prefix test
    // below.
    const std::string code = rt::upper(rt::alltrim(waehrung));
    if (code.starts_with("EUR")) return "EUR";
    if (code == "ATS") return "ATS";
    if (code == "DEM" || code == "DM") return "DM";
    // Any other stored currency is named by its own code; only a record without one is in the
    // installation's currency.
    return code.empty() ? std::string(national) : code;
}

std::string nationalCurrencyWord() {
    const bool austria = rt::trim(WAEHRUNGSANZEIGE) == "ATS" || rt::trim(LANDNAME) == "Österreich";
    return austria ? "ATS" : "DM";
}

std::string dateText(rt::Date date) {
    return date.isEmpty() ? std::string() : rt::dtoc(date);
}

std::string dayAndTimeText(std::string_view day, std::string_view storedTime) {
    const std::string time = rt::alltrim(storedTime);
    // One digit is enough to count as a time; a stored "  :  " trims to ":" and is left out.
    const bool hasTime = time.find_first_of("0123456789") != std::string::npos;
    std::string text = rt::alltrim(day);
    // The two blanks only separate: without a day the result is "14:30 Uhr" with nothing before
    // it.
    if (hasTime) text += (text.empty() ? "" : "  ") + time + " Uhr";
    return text;
}

std::string filledList(std::initializer_list<std::string_view> parts) {
    std::string list;
    for (std::string_view part : parts) {
        const std::string text = rt::alltrim(part);
        if (text.empty()) continue;
        // The separator goes in only when a part already stands in the list, so the parts "",
        // "4711", " ", "0815" give "4711; 0815".
        if (!list.empty()) list += "; ";
        list += text;
    }
    return list;
}

std::string yesNo(bool value) {
    return value ? "Ja" : "Nein";
}

std::string numberText(double value, int width, int decimals) {
    return rt::germanAmountStr(value, width, decimals);
}

// --- texts every printout prints the same way --------------------------------------------------

std::string MAKLERAUFTRAGTEXT(std::string_view code) {
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"fehlt", "fehlt"},
        {"privat nat.", "privat national"},
        {"privat int.", "privat international"},
        {"privat gew.nat.", "privat gewerblich national"},
        {"privat gew.int.", "privat gewerblich international"},
        {"gewerblich nat.", "gewerblich national"},
        {"gewerblich int.", "gewerblich international"},
        {"Honorarvereinb.", "Honorarvereinbarung"},
    };
    // The first match in table order decides, so the order of the entries matters as soon as two
    // keys could match the same code.
    for (const auto& [stored, text] : kTexts)
        if (rt::equalsPrefix(code, stored)) return text;
    return {};
}

bool isPasswordField(std::string_view field) {
    const std::string name = rt::upper(rt::alltrim(field));
    return name == "PW" || name == "PASSWORT" || name == "PASSWORD" || name == "VSURLPW";
}

std::string passwordMask(std::string_view stored, std::string_view whenEmpty) {
    // A field of blanks counts as no password. The mask has a fixed length, so it does not show
    // how long the stored text is.
    return rt::trim(stored).empty() ? std::string(whenEmpty) : std::string(kPasswordMask);
}

std::vector<std::string> memoLines(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    // CR LF and a lone CR break a line as LF does.
    std::string source;
    source.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            // The CR of a CR LF pair is skipped here and its LF is copied on the next pass, so
            // "a\r\nb" and "a\rb" both become "a\nb" with a single break.
            source += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            source += '\n';
        }
    }
    // Blanks and line breaks at the end make no lines.
    while (!source.empty() && (source.back() == ' ' || source.back() == '\n')) source.pop_back();
    if (source.empty()) return lines;
    const long wide = long(width);
    std::size_t start = 0;
    // Each pass takes one paragraph up to the next line break; the last one has no break behind it
    // and leaves through the break at the bottom.
    while (start <= source.size()) {
        const std::size_t end = source.find('\n', start);
        std::string paragraph =
            source.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty paragraph between two line breaks is kept as an empty line, so the spacing
        // inside a memo survives.
        if (paragraph.empty()) lines.emplace_back();
        while (!paragraph.empty()) {
            if (long(rt::length(paragraph)) <= wide) {
                lines.push_back(paragraph);
                break;
            }
            // The last blank that keeps the line within the width, else a hard cut.
            const std::string head = rt::left(paragraph, wide + 1);
            const std::size_t blank = head.rfind(' ');
            // A blank at position 0 does not count, as it would yield an empty line. With width 5,
            // " abcdefgh" is therefore cut hard into " abcd" and "efgh". For a width of at least 1
            // both branches shorten the paragraph, which is what ends the loop.
            if (blank != std::string::npos && blank > 0) {
                lines.push_back(head.substr(0, blank));
                paragraph = paragraph.substr(blank + 1);
            } else {
                lines.push_back(rt::left(paragraph, wide));
                paragraph = rt::substr(paragraph, wide + 1);
            }
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// --- FieldFormat --------------------------------------------------------------------------------

namespace {

// A field's definition as the formatter needs it. The defaults look like a text field of length 0,
// so `present` has to be tested before the other members are used.
struct FieldShape {
    char type = 'C';
    int length = 0;
    int decimals = 0;
    bool present = false;
};

// An unused table, an unknown field (position 0) and a definition that cannot be read all come
// back the same way, with `present` false.
FieldShape shapeOf(dbf::DbServer& table, std::string_view field) {
    FieldShape s;
    if (!table.used()) return s;
    const int pos = table.fieldPos(field);
    if (pos == 0) return s;
    const std::optional<dbf::FieldSpec> spec = table.fieldInfo(pos);
    if (!spec) return s;
    s.type = spec->type;
    s.length = spec->length;
    s.decimals = spec->decimals;
    s.present = true;
    return s;
}

}  // namespace

// The type in the table's definition picks the format, so callers need not know how a field is
// stored. A missing field ends here as empty text and does not reach number(), which would answer
// "0".
std::string FieldFormat::text(std::string_view field) const {
    const FieldShape s = shapeOf(table_, field);
    if (!s.present) return {};
    switch (s.type) {
        case 'N':
        case 'F':
            return number(field);
        case 'D':
            return date(field);
        case 'L':
            return yesNo(field);
        default:
            return table_.fieldGet(field).asString();
    }
}

std::string FieldFormat::trimmed(std::string_view field) const {
    return rt::alltrim(text(field));
}

std::string FieldFormat::number(std::string_view field) const {
    const FieldShape s = shapeOf(table_, field);
    if (!s.present) return "0";
    // A text field passes through unformatted, which lets amount() put the currency word before a
    // text as well.
    if (s.type != 'N' && s.type != 'F') return table_.fieldGet(field).asString();
    return rt::germanAmountStr(table_.fieldGet(field).asNumber(), s.length, s.decimals);
}

std::string FieldFormat::bare(std::string_view field) const {
    return rt::alltrim(number(field));
}

std::string FieldFormat::amount(std::string_view field, std::string_view word) const {
    return std::string(word) + " " + number(field);
}

// Goes through value(), so digits kept in a text field are converted and formatted here, while
// amount() prints such a field as stored. A missing field prints as a zero amount.
std::string FieldFormat::wholeAmount(std::string_view field, std::string_view word) const {
    // Two decimals like every other amount, in the width of the whole euros and the cents.
    return std::string(word) + " " + rt::germanAmountStr(value(field), 12);
}

std::string FieldFormat::date(std::string_view field) const {
    return dateText(dateValue(field));
}

std::string FieldFormat::yesNo(std::string_view field) const {
    return reports::yesNo(logic(field));
}

std::string FieldFormat::picture(std::string_view field, std::string_view pic) const {
    return rt::transform(rt::Value(value(field)), pic);
}

double FieldFormat::value(std::string_view field) const {
    if (!table_.used() || table_.fieldPos(field) == 0) return 0;
    const rt::Value v = table_.fieldGet(field);
    // Numbers kept as text are converted, so callers can calculate with either kind of field.
    return v.isString() ? rt::val(v.asString()) : v.asNumber();
}

bool FieldFormat::isNumber(std::string_view field) const {
    const FieldShape s = shapeOf(table_, field);
    return s.present && (s.type == 'N' || s.type == 'F');
}

bool FieldFormat::logic(std::string_view field) const {
    if (!table_.used() || table_.fieldPos(field) == 0) return false;
    return table_.fieldGet(field).asLogic();
}

rt::Date FieldFormat::dateValue(std::string_view field) const {
    if (!table_.used() || table_.fieldPos(field) == 0) return {};
    return table_.fieldGet(field).asDate();
}

// --- ReadTable ----------------------------------------------------------------------------------

ReadTable::ReadTable(std::string_view folder, std::string_view name,
                     std::initializer_list<std::string_view> indexes)
    : table_(std::make_unique<dbf::DbServer>()) {
    open_ = table_->open(os::joinPath(folder, name), true, true);
    // The server object exists even when opening fails, so dereferencing still works; the
    // FieldFormat readers test used() before they read.
    if (!open_) return;
    for (std::string_view index : indexes) table_->setIndex(os::joinPath(folder, index));
    // An order can only be selected when an index was named. goTop() comes after it, so that the
    // table starts on the first row of that order.
    if (indexes.size() > 0) table_->setOrder(1);
    table_->goTop();
}

ReadTable::~ReadTable() {
    if (open_) table_->close();
}

// --- detail rows --------------------------------------------------------------------------------

void toBlankRow(dbf::DbServer& table) {
    if (!table.used()) return;
    // Going to the last row and one further reaches the end. An empty table is already there after
    // goBottom(), so the skip is left out.
    table.goBottom();
    if (!table.eof()) table.skip(1);
}

bool seekCustomerRow(dbf::DbServer& table, std::string_view customer, double contractNumber) {
    if (!table.used()) return false;
    const std::string wanted = rt::trim(customer);
    // A blank customer number is not searched for at all and leads straight to the blank row.
    // Without that move, fields of whatever row the table last stood on could be printed as this
    // contract's.
    if (!wanted.empty() && lines::findContractRow(table, wanted, contractNumber)) return true;
    toBlankRow(table);
    return false;
}

bool seekContractRows(dbf::DbServer& table, double contractNumber) {
    if (!table.used()) return false;
    // The row's own V_NR is compared after the seek, so a hit needs both the index and the stored
    // number to agree.
    if (table.seek(rt::Value(contractNumber)) &&
        table.fieldGet("V_NR").asNumber() == contractNumber)
        return true;
    toBlankRow(table);
    return false;
}

// --- room and page flow -------------------------------------------------------------------------

bool roomAt(const fw::RPPRINTER& device, double row, double height) {
    // A hair of tolerance: a block that ends exactly at the print area's edge fits.
    return row + height <= device.PRINTAREALENGTH() + 1e-9;
}

bool hasRoom(const fw::RPPRINTER& device, double height) {
    return roomAt(device, device.PROW(), height);
}

void drawSheetHeader(fw::RPPRINTER& d, const std::string& title, std::string_view bodyFace) {
    d.SETFONT("Courier New", 14, true);
    d.PROW(0);
    d.TEXTOUT(0, 0, title);
    d.SETFONT(bodyFace, 10);
    // The empty text prints no characters; it is output for its position, one row below the title,
    // with the body font already selected.
    d.TEXTOUT(d.NEXTPROW(), 0, "");
}

void drawSheetFooter(fw::RPPRINTER& d, std::string_view created, std::string_view changed) {
    // The font must be chosen before footerRow() is asked, because that row depends on the current
    // character height.
    d.SETFONT("Arial", 8);
    d.DRAWTEXT(footerRow(d), 0,
               "angelegt: " + std::string(created) + " geändert: " + std::string(changed), {}, 10,
               0, gui::colors::black, {}, true);
    drawPrintDate(d, 15.927);
}

double footerRow(const fw::RPPRINTER& device) {
    // With a print area of 25 cm and characters 0.4 cm high the footer row is 25.2. This lies
    // below what roomAt() accepts, so blocks placed by the room test do not start there.
    return device.PRINTAREALENGTH() + device.AVGCHARHEIGHT() / 2;
}

void drawPrintDate(fw::RPPRINTER& device, double width) {
    device.DRAWTEXT(footerRow(device), 0.0, printDateText(), {}, width, 2, gui::colors::black, {},
                    true);
    // The firm's line comes along with every print date, so a caller of this function need not
    // draw it as well.
    drawFirmLine(device);
}

std::string firmLine() {
    return fw::firmLetterhead(shell::programFolders()).senderLine();
}

void drawFirmLine(fw::RPPRINTER& device, std::optional<double> row) {
    const std::string firm = firmLine();
    if (firm.empty()) return;
    // Without a row the line hangs under the footer row: at 25.2 with characters 0.4 cm high it is
    // drawn at 25.6.
    device.DRAWTEXT(row.value_or(footerRow(device)) + device.AVGCHARHEIGHT(), 0.0, firm);
}

int PageFlow::addHeading(Draw draw) {
    headings_.push_back(std::move(draw));
    // The number is the heading's index in the list, starting at 0. It loses its meaning after
    // clear().
    return int(headings_.size()) - 1;
}

void PageFlow::add(Draw draw, Measure room, int group, bool newPage) {
    // Blocks are printed in the order they are added. The callables are kept until clear() or the
    // end of the flow, so whatever they capture by reference must live through the last fill().
    blocks_.push_back({std::move(draw), std::move(room), group, newPage});
}

// The height is taken when fill() asks, in the font selected at that moment, not when the block is
// added. A gap of 0.5 and one row of 0.4 cm need 0.5 + 2 * 0.4 = 1.3 cm.
PageFlow::Measure PageFlow::rows(double gap, int rows) {
    // The block starts one row below the current row (plus the gap) and is `rows` rows high.
    return [gap, rows](const fw::RPPRINTER& d) { return gap + (rows + 1) * d.AVGCHARHEIGHT(); };
}

// Called once per page. `placed` describes this page only, while `next_` carries the place in the
// flow from one page to the next.
PageFlow::Fill PageFlow::fill(fw::RPPRINTER& device) {
    bool placed = false;
    while (next_ < blocks_.size()) {
        const Block& block = blocks_[next_];
        // A block that wants its own page breaks only when something is already on this one; as
        // the first block it is simply drawn, so no empty page arises and the next call gets past
        // it.
        if (placed && block.newPage) return Fill::NextPage;
        // Only the first block of a page can need the heading again, and only if the block before
        // it belongs to the same group. If page one ends with block 5 of a list, block 6 repeats
        // the heading on page two; the block that opens a group does not. A group of 0 or more
        // must be a number from addHeading(), since it is used directly as an index.
        if (!placed && next_ > 0 && block.group >= 0 && !block.newPage &&
            blocks_[next_ - 1].group == block.group) {
            // The page continues a list or the notes: their heading first.
            headings_[std::size_t(block.group)](device);
        }
        // Measured after the heading, which may have moved the cursor and used up room. A block
        // without a measure asks for 0 cm, so only the current row has to lie inside the area.
        // NothingFits means that not even the first block went on this page, so another page of
        // the same size would not help.
        if (!hasRoom(device, block.room ? block.room(device) : 0.0))
            return placed ? Fill::NextPage : Fill::NothingFits;
        block.draw(device);
        placed = true;
        // The place moves on only after drawing, so a block that did not fit is the first one
        // tried on the next page.
        ++next_;
    }
    // An empty flow, or one whose blocks were all drawn before, also ends here without drawing
    // anything.
    return Fill::Complete;
}

void PageFlow::clear() {
    blocks_.clear();
    headings_.clear();
    // The place has to return to 0 together with the lists, or blocks added later would be
    // skipped.
    next_ = 0;
}

void reportPageTooSmall(gui::Window* owner, bool& alreadyTold) {
    if (alreadyTold) return;
    // The caller owns the flag and keeps it for the whole job. It is set before the message
    // appears, so a page requested while the box is open does not bring up a second one.
    alreadyTold = true;
    gui::infoBox(owner, "QUENDOR",
                 "Auf der Seite ist kein Platz für eine einzige Zeile. Der Druck wird beendet.");
}

// --- the job ------------------------------------------------------------------------------------

void setUpDevice(fw::RPPRINTER& device, const JobFrame& frame) {
    // The unit comes first because the left margin below is given in centimetres. Orientation and
    // margin are touched only when the frame asks for them; otherwise the device keeps its own.
    device.UNITOFMEASURE(fw::unit::Centimetre);
    if (frame.landscape) device.LANDSCAPE(true);
    if (frame.leftMargin) device.LEFTMARGIN(*frame.leftMargin);
}

bool startJob(gui::Window* owner, fw::PageCallbacks& report, int mode, const JobFrame& frame) {
    // Tested before the device is created, so an unknown mode has no effect at all.
    if (mode != 1 && mode != 2) return false;
    fw::RPPRINTER device(owner, report);
    if (!device.ISVALID()) return false;
    setUpDevice(device, frame);
    if (mode == 1)
        return device.PRINT(frame.jobName, "PRINT.PRN", frame.title, "Drucken...", false, false);
    // The frame's own window class counts only for a child preview; otherwise an empty factory is
    // passed, even if the frame names one.
    return device.PRINTPREVIEW(
        frame.jobName, "PRINT.PRN", frame.title, "Drucken...", false, false, false,
        frame.childPreview ? std::optional<int>(1) : std::nullopt, {},
        frame.childPreview ? frame.previewWindow : report::PreviewWindowFactory{});
}

bool runJob(fw::PageCallbacks& report, const JobFrame& frame, report::PageTarget& target,
            report::OutputKind kind, const std::function<void(fw::RPPRINTER&)>& adjust,
            gui::Window* owner) {
    fw::RPPRINTER device(owner, report);
    setUpDevice(device, frame);
    // Runs after the frame's settings, so whatever it changes has the last word before the job
    // starts.
    if (adjust) adjust(device);
    return device.run(target, kind, frame.jobName);
}

bool exportJobPdf(fw::PageCallbacks& report, const JobFrame& frame, const std::string& path,
                  std::string* error, gui::Window* owner) {
    fw::RPPRINTER device(owner, report);
    setUpDevice(device, frame);
    // The device's answer is returned as it is, and `error` is handed through to it. The frame's
    // preview settings play no part here.
    return device.exportPdf(path, frame.jobName, error, frame.title);
}

}  // namespace reports
