// The printed evaluation: head with the selection, captions, a line per row, totals, page numbers.

#include "commission/evaluation/rptauswertungprov.h"

#include <algorithm>
#include <optional>

#include "commission/evaluation/printcolumns.h"
#include "commission/shell/pagefoot.h"
#include "framework/pagewalk.h"
#include "framework/printdate.h"
#include "framework/printjob.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// Prints the copied grid as a landscape list through callbacks that the print framework drives.
// The constructor settles captions and blocks once, while each pass starts with startOver, which
// measures the columns and splits them into parts. The callbacks share the position part_ and
// next_: the body moves next_ through the rows and, once the totals are out, goes on to the next
// part. The header has to run before the body, because it leaves the row where the body starts in
// PROW. The body answers -1 when another page is to follow and -2 at the end.
const fw::PrintJobSetup kJob{.jobName = "rptAuswertungProv",
                             .fileName = "Auswertung.PRN",
                             .title = "Druck Auswertung",
                             .progress = "Drucke Auswertung ...",
                             .landscape = true,
                             .leftMargin = 1.0,
                             .rightMargin = 1.0};

constexpr const char* kFace = "Arial";
constexpr double kListPoints = 8;
// Room between a cell's text and its column's edges.
constexpr double kPadding = 0.15;
constexpr gui::Color kBlack{};

int drawAlignment(grid::ColumnAlignment alignment) {
    switch (alignment) {
        case grid::ColumnAlignment::Right:
            return 2;
        case grid::ColumnAlignment::Center:
            return 1;
        default:
            return 0;
    }
}

void text(fw::RPPRINTER& d, double row, double column, const std::string& t, double width,
          int alignment) {
    d.DRAWTEXT(row, column, t, std::nullopt, width, alignment, kBlack, std::nullopt, true);
}

std::string period(rt::Date from, rt::Date to) {
    return rt::dtoc(from) + " bis " + rt::dtoc(to);
}

}  // namespace

RPTAUSWERTUNGPROV::RPTAUSWERTUNGPROV(EvaluationSheet sheet) : sheet_(std::move(sheet)) {
    // Columns whose captions open with the same line (the line group: "Gesamt", "KV", ...)
    // form a block; a caption of one line is a block of its own.
    int block = 0;
    std::string previous;
    for (const SheetColumn& column : sheet_.columns) {
        // The grid separates a caption's lines by CR LF.
        std::vector<std::string> lines = rt::string2Array(column.caption, "\r\n");
        // For example, a one-line caption, then "KV" + "Anz", "KV" + "Sum" and "LV" + "Anz" get
        // the blocks 1, 2, 2, 3. Only neighbours are compared, so a group's columns have to stand
        // side by side.
        if (lines.size() < 2 || lines.front() != previous) ++block;
        previous = lines.size() < 2 ? std::string() : lines.front();
        captionRows_ = std::max(captionRows_, lines.size());
        captionLines_.push_back(std::move(lines));
        columns_.push_back({0, block});
    }
}

void RPTAUSWERTUNGPROV::setUpDevice(fw::RPPRINTER& d) {
    fw::preparePrintDevice(d, kJob);
}

bool RPTAUSWERTUNGPROV::output(gui::Window* owner, int mode) {
    return fw::outputPrintJob(owner, *this, mode, kJob);
}

// The label stands in only when the first column has no footer of its own. Measuring and drawing
// both come through here, so the column is wide enough for the label too.
std::string RPTAUSWERTUNGPROV::footerOf(std::size_t column) const {
    const std::string& footer = sheet_.columns[column].footer;
    return column == 0 && footer.empty() ? std::string("Gesamtsumme") : footer;
}

// The height comes from the device, so the callers select the list font first.
double RPTAUSWERTUNGPROV::lineHeight(fw::RPPRINTER& d) const {
    return d.AVGCHARHEIGHT() + 0.05;
}

void RPTAUSWERTUNGPROV::startOver(fw::RPPRINTER& d) {
    part_ = 0;
    next_ = 0;
    // Each pass measures afresh: printing from the preview may go to paper of another size.
    for (std::size_t c = 0; c < sheet_.columns.size(); ++c) {
        double width = 0;
        // Captions and footers are measured in bold and the cells below in the normal face,
        // matching how each is drawn; measuring bold text in the normal face could make a column
        // too narrow.
        d.SETFONT(kFace, kListPoints, true);
        for (const std::string& line : captionLines_[c])
            width = std::max(width, d.GETTEXTLENGTH(line));
        width = std::max(width, d.GETTEXTLENGTH(footerOf(c)));
        d.SETFONT(kFace, kListPoints);
        for (const std::vector<std::string>& row : sheet_.rows)
            if (c < row.size()) width = std::max(width, d.GETTEXTLENGTH(row[c]));
        // A widest text of 2.0 gives a column of 2.3; drawing takes the padding off again and has
        // the full 2.0 for the text.
        columns_[c].width = width + 2 * kPadding;
    }
    // Splitting needs every width, so it comes after the loop. A sheet without columns gives no
    // parts, and the body then ends at once.
    parts_ = splitColumns(columns_, d.PRINTAREAWIDTH());
}

double RPTAUSWERTUNGPROV::partWidth(const std::vector<std::size_t>& part) const {
    double width = 0;
    for (std::size_t c : part) width += columns_[c].width;
    return width;
}

// --- page protocol --------------------------------------------------------------------------

long RPTAUSWERTUNGPROV::PRINTSETPAGE(fw::RPPRINTER& d, long page) {
    return fw::runToPage(d, *this, page,
                         {.laidOut = d.CURRENTPAGENUMBER(),
                          .restart = [this, &d] { startOver(d); },
                          .more = [this] { return part_ < parts_.size(); }});
}

