// The landscape list of the contracts or claims a contract list page chose, with sums by currency.
#include "main/reports/rptlistevertrag.h"

#include <algorithm>

#include "main/contracts/dlgschadenregu.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/unreadablefield.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

using gui::serverOf;

}  // namespace

// Prints contracts or claims from the server handed over, with sums after the last row. The
// constructor loads the columns, widens the name column, gives the painter its cell texts and
// starts the job; without a usable server it stops before that. PRINTPAGEBODY repeats the head,
// draws rows from the current record while there is room and adds each to the painter's sums,
// which run on across pages. The server's position and sumsDrawn_ together tell whether anything
// is left to print, so whatever restarts the list has to reset the sums too.
RPTLISTEVERTRAG::RPTLISTEVERTRAG(gui::Window* owner, int mode, dbf::DbServer* server,
                                 std::string name, int columnSet, const std::string& kind, bool all,
                                 std::string selection, std::string line,
                                 dbf::DbServer* ownerRecord)
    : ReportJob(owner, {.jobName = "rptListe",
                        .title = "Report Verträge",
                        .childPreview = true,
                        .landscape = true}),
      server_(server),
      ownerRecord_(ownerRecord != nullptr ? ownerRecord : serverOf(owner)),
      name_(std::move(name)),
      kind_(rt::upper(kind)),
      all_(all),
      selection_(std::move(selection)),
      line_(std::move(line)),
      painter_(columns_, 1.25, 0.625) {
    if (server_ == nullptr || !server_->used()) return;
    const char* layout = kind_ == "SCHADEN" ? "SpaltenS.dbf" : "Spalten.dbf";
    columns_ = listColumns(shell::programFolders().inProgram(layout),
                           std::uint32_t(std::max(columnSet, 0)), *server_);
    showWholeNames();
    painter_.setCellText(
        [this](dbf::DbServer& data, const ListColumn& c) { return cellText(data, c); });
    // showWholeNames can leave the server behind its last record, and PRINTSTART does not move it,
    // so the list has to be put back to its first row here.
    server_->goTop();
    start(mode);
}

// Walks the whole server once to find the longest name, asking nameOf with the same two fields as
// cellText, so the width measured is that of the text printed. The width only grows: a column of
// 20 with a longest name of 27 becomes 27, while shorter names leave it at 20.
void RPTLISTEVERTRAG::showWholeNames() {
    const int customerPos = server_->fieldPos("ADRESSNR");
    const int namePos = server_->fieldPos("NNAME");
    const auto column =
        std::find_if(columns_.begin(), columns_.end(),
                     [namePos](const ListColumn& c) { return c.fieldPos == namePos; });
    // Without both fields, or when the chosen set has no name column, names_ stays null and
    // cellText falls through to its other cases.
    if (customerPos == 0 || namePos == 0 || column == columns_.end()) return;
    names_ = std::make_unique<contracts::CustomerNames>(shell::programFolders());
    for (server_->goTop(); !server_->eof(); server_->skip(1)) {
        const std::string name = names_->nameOf(server_->fieldGet(customerPos).asString(),
                                                server_->fieldGet(namePos).asString());
        column->width = std::max(column->width, int(rt::length(name)));
    }
    namePos_ = namePos;
}

std::string RPTLISTEVERTRAG::cellText(dbf::DbServer& data, const ListColumn& c) const {
    if (names_ != nullptr && c.fieldPos == namePos_)
        return names_->nameOf(data.fieldGet("ADRESSNR").asString(),
                              data.fieldGet(namePos_).asString());
    // A claim's total over an amount that could not be read is none either.
    if (kind_ == "SCHADEN" && !contracts::claimFieldReadable(data, data.fieldName(c.fieldPos)))
        return std::string(gui::kUnreadableText);
    return listCellText(data, c);
}

// The claims titles carry no page number, unlike the others, and an unknown kind gives an empty
// title.
std::string RPTLISTEVERTRAG::title(long page) const {
    const std::string n = std::to_string(page);
    const std::string name = rt::rtrim(name_);
    if (kind_ == "ADRESS") return "Versicherungsverträge für Kunde " + name + "     Seite: " + n;
    if (kind_ == "GESELL")
        return all_ ? "Versicherungsverträge aller Gesellschaften      Seite: " + n
                    : "Versicherungsverträge der Gesellschaft " + name + "     Seite: " + n;
    if (kind_ == "VERMITT")
        return all_ ? "Versicherungsverträge aller Vermittler      Seite: " + n
                    : "Versicherungsverträge für Vermittler " + name + "     Seite: " + n;
    if (kind_ == "SCHADEN")
        return all_ ? "Schäden aller Gesellschaften" : "Schäden zu der Gesellschaft " + name;
    return {};
}

