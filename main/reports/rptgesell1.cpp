// The insurer record sheet: agency numbers, offices and departments, contacts, and the notes.
#include "main/reports/rptgesell1.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// Walks the insurer table as the choice array directs and lays out one sheet for each row it stops
// at. The two servers are shared state: whenever the insurer row changes, GESELLASUCHEN must
// follow, because buildRecord reads both at their current positions. PRINTSTART silences the
// insurer server's notifications, and PRINTEND restores its row and turns them on again. notesAt_
// links buildRecord with pageTop, so that long notes get their heading again on later pages.
const FontChoice kRptgesell1Arial10{"Arial", 10, false};

bool selected(dbf::DbServer& t) {
    // A value that is not logical counts as not selected, so asLogic is called only on a logical
    // one.
    const rt::Value v = t.fieldGet("AUSW");
    return v.isLogic() && v.asLogic();
}

}  // namespace

const JobFrame& RPTGESELL1::frame() {
    static const JobFrame f{"rptGesell1", "Report Gesellschaften", false, 1.5};
    return f;
}

RPTGESELL1::RPTGESELL1(dbf::DbServer& insurers, dbf::DbServer& offices, const rt::Value& choice)
    : insurers_(insurers), offices_(offices), choice_(choice) {
    // Must come before rewind, which may already move the server; otherwise PRINTEND would return
    // to the wrong row.
    savedRecord_ = insurers_.recNo();
    // Puts both servers on the first sheet at once. Called from a constructor, it runs this
    // class's own rewind even if a further class overrides it.
    rewind();
}

RPTGESELL1::RPTGESELL1(gui::Window* owner, int mode, dbf::DbServer& insurers,
                       dbf::DbServer& offices, const rt::Value& choice)
    : RPTGESELL1(insurers, offices, choice) {
    startJob(owner, *this, mode, frame());
}

// Tests the current row first and moves only if it does not qualify. The caller therefore has to
// step on beforehand, or the same row would be found again.
bool RPTGESELL1::locateSelected() {
    while (!insurers_.eof() && !selected(insurers_)) insurers_.skip();
    return !insurers_.eof();
}

void RPTGESELL1::GESELLASUCHEN() {
    const std::string name = rt::trim(insurers_.fieldText("GESELL"));
    const std::string line = rt::trim(insurers_.fieldText("SPARTE"));
    const auto matches = [&] {
        return rt::trim(offices_.fieldText("GESELL")) == name &&
               rt::trim(offices_.fieldText("SPARTE")) == line;
    };
    // The key joins both fields untrimmed, while matches() compares them trimmed. A hit is
    // accepted only when name and line both agree; otherwise the table is read from the top. If
    // that finds nothing, the server is left at its end, which is what makes the office fields
    // print empty.
    if (offices_.order() > 0 &&
        offices_.seek(rt::Value(insurers_.fieldText("GESELL") + insurers_.fieldText("SPARTE"))) &&
        matches())
        return;
    // Not under its key (or no index): the whole table, so that no row is missed.
    for (offices_.goTop(); !offices_.eof(); offices_.skip())
        if (matches()) return;
}

void RPTGESELL1::rewind() {
    // The insurer server is left where it stands, since the current row is the one wanted; only
    // its office is looked up.
    if (choiceSet(choice_, 1)) {
        GESELLASUCHEN();
        return;
    }
    if (choiceSet(choice_, 2)) {
        insurers_.goTop();
        locateSelected();
    } else if (choiceSet(choice_, 3)) {
        insurers_.goTop();
    }
    GESELLASUCHEN();
}

bool RPTGESELL1::atEnd() {
    // With none of the three choices set the list counts as finished from the start, so nothing
    // prints.
    return insurers_.eof() ||
           (!choiceSet(choice_, 1) && !choiceSet(choice_, 2) && !choiceSet(choice_, 3));
}

bool RPTGESELL1::advance() {
    // Ends without a skip, so the insurer server stays on the one row that was printed.
    if (choiceSet(choice_, 1)) return false;
    insurers_.skip();
    if (choiceSet(choice_, 2)) {
        // The result is kept first because the office lookup must run in either case, to keep the
        // two servers in step.
        const bool more = locateSelected();
        GESELLASUCHEN();
        return more;
    }
    GESELLASUCHEN();
    // When every row is wanted, a row with a blank insurer name also ends the list, and rows
    // behind it are not reached.
    return !insurers_.eof() && !rt::trim(insurers_.fieldText("GESELL")).empty();
}

