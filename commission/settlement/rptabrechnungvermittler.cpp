// The printed broker settlement: lines grouped by line of business, carry-overs, sums and totals.

#include "commission/settlement/rptabrechnungvermittler.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "commission/allocation/allocationscheme.h"
#include "commission/settlement/settlementreports.h"
#include "commission/masterdata/mastertables.h"
#include "commission/masterdata/settlementname.h"
#include "commission/shell/shellstartup.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablescommon.h"
#include "framework/pagewalk.h"
#include "framework/printjob.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

const fw::PrintJobSetup kRptabrechnungvermittlerJob{.jobName = "rptAbrechnungVermittler",
                                                    .fileName = "Abrechnung.PRN",
                                                    .title = "Druck Abrechnung",
                                                    .progress = "Drucke Abrechnung ...",
                                                    .landscape = true,
                                                    .leftMargin = 1.0,
                                                    .rightMargin = 1.0};

// The vertical rules of the list; every block of a group lines up with them. The rate's column
// takes a rate marked as an approximation whole ("≈ -100,000").
constexpr double kRules[] = {0.0, 4.5, 7.5, 9.0, 15.5, 18.0, 20.0, 22.0, 24.5, 27.0};
constexpr gui::Color kRptabrechnungvermittlerBlack{};
constexpr int kRptabrechnungvermittlerLeft = 0;
constexpr int kCentred = 1;
constexpr int kRptabrechnungvermittlerRight = 2;
constexpr int kHollow = -2;

std::string itemText(const grid::ArrayServer& items, std::string_view field) {
    if (items.eof() || items.fieldPos(field) == 0) return {};
    return items.fieldGet(field).asString();
}

double itemNumber(const grid::ArrayServer& items, std::string_view field) {
    if (items.eof() || items.fieldPos(field) == 0) return 0;
    return items.fieldGet(field).asNumber();
}

std::string amount(double value) {
    return FORMNUMERIC(value, 2, false, 84);
}

// A text box on the list: black, no background, the line height of the font.
void text(fw::RPPRINTER& d, std::optional<double> row, double column, std::string_view t,
          double width, int alignment, bool wrap = true) {
    d.DRAWTEXT(row, column, t, std::nullopt, width, alignment, kRptabrechnungvermittlerBlack,
               std::nullopt, wrap);
}

void rule(fw::RPPRINTER& d, double row1, double column1, double row2, double column2,
          int penWidth = 1) {
    d.DRAWLINE(row1, column1, row2, column2, penWidth, 0, kRptabrechnungvermittlerBlack);
}

void frame(fw::RPPRINTER& d, double top, double left, double bottom, double right) {
    d.DRAWRECTANGLE(top, left, bottom, right, 1, 0, kRptabrechnungvermittlerBlack, kHollow);
}

// Lines of business compare as stored, trailing blanks aside.
bool sameLine(const std::string& a, const std::string& b) {
    return rt::rtrim(a) == rt::rtrim(b);
}

}  // namespace

SettlementPrintout::SettlementPrintout(dbf::DbServer& header, grid::ArrayServer& items,
                                       std::string taxNumber, std::string taxOffice)
    : header_(header),
      headerPosition_(header.recNo()),
      items_(items),
      taxNumber_(std::move(taxNumber)),
      taxOffice_(std::move(taxOffice)),
      firm_(settlementFirm()) {
    const std::string broker = itemText(items_, "Vermittler");
    SORTIERUNG("Server:Verssparte");
    readReserveBalance(broker);
}

SettlementPrintout::~SettlementPrintout() {
    resumeItems();
}

void SettlementPrintout::setUpDevice(fw::RPPRINTER& d) {
    fw::preparePrintDevice(d, kRptabrechnungvermittlerJob);
}

bool SettlementPrintout::output(gui::Window* owner, int mode) {
    return fw::outputPrintJob(owner, *this, mode, kRptabrechnungvermittlerJob);
}

