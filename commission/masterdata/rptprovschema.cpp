// The printed commission scheme: head, captions, one line per row, rules between insurers.

#include "commission/masterdata/rptprovschema.h"

#include <algorithm>
#include <optional>

#include "commission/masterdata/schemerules.h"
#include "commission/shell/pagefoot.h"
#include "framework/pagewalk.h"
#include "framework/printdate.h"
#include "framework/printjob.h"
#include "platform/grid/arrayserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// Prints the scheme as a paged list. schemePrintRows copies and sorts the row set, the object
// keeps that copy, and output() hands the object itself to the print job. PRINTSETPAGE gives
// runToPage the means to start over and to ask whether rows remain, while next_ is the reading
// place that PRINTPAGEBODY moves on from page to page. startOver() must have filled widths_ before
// a page with rows is drawn, because captions and cells are both placed by it.
const fw::PrintJobSetup kSchemeJob{.jobName = "rptProvSchema",
                                   .fileName = "Provisionsschema.PRN",
                                   .title = "Druck Provisionsschema",
                                   .progress = "Drucke Provisionsschema ...",
                                   .landscape = true,
                                   .leftMargin = 1.0,
                                   .rightMargin = 1.0};

constexpr const char* kSchemeFace = "Arial";
constexpr double kSchemePoints = 8;
// Room between a cell's text and its column's edges.
constexpr double kSchemePadding = 0.15;
constexpr gui::Color kSchemeInk{};
// Columns before this index hold text and are drawn with alignment 0; the percentages begin at it.
constexpr std::size_t kSchemeTextColumns = 3;

// Two caption lines per column: insurer, line and risk key, then the ten percentages.
const std::vector<std::array<const char*, 2>>& schemeCaptions() {
    // The 13 entries match the cells of a row, 3 texts and 10 percentages. startOver() sizes
    // widths_ by this list and then indexes it by cell, so a column added to cellsOf() needs its
    // caption here.
    static const std::vector<std::array<const char*, 2>> captions = {
        {"Gesellschaft", ""}, {"Sparte", ""},    {"Risiko-", "schlüssel"}, {"Agentur", "%"},
        {"Schema 1", "%"},    {"Schema 2", "%"}, {"Schema 3", "%"},        {"Schema 4", "%"},
        {"Schema 5", "%"},    {"Schema 6", "%"}, {"Schema 7", "%"},        {"Schema 8", "%"},
        {"Schema 9", "%"},
    };
    return captions;
}

std::string trimmedText(const rt::Value& value) {
    return value.isString() ? rt::alltrim(value.asString()) : std::string();
}

// The percentages as the window shows them: three decimals after a comma.
std::string percentText(double value) {
    return rt::germanAmount(value, 3);
}

void cell(fw::RPPRINTER& d, double row, double column, const std::string& t, double width,
          int alignment) {
    d.DRAWTEXT(row, column, t, std::nullopt, width, alignment, kSchemeInk, std::nullopt, true);
}

}  // namespace

std::vector<SchemePrintRow> schemePrintRows(grid::ArrayServer& rows) {
    std::vector<SchemePrintRow> list;
    const int insurer = rows.fieldPos("Gesell");
    const int line = rows.fieldPos("Verssparte");
    const int risk = rows.fieldPos("Risikonr");
    const int agency = rows.fieldPos("AGProvP");
    for (std::uint32_t recno = 1; recno <= rows.lastRec(); ++recno) {
        if (rows.deletedAt(recno)) continue;
        SchemePrintRow row{trimmedText(rows.valueAt(recno, insurer)),
                           trimmedText(rows.valueAt(recno, line)),
                           trimmedText(rows.valueAt(recno, risk)),
                           {}};
        // AGProvP and VProvP1 … VProvP9 follow each other in the row set.
        for (std::size_t n = 0; n < row.percents.size(); ++n)
            row.percents[n] = rows.valueAt(recno, agency + int(n)).asNumber();
        list.push_back(std::move(row));
    }
    // Comparing by schemeKey() ignores letter case and outer blanks; rows with equal keys keep
    // their order from the row set.
    std::stable_sort(
        list.begin(), list.end(), [](const SchemePrintRow& a, const SchemePrintRow& b) {
            return schemeKey(a.insurer, a.line, a.risk) < schemeKey(b.insurer, b.line, b.risk);
        });
    return list;
}

RPTPROVSCHEMA::RPTPROVSCHEMA(std::vector<SchemePrintRow> rows) : rows_(std::move(rows)) {}

void RPTPROVSCHEMA::setUpDevice(fw::RPPRINTER& d) {
    fw::preparePrintDevice(d, kSchemeJob);
}

bool RPTPROVSCHEMA::output(gui::Window* owner, int mode) {
    return fw::outputPrintJob(owner, *this, mode, kSchemeJob);
}

std::vector<std::string> RPTPROVSCHEMA::cellsOf(std::size_t row, bool namesShown) const {
    const SchemePrintRow& r = rows_[row];
    // Names that are not shown stay in the list as empty texts, so that the risk key remains at
    // index 2 and each cell still meets its own width.
    std::vector<std::string> cells = {namesShown ? r.insurer : std::string(),
                                      namesShown ? r.line : std::string(), r.risk};
    for (const double percent : r.percents) cells.push_back(percentText(percent));
    return cells;
}