long RPTGESELL1::PRINTSTART(fw::RPPRINTER& device) {
    // Moving from row to row would otherwise notify whatever is attached to the server. PRINTEND
    // has to undo this, so the two belong together.
    insurers_.suspendNotification();
    return FlowReport::PRINTSTART(device);
}

long RPTGESELL1::PRINTEND() {
    // The row is restored while notifications are still off, so that attached listeners do not see
    // the jump; the office lookup then brings the second server back in line.
    insurers_.goTo(savedRecord_);
    insurers_.resetNotification();
    GESELLASUCHEN();
    return -1;
}

long RPTGESELL1::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    // Number and name are read from the current insurer row, so continuation pages of a sheet
    // carry the same title.
    drawSheetHeader(d,
                    "Gesellschafts-Stammdaten " + insurers_.fieldText("GESNR") + "/" +
                        insurers_.fieldText("GESELL") + std::string(12, ' '),
                    "Courier New");
    return -1;
}

long RPTGESELL1::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 8);
    drawPrintDate(d, 17.5);
    return -1;
}

void RPTGESELL1::buildRecord(RowFlow& flow) {
    // The two readers differ by source: o takes the office record, g the insurer row. Several head
    // office rows below mix both.
    const auto o = [&](std::string_view f) { return offices_.fieldText(f); };
    const auto g = [&](std::string_view f) { return insurers_.fieldText(f); };
    const auto row = [&](double gap, std::vector<Cell> cells) {
        flow.add(gap, kRptgesell1Arial10, std::move(cells));
    };

    row(0.3, {{0, "AgenturNr.1:"},
              {3.5, o("AGENTURNR1")},
              {6.7, "AgenturNr.2:"},
              {10, o("AGENTURNR2")}});
    row(0, {{0, "Sparte:"}, {1.5, g("SPARTE")}, {12.5, "Telefon:"}, {16, "Telefax:"}});
    row(0, {{12.5, "E-Mail:"}});

    row(0.5, {{0, "verwaltende Stelle:"},
              {3.5, "Firma1:"},
              {6.7, o("VSFIRMA1")},
              {12.5, o("VSTEL1")},
              {16, o("VSFAX")}});
    row(0, {{3.5, "Firma2:"}, {6.7, o("VSFIRMA2")}, {12.5, o("VSTEL2")}});

    struct Department {
        const char* label;
        const char* salutation;
        const char* name;
        const char* phone;
        const char* fax;
        const char* mail;
    };
    // Each entry names its fields in the order of the struct, so a further department needs only
    // one more entry. Salutation, name, phone and fax share a row and the mail address follows on
    // a second: seven departments give 14 rows.
    static const Department kDepartments[] = {
        {"Vertrieb:", "ANRVER", "VERTRIEB", "VERTEL", "VERFAX", "VEREMAIL"},
        {"Material:", "ANRMAT", "MATERIAL", "MATTEL", "MATFAX", "MATEMAIL"},
        {"Angebot:", "ANRANG", "ANGEBOT", "ANGTEL", "ANGFAX", "ANGEMAIL"},
        {"Software:", "ANRSOF", "SOFTWARE", "SOFTEL", "SOFFAX", "SOFEMAIL"},
        {"Antrag:", "ANRANT", "ANTRAG", "ANTTEL", "ANTFAX", "ANTEMAIL"},
        {"Provision:", "ANRPRO", "PROVISION", "PROTEL", "PROFAX", "PROEMAIL"},
        {"Schaden:", "ANRSCHAD", "SCHADEN", "SCHADTEL", "SCHADFAX", "SCHADEMAIL"},
    };
    bool first = true;
    for (const Department& dep : kDepartments) {
        // Only the first department gets the gap that sets the group off; the others follow
        // closely.
        row(first ? 0.3 : 0, {{3.5, dep.label},
                              {6.7, o(dep.salutation) + " " + o(dep.name)},
                              {12.5, o(dep.phone)},
                              {16, o(dep.fax)}});
        row(0, {{12.5, o(dep.mail)}});
        first = false;
    }
    row(0, {{3.5, "Strasse:"}, {6.7, o("VSSTRASSE")}});
    row(0, {{3.5, "Land/PLZ/Ort:"}, {6.7, sheetAddressLine(o("VSLKZ"), o("VSPLZ"), o("VSORT"))}});
    row(0, {{3.5, "E-Mail:"}, {6.7, o("VEMAIL1")}});
    row(0, {{3.5, "Internet:"}, {6.7, o("VSURL")}});
    // The field goes through the mask, so the stored text itself does not reach the sheet.
    row(0, {{3.5, "Internet-Passwort:"}, {6.7, passwordMask(o("VSURLPW"))}});

    row(0.5, {{0, "Betreuer:"}, {3.5, "Anrede:"}, {6.7, o("BANREDE")}});
    row(0, {{3.5, "Titel:"}, {6.7, o("BTITEL")}});
    row(0, {{3.5, "Stellung:"}, {6.7, o("BSTELLUNG")}});
    row(0, {{3.5, "Vorname:"}, {6.7, o("BNAME1")}, {12.5, o("BTEL1")}, {16, o("BFAX")}});
    row(0, {{3.5, "Nachname:"}, {6.7, o("BNAME2")}, {12.5, o("BTEL2")}});
    row(0, {{3.5, "Strasse:"}, {6.7, o("BSTRASSE")}, {12.5, o("BTELFUNK")}});
    row(0, {{3.5, "Land/PLZ/Ort:"}, {6.7, sheetAddressLine(o("BLKZ"), o("BPLZ"), o("BORT"))}});
    row(0, {{3.5, "E-Mail:"}, {6.7, o("BEMAIL1")}});

    row(0.5, {{0, "Hauptverwaltung:"}, {3.5, "Firma1:"}, {6.7, g("HVFIRMA1")}});
    row(0, {{3.5, "Firma2:"}, {6.7, g("HVFIRMA2")}});
    row(0, {{3.5, "Tel1/Fax1:"}, {12.5, g("HVTEL1")}, {16, g("HVFAX")}});
    row(0, {{3.5, "Tel2/Internet:"}, {12.5, g("HVTEL2")}, {16, g("HVINTNET")}});
    row(0, {{3.5, "Name1:"}, {6.7, o("ANNAME1")}, {12.5, o("ANTEL1")}, {16, o("ANFAX1")}});
    row(0, {{12.5, o("EMAIL1")}});
    row(0, {{3.5, "Name2:"}, {6.7, o("ANNAME2")}, {12.5, o("ANTEL2")}, {16, o("ANFAX2")}});
    row(0, {{12.5, o("EMAIL2")}});
    row(0, {{3.5, "Strasse:"}, {6.7, g("HVSTRASSE")}});
    row(0, {{3.5, "Land/PLZ/Ort:"}, {6.7, sheetAddressLine(g("HVLKZ"), g("HVPLZ"), g("HVORT"))}});
    row(0, {{3.5, "E-Mail:"}, {6.7, o("HVEMAIL")}});
    row(0, {{3.5, "Internet:"}, {6.7, o("HVURL")}});

    // The notes: their heading with at least their first line.
    flow.add(0.5, kRptgesell1Arial10, {{0, "Notizen:"}});
    // Taken after the heading was added, so it is the index of the first note line and the heading
    // sits one before it: with the heading at 40, notesAt_ is 41.
    notesAt_ = flow.size();
    const std::vector<std::string> notes = memoLines(rt::trim(offices_.fieldText("NOTIZEN")), 80);
    for (const std::string& line : notes)
        flow.add(0, kRptgesell1Arial10, {{3.5, rt::alltrim(line), 12.43}});
    // Without notes nothing follows the heading, so the tie is set only when there is a line to
    // hold on to.
    if (!notes.empty()) flow.line(notesAt_ - 1).keepWithNext = true;
}

void RPTGESELL1::pageTop(RowFlow& top, int page, std::size_t position) {
    // A page that starts with the original heading lies below notesAt_ and gets no second one:
    // with notesAt_ 41, a page starting at 40 is left alone, one starting at 55 repeats the
    // heading.
    if (page > 1 && position >= notesAt_) top.add(0.5, kRptgesell1Arial10, {{0, "Notizen:"}});
}

}  // namespace reports
