// The household section with its glass cover, and the glass section: both print the glass row
// of the contract and, for a cover by pane area, the table of its panes.

#include "main/reports/rptvertrag.h"
#include "main/reports/sheetwriter.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// The trimmed BERECHNUNG is compared with this text byte for byte, umlaut included, so the field
// text and this source must use the same encoding or no contract counts as a cover by pane area.
// writeGlassLines accepts it as a prefix; the callers want the whole text before they print panes.
constexpr const char* kByPaneArea = "qm Scheibenfläche";

// The pane table's header: two rows between rules, in Arial 8.
void drawPaneHeader(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 8, true);
    drawRule(d, d.NEXTPROW() + 0.2);
    // Reading the row once keeps the six labels on one line. The second header line takes a new
    // row for its first label and stays on it through PROW; the width sits under the height and
    // the rate under the value, as in the pane blocks.
    const double row = d.NEXTPROW() + 0.2;
    drawLabel(d, row, 0, "Pos.");
    drawLabel(d, row, 0.8, "Glas-Art/Bezeichnung");
    drawLabel(d, row, 8.5, "Höhe (m)");
    drawLabel(d, row, 10.5, "qm");
    drawLabel(d, row, 13.3, "Wert");
    drawLabel(d, row, 14.8, "JPrämie");
    d.SETFONT("Arial", 8);
    drawLabel(d, d.NEXTPROW(), 8.5, "Breite (m)");
    drawLabel(d, d.PROW(), 13.3, "PSatz");
    drawLabel(d, d.PROW(), 0, "");
    drawRule(d, d.NEXTPROW());
    drawLabel(d, d.NEXTPROW(), 0, "");
}

// Ends the pane table with a rule and goes back to Arial 10, because the header, the panes and the
// sum leave Arial 8 behind.
void drawClosing(fw::RPPRINTER& d) {
    drawLabel(d, d.NEXTPROW(), 0, "");
    drawRule(d, d.PROW() + 0.2);
    d.SETFONT("Arial", 10);
}

}  // namespace

// Prints the row on which glass stands and does no seek of its own, so the caller has to position
// the table first. PRINTHAUSRAT and PRINTGV share it, and both read BERECHNUNG from the same row
// again afterwards to decide about the panes.
void RPTVERTRAG::writeGlassLines(SheetWriter& sheet, dbf::DbServer& glass) {
    const FieldFormat g(glass);
    const std::string& w = word_;
    const bool byArea = rt::alltrim(g.text("BERECHNUNG")).starts_with(kByPaneArea);
    sheet.line("Form:", g.text("FORM"), 0.2);
    sheet.line("Berechnung:", g.text("BERECHNUNG"));
    // Value and premium rate are printed only for a cover by pane area; with other calculations
    // both lines are left out, not printed empty.
    if (byArea) {
        sheet.line("Glaswert:", g.amount("GPWERT", w));
        sheet.line("Prämiensatz:", g.number("GPSATZ"));
    }
    sheet.line("Ausschluss:", g.text("AUSSCHLUSS"));
    sheet.line("Art:", g.text("ART"));
    sheet.line("Selbstbeteiligung %/Wert:",
               g.bare("SBPROZ") + " %     / " + w + " " + g.bare("SBDM"));
    sheet.line("Glaspreisanpassung ?", g.yesNo("GPAJANEIN"));
    if (g.logic("GPAJANEIN")) {
        sheet.line("Glaspreisanpassung %/Wert:",
                   g.bare("GPAPROZ") + " %     / " + w + " " + g.bare("GPADM"));
        sheet.line("Letzte Glaspreisanpassung am:", g.date("GPALETZTE"));
    }
    sheet.value("", 0);
}