std::string RPTLISTEVERTRAG::ownerLine() const {
    // A list over all brokers has no single person to name, and insurers and claims have none
    // either.
    const bool person = kind_ == "ADRESS" || (kind_ == "VERMITT" && !all_);
    if (!person || ownerRecord_ == nullptr || !ownerRecord_->used() || ownerRecord_->eof())
        return {};
    dbf::DbServer& o = *ownerRecord_;
    const std::string anrede = o.fieldTrimmed("ANREDE");
    const std::string titel = o.fieldTrimmed("TITEL");
    std::string text = "Verträge von " + anrede + (anrede == "Herr" ? "n" : "") + " " +
                       (titel.empty() ? std::string() : titel + " ") + o.fieldTrimmed("VNAME") +
                       " " + o.fieldTrimmed("NNAME");
    // A form of address that begins with "Firma" or "An" gets no birth date, nor does a broker or
    // a record without the field GEBDAT.
    if (kind_ == "ADRESS" && !rt::equalsPrefix(anrede, "Firma") &&
        !rt::equalsPrefix(anrede, "An") && o.fieldPos("GEBDAT") != 0) {
        const rt::Value born = o.fieldGet("GEBDAT");
        text += ", geboren am: " + dateText(born.isDate() ? born.asDate() : rt::Date());
    }
    return text;
}

long RPTLISTEVERTRAG::PRINTSTART(fw::RPPRINTER&) {
    // A preview that is printed runs the job again: nothing of the first run carries over.
    painter_.clearSums();
    sumsDrawn_ = false;
    return -1;
}

// The rows will be added again from the first one, so sums left standing would count them twice.
void RPTLISTEVERTRAG::rewind() {
    server_->goTop();
    painter_.clearSums();
    sumsDrawn_ = false;
}

// The end of the records is not yet the end of the list: if the last row fills the page and there
// are amounts, this stays false until the sums have been drawn.
bool RPTLISTEVERTRAG::dataAtEnd() {
    return server_->eof() && (sumsDrawn_ || !painter_.hasAmounts());
}

std::uint32_t RPTLISTEVERTRAG::position() {
    return server_->recNo();
}

void RPTLISTEVERTRAG::returnTo(std::uint32_t position) {
    server_->goTo(position);
}

long RPTLISTEVERTRAG::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    d.SETFONT("Courier New", 14, true);
    d.PROW(0);
    d.TEXTOUT(0, 0, title(d.CURRENTPAGENUMBER()));
    d.SETFONT("Courier New", 10);
    d.TEXTOUT(d.NEXTPROW(), 0, "");
    return -1;
}

long RPTLISTEVERTRAG::PRINTPAGEBODY(fw::RPPRINTER& d, bool) {
    d.SETFONT("Arial", 8);
    std::string mandate;
    if (kind_ == "ADRESS" && ownerRecord_ != nullptr && ownerRecord_->used() &&
        ownerRecord_->fieldPos("MAKLERAUF") != 0)
        mandate = "Maklerauftrag: " + MAKLERAUFTRAGTEXT(ownerRecord_->fieldText("MAKLERAUF"));
    // Drawn even when the text is empty, so the row is taken for each kind and the lines below
    // keep their places.
    d.TEXTOUT(d.NEXTPROW(), 0, mandate);
    d.TEXTOUT(d.NEXTPROW(), 0, "Selektion: " + selection_ + ";  Sparte: " + line_);
    painter_.setBodyFont(d, "Arial", 10);
    d.TEXTOUT(d.NEXTPROW(), 0, ownerLine());
    d.TEXTOUT(d.NEXTPROW(), 0, "");
    d.TEXTOUT(d.NEXTPROW(), 0, "");
    painter_.drawCaptions(d, d.PROW());
    const double line = d.AVGCHARHEIGHT();
    const double h = line * painter_.lines();
    // Skips the captions and one blank line: with a line of 0.5 and two lines per row, h is 1.0
    // and the first row stands 1.5 below the captions.
    double row = d.PROW() + h + line;
    int placed = 0;
    while (!server_->eof() && roomAt(d, row + h - line)) {
        painter_.drawRow(d, *server_, row);
        painter_.addToSums(*server_);
        row += h;
        ++placed;
        server_->skip(1);
    }
    // With rows left over, a page that placed some asks for another; one that placed none ends the
    // job, as a further page would have no more room.
    if (!server_->eof()) return placed == 0 ? endForLackOfRoom() : -1;
    if (!painter_.hasAmounts() || sumsDrawn_) return -2;
    // The sums stand together under the last rows, or alone on a page of their own.
    if (!roomAt(d, row + line * painter_.sumRows())) return placed == 0 ? endForLackOfRoom() : -1;
    // Half a line separates the sums from the rows. With a line of 0.5 and three sum rows, the
    // check above asks for room at row + 1.5 and the drawing starts at row + 0.25.
    painter_.drawSums(d, row + line / 2);
    // From here dataAtEnd can answer true, and a further call of the body would not draw the sums
    // again.
    sumsDrawn_ = true;
    return -2;
}

long RPTLISTEVERTRAG::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 8);
    drawPrintDate(d, 25.0);
    return -1;
}

}  // namespace reports
