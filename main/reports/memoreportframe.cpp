// The frame of the reminder reports: a page's rows read once, printed values, blocks over pages.
#include "main/reports/memoreportframe.h"

#include <utility>

#include "main/shell/programvariables.h"
#include "platform/grid/arrayserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace reports {

// --- the rows of a reminder page ---------------------------------------------------------------

MemoRows::MemoRows(grid::ArrayServer* server) {
    // Without a server both names_ and rows_ stay empty: value then answers nil, text an empty
    // string, and sum adds no rows.
    if (server == nullptr) return;
    for (const grid::ArrayField& field : server->structure())
        names_.push_back(rt::upper(field.name));
    // Read without moving: the page's position, order, filter and grid stay as they are.
    for (std::uint32_t recno : server->visibleRecNos()) {
        std::vector<rt::Value> row;
        row.reserve(names_.size());
        // Field positions count from 1 and names_ from 0, so position 1 lands at index 0. value
        // depends on each row keeping the order of names_.
        for (int pos = 1; pos <= int(names_.size()); ++pos)
            row.push_back(server->valueAt(recno, pos));
        rows_.push_back(std::move(row));
    }
}

// A row past the end and an unknown field both answer nil, so a misspelt field name shows up as an
// empty value and not as an error. Upper and lower case make no difference.
rt::Value MemoRows::value(std::size_t row, std::string_view field) const {
    if (row >= rows_.size()) return {};
    const std::string name = rt::upper(field);
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return rows_[row][i];
    return {};
}

// Only dates and strings have a text here. A numeric field answers an empty string and has to be
// read with number.
std::string MemoRows::text(std::size_t row, std::string_view field) const {
    const rt::Value v = value(row, field);
    if (v.isDate()) return dateText(v.asDate());
    return v.isString() ? v.asString() : std::string();
}

std::string MemoRows::trimmed(std::size_t row, std::string_view field) const {
    return rt::rtrim(text(row, field));
}

std::string MemoRows::date(std::size_t row, std::string_view field) const {
    return dateText(value(row, field).asDate());
}

double MemoRows::number(std::size_t row, std::string_view field) const {
    return value(row, field).asNumber();
}

double MemoRows::sum(std::string_view field) const {
    rt::CentSum total;
    for (std::size_t row = 0; row < rows_.size(); ++row) total.add(number(row, field));
    return total.total();
}

// --- printed values ----------------------------------------------------------------------------

std::string displayCurrencyWord() {
    return currencyWord(WAEHRUNGSANZEIGE, nationalCurrencyWord());
}

std::string amountText(double value) {
    return rt::germanAmount(value);
}

std::string amountCell(double value) {
    return rt::germanAmountStr(value, 10);
}

// The day is written without a leading zero, "5." and not "05."; an empty date gives an empty
// heading.
std::string dayHeadingText(rt::Date day) {
    if (day.isEmpty()) return {};
    return rt::cdow(day) + ", " + std::to_string(day.day()) + ". " + rt::cmonth(day) + " " +
           std::to_string(day.year());
}

// --- the report --------------------------------------------------------------------------------

MemoReport::MemoReport(gui::Window* owner, JobFrame job, MemoPageFrame page)
    : ReportJob(owner, std::move(job)), page_(std::move(page)) {}

// Builds all blocks before the first page, as PRINTPAGEBODY only takes them from flow_. Clearing
// first matters because the same report can run again through record or exportPdf and would
// otherwise hold its blocks twice.
long MemoReport::PRINTSTART(fw::RPPRINTER&) {
    flow_.clear();
    build(flow_);
    return -1;
}

long MemoReport::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    d.SETFONT("ARIAL", page_.titleSize, true);
    d.PROW(0);
    d.TEXTOUT(0, 0, page_.headerTitle);
    d.TEXTOUT(0, page_.rightEdge, "Seite " + std::to_string(d.CURRENTPAGENUMBER()), 2);
    d.SETFONT("ARIAL", page_.bodySize);
    d.TEXTOUT(d.NEXTPROW(), 0, "");
    return -1;
}

long MemoReport::PRINTPAGEBODY(fw::RPPRINTER& d, bool) {
    // Position 0 means that nothing of the flow has been placed yet, which marks the first page;
    // this has to be asked before fill moves the position on.
    pageTop(d, flow_.position() == 0);
    // The answer steers the job: -2 ends it once the flow is complete, -1 asks for another page.
    // When nothing fits, asking for a new page would repeat without end, so endForLackOfRoom tells
    // the user and ends the job with -2 as well.
    switch (flow_.fill(d)) {
        case PageFlow::Fill::Complete:
            return -2;
        case PageFlow::Fill::NextPage:
            return -1;
        case PageFlow::Fill::NothingFits:
            break;
    }
    return endForLackOfRoom();
}

// The print date and the firm line are placed from the same row, footerRow plus footerOffset, so a
// change to one has to be made to the other. The footer sets its own font first because the body
// leaves a different one in the device.
long MemoReport::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 8);
    d.DRAWTEXT(footerRow(d) + page_.footerOffset, 0.0, printDateText(), {}, page_.footerWidth, 2,
               gui::colors::black, {}, true);
    drawFirmLine(d, footerRow(d) + page_.footerOffset);
    return -1;
}

}  // namespace reports
