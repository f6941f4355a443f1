// The machinery section: the list of the insured machines on a page of its own, with sums.

#include "main/reports/rptvertrag.h"
#include "main/reports/sheetwriter.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/picture.h"

namespace reports {

namespace {

// Prints a contract's machines as a list: title and column header on a fresh page, one block per
// machine, then the sums. PRINTTMV takes the contract number from the current contract record,
// walks the machine rows that carry it and gives each to the SheetWriter as a draw function,
// adding up three totals on the way. The column header is drawn by the first block and registered
// again as the heading for pages that continue the list, so both come from drawMachineHeader.
constexpr const char* kSum = "999,999,999.99";
constexpr const char* kFactor = "99.9999";
constexpr const char* kPremium = "9,999,999.99";

// The four header rows of the machine list between rules, in Arial 8.
void drawMachineHeader(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 8, true);
    drawRule(d, d.NEXTPROW() + 0.2);
    // Kept in a variable because drawing the first label moves the current row; a fresh NEXTPROW
    // would put the other labels of this line further down.
    const double row = d.NEXTPROW() + 0.2;
    drawLabel(d, row, 0, "Pos.");
    drawLabel(d, row, 0.8, "Maschinen-Art/Bezeichnung");
    drawLabel(d, row, 9.4, "BJ");
    drawLabel(d, row, 10.5, "LP");
    drawLabel(d, row, 12.3, "SFaktor");
    drawLabel(d, row, 13.8, "PSatz");
    drawLabel(d, row, 15.1, "JPrämie");
    d.SETFONT("Arial", 8);
    // The columns from here on pair with those of the values in PRINTTMV, e.g. PFaktor and MPF
    // both at 12.3; move them together.
    drawLabel(d, d.NEXTPROW(), 0.8, "Maschinen-Nr.");
    drawLabel(d, d.PROW(), 10.5, "VSU 3/71");
    drawLabel(d, d.PROW(), 12.3, "PFaktor");
    drawLabel(d, d.NEXTPROW(), 0.8, "Hersteller");
    drawLabel(d, d.NEXTPROW(), 0.8, "Maschinen-Typ");
    drawLabel(d, d.PROW(), 0, "");
    drawRule(d, d.NEXTPROW());
    drawLabel(d, d.NEXTPROW(), 0, "");
}

// A sum in the width of its machines' values, wider where it needs to be: never cut.
std::string summed(double value, const char* picture) {
    // Only the picture's length counts here: 14 for kSum, 12 for kPremium.
    return rt::germanAmountStr(rt::round(value, 2), int(std::string_view(picture).size()));
}

}  // namespace

void RPTVERTRAG::PRINTTMV(SheetWriter& sheet) {
    ReadTable machines(folder_, "VTMV.dbf", {"VTMV.ntx", "VTMV2.ntx"});
    if (machines.isOpen()) machines->setOrder(2);
    const double number = FieldFormat(contracts_).value("V_NR");
    seekContractRows(*machines, number);

    // The list starts on a page of its own after the page with the general block.
    sheet.newPage();
    sheet.block(
        [](fw::RPPRINTER& d) {
            d.SETFONT("Arial", 10, true);
            drawLabel(d, d.NEXTPROW() + 0.3, 0, "Maschinenübersicht:");
            drawMachineHeader(d);
        },
        PageFlow::rows(0.8, 12));
    const int group = sheet.heading(drawMachineHeader);

    double newValue = 0;
    double value371 = 0;
    double premium = 0;
    const FieldFormat m(*machines);
    // Ends at the first row of another contract, so it relies on the seek and the index order
    // keeping a contract's rows together. With no machine at all the page still shows title,
    // header and zero sums.
    for (; !machines->eof() && machines->fieldGet("V_NR").asNumber() == number; machines->skip(1)) {
        // The captures turn the fields into text now, because SheetWriter holds the block until
        // the next one starts, and by then skip has moved the table on. The room of five rows
        // matches the five NEXTPROW steps inside.
        sheet.block(
            [pos = m.number("MPOSIT"), art = m.text("MART"), year = m.text("MBJ"),
             sumNew = m.picture("MVSUNEU", kSum), sf = m.picture("MSF", kFactor),
             ps = m.picture("MPS", kFactor), net = m.picture("MNTOJP", kPremium),
             no = m.text("MNR"), sum371 = m.picture("MVSU371", kSum),
             pf = m.picture("MPF", kFactor), maker = m.text("MHERST"),
             type = m.text("MTYP")](fw::RPPRINTER& d) {
                d.SETFONT("Arial", 8, true);
                drawValue(d, d.NEXTPROW(), 0, pos);
                const double row = d.PROW();
                drawValue(d, row, 0.8, art);
                drawValue(d, row, 9.3, year);
                drawValue(d, row, 10.1, sumNew);
                drawValue(d, row, 12.3, sf);
                drawValue(d, row, 13.8, ps);
                drawValue(d, row, 15.0, net);
                d.SETFONT("Arial", 8);
                drawValue(d, d.NEXTPROW(), 0.8, no);
                drawValue(d, d.PROW(), 10.1, sum371);
                drawValue(d, d.PROW(), 12.3, pf);
                drawValue(d, d.NEXTPROW(), 0.8, maker);
                drawValue(d, d.NEXTPROW(), 0.8, type);
                drawLabel(d, d.PROW(), 0, "");
                drawRule(d, d.NEXTPROW());
            },
            PageFlow::rows(0, 5), group);
        newValue += m.value("MVSUNEU");
        value371 += m.value("MVSU371");
        premium += m.value("MNTOJP");
    }
    // No group is passed, so sums that land on a new page stand there without the column header.
    sheet.block(
        [sumNew = summed(newValue, kSum), sum371 = summed(value371, kSum),
         net = summed(premium, kPremium)](fw::RPPRINTER& d) {
            drawLabel(d, d.NEXTPROW(), 0, "");
            drawRule(d, d.PROW() + 0.2);
            d.SETFONT("Arial", 8, true);
            drawLabel(d, d.NEXTPROW(), 0, "Summen:");
            drawValue(d, d.PROW(), 10.1, sumNew);
            drawValue(d, d.PROW(), 15.0, net);
            drawValue(d, d.NEXTPROW(), 10.1, sum371);
            drawLabel(d, d.PROW(), 0, "");
            drawRule(d, d.NEXTPROW());
            // The bold 8 point font would otherwise stay selected for whatever is drawn next
            // without a font of its own.
            d.SETFONT("Arial", 10);
        },
        PageFlow::rows(0.2, 4));
}

}  // namespace reports
