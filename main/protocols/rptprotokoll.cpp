// The consultation protocol on paper, live or archived: cover, contract blocks, signatures.
#include "main/protocols/rptprotokoll.h"

#include "main/documents/register.h"
#include "main/shell/funwaehrung.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tabletext.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace protocols {

namespace {

// At end of file, or when the field holds no date, the empty date is formatted, so the block still
// prints its row.
std::string dateField(dbf::DbServer& t, std::string_view field) {
    const rt::Value v = t.eof() ? rt::Value() : t.fieldGet(field);
    return rt::dtoc(v.isDate() ? v.asDate() : rt::Date());
}

// "a b" with the first part and its blank left out when it is empty.
std::string prefixed(const std::string& first, const std::string& rest) {
    return first.empty() ? rest : first + " " + rest;
}

// The room a contract block needs below the current row: its gap and eight lines, and the
// centimetre every row keeps free above the bottom.
double blockRoom(fw::RPPRINTER& d) {
    // The 0.6 and the 8 repeat the gap and the number of rows in drawBlock and must change with
    // them. With a character height of 0.4 the block needs 1.0 + 0.6 + 3.2 = 4.8.
    return 1.0 + 0.6 + 8 * d.AVGCHARHEIGHT();
}

}  // namespace

// There are two currencies: a stored "EUR" is euro and any other stored text counts as DM, just as
// any display setting other than "EURO" shows DM. The amount is converted only when the two
// differ. A contract stored in DM and shown in "EURO" goes through DEM2EURO with width 13; one
// stored in "EUR" keeps its amount and uses unconvertedWidth.
std::string premiumText(double beitrag, std::string_view waehrung, std::string_view zahlweise,
                        std::string_view displayCurrency, int unconvertedWidth) {
    const bool euroShown = rt::upper(rt::trim(displayCurrency)) == "EURO";
    const bool euroStored = rt::upper(rt::trim(waehrung)) == "EUR";
    std::string amount;
    if (euroShown == euroStored)
        amount = rt::germanAmountStr(beitrag, unconvertedWidth);
    else
        amount = rt::germanAmountStr(euroShown ? DEM2EURO(beitrag) : EURO2DEM(beitrag), 13);
    return (euroShown ? "EUR" : "DM") + amount + " / " + paymentModeText(zahlweise);
}

// --- ProtocolPrintout -------------------------------------------------------------------------

ProtocolPrintout::ProtocolPrintout(gui::Window* owner, Frame frame, dbf::DbServer& customer)
    : reports::ReportJob(owner, std::move(frame)), customer_(customer) {}

// Takes the printout back to the cover so that the pages can be produced again. registered_ is
// left alone on purpose of the count: a repeated pass must not enter the same printout in the
// register twice.
void ProtocolPrintout::rewind() {
    toFirstRow();
    stage_ = 1;
    continuing_ = false;
    resumeLine_ = 1;
    trailerPending_ = false;
    complete_ = false;
}

std::string ProtocolPrintout::salutation() {
    const std::string anrede = customer_.fieldText("ANREDE");
    return rt::trim(anrede) + (rt::equalsPrefix(anrede, "Herr") ? "n" : "");
}

// The empty text at the end moves the print row on below the heading, and the body then continues
// from NEXTPROW.
long ProtocolPrintout::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    d.SETFONT("Courier New", 14, true);
    d.PROW(0);
    d.TEXTOUT(0, 0,
              "Protokoll von: " + salutation() + " " + rt::trim(customer_.fieldText("NNAME")) +
                  "  Seite: " + std::to_string(d.CURRENTPAGENUMBER()));
    d.SETFONT("Courier New", 10);
    d.TEXTOUT(d.NEXTPROW(), 0, "");
    return -1;
}

long ProtocolPrintout::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 8);
    reports::drawPrintDate(d, 15.927);
    return -1;
}

