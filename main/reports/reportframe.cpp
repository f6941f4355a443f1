#include "main/reports/reportframe.h"

#include <cmath>
#include <optional>

#include "framework/rpprinter.h"
#include "main/lines/linepage.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/strings.h"

namespace reports {

// --- printed values ---------------------------------------------------------------------------

std::string currencyWord(std::string_view waehrung, std::string_view national) {
    const std::string code = rt::upper(rt::alltrim(waehrung));
    if (code.starts_with("EUR")) return "EUR";
    if (code == "ATS") return "ATS";
    if (code == "DEM" || code == "DM") return "DM";
    // Any other stored currency is named by its own code; only a record without one is in the
    // installation's currency.
    return code.empty() ? std::string(national) : code;
}

std::string nationalCurrencyWord() {
    const bool austria =
        rt::trim(WAEHRUNGSANZEIGE) == "ATS" || rt::trim(LANDNAME) == "Österreich";
    return austria ? "ATS" : "DM";
}

std::string printDateText(rt::Date date) {
    return "Druck: " + std::to_string(date.day()) + ". " + rt::cmonth(date) + " " +
           std::to_string(date.year());
}

std::string printDateText() {
    return printDateText(rt::clock().today());
}

std::string dateText(rt::Date date) {
    return rt::dtoc(date);
}

std::string yesNo(bool value) {
    return value ? "Ja" : "Nein";
}

std::string numberText(double value, int width, int decimals) {
    return rt::str(value, width, decimals);
}

// --- FieldFormat --------------------------------------------------------------------------------

namespace {

struct FieldShape {
    char type = 'C';
    int length = 0;
    int decimals = 0;
    bool present = false;
};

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
    if (s.type != 'N' && s.type != 'F') return table_.fieldGet(field).asString();
    return rt::str(table_.fieldGet(field).asNumber(), s.length, s.decimals);
}

std::string FieldFormat::bare(std::string_view field) const {
    return rt::alltrim(number(field));
}

std::string FieldFormat::amount(std::string_view field, std::string_view word) const {
    return std::string(word) + " " + number(field);
}

std::string FieldFormat::wholeAmount(std::string_view field, std::string_view word) const {
    return std::string(word) + " " + rt::str(rt::round(value(field), 0), 9, 0);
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
    return v.isString() ? rt::val(v.asString()) : v.asNumber();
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
    if (!open_) return;
    for (std::string_view index : indexes) table_->setIndex(os::joinPath(folder, index));
    if (indexes.size() > 0) table_->setOrder(1);
    table_->goTop();
}

ReadTable::~ReadTable() {
    if (open_) table_->close();
}

// --- detail rows --------------------------------------------------------------------------------

void toBlankRow(dbf::DbServer& table) {
    if (!table.used()) return;
    table.goBottom();
    if (!table.eof()) table.skip(1);
}

bool seekCustomerRow(dbf::DbServer& table, std::string_view customer, double contractNumber) {
    if (!table.used()) return false;
    const std::string wanted = rt::trim(customer);
    if (!wanted.empty() && lines::findContractRow(table, wanted, contractNumber)) return true;
    toBlankRow(table);
    return false;
}

bool seekContractRows(dbf::DbServer& table, double contractNumber) {
    if (!table.used()) return false;
    if (table.seek(rt::Value(contractNumber)) &&
        table.fieldGet("V_NR").asNumber() == contractNumber)
        return true;
    toBlankRow(table);
    return false;
}

// --- room and page flow -------------------------------------------------------------------------

bool hasRoom(const fw::RPPRINTER& device, double height) {
    return device.PROW() + height <= device.PRINTAREALENGTH();
}

int PageFlow::addHeading(Draw draw) {
    headings_.push_back(std::move(draw));
    return int(headings_.size()) - 1;
}

void PageFlow::add(Draw draw, Measure room, int group, bool newPage) {
    blocks_.push_back({std::move(draw), std::move(room), group, newPage});
}

PageFlow::Measure PageFlow::rows(double gap, int rows) {
    // The block starts one row below the current row (plus the gap) and is `rows` rows high.
    return [gap, rows](const fw::RPPRINTER& d) { return gap + (rows + 1) * d.AVGCHARHEIGHT(); };
}

PageFlow::Fill PageFlow::fill(fw::RPPRINTER& device) {
    bool placed = false;
    while (next_ < blocks_.size()) {
        const Block& block = blocks_[next_];
        if (placed && block.newPage) return Fill::NextPage;
        if (!placed && next_ > 0 && block.group >= 0 && !block.newPage &&
            blocks_[next_ - 1].group == block.group) {
            // The page continues a list or the notes: their heading first.
            headings_[std::size_t(block.group)](device);
        }
        if (!hasRoom(device, block.room ? block.room(device) : 0.0))
            return placed ? Fill::NextPage : Fill::NothingFits;
        block.draw(device);
        placed = true;
        ++next_;
    }
    return Fill::Complete;
}

void PageFlow::clear() {
    blocks_.clear();
    headings_.clear();
    next_ = 0;
}

void reportPageTooSmall(gui::Window* owner, bool& alreadyTold) {
    if (alreadyTold) return;
    alreadyTold = true;
    gui::infoBox(owner, "QUENDOR",
                 "Auf der Seite ist kein Platz für den Ausdruck. Der Druck endet hier.");
}

// --- positioning on a page ----------------------------------------------------------------------

long runToPage(fw::RPPRINTER& device, fw::PageCallbacks& report, long wanted,
               long pagesLaidOut, const std::function<void()>& restart) {
    // The device's page number is not the report's place: before its first page the device
    // also says 1. The report's own count says where it stands.
    long done = pagesLaidOut;
    if (wanted <= done || wanted <= 1) {
        restart();
        done = 0;
    }
    while (done + 1 < wanted) {
        device.PROW(0);
        device.PCOL(0);
        report.PRINTPAGEHEADER(device, false);
        if (report.PRINTPAGEBODY(device, false) != -1) return done + 1;
        ++done;
    }
    return wanted;
}

}  // namespace reports
