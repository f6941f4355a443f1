// The landscape list of customers and prospects or of brokers, in the columns of a chosen set.
#include "main/reports/rptlisteadress.h"

#include <cmath>

#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/datawindow.h"
#include "platform/runtime/strings.h"

namespace reports {

using gui::serverOf;

// Prints the address or broker list from a database server that the caller keeps, and whose
// current record is the state the methods share. The constructor sets the order, loads the columns
// and starts the job. PRINTSTART remembers the caller's record and works out the page total from a
// trial head. PRINTPAGEBODY then draws the head and moves the server forward row by row, so the
// next page goes on where the last one stopped. PRINTEND puts the caller's record back.
RPTLISTEADRESS::RPTLISTEADRESS(gui::Window* owner, int mode, int columnSet, std::string kind)
    : RPTLISTEADRESS(owner, mode, serverOf(owner), columnSet, std::move(kind)) {}

RPTLISTEADRESS::RPTLISTEADRESS(gui::Window* owner, int mode, dbf::DbServer* server, int columnSet,
                               std::string kind)
    : ReportJob(owner, {.jobName = "rptListe",
                        .title = "Report Adressen",
                        .childPreview = true,
                        .landscape = true}),
      server_(server),
      kind_(rt::upper(kind)),
      painter_(columns_, 1.0, 0.5) {
    if (server_ == nullptr || !server_->used()) return;
    prepare(columnSet);
    start(mode);
}

void RPTLISTEADRESS::prepare(int columnSet) {
    server_->setOrder(kind_ == "VERMITT" ? 3 : 2);
    const char* layout = kind_ == "VERMITT" ? "SpaltenV.dbf" : "SpaltenA.dbf";
    // A negative columnSet becomes 0 before the cast; otherwise -1 would turn into 4294967295.
    columns_ = listColumns(shell::programFolders().inProgram(layout),
                           std::uint32_t(std::max(columnSet, 0)), *server_);
}

long RPTLISTEADRESS::PRINTSTART(fw::RPPRINTER& d) {
    if (server_ == nullptr) return -1;
    server_->suspendNotification();
    savedRecord_ = server_->recNo();
    // The page total the title shows: the pages the records really need. Every page has the
    // same head, so the rows of one page follow from where the first row stands.
    const std::uint32_t records = server_->countVisible();
    server_->goTop();
    // Title and head are drawn here for the row positions they leave: the filter lines vary, so
    // the first row can't be a constant.
    PRINTPAGEHEADER(d, false);
    const double first = drawHead(d);
    const double h = d.AVGCHARHEIGHT() * painter_.lines();
    const double room = d.PRINTAREALENGTH() - 1.0 - first;
    // A row counts when its top lies within the room, hence the + 1: room 10 and height 2 give 6
    // rows. The 1e-9 keeps a quotient just below a whole number from losing a row, and a height of
    // 0 never reaches the division.
    const long perPage = room < 0 || h <= 0 ? 1 : long(room / h + 1e-9) + 1;
    // Division rounded up: 41 records at 20 a page give (41 + 19) / 20 = 3. No records give 0,
    // which max lifts to 1.
    pageTotal_ = std::max<long>(1, (long(records) + perPage - 1) / perPage);
    server_->goTo(savedRecord_);
    d.PROW(0);
    return -1;
}

long RPTLISTEADRESS::PRINTEND() {
    if (server_ == nullptr) return -1;
    // The move back comes while notification is still suspended, so this order matters.
    server_->goTo(savedRecord_);
    server_->resetNotification();
    return -1;
}

void RPTLISTEADRESS::rewind() {
    server_->goTop();
}

bool RPTLISTEADRESS::dataAtEnd() {
    return server_->eof();
}

std::uint32_t RPTLISTEADRESS::position() {
    return server_->recNo();
}

void RPTLISTEADRESS::returnTo(std::uint32_t position) {
    server_->goTo(position);
}

long RPTLISTEADRESS::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    d.SETFONT("Courier New", 14, true);
    d.PROW(0);
    const std::string page =
        std::to_string(d.CURRENTPAGENUMBER()) + "/" + std::to_string(pageTotal_);
    const std::string title = kind_ == "VERMITT" ? "Vermittlerliste    Seite: "
                                                 : "Interessenten und Kundenliste    Seite: ";
    d.TEXTOUT(0, 0, title + page);
    d.SETFONT("Courier New", 10);
    d.TEXTOUT(d.NEXTPROW(), 0, "");
    return -1;
}

double RPTLISTEADRESS::drawHead(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 8);
    if (kind_ == "ADRESS") {
        const std::string filter = rt::alltrim(server_->filterText());
        d.DRAWTEXT(
            d.NEXTPROW() + 0.1, 0.0,
            "Filter Adressen:  " + (filter.empty() ? std::string("alle Datensätze") : filter));
        const rt::Value adrTemp = GETSETGLOBAL("ADRTEMP");
        if (adrTemp.isLogic() && adrTemp.asLogic() && server_->fieldPos("SELEKBEZ") != 0) {
            const rt::Value text = server_->fieldGet("SELEKBEZ");
            d.DRAWTEXT(d.NEXTPROW() + 0.1, 0.0,
                       "Selektion Vertragsdaten:  " +
                           (text.isString() ? rt::rtrim(text.asString()) : std::string()));
        }
    } else {
        d.DRAWTEXT(d.NEXTPROW() + 0.1, 0.0, "Filter Adressen:  alle Datensätze");
    }
    painter_.setBodyFont(d, "Arial", 10);
    for (int i = 0; i < 3; ++i) d.TEXTOUT(d.NEXTPROW(), 0, "");
    painter_.drawCaptions(d, d.PROW());
    return d.PROW() + (painter_.lines() + 1) * d.AVGCHARHEIGHT();
}

long RPTLISTEADRESS::PRINTPAGEBODY(fw::RPPRINTER& d, bool) {
    double row = drawHead(d);
    const double h = d.AVGCHARHEIGHT() * painter_.lines();
    int placed = 0;
    // The test is made at the last text line of the row, so a record of several lines is not split
    // between pages.
    while (!server_->eof() && roomAt(d, row + h - d.AVGCHARHEIGHT())) {
        painter_.drawRow(d, *server_, row);
        row += h;
        ++placed;
        server_->skip(1);
    }
    if (server_->eof()) return -2;
    // A page that places nothing leaves the server where it was, and the next page would fare the
    // same; the job is ended instead.
    if (placed == 0) return endForLackOfRoom();
    return -1;
}

long RPTLISTEADRESS::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 8);
    drawPrintDate(d, 25.0);
    return -1;
}

}  // namespace reports
