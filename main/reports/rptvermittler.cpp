// The broker record sheet: personal data, bank account, mandate, program access, and the notes.
#include "main/reports/rptvermittler.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {
const FontChoice kRptvermittlerArial10{"Arial", 10, false};
}  // namespace

const JobFrame& RPTVERMITTLER::frame() {
    static const JobFrame f{"rptVermittler", "Report Vermittler", false, std::nullopt};
    return f;
}

RPTVERMITTLER::RPTVERMITTLER(dbf::DbServer& brokers, const rt::Value& choice)
    : brokers_(brokers), choice_(choice) {
    // The record must be saved before rewind(), which may move the server to the first broker;
    // PRINTEND goes back to it.
    savedRecord_ = brokers_.recNo();
    rewind();
}

RPTVERMITTLER::RPTVERMITTLER(gui::Window* owner, int mode, dbf::DbServer& brokers,
                             const rt::Value& choice)
    : RPTVERMITTLER(brokers, choice) {
    startJob(owner, *this, mode, frame());
}

void RPTVERMITTLER::rewind() {
    // Only the choice of all brokers moves to the top. With element 1, or with the notes alone,
    // the sheet is about the current record, which advance() does not leave.
    if (!choiceSet(choice_, 1) && choiceSet(choice_, 2)) brokers_.goTop();
}

bool RPTVERMITTLER::atEnd() {
    // With none of the three elements set there is nothing to print, so the report counts as
    // finished at once.
    return brokers_.eof() ||
           (!choiceSet(choice_, 1) && !choiceSet(choice_, 2) && !choiceSet(choice_, 3));
}

bool RPTVERMITTLER::advance() {
    // Element 1 wins over element 2: with both set, one sheet is printed and the server stays
    // where it is.
    if (choiceSet(choice_, 1) || !choiceSet(choice_, 2)) return false;
    brokers_.skip();
    // A blank VERMITTNR ends the run just like the end of the table, so records behind such a row
    // are not reached.
    return !brokers_.eof() && !rt::trim(brokers_.fieldText("VERMITTNR")).empty();
}

long RPTVERMITTLER::PRINTSTART(fw::RPPRINTER& device) {
    // Keeps windows bound to the brokers from following the report through the table. PRINTEND
    // must run to lift this again.
    brokers_.suspendNotification();
    return FlowReport::PRINTSTART(device);
}

long RPTVERMITTLER::PRINTEND() {
    // The move back comes before notifications are switched on again, so bound windows see the
    // server on its old record and not the steps between.
    brokers_.goTo(savedRecord_);
    brokers_.resetNotification();
    return -1;
}

long RPTVERMITTLER::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    drawSheetHeader(
        d, "Vermittler-Stammdaten " + brokers_.fieldText("VERMITTNR") + std::string(29, ' '),
        "Courier New");
    return -1;
}

long RPTVERMITTLER::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 8);
    drawPrintDate(d, 15.927);
    return -1;
}

void RPTVERMITTLER::buildRecord(RowFlow& flow) {
    const auto b = [&](std::string_view f) { return brokers_.fieldText(f); };
    const auto row = [&](double gap, std::vector<Cell> cells) {
        flow.add(gap, kRptvermittlerArial10, std::move(cells));
    };
    // Both values belong to one broker's sheet and are set anew for each record, before pageTop
    // can use them.
    notesAt_ = 0;
    hasNotes_ = choiceSet(choice_, 3);
    // With element 3 alone these blocks are left out and the sheet consists of the notes of the
    // current broker.
    if (choiceSet(choice_, 1) || choiceSet(choice_, 2)) {
        row(0, {{0, "Wiedervorlage:"},
                {3.5, rt::trim(dateText(brokers_.fieldGet("WV")) + " " + b("WVGRUND"))}});
        row(0.5, {{0, "persönliche Daten:"}, {3.5, "Anrede:"}, {8.5, b("ANREDE")}});
        row(0, {{3.5, "Titel:"}, {8.5, b("TITEL")}});
        row(0, {{3.5, "Geburtsdatum:"}, {8.5, dateText(brokers_.fieldGet("GEBDAT"))}});
        row(0, {{3.5, "Vorname:"}, {8.5, b("VNAME")}});
        row(0, {{3.5, "Nachname:"}, {8.5, b("NNAME")}});
        row(0, {{3.5, "Strasse:"}, {8.5, b("STRASSE")}});
        row(0, {{3.5, "Land/PLZ/Ort:"}, {8.5, sheetAddressLine(b("LAND"), b("PLZ"), b("ORT"))}});
        row(0, {{3.5, "Telefon A / C:"}, {8.5, b("TELEFONA")}, {12.5, b("TELEFONC")}});
        row(0, {{3.5, "Telefon B / D:"}, {8.5, b("TELEFONB")}, {12.5, b("TELEFOND")}});
        row(0, {{3.5, "Fax:"}, {8.5, b("FAX")}});
        row(0, {{3.5, "E-Mail:"}, {8.5, b("VERMEMAIL1")}});
        row(0, {{3.5, "Internet:"}, {8.5, b("VERMURL")}});
        row(0.3, {{0, "Bankverbindung:"}, {3.5, "Kontonummer:"}, {8.5, b("KONTONR")}});
        row(0, {{3.5, "Bankleitzahl:"}, {8.5, b("BLZ")}});
        row(0, {{3.5, "Bank:"}, {8.5, b("BANK")}});
        row(0, {{3.5, "abw. Kontoinhaber:"}, {8.5, b("ABWINH")}});
        row(0.3, {{0, "Maklerauftrag:"}, {3.5, "Vertragsart:"}, {8.5, b("VART")}});
        row(0, {{3.5, "Vertragsbeginn:"}, {8.5, dateText(brokers_.fieldGet("BEGINN"))}});
        row(0, {{3.5, "Vertragsende:"}, {8.5, dateText(brokers_.fieldGet("ENDE"))}});
        // The stored password is scrambled and stays unprinted.
        row(0.3, {{0, "Tarvik-Zugang:"},
                  {3.5, "Passwort:"},
                  {8.5, passwordMask(brokers_.fieldGetRaw("PW"), "-- kein Passwort vergeben --")}});
    }
    if (!hasNotes_) return;
    flow.add(0.5, kRptvermittlerArial10, {{0, "Notizen:"}});
    notesAt_ = flow.size();
    const std::vector<std::string> notes = memoLines(rt::trim(brokers_.fieldText("MEMO")), 80);
    for (const std::string& line : notes)
        flow.add(0, kRptvermittlerArial10, {{3.5, rt::alltrim(line), 12.43}});
    // The heading is reached by its index after the notes have been added. It is tied to the first
    // note only if there is one.
    if (!notes.empty()) flow.line(notesAt_ - 1).keepWithNext = true;
}

void RPTVERMITTLER::pageTop(RowFlow& top, int page, std::size_t position) {
    if (hasNotes_ && page > 1 && position >= notesAt_)
        top.add(0.5, kRptvermittlerArial10, {{0, "Notizen:"}});
}

}  // namespace reports