void SettlementPrintout::SORTIERUNG(std::string_view key) {
    if (rt::alltrim(key).empty()) return;
    const bool descending = items_.OrderInfo(grid::ArrayOrderInfo::Descending).asLogic();
    items_.CreateOrder(key, {}, {}, descending);
    items_.goTop();
}

// The balance booked with the settlement, so that a reprint shows the figures of its day. A
// settlement booked before the balance was kept with it (its field blank, or a table not yet
// reorganised to hold it) shows the account's balance of today, and says so.
void SettlementPrintout::readReserveBalance(const std::string& broker) {
    const int stored = header_.eof() ? 0 : header_.fieldPos("StornoKto");
    if (stored > 0 && !rt::alltrim(header_.fieldGetRaw(stored)).empty()) {
        reserveBalance_ = header_.fieldGet(stored).asNumber();
        return;
    }
    balanceOfToday_ = true;
    const std::string path = os::resolvePath(dataFile("ProvSV.dbf"));
    if (!os::fileExists(path)) return;
    dbf::DbServer agreements;
    if (!tryOpenTable(agreements, path)) {
        balanceReadable_ = false;
        return;
    }
    const std::string index = os::resolvePath(dataFile("ProvSV_1.NTX"));
    if (os::fileExists(index) && agreements.setIndex(index)) agreements.setOrder(1);
    const std::string wanted = rt::alltrim(broker);
    for (agreements.goTop(); !agreements.eof(); agreements.skip()) {
        if (agreements.fieldTrimmed("Vermittler") != wanted) continue;
        reserveBalance_ = agreements.fieldGet("StornoKto").asNumber();
        break;
    }
    agreements.close();
}

void SettlementPrintout::suspendItems() {
    if (itemsSuspended_) return;
    items_.suspendNotification();
    itemsSuspended_ = true;
}

void SettlementPrintout::resumeItems() {
    if (!itemsSuspended_) return;
    items_.resetNotification();
    itemsSuspended_ = false;
}

void SettlementPrintout::startOver() {
    suspendItems();
    if (headerPosition_ != 0) header_.goTo(headerPosition_);
    items_.goTop();
    carryOver_ = false;
    group_ = {};
    totals_ = {};
}

void SettlementPrintout::addRow(Sums& sums) const {
    sums.commission += itemNumber(items_, "VProvW");
    sums.reserve += itemNumber(items_, "VStoRes");
    sums.payout += itemNumber(items_, "Auszahl");
}

std::string SettlementPrintout::title() {
    const rt::Value number = header_.eof() ? rt::Value() : header_.fieldGet("AbrNummer");
    const rt::Value date = header_.eof() ? rt::Value() : header_.fieldGet("AbrDatum");
    return settlementTitle(std::llround(number.asNumber()), header_.fieldTrimmed("Vermittler"),
                           date.asDate());
}

// --- page protocol --------------------------------------------------------------------------

long SettlementPrintout::PRINTSTART(fw::RPPRINTER&) {
    return -1;
}

long SettlementPrintout::PRINTSETPAGE(fw::RPPRINTER& d, long page) {
    // Back to the first page, the sums and the rows start again from the beginning.
    return fw::runToPage(d, *this, page,
                         {.laidOut = d.CURRENTPAGENUMBER(),
                          .restart = [this] { startOver(); },
                          .more = [this] { return !items_.eof(); }});
}

long SettlementPrintout::PRINTPAGEHEADER(fw::RPPRINTER&, bool) {
    return -1;
}