long RPTAUSWERTUNGPROV::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    const double width = d.PRINTAREAWIDTH();
    d.SETFONT(kFace, 14, true);
    text(d, 0.0, 0.0, "Auswertung Provisionseingang", width * 0.6, 0);
    const double below = d.NEXTPROW();
    d.SETFONT(kFace, 9);
    text(d, 0.1, width * 0.6, fw::printDateText(), width * 0.4, 2);

    const SheetSelection& s = sheet_.selection;
    text(d, below + 0.1, 0.0,
         "Zeitraum: " + period(s.from, s.to) +
             "      Vorjahreszeitraum: " + period(s.previousFrom, s.previousTo),
         width * 0.75, 0);
    const double second = d.NEXTPROW();
    text(d, second, 0.0, "Sparte: " + s.line + "      Gesellschaft: " + s.insurer, width * 0.75, 0);
    // The part number is printed only when the list is split. part_ counts from 0 and stands at
    // parts_.size() after the last part, so the minimum keeps the number from exceeding the total.
    if (parts_.size() > 1)
        text(d, second, width * 0.75,
             "Teil " + std::to_string(std::min(part_ + 1, parts_.size())) + " von " +
                 std::to_string(parts_.size()),
             width * 0.25, 2);
    // The body reads this row as its starting point.
    d.PROW(d.NEXTPROW());
    return -1;
}

double RPTAUSWERTUNGPROV::drawCaptions(fw::RPPRINTER& d, const std::vector<std::size_t>& part,
                                       double row) const {
    d.SETFONT(kFace, kListPoints, true);
    const double h = lineHeight(d);
    double x = 0;
    for (std::size_t c : part) {
        const std::vector<std::string>& lines = captionLines_[c];
        // Captions of fewer lines stand on the last ones, over their cells.
        double y = row + double(captionRows_ - lines.size()) * h;
        const int alignment = sheet_.columns[c].alignment == grid::ColumnAlignment::Left ? 0 : 1;
        for (const std::string& line : lines) {
            text(d, y, x + kPadding, line, columns_[c].width - 2 * kPadding, alignment);
            y += h;
        }
        x += columns_[c].width;
    }
    // captionRows_ is the maximum over all columns, not just this part's, so the rows start at the
    // same height in every part. With 2 caption rows and h = 0.4 the rule lies 0.85 below row and
    // the cells start at 0.9.
    const double bottom = row + double(captionRows_) * h + 0.05;
    d.DRAWLINE(bottom, 0.0, bottom, partWidth(part), 1, 0, kBlack);
    return bottom + 0.05;
}

void RPTAUSWERTUNGPROV::drawCells(fw::RPPRINTER& d, const std::vector<std::size_t>& part,
                                  const std::vector<std::string>& cells, double row) const {
    double x = 0;
    for (std::size_t c : part) {
        // A row with fewer cells leaves the rest blank, yet x still advances so that later columns
        // keep their place.
        if (c < cells.size())
            text(d, row, x + kPadding, cells[c], columns_[c].width - 2 * kPadding,
                 drawAlignment(sheet_.columns[c].alignment));
        x += columns_[c].width;
    }
}

void RPTAUSWERTUNGPROV::drawBlockRules(fw::RPPRINTER& d, const std::vector<std::size_t>& part,
                                       double top, double bottom) const {
    double x = 0;
    for (std::size_t i = 0; i < part.size(); ++i) {
        // Neighbours within the part are compared, so the repeated first column is also set off
        // from whichever block follows it.
        if (i > 0 && columns_[part[i]].block != columns_[part[i - 1]].block)
            d.DRAWLINE(top, x, bottom, x, 1, 0, kBlack);
        x += columns_[part[i]].width;
    }
}

long RPTAUSWERTUNGPROV::PRINTPAGEBODY(fw::RPPRINTER& d, bool) {
    if (part_ >= parts_.size()) return -2;
    const std::vector<std::size_t>& part = parts_[part_];
    const double top = d.PROW() + 0.3;
    double row = drawCaptions(d, part, top);
    d.SETFONT(kFace, kListPoints);
    const double h = lineHeight(d);
    // The small tolerance lets a row that ends exactly at the bottom edge still fit despite
    // rounding.
    const double length = d.PRINTAREALENGTH() + 1e-9;
    bool placed = false;
    while (next_ < sheet_.rows.size() && row + h <= length) {
        drawCells(d, part, sheet_.rows[next_], row);
        row += h;
        ++next_;
        placed = true;
    }
    // The totals go below the last row, or under the captions of the next page.
    const bool totals = next_ == sheet_.rows.size() && row + h + 0.1 <= length;
    if (totals) {
        d.DRAWLINE(row + 0.05, 0.0, row + 0.05, partWidth(part), 1, 0, kBlack);
        row += 0.1;
        std::vector<std::string> footers;
        // Footers are built for all columns, not just the part's, because drawCells looks cells up
        // by sheet column index.
        for (std::size_t c = 0; c < sheet_.columns.size(); ++c) footers.push_back(footerOf(c));
        d.SETFONT(kFace, kListPoints, true);
        drawCells(d, part, footers, row);
        row += h;
    }
    drawBlockRules(d, part, top, row);
    d.PROW(row);
    if (!totals) return placed ? -1 : -2;  // a page that holds nothing ends the job
    // The next part prints the same rows again with other columns. With two parts, the first
    // totals make part_ 1 and answer -1, the second make it 2 and answer -2.
    next_ = 0;
    return ++part_ < parts_.size() ? -1 : -2;
}

long RPTAUSWERTUNGPROV::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    drawListPageFoot(d, kFace, 0.3);
    return -1;
}

}  // namespace prov