// Prints the panes of contract key and their sum. False means that no pane was found: the header
// has been written by then, but no pane and no sum. True comes only after the sum, and PRINTGV
// uses it to decide on the closing rule.
bool RPTVERTRAG::writeGlassPanes(SheetWriter& sheet, dbf::DbServer& panes, double key) {
    const int group = sheet.heading(drawPaneHeader);
    // The header stays with the first pane.
    sheet.block(drawPaneHeader, PageFlow::rows(0.4, 8));
    if (!seekContractRows(panes, key)) return false;
    double sum = 0;
    const FieldFormat p(panes);
    // The loop starts where the seek left the table and ends at the first row with another V_NR,
    // so it needs an index order in which a contract's panes are adjacent.
    for (; !panes.eof() && panes.fieldGet("V_NR").asNumber() == key; panes.skip(1)) {
        // The fields are formatted now and captured as text, because p reads the current row and
        // skip moves it on. A block drawn later would otherwise show the values of another pane.
        sheet.block(
            [pos = p.number("GPOSIT"), art = p.text("GART"), height = p.picture("HOEHE", "999.99"),
             area = p.picture("FLAECHE", "9,999.99"), value = p.picture("PWERT", "9,999,999.99"),
             net = p.picture("PNETTO", "9,999,999.99"), width = p.picture("BREITE", "999.99"),
             rate = p.picture("PSATZ", "9.9999")](fw::RPPRINTER& d) {
                d.SETFONT("Arial", 8, true);
                drawValue(d, d.NEXTPROW(), 0, pos);
                const double row = d.PROW();
                drawValue(d, row, 0.8, art);
                drawValue(d, row, 8.5, height);
                drawValue(d, row, 10.2, area);
                drawValue(d, row, 13.2, value);
                drawValue(d, row, 14.8, net);
                d.SETFONT("Arial", 8);
                drawValue(d, d.NEXTPROW(), 8.5, width);
                drawValue(d, d.PROW(), 13.3, rate);
                drawLabel(d, d.PROW(), 0, "");
                drawRule(d, d.NEXTPROW());
            },
            PageFlow::rows(0, 3), group);
        // Adds the stored number, not the formatted text, and the sum is rounded only once at the
        // end: two premiums of 10.004 make 20.008 and print as 20.01, whereas rounding them first
        // would give 20.00.
        sum += p.value("PNETTO");
    }
    // The width 12 passed with the total is the length of the picture 9,999,999.99 used for
    // PNETTO, and both stand at column 14.8.
    sheet.block(
        // The sum in the width of a pane's value, wider where it needs to be: never cut.
        [total = rt::germanAmountStr(rt::round(sum, 2), 12)](fw::RPPRINTER& d) {
            d.SETFONT("Arial", 8, true);
            drawLabel(d, d.NEXTPROW(), 0, "Summen:");
            drawValue(d, d.PROW(), 14.8, total);
            d.SETFONT("Arial", 8);
        },
        PageFlow::rows(0));
    return true;
}