void RPTPROVSCHEMA::startOver(fw::RPPRINTER& d) {
    next_ = 0;
    // Each pass measures afresh: printing from the preview may go to paper of another size.
    const auto& captions = schemeCaptions();
    widths_.assign(captions.size(), 0.0);
    // The captions are measured in bold because they are drawn in bold; the rows follow in the
    // plain face.
    d.SETFONT(kSchemeFace, kSchemePoints, true);
    for (std::size_t c = 0; c < captions.size(); ++c)
        for (const char* line : captions[c])
            widths_[c] = std::max(widths_[c], d.GETTEXTLENGTH(line));
    d.SETFONT(kSchemeFace, kSchemePoints);
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        // Names are measured for each row, even where they will be left blank, because only paging
        // decides later which row opens a page and has to show them.
        const std::vector<std::string> cells = cellsOf(r, true);
        for (std::size_t c = 0; c < cells.size(); ++c)
            widths_[c] = std::max(widths_[c], d.GETTEXTLENGTH(cells[c]));
    }
    // Room on both sides: a widest text of 2.0 gives a column of 2.3, and drawing takes the same
    // 0.3 off again for the text.
    for (double& width : widths_) width += 2 * kSchemePadding;
}

long RPTPROVSCHEMA::PRINTSETPAGE(fw::RPPRINTER& d, long page) {
    return fw::runToPage(d, *this, page,
                         {.laidOut = d.CURRENTPAGENUMBER(),
                          .restart = [this, &d] { startOver(d); },
                          .more = [this] { return next_ < rows_.size(); }});
}

long RPTPROVSCHEMA::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    const double width = d.PRINTAREAWIDTH();
    d.SETFONT(kSchemeFace, 14, true);
    cell(d, 0.0, 0.0, "Provisionsschema", width * 0.6, 0);
    // Read right after the title and put back after the date, so that the body starts below the
    // title whatever drawing the smaller date did to the position.
    const double below = d.NEXTPROW();
    d.SETFONT(kSchemeFace, 9);
    cell(d, 0.1, width * 0.6, fw::printDateText(), width * 0.4, 2);
    d.PROW(below);
    return -1;
}

long RPTPROVSCHEMA::PRINTPAGEBODY(fw::RPPRINTER& d, bool) {
    const auto& captions = schemeCaptions();
    // The height is read before this method sets a font, so the row pitch follows the font left by
    // the preceding call. Moving the line below a SETFONT would change how many rows fit on a
    // page.
    const double h = d.AVGCHARHEIGHT() + 0.05;
    double row = d.PROW() + 0.3;
    if (rows_.empty()) {
        d.SETFONT(kSchemeFace, kSchemePoints);
        cell(d, row, 0.0, "Das Provisionsschema enthält keine Einträge.", d.PRINTAREAWIDTH(), 0);
        return -2;
    }

    // Captions: the text columns on the left, the percentages centred over their numbers.
    d.SETFONT(kSchemeFace, kSchemePoints, true);
    double x = 0;
    for (std::size_t c = 0; c < captions.size(); ++c) {
        for (std::size_t l = 0; l < captions[c].size(); ++l)
            cell(d, row + double(l) * h, x + kSchemePadding, captions[c][l],
                 widths_[c] - 2 * kSchemePadding, c < kSchemeTextColumns ? 0 : 1);
        x += widths_[c];
    }
    const double total = x;
    // Steps past the two caption lines; the 2 goes with the array length in schemeCaptions().
    row += 2 * h + 0.05;
    d.DRAWLINE(row, 0.0, row, total, 1, 0, kSchemeInk);
    row += 0.05;

    d.SETFONT(kSchemeFace, kSchemePoints);
    // The tiny allowance keeps rounding from turning away a row that ends exactly at the edge:
    // with a height of 0.4 and a length of 17.0, a row starting at 16.6 still fits.
    const double length = d.PRINTAREALENGTH() + 1e-9;
    bool first = true;
    while (next_ < rows_.size() && row + h <= length) {
        const SchemePrintRow& r = rows_[next_];
        const SchemePrintRow* previous = next_ > 0 ? &rows_[next_ - 1] : nullptr;
        const bool newInsurer = previous == nullptr || previous->insurer != r.insurer;
        // A new insurer also counts as a new line, so that two insurers in a row with a line of
        // the same name, such as "Kfz", both show it.
        const bool newLine = newInsurer || previous->line != r.line;
        // The first row of a page gets no rule of its own, as the one under the captions is
        // already above it.
        if (newInsurer && !first) d.DRAWLINE(row + 0.02, 0.0, row + 0.02, total, 1, 0, kSchemeInk);
        const std::vector<std::string> cells = cellsOf(next_, first || newLine);
        x = 0;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (!cells[c].empty())
                cell(d, row + 0.04, x + kSchemePadding, cells[c], widths_[c] - 2 * kSchemePadding,
                     c < kSchemeTextColumns ? 0 : 2);
            x += widths_[c];
        }
        row += h;
        ++next_;
        first = false;
    }
    d.PROW(row);
    // Without this, next_ would stand still on a page too short for one row, and the return below
    // would ask for another page each time.
    if (first) return -2;  // a page that holds no row ends the job
    return next_ < rows_.size() ? -1 : -2;
}

long RPTPROVSCHEMA::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    drawListPageFoot(d, kSchemeFace, 0.3);
    return -1;
}

}  // namespace prov