long SettlementPrintout::PRINTPAGEBODY(fw::RPPRINTER& d, bool) {
    d.SETFONT(face_, 10);
    suspendItems();

    d.SETFONT(face_, 14, true);
    text(d, d.PROW(), 0.0, title(), 27.5, kRptabrechnungvermittlerLeft);
    rule(d, d.NEXTPROW() + 0.1, 0.0, d.NEXTPROW() + 0.1, 27.5, 2);
    d.SETFONT(face_, 10);

    const double length = d.PRINTAREALENGTH();
    while (!items_.eof()) {
        const std::string line = itemText(items_, "Verssparte");
        // A new line of business needs room for its heading and a row; else it starts on the
        // next page.
        if (d.PROW() + 3.5 > length) return -1;
        PRINTSPARTE(d, line);
        PRINTLEERZEILE(d);
        if (carryOver_)
            PRINTZEILEUEBERTRAG(d, amount(group_.commission), amount(group_.reserve),
                                amount(group_.payout));
        while (!items_.eof() && sameLine(itemText(items_, "Verssparte"), line)) {
            if (d.PROW() + 1.5 > length) {
                PRINTSPARTENUEBERTRAG(d, line, amount(group_.commission), amount(group_.reserve),
                                      amount(group_.payout));
                return -1;
            }
            PRINTZEILE(d);
            addRow(totals_);
            items_.skip();
        }
        PRINTSPARTENSUMME(d, line, amount(group_.commission), amount(group_.reserve),
                          amount(group_.payout));
    }
    if (d.PROW() + 2.5 > length) return -1;  // the end block goes onto a page of its own
    PRINTABRECHNUNGENDE(d);
    items_.goTop();
    resumeItems();
    return -2;
}

long SettlementPrintout::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    d.SETFONT(face_, 8);
    d.DRAWTEXT(d.PRINTAREALENGTH() + d.AVGCHARHEIGHT() / 2 + 0.3, 0.0, "");
    // The sending firm, as on every page of a business paper.
    const std::string firm = firm_.senderLine();
    if (!firm.empty()) d.DRAWTEXT(d.PROW(), 0.0, firm, std::nullopt, 25.0);
    d.DRAWTEXT(d.PROW(), 26.0, "Seite: " + std::to_string(d.CURRENTPAGENUMBER()));
    return -1;
}

long SettlementPrintout::PRINTEND() {
    resumeItems();
    return -1;
}

// --- blocks ---------------------------------------------------------------------------------

void SettlementPrintout::gridRules(fw::RPPRINTER& d) {
    const double top = d.NEXTPROW();
    for (double column : kRules) rule(d, top, column, top + 0.4, column);
}

void SettlementPrintout::amounts(fw::RPPRINTER& d, const std::string& commission,
                                 const std::string& reserve, const std::string& payout) {
    text(d, d.PROW(), 20.1, rt::alltrim(commission), 1.8, kRptabrechnungvermittlerRight);
    text(d, d.PROW(), 22.1, rt::alltrim(reserve), 2.3, kRptabrechnungvermittlerRight);
    text(d, d.PROW(), 24.6, rt::alltrim(payout), 2.3, kRptabrechnungvermittlerRight);
}

void SettlementPrintout::PRINTSPARTE(fw::RPPRINTER& d, const std::string& line) {
    const double top = d.NEXTPROW();
    frame(d, top + 1.0, 0.0, top + 2.7, 27.0);
    rule(d, top + 1.7, 0.0, top + 1.7, 27.0);

    d.SETFONT(face_, 12, true);
    text(d, d.NEXTPROW() + 1.0, 0.5, rt::alltrim(line), 24.0, kRptabrechnungvermittlerLeft);
    const double rulesTop = d.NEXTPROW();
    for (double column : kRules)
        if (column != 0.0 && column != 27.0)
            rule(d, rulesTop + 0.1, column, rulesTop + 1.0, column);

    d.SETFONT(face_, 9, true);
    text(d, d.NEXTPROW() + 0.3, 0.1, "Kunde:", 4.4, kRptabrechnungvermittlerLeft);
    text(d, d.PROW(), 4.6, "Gesellschaft:", 2.9, kRptabrechnungvermittlerLeft);
    text(d, d.PROW(), 7.6, "Risiko-", 1.4, kRptabrechnungvermittlerLeft);
    text(d, d.PROW(), 9.1, "Risikobezeichnung:", 6.4, kCentred);
    text(d, d.PROW(), 15.6, "Berechnungs-", 2.4, kCentred);
    text(d, d.PROW(), 18.1, "%-Satz", 1.9, kCentred);
    text(d, d.PROW(), 20.1, "Provision", 1.9, kCentred);
    text(d, d.PROW(), 22.1, "Stornoreserve", 2.4, kCentred);
    text(d, d.PROW(), 24.6, "Auszahlung", 2.4, kCentred);

    d.SETFONT(face_, 9, true);
    text(d, d.NEXTPROW(), 7.6, "Nummer:", 1.4, kRptabrechnungvermittlerLeft);
    text(d, d.PROW(), 15.6, "basis:", 2.4, kCentred);
    text(d, d.PROW(), 20.1, "in Euro:", 1.9, kCentred);
    text(d, d.PROW(), 22.1, "in Euro:", 2.4, kCentred);
    text(d, d.PROW(), 24.6, "in Euro:", 2.4, kCentred);
}