void ProtocolPrintout::emptyLine(fw::RPPRINTER& d) {
    d.TEXTOUT(d.NEXTPROW(), 0, "");
}

void ProtocolPrintout::drawCover(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 14);
    // This server is separate from the customer's and is open only while the letterhead is drawn.
    dbf::DbServer firm;
    // An installation without firm settings prints the cover page without a letterhead.
    if (os::fileExists(os::resolvePath(letterheadTable())) &&
        firm.open(letterheadTable(), true, true))
        firm.goTop();
    // Each call starts a new row, and gap is extra space above it. Texts that belong beside a
    // label are drawn with PROW() instead, which stays on the same row.
    const auto line = [&](double gap, double column, const std::string& t) {
        d.DRAWTEXT(d.NEXTPROW() + gap, column, t);
    };
    line(2, 0, firm.fieldText("ZEILE1"));
    // The second name line is optional and takes up no row when it is blank.
    if (!firm.fieldTrimmed("ZEILE2").empty()) line(0, 0, firm.fieldText("ZEILE2"));
    line(0, 0, firm.fieldText("STRASSE"));
    line(0, 0,
         prefixed(rt::trim(firm.fieldText("LKZ")),
                  rt::trim(firm.fieldText("PLZ")) + " " + rt::trim(firm.fieldText("ORT"))));
    line(1, 0, "Tel.: " + firm.fieldText("TEL1"));
    line(0, 0, "Fax.: " + firm.fieldText("FAX"));
    if (firm.used()) firm.close();

    dbf::DbServer& c = customer_;
    line(4, 0, "Protokoll für:");
    // Drawn on the row of the label before it, in column 7, where the address lines below also
    // start.
    d.DRAWTEXT(d.PROW(), 7, salutation());
    line(0, 7,
         prefixed(rt::trim(c.fieldText("TITEL")),
                  rt::trim(c.fieldText("VNAME")) + " " + rt::trim(c.fieldText("NNAME"))));
    line(0, 7, rt::trim(c.fieldText("STRASSE")));
    line(0, 7,
         prefixed(rt::trim(c.fieldText("LAND")),
                  rt::trim(c.fieldText("PLZ")) + " " + rt::trim(c.fieldText("ORT"))));
    line(1, 7, "Tel.: " + rt::trim(c.fieldText("TELEFONA")));
    line(0, 7, "Fax:  " + rt::trim(c.fieldText("FAX")));
    line(0, 7, "Kundennr.:  " + rt::trim(c.fieldText("ADRESSNR")));
    line(2, 0, "vom:");
    // The date depends on the derived report: today for a live protocol, the archive's date for an
    // archived one.
    d.DRAWTEXT(d.PROW(), 7, coverDate());
}

void ProtocolPrintout::drawBlock(fw::RPPRINTER& d) {
    dbf::DbServer& r = blockRow();
    // A premium that holds no number is printed as 0.
    const rt::Value beitrag = r.fieldGet("BEITRAG");
    const std::string premium =
        premiumText(beitrag.isNumber() ? beitrag.asNumber() : 0.0, r.fieldText("WAEHRUNG"),
                    r.fieldText("ZAHLWEISE"), WAEHRUNGSANZEIGE, amountWidth());
    const std::pair<const char*, std::string> rows[] = {
        {"Versicherungssparte:", r.fieldText("VERSSPARTE")},
        {"interner Risikoschlüssel:", r.fieldText("RISIKOBEZ")},
        {"Gesellschaft:", r.fieldText("GESELL")},
        {"Versicherungsnr:", r.fieldText("VERSNR")},
        {"Beginn:", dateField(r, "BEGINN")},
        {"Ende:", dateField(r, "ENDE")},
        {"Status:", r.fieldText("VERTRAG")},
        {"Beitrag/Zahlweise:", premium},
    };
    // Only the first of the eight rows gets the gap, which sets the block off from what stands
    // above. A further row also has to be counted in blockRoom, or the block may run past the page
    // end.
    double gap = 0.6;
    for (const auto& [label, value] : rows) {
        const double row = d.NEXTPROW() + gap;
        d.DRAWTEXT(row, 0, label);
        d.DRAWTEXT(row, 6, value, d.AVGCHARHEIGHT(), 10.0, 0);
        gap = 0;
    }
}