// Prints the labels of the first page even when the seek finds nothing; found matters only on the
// second page, where the glass cover is left out without a household row.
void RPTVERTRAG::PRINTHAUSRAT(SheetWriter& sheet) {
    ReadTable household(folder_, "VHausr.dbf", {"VHausr.ntx", "VHausr2.ntx"});
    const double number = FieldFormat(contracts_).value("V_NR");
    const bool found = seekCustomerRow(*household, key_, number);
    const FieldFormat h(*household);
    const std::string& w = word_;

    // GLAS wins over GLASINDI: with both set the line reads pauschal, with neither it stays Nein.
    std::string glassCover = "Nein";
    if (h.logic("GLAS"))
        glassCover = "pauschal";
    else if (h.logic("GLASINDI"))
        glassCover = "individuell";
    sheet.line("Wohnfläche:", "qm " + h.text("QM"), 0.3);
    static const FieldRow kFirst[] = {
        {0, "Versicherungssumme:", FieldKind::Amount, "HVERSSUMME"},
        {0, "Bedingungen:", FieldKind::Text, "BEDINGUNG"},
        {0, "Unterversicherungsverzicht:", FieldKind::Amount, "UVERZICHTD"},
        {0, "Selbstbeteiligung:", FieldKind::Amount, "SB"},
        {0, "Eigentümer o.Mieter:", FieldKind::Text, "WOHNUNG"},
        {0, "Ein- o.Mehrfamilienhaus:", FieldKind::Text, "HAUS"},
    };
    sheet.rows(kFirst, h, w);
    sheet.line("Bauartklasse/Tarifzone:", h.text("BAUART") + "  " + h.text("TARIFZONE"));
    sheet.line("Wertsachenanteil:", "% " + h.number("WERTSACHEN"));
    sheet.line("Fahrräder Anzahl:", h.number("FAHRRAEDER") + " Wert: " + h.amount("FAHRWERT", w) +
                                        " %VSU:" + h.number("FAHRPROVSU"));
    sheet.line("Aquarien Anzahl:", h.number("AQUARIUM") + " Liter:" + h.number("LITER"));
    sheet.line("Überspannungsschäden:", "% " + h.number("UBER"));
    sheet.line("Glasversicherung ?", glassCover);
    static const FieldRow kSecond[] = {
        {0, "Kochkeramikflächen Anzahl:", FieldKind::Number, "KERAMIK"},
        {0, "KFZ-Außenversicherung %", FieldKind::Number, "KFZAUSSENP"},
        {0, "Telefonmißbrauch ?", FieldKind::YesNo, "TELMISSBR"},
        {0, "Elementarschäden ?", FieldKind::YesNo, "ELEMENTAR"},
        {0, "Arbeitszimmer ?", FieldKind::YesNo, "ARBEITSZIM"},
        {0, "Implosionsschäden ?", FieldKind::YesNo, "IMPLOSION"},
        {0, "Gefriergutschäden ?", FieldKind::YesNo, "GEFRIER"},
        {0.3, "Vorversicherung Ges.:", FieldKind::Text, "VORGES"},
        {0, "Vor-Vers. #.:", FieldKind::Text, "VORVERSNR"},
    };
    sheet.rows(kSecond, h, w);

    // Second stage, on a page of its own: the claims line and the glass cover.
    sheet.newPage();
    sheet.line("Schäden Zahl/Art/Höhe:", h.text("VORSCHAD"), 0.5);
    if (!found) return;
    ReadTable glass(folder_, "VGlas.dbf", {"VGlas.ntx"});
    // The glass row itself decides whether the section appears, not the glass answer printed on
    // the first page.
    if (!seekContractRows(*glass, number)) return;
    sheet.block(
        [](fw::RPPRINTER& d) {
            d.SETFONT("Arial", 10, true);
            drawLabel(d, d.NEXTPROW() + 0.3, 0, "Individuelle Glasversicherung:");
            d.SETFONT("Arial", 10);
        },
        PageFlow::rows(0.3, 2));
    writeGlassLines(sheet, *glass);
    if (rt::alltrim(FieldFormat(*glass).text("BERECHNUNG")) != kByPaneArea) {
        sheet.font("Arial", 10);
        return;
    }
    ReadTable panes(folder_, "VGlasP.dbf", {"VGlasP.ntx", "VGlasP2.ntx"});
    // The result is not needed here: even without panes the header has been written in Arial 8, so
    // the closing rule and the return to Arial 10 are due either way.
    writeGlassPanes(sheet, *panes, number);
    sheet.block(drawClosing, PageFlow::rows(0.2));
}

void RPTVERTRAG::PRINTGV(SheetWriter& sheet) {
    ReadTable glass(folder_, "VGlas.dbf", {"VGlas.ntx"});
    const double number = FieldFormat(contracts_).value("V_NR");
    seekContractRows(*glass, number);
    writeGlassLines(sheet, *glass);

    // Second stage, on a page of its own: the panes of a cover by pane area.
    sheet.newPage();
    if (rt::alltrim(FieldFormat(*glass).text("BERECHNUNG")) != kByPaneArea) return;
    ReadTable panes(folder_, "VGlasP.dbf", {"VGlasP.ntx", "VGlasP2.ntx"});
    if (writeGlassPanes(sheet, *panes, number)) sheet.block(drawClosing, PageFlow::rows(0.2));
    // The rows after the section are in Arial 10 in any case.
    sheet.font("Arial", 10);
}

}  // namespace reports