void SettlementPrintout::PRINTLEERZEILE(fw::RPPRINTER& d) {
    gridRules(d);
    text(d, d.NEXTPROW(), 0.1, "", 1.0, kRptabrechnungvermittlerLeft);
}

void SettlementPrintout::PRINTZEILE(fw::RPPRINTER& d) {
    d.SETFONT(face_, 9);
    // The base the allocation computed the commission on: the valuation sum for the lines paid
    // on it, the net premium for every other line, so that base x rate gives the amount printed.
    const double base = commissionBase(itemText(items_, "Verssparte"),
                                       itemNumber(items_, "BewSumme"), itemNumber(items_, "Netto"));
    // Every value of the row stands on the customer's line; a value too wide for its column
    // (a long risk description) goes on below it without pushing the amounts down, and the
    // next row starts under the lowest of them.
    const double top = d.NEXTPROW();
    double last = top;
    const auto cell = [&](double column, const std::string& value, double width, int alignment) {
        text(d, top, column, value, width, alignment);
        last = std::max(last, d.PROW());
    };
    cell(0.1, itemText(items_, "Adressnr") + " " + itemText(items_, "Nname"), 4.4,
         kRptabrechnungvermittlerLeft);
    cell(4.6, itemText(items_, "Gesell"), 2.9, kRptabrechnungvermittlerLeft);
    cell(7.6, itemText(items_, "Risikonr"), 1.4, kCentred);
    cell(9.1, rt::alltrim(itemText(items_, "Risikobez")), 6.4, kRptabrechnungvermittlerLeft);
    cell(15.6, amount(base), 2.3, kRptabrechnungvermittlerRight);
    // The rate as the line stores it, with its three decimals: base x rate gives the amount
    // printed beside it to the cent, which a rate cut to two decimals would not. Where the
    // amount was typed (what the insurer paid, what was agreed with the broker) and no rate of
    // three decimals gives it back, the rate is marked as an approximation: the amount is the
    // figure that is paid.
    cell(18.1, rateText(base, itemNumber(items_, "VProvP"), itemNumber(items_, "VProvW")), 1.8,
         kRptabrechnungvermittlerRight);
    cell(20.1, amount(itemNumber(items_, "VProvW")), 1.8, kRptabrechnungvermittlerRight);
    cell(22.1, amount(itemNumber(items_, "VStoRes")), 2.3, kRptabrechnungvermittlerRight);
    cell(24.6, amount(itemNumber(items_, "Auszahl")), 2.3, kRptabrechnungvermittlerRight);
    for (double column : kRules) rule(d, top, column, last + 0.4, column);
    d.PROW(last);
    addRow(group_);
}