void ProtocolPrintout::PRINTNACHSATZ(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 14);
    // The gaps add up to 4, which leaves 3 for the six text lines out of the 7 that PRINTPAGEBODY
    // keeps free for this closing text.
    const std::pair<double, const char*> rows[] = {
        {1, "Den Inhalt des Analyseprotokolls habe ich zur Kenntnis genommen."},
        {1, "Ort / Datum / Unterschrift des Mandanten"},
        {1, "Ich bitte den enthaltenen Empfehlungen zu folgen und gemäß der"},
        {0, "Maklervereinbarung die notwendigen Änderungen/Kündigungen/"},
        {0, "Erhöhungen vorzunehmen."},
        {1, "Ort / Datum / Unterschrift des Mandanten"},
    };
    for (const auto& [gap, t] : rows) d.DRAWTEXT(d.NEXTPROW() + gap, 0, t);
}

// Returns -2, the end of the document, on every path; trouble with the register does not affect
// the printout. The entry is made only while drawing in a real print run and only once, so a
// preview leaves no trace in the register.
long ProtocolPrintout::finish(fw::RPPRINTER& d, bool draw) {
    complete_ = true;
    if (!draw || !d.INPRINT() || registered_) return -2;
    dbf::DbServer book;
    const fw::TableFolders folders = shell::programFolders();
    if (!documents::openDocumentRegister(book, folders)) return -2;
    const std::string kunde = registerCustomerText();
    const std::string title = registerTitle();
    const std::string number = rt::trim(customer_.fieldText("ADRESSNR"));
    // The register assigns the number in DOKNR while the function given here fills the new row.
    // The chain stops at the first field that cannot be written. KUNDE is skipped when the report
    // supplies no customer text.
    if (documents::appendNumbered(
            book, "DOKNR", documents::kDocumentNumberOrder, [&](dbf::DbServer& row) {
                // The names the register lists: a longer one is listed
                // shortened, marked "...".
                return row.fieldPut("DURSPRUNG", rt::Value(std::string("K"))) &&
                       row.fieldPut("ADRESSNR", rt::Value(number)) &&
                       (kunde.empty() || row.fieldPut("KUNDE", rt::Value(dbf::shortenedToField(
                                                                   row, "KUNDE", kunde)))) &&
                       row.fieldPut("DATUM", rt::Value(rt::today())) &&
                       row.fieldPut("DOKTITEL",
                                    rt::Value(dbf::shortenedToField(row, "DOKTITEL", title)));
            }))
        registered_ = true;
    book.close();
    return -2;
}

// Produces one page per call and returns -1 while more pages follow. All progress lives in
// members: stage_ for the cover, the table position for the current contract, continuing_ and
// resumeLine_ for a text broken across pages, and trailerPending_ for a closing text that found no
// room. A new call picks up from these, so nothing else may move the table between pages.
long ProtocolPrintout::PRINTPAGEBODY(fw::RPPRINTER& d, bool draw) {
    // Has to be tested first: the contracts are already used up at this point, so the loop below
    // would not run and the closing text would be lost.
    if (trailerPending_) {
        trailerPending_ = false;
        PRINTNACHSATZ(d);
        return finish(d, draw);
    }
    // The cover has a page to itself; the contracts begin with the next call.
    if (stage_ == 1) {
        drawCover(d);
        stage_ = 2;
        return -1;
    }
    const double length = d.PRINTAREALENGTH();
    while (rowOfCustomer() && d.PROW() + 1 <= length) {
        d.SETFONT("Courier New", 10);
        const RowKind kind = rowKind();
        if (kind == RowKind::Print) {
            // On a continuation page the contract data already stand on the page before, so only
            // the rest of the text follows.
            if (!continuing_) {
                // Leaves without nextRow(), so the same contract opens the next page with its data
                // kept together.
                if (d.PROW() + blockRoom(d) > length) return -1;
                drawBlock(d);
            }
            continuing_ = false;
            if (dbf::DbServer* texts = textRow()) {
                emptyLine(d);
                // The lines are built again on every page. That works because a page break leaves
                // the table on the same contract, so textRow() finds the same row again.
                const std::vector<std::string> lines = protocolTextLines(*texts);
                for (std::size_t n = resumeLine_; n <= lines.size(); ++n) {
                    if (d.PROW() + 1 > length) {
                        resumeLine_ = n;
                        continuing_ = true;
                        return -1;
                    }
                    d.TEXTOUT(d.NEXTPROW(), 6, lines[n - 1]);
                }
                // Without this reset the next contract's text would begin in the middle.
                resumeLine_ = 1;
            }
        }
        // A SpaceOnly contract leaves just this blank line on the page, a skipped one nothing at
        // all.
        if (kind != RowKind::Skip) emptyLine(d);
        nextRow();
        // The closing text follows the last contract directly, whatever its kind. When fewer than
        // 7 are left on the page it moves to a page of its own. A customer without any contract
        // row never gets here and receives only the cover.
        if (!rowOfCustomer()) {
            if (d.PROW() + 7 > length) {
                trailerPending_ = true;
                return -1;
            }
            PRINTNACHSATZ(d);
        }
    }
    // The loop ends either because the page is full, with the current contract still to come, or
    // because the customer's rows are used up.
    return rowOfCustomer() ? -1 : finish(d, draw);
}

// --- RPTPROTOKOLL -------------------------------------------------------------------------------

const reports::JobFrame& RPTPROTOKOLL::jobFrame() {
    static const reports::JobFrame frame{"rptProtokoll", "Report Protokoll"};
    return frame;
}

RPTPROTOKOLL::RPTPROTOKOLL(gui::Window* owner, int mode, dbf::DbServer& customer,
                           dbf::DbServer& contracts, dbf::DbServer& protokol)
    : ProtocolPrintout(owner, jobFrame(), customer),
      contracts_(contracts),
      protokol_(protokol),
      adressnr_(customer.fieldText("ADRESSNR")),
      states_(protocolStates(shell::programFolders().programFolder())) {
    // Both calls stand in this constructor and not in the base class, because virtual functions
    // such as rowOfCustomer() reach this class only once its own constructor body runs. The
    // selected states were read just before and stay the same for the whole job.
    toFirstRow();
    start(mode);
}

void RPTPROTOKOLL::toFirstRow() {
    contracts_.setOrder(1);
    // When nothing is found the table is moved past its last row, so that rowOfCustomer() is false
    // at once and no other customer's contract is printed.
    if (rt::trim(adressnr_).empty() || !contracts_.seek(rt::Value(rt::trim(adressnr_))))
        contracts_.goBottom(), contracts_.skip();
}

bool RPTPROTOKOLL::rowOfCustomer() {
    return !contracts_.eof() && rt::trim(contracts_.fieldText("ADRESSNR")) == rt::trim(adressnr_);
}

void RPTPROTOKOLL::nextRow() {
    contracts_.skip();
}

ProtocolPrintout::RowKind RPTPROTOKOLL::rowKind() {
    const std::string state = contracts_.fieldText("VERTRAG");
    // The selection is tested before the state itself. The standard selection includes "Fremd",
    // and such a contract then yields SpaceOnly, while an unselected one leaves no blank line
    // either.
    if (!stateSelected(state, states_)) return RowKind::Skip;
    for (const char* left : {"Fremd", "Widerruf", "Anbahnung/Antrag"})
        if (rt::equalsPrefix(state, left)) return RowKind::SpaceOnly;
    return RowKind::Print;
}