void SettlementPrintout::PRINTZEILEUEBERTRAG(fw::RPPRINTER& d, const std::string& commission,
                                             const std::string& reserve,
                                             const std::string& payout) {
    d.SETFONT(face_, 9, true);
    gridRules(d);
    text(d, d.NEXTPROW(), 0.1, "Übertrag:", 4.4, kRptabrechnungvermittlerLeft);
    amounts(d, commission, reserve, payout);
    carryOver_ = false;
}

void SettlementPrintout::sumBox(fw::RPPRINTER& d, const std::string& caption,
                                const std::string& commission, const std::string& reserve,
                                const std::string& payout) {
    d.SETFONT(face_, 9, true);
    const double top = d.NEXTPROW();
    frame(d, top + 0.1, 0.0, top + 0.7, 27.0);
    for (double column : {20.0, 22.0, 24.5}) rule(d, top, column, top + 0.7, column);
    text(d, top + 0.1, 0.5, caption, 15.0, kRptabrechnungvermittlerLeft);
    amounts(d, commission, reserve, payout);
}

void SettlementPrintout::PRINTSPARTENUEBERTRAG(fw::RPPRINTER& d, const std::string& line,
                                               const std::string& commission,
                                               const std::string& reserve,
                                               const std::string& payout) {
    sumBox(d, "Übertrag " + rt::alltrim(line), commission, reserve, payout);
    carryOver_ = true;
}

void SettlementPrintout::PRINTSPARTENSUMME(fw::RPPRINTER& d, const std::string& line,
                                           const std::string& commission,
                                           const std::string& reserve, const std::string& payout) {
    sumBox(d, "Gesamt " + rt::alltrim(line), commission, reserve, payout);
    group_ = {};
}

void SettlementPrintout::PRINTABRECHNUNGENDE(fw::RPPRINTER& d) {
    d.SETFONT(face_, 9, true);
    const double top = d.NEXTPROW();
    frame(d, top + 1.0, 0.0, top + 2.0, 27.0);
    for (double column : {20.0, 22.0, 24.5}) rule(d, top + 1.0, column, top + 2.0, column);
    if (headerPosition_ != 0) header_.goTo(headerPosition_);

    text(d, d.NEXTPROW() + 1.1, 0.5, "Gesamt Abrechnung:", 15.0, kRptabrechnungvermittlerLeft);
    amounts(d, amount(totals_.commission), amount(totals_.reserve), amount(totals_.payout));

    d.SETFONT(face_, 9);
    text(d, d.NEXTPROW(), 0.5,
         "Steuernummer " + rt::alltrim(taxNumber_) + " beim Finanzamt " + rt::alltrim(taxOffice_),
         12.0, kRptabrechnungvermittlerLeft, false);
    if (balanceOfToday_)
        text(d, d.PROW(), 10.0, "Stand Stornoreservekonto kum. am " + rt::dtoc(rt::today()) + ":",
             10.0, kRptabrechnungvermittlerRight);
    else
        text(d, d.PROW(), 12.0, "Stand Stornoreservekonto kum.:", 8.0,
             kRptabrechnungvermittlerRight);

    d.SETFONT(face_, 9, true);
    text(d, d.PROW(), 22.1, balanceReadable_ ? amount(reserveBalance_) : "nicht lesbar", 2.3,
         kRptabrechnungvermittlerRight);
}

void RPTABRECHNUNGVERMITTLER(gui::Window* owner, int mode, dbf::DbServer& header,
                             grid::ArrayServer& items, const std::string& taxNumber,
                             const std::string& taxOffice) {
    SettlementPrintout report(header, items, taxNumber, taxOffice);
    if (!report.balanceReadable() && (mode == 1 || mode == 2))
        gui::infoBox(owner, "Hinweis",
                     masterTableRefusal("ProvSV.dbf") +
                         "\r\nDer Stand des Stornoreservekontos kann daher nicht gedruckt werden.");
    report.output(owner, mode);
}

fw::FirmLetterhead settlementFirm() {
    return fw::firmLetterhead(mainProgramFolders());
}

}  // namespace prov