dbf::DbServer* RPTPROTOKOLL::textRow() {
    protokol_.setOrder(1);
    // A contract without a protocol row is still printed with its data, only without texts.
    if (!reports::seekCustomerRow(protokol_, adressnr_, contracts_.fieldGet("V_NR").asNumber()))
        return nullptr;
    // Printing writes here: the contract's PERSON is carried into the protocol row, from where
    // archiveProtocol later copies it into the archive.
    protokol_.fieldPut("PERSON", contracts_.fieldGet("PERSON"));
    return &protokol_;
}

std::string RPTPROTOKOLL::coverDate() {
    return rt::dtoc(rt::today());
}

// The live protocol takes its letterhead from the address folder, the archived one from the
// program folder.
std::string RPTPROTOKOLL::letterheadTable() {
    return shell::programFolders().inAddress("Steuer.dbf");
}

std::string RPTPROTOKOLL::registerTitle() {
    return "Protokoll incl. Deckblatt für " + rt::trim(customer_.fieldText("VNAME")) + " " +
           rt::trim(customer_.fieldText("NNAME"));
}

// --- RPTPROTOKOLLARCHIV -------------------------------------------------------------------------

const reports::JobFrame& RPTPROTOKOLLARCHIV::jobFrame() {
    static const reports::JobFrame frame{"rptProtokollArchiv", "Report Protokoll Archiv"};
    return frame;
}

RPTPROTOKOLLARCHIV::RPTPROTOKOLLARCHIV(gui::Window* owner, int mode, dbf::DbServer& customer,
                                       rt::Date datum)
    : ProtocolPrintout(owner, jobFrame(), customer),
      archive_(std::make_unique<dbf::DbServer>()),
      adressnr_(customer.fieldText("ADRESSNR")),
      datum_(datum) {
    // If the archive cannot be opened the job still starts; the checks of used() then make it
    // behave like a customer without rows.
    if (openArchive(*archive_, shell::programFolders().programFolder())) {
        const rt::Date wanted = datum_;
        // The filter narrows the table to the one archive and must be set before toFirstRow()
        // looks for the customer. It captures a copy of the date, so it does not depend on this
        // object.
        archive_->setFilter([wanted](dbf::DbServer& t) {
            const rt::Value v = t.fieldGet("DATUM");
            return v.isDate() && v.asDate() == wanted;
        });
    }
    toFirstRow();
    start(mode);
}

RPTPROTOKOLLARCHIV::~RPTPROTOKOLLARCHIV() {
    if (archive_->used()) archive_->close();
}

void RPTPROTOKOLLARCHIV::toFirstRow() {
    if (!archive_->used()) return;
    // Order 1 was already set by openArchive. As in the live report, a failed search ends past the
    // last row.
    if (rt::trim(adressnr_).empty() || !archive_->seek(rt::Value(rt::trim(adressnr_))))
        archive_->goBottom(), archive_->skip();
}

bool RPTPROTOKOLLARCHIV::rowOfCustomer() {
    return archive_->used() && !archive_->eof() &&
           rt::trim(archive_->fieldText("ADRESSNR")) == rt::trim(adressnr_);
}

void RPTPROTOKOLLARCHIV::nextRow() {
    archive_->skip();
}

std::string RPTPROTOKOLLARCHIV::coverDate() {
    return rt::dtoc(datum_);
}

std::string RPTPROTOKOLLARCHIV::letterheadTable() {
    return shell::programFolders().inProgram("Steuer.dbf");
}

std::string RPTPROTOKOLLARCHIV::registerTitle() {
    return "Protokoll für " + rt::trim(customer_.fieldText("VNAME")) + " " +
           rt::trim(customer_.fieldText("NNAME"));
}

// Fills KUNDE in the document register, where finish() shortens the text to the field's width.
std::string RPTPROTOKOLLARCHIV::registerCustomerText() {
    return documents::personText(customer_);
}

}  // namespace protocols
