// The customer and prospect record sheet: personal data, family or firm, employer, and the notes.
#include "main/reports/rptadress1.h"

#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// Prints address records as a sheet of several pages, with block_ remembering between page calls
// which part comes next. Tables of SheetRow name the labels and fields, and cell() turns a row
// into text through text(), logic() or addressLine(). The constructor picks the starting record
// and starts the job; PRINTSTART suspends the server's notifications, and PRINTEND puts the record
// back and resumes them. PRINTPAGEBODY answers -1 while another page is needed and -2 when the run
// is over. nextContact_, nextNote_ and restPending_ hold the place inside a part that overflowed,
// so resetAddress() must clear them before another address begins.
enum class Format { Text, Date, Number, Address, Fav, YesNo };

// One line of the sheet, with the customer's field on the left and the partner's on the right. The
// same field can carry two labels: VNAME prints after "Vorname:" for a person and after "Firma1:"
// for a firm.
struct SheetRow {
    const char* label;
    const char* firmLabel;  // nullptr: the same label
    const char* first;      // field at 8.5
    const char* second;     // field at 12.5, nullptr: none
    // Rows marked here are left out when isFirm() holds, and the rows below move up.
    bool privateOnly = false;
    // Only Address and Fav change what cell() does. Date and Number rows go through text(), which
    // formats by the type of the stored value.
    Format format = Format::Text;
};

// Array order is print order. The entry whose first field is LAND is recognised by that name in
// cell(), which then adds PLZ and ORT, so renaming the field here would change the line printed.
constexpr SheetRow kPersonal[] = {
    {"Anrede:", nullptr, "ANREDE", "EHEG"},
    {"Titel:", nullptr, "TITEL", "EHETITEL", true},
    {"Geburtsdatum:", nullptr, "GEBDAT", "EHEGEBDAT", true, Format::Date},
    {"Vorname:", "Firma1:", "VNAME", "EHEGATTE"},
    {"Nachname:", "Firma2:", "NNAME", "EHENNAME"},
    {"Strasse:", nullptr, "STRASSE", nullptr},
    {"Land/PLZ/Ort:", nullptr, "LAND", nullptr, false, Format::Address},
    {"Berufsstatus A:", nullptr, "BSTATUS1", "BBSTATUS1", true},
    {"Berufsstatus B:", nullptr, "BSTATUS2", "BBSTATUS2", true},
    {"Beruf:", "Branche:", "BERUF", "BBERUF"},
    {"Anzahl Gehälter:", nullptr, "ANZG", "BANZG", true, Format::Number},
    {"monatl. Brutto Einkommen:", nullptr, "BRUTTOEK", "BBRUTTOEK", true, Format::Number},
    {"monatl. Netto Einkommen:", nullptr, "NETTOEK", "BNETTOEK", true, Format::Number},
    {"sonst. EK:", nullptr, "SONSTEK", "BSONSTEK", true, Format::Number},
    {"Telefon A / C:", nullptr, "TELEFONA", "TELEFONC"},
    {"Telefon B:", nullptr, "TELEFONB", nullptr},
    {"Fax:", nullptr, "FAX", nullptr},
    {"E-Mail:", nullptr, "TELEFOND", nullptr},
    {"Internet:", nullptr, "INTERNET", nullptr},
    {"Kontonummer:", nullptr, "KONTONR", "BKTONR"},
    {"Bankleitzahl:", nullptr, "BLZ", "BBLZ"},
    {"Bank:", nullptr, "BANK", "BBANK"},
    {"Verein:", nullptr, "VEREIN", "EHEVEREIN"},
    {"Verband:", nullptr, "VERBAND", "EHEVERBAND"},
    {"Hobby:", nullptr, "HOBBY", "EHEHOBBY"},
    {"Familienarbeitsvertrag:", nullptr, "FAV", "EHEFAV", false, Format::Fav},
    {"Innung:", nullptr, "INNUNG", "EHEINNUNG"},
    {"Ehrenamt:", nullptr, "EAMT", "EHEEAMT"},
    {"EK-Kategorie > DM:", nullptr, "EKKAT", "EHEEKKAT", false, Format::Number},
};

// Each row has a second field, so drawSecondPage() draws both columns without testing for nullptr.
// The address row starts from the postcode field, which leads cell() past its two country cases to
// the employer's one.
constexpr SheetRow kEmployer[] = {
    {"Name:", nullptr, "BETRIEB", "BGESCHAEFT"},
    {"Ansprechpartner:", nullptr, "BETRANSPR", "BGANSPR"},
    {"Strasse:", nullptr, "BETRSTRASS", "BGSTRASSE"},
    {"Land/PLZ/Ort:", nullptr, "BETRPLZ", "BGPLZ", false, Format::Address},
    {"Telefon:", nullptr, "BETRTEL", "BGTEL"},
    {"Fax:", nullptr, "BETRFAX", "BGFAX"},
    {"E-Mail:", nullptr, "BETRMAIL", "BGMAIL"},
    {"Kontonummer:", nullptr, "BETRKTONR", "BGKTONR"},
    {"Bankleitzahl:", nullptr, "BETRBLZ", "BGBLZ"},
    {"Bank:", nullptr, "BETRBANK", "BGBANK"},
};

constexpr SheetRow kTaxAdviser[] = {
    {"Anrede:", nullptr, "STANREDE", nullptr},
    {"Titel:", nullptr, "STTITEL", nullptr},
    {"Vorname:", nullptr, "STVNAME", nullptr},
    {"Nachname:", nullptr, "STNNAME", nullptr},
    {"Strasse:", nullptr, "STSTRASSE", nullptr},
    {"Land/PLZ/Ort:", nullptr, "STLAND", nullptr, false, Format::Address},
    {"Telefon A:", nullptr, "STTEL1", nullptr},
    {"Telefon B:", nullptr, "STTEL2", nullptr},
    {"Fax:", nullptr, "STFAX", nullptr},
    {"E-Mail:", nullptr, "STEMAIL", nullptr},
};

// Reads a one-based element of the choice array. A value that is no array, an array that is too
// short, or an element that is not logical counts as not chosen: with two elements, asking for the
// third gives false.
bool element(const rt::Value& choice, std::size_t n) {
    if (!choice.isArray() || !choice.asArray() || choice.asArray()->size() < n) return false;
    const rt::Value& v = (*choice.asArray())[n - 1];
    return v.isLogic() && v.asLogic();
}

// Gives a field as printable text whatever its type. A field the table lacks yields an empty
// string, so a sheet row stays blank instead of failing.
std::string text(dbf::DbServer& s, std::string_view field) {
    if (s.fieldPos(field) == 0) return {};
    const rt::Value v = s.fieldGet(field);
    if (v.isString()) return rt::rtrim(v.asString());
    if (v.isDate()) return dateText(v.asDate());
    if (v.isLogic()) return v.asLogic() ? "Ja" : "Nein";
    if (v.isNumber()) {
        // The decimals come from the field's definition, so a field defined with two decimals
        // prints with two; without field information the number prints with none.
        const auto info = s.fieldInfo(s.fieldPos(field));
        return rt::germanAmount(v.asNumber(), info ? info->decimals : 0);
    }
    return {};
}

// A missing field or a value that is not logical counts as false, which the sheet prints as
// "Nein".
bool logic(dbf::DbServer& s, std::string_view field) {
    if (s.fieldPos(field) == 0) return false;
    const rt::Value v = s.fieldGet(field);
    return v.isLogic() && v.asLogic();
}

// Country, two blanks (unless no country), postcode, two blanks and town.
std::string addressLine(dbf::DbServer& s, const char* land, const char* plz, const char* ort) {
    // Only the country decides about the first pair of blanks. With country D, postcode 12345 and
    // town Ulm the line is "D  12345  Ulm", without a country "12345  Ulm"; the blanks before the
    // town stay even if the postcode is empty.
    const std::string country = text(s, land);
    return country + (country.empty() ? "" : "  ") + text(s, plz) + "  " + text(s, ort);
}

std::string cell(dbf::DbServer& s, const SheetRow& row, bool second) {
    const char* field = second ? row.second : row.first;
    // Must come before the format is looked at: the LAND and STLAND rows have no second field, and
    // without this return their right column would repeat the customer's address.
    if (field == nullptr) return {};
    switch (row.format) {
        case Format::Address:
            if (std::string_view(row.first) == "LAND") return addressLine(s, "LAND", "PLZ", "ORT");
            if (std::string_view(row.first) == "STLAND")
                return addressLine(s, "STLAND", "STPLZ", "STORT");
            // The employer's line: the customer's country with the firm's postcode and town; the
            // partner's employer without country.
            return second ? text(s, "BGPLZ") + "  " + text(s, "BGORT")
                          : addressLine(s, "LAND", "BETRPLZ", "BETRORT");
        case Format::Fav: {
            // The amount sits in a field named after the flag, so FAV leads to FAVWERT and EHEFAV
            // to EHEFAVWERT. It is printed only when the flag is set.
            const std::string amountField = std::string(field) + "WERT";
            return logic(s, field) ? "Ja, mit " + text(s, amountField) + " DM" : "Nein";
        }
        default:
            return text(s, field);
    }
}

}  // namespace

// Starts the job from within the constructor, so the choices and savedRecord_ must be set before
// start() is called. If element 1 and element 2 are both set, the current address wins and the
// server is not moved.
RPTADRESS1::RPTADRESS1(gui::Window* owner, int mode, dbf::DbServer* server, const rt::Value& choice)
    : ReportJob(owner, {.jobName = "rptAdress1", .title = "Report Interessenten und Kunden"}),
      server_(server),
      current_(element(choice, 1)),
      all_(element(choice, 2)),
      notes_(element(choice, 3)) {
    // The print methods use server_ without testing it; they rely on the job not being started
    // from here when there is no server in use.
    if (server_ == nullptr || !server_->used()) return;
    // Taken before goTop(), because PRINTEND and rewind() need the record the server stood on when
    // the report was made.
    savedRecord_ = server_->recNo();
    if (all_ && !current_) server_->goTop();
    start(mode);
}

// Back to the first page of an address. Each counter has to go with block_: a nextNote_ left at 31
// would drop the first thirty note lines of the following address.
void RPTADRESS1::resetAddress() {
    block_ = 1;
    nextNote_ = 1;
    nextContact_ = 0;
    restPending_ = false;
}

long RPTADRESS1::PRINTSTART(fw::RPPRINTER&) {
    server_->suspendNotification();
    resetAddress();
    return -1;
}

// The record is put back while notifications are still suspended; the other order would make the
// move after they had resumed.
long RPTADRESS1::PRINTEND() {
    server_->goTo(savedRecord_);
    server_->resetNotification();
    return -1;
}

// Repeats the constructor's choice of the starting record and also clears the progress within the
// address, so a second pass begins with the same page as the first.
void RPTADRESS1::rewind() {
    if (all_ && !current_)
        server_->goTop();
    else
        server_->goTo(savedRecord_);
    resetAddress();
}

bool RPTADRESS1::dataAtEnd() {
    return server_->eof();
}

std::uint32_t RPTADRESS1::position() {
    return server_->recNo();
}

// Moves the record only. block_ and the counters keep their values, so this does not bring back a
// place inside an address.
void RPTADRESS1::returnTo(std::uint32_t position) {
    server_->goTo(position);
}

// Goes by the salutation alone, compared by prefix with "Firma" and "An". The answer decides the
// labels, which personal rows appear, and whether the second page shows children and employer or
// contact persons.
bool RPTADRESS1::isFirm() {
    const std::string anrede = text(*server_, "ANREDE");
    return rt::equalsPrefix(anrede, "Firma") || rt::equalsPrefix(anrede, "An");
}

long RPTADRESS1::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    // At the end of the table there is no record to read, so the number and both dates stay empty.
    const bool onRecord = !server_->eof();
    // The footer names the address this page prints, also after the body moved on.
    pageCreated_ = onRecord ? text(*server_, "DATUM1") : std::string();
    pageChanged_ = onRecord ? text(*server_, "DATUM2") : std::string();
    drawSheetHeader(d,
                    "Kunden-Stammdaten " + (onRecord ? text(*server_, "ADRESSNR") : std::string()) +
                        std::string(29, ' '),
                    "Courier New");
    return -1;
}

// Uses the dates stored by PRINTPAGEHEADER. PRINTPAGEBODY may already have skipped to the next
// address, and reading the server here would print that one's dates.
long RPTADRESS1::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    drawSheetFooter(d, pageCreated_, pageChanged_);
    return -1;
}

// Draws the whole first page in one go without testing for room, so rows added to the tables or
// here need space on the page.
void RPTADRESS1::drawFirstPage(fw::RPPRINTER& d) {
    dbf::DbServer& s = *server_;
    const std::string number = text(s, "ADRESSNR");
    const fw::TableFolders folders = shell::programFolders();

    // Up to three links, in index order.
    std::string links[3];
    if (os::fileExists(folders.inProgram("AdressV.dbf"))) {
        dbf::DbServer v;
        if (v.open(folders.inProgram("AdressV.dbf"))) {
            v.setIndex(folders.inProgram("AdressV.ntx"));
            v.seek(rt::Value(rt::padR(number, 6)));
            // The seek lands on the first entry of this number, and the loop leaves as soon as the
            // number changes. With five links the first three are shown; with one, the other two
            // places stay empty.
            for (int i = 0; i < 3 && !v.eof() && rt::rtrim(text(v, "ADRESSNR1")) == number; ++i) {
                links[i] = text(v, "ADRESSNR2");
                v.skip(1);
            }
            v.close();
        }
    }
    // The first open resubmission, in the order the calendar stored them.
    std::string reason;
    if (os::fileExists(folders.inProgram("Datwv.dbf"))) {
        dbf::DbServer w;
        if (w.open(folders.inProgram("Datwv.dbf"))) {
            // Reads the table from the top without an index and stops at the first match. A match
            // holds the customer number, padded to six, from position 3 of WV and has no X in
            // ERLEDIGT.
            for (w.goTop(); !w.eof(); w.skip(1)) {
                const std::string wv = text(w, "WV");
                if (rt::substr(wv, 3, 6) == rt::padR(number, 6) &&
                    !rt::equalsPrefix(text(w, "ERLEDIGT"), "X")) {
                    reason = text(w, "WVGRUND");
                    break;
                }
            }
            w.close();
        }
    }

    const std::string filter = rt::alltrim(s.filterText());
    d.SETFONT("Arial", 8);
    d.DRAWTEXT(d.NEXTPROW() + 0.1, 0.0,
               "Verknüpfungen mit:  " + links[0] + "  " + links[1] + "  " + links[2], {}, {}, 0, {},
               {}, true);
    d.DRAWTEXT(d.NEXTPROW(), 0.0,
               "Filter Adressen:  " + (filter.empty() ? std::string("alle Datensätze") : filter),
               {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(d.NEXTPROW(), 0.0, "Ursprung:  " + text(s, "URSPRUNG"), {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(d.NEXTPROW(), 0.0,
               "Maklerauftrag: " + MAKLERAUFTRAGTEXT(text(s, "MAKLERAUF")) +
                   "  vom:" + text(s, "MABEGINN") + " bis: " + text(s, "MAENDE"),
               {}, {}, 0, {}, {}, true);
    d.SETFONT("Arial", 10);
    d.DRAWTEXT(d.NEXTPROW() + 0.3, 0.0, "letzter persönlicher Kontakt am: " + text(s, "KONTAKT"),
               {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(d.NEXTPROW(), 0.0, "Besuchstermin:", {}, {}, 0, {}, {}, true);
    // Kept in a variable so that the texts after "Besuchstermin:" share its row; the reason can
    // therefore be drawn after the date standing to its right.
    const double row = d.PROW();
    d.DRAWTEXT(row, 3.5, text(s, "TERMIN"), {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(row, 5.5, "Wiedervorlage:", {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(row, 10.5, text(s, "WV"), {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(row, 8.5, reason, {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(d.NEXTPROW() + 0.5, 0.0, "persönliche Daten:", {}, {}, 0, {}, {}, true);

    const bool firm = isFirm();
    bool first = true;
    for (const SheetRow& r : kPersonal) {
        if (firm && r.privateOnly) continue;
        // The first row drawn shares the line of its heading, the later ones each take a new line.
        // Skipped rows do not use up the flag, because the test for firms comes before it.
        const double at = first ? d.PROW() : d.NEXTPROW();
        first = false;
        d.DRAWTEXT(at, 3.5, firm && r.firmLabel ? r.firmLabel : r.label, {}, {}, 0, {}, {}, true);
        d.DRAWTEXT(at, 8.5, cell(s, r, false), {}, {}, 0, {}, {}, true);
        if (r.second) d.DRAWTEXT(at, 12.5, cell(s, r, true), {}, {}, 0, {}, {}, true);
    }
    d.DRAWTEXT(d.NEXTPROW() + 0.3, 0.0, "Wirtschaftsbrief:", {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(d.PROW(), 3.5, logic(s, "WIRTBRIEF") ? "Ja" : "Nein", {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(d.NEXTPROW(), 0.0, "Servicecard:", {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(d.PROW(), 3.5, logic(s, "SCARD") ? "Ja" : "Nein", {}, {}, 0, {}, {}, true);
    struct Estate {
        const char* text;
        const char* field;
    };
    constexpr Estate kEstate[] = {{"selbstgenutzt:        ", "IMMOSELBST"},
                                  {"vermietet:            ", "IMMOVERM"},
                                  {"steht zum Verkauf:    ", "IMMOZVERK"},
                                  {"steht zur Vermeitung: ", "IMMOZVERM"}};
    d.DRAWTEXT(d.NEXTPROW() + 0.3, 0.0, "Immobilien:", {}, {}, 0, {}, {}, true);
    bool firstEstate = true;
    for (const Estate& e : kEstate) {
        const double at = firstEstate ? d.PROW() : d.NEXTPROW();
        firstEstate = false;
        d.DRAWTEXT(at, 3.5, std::string(e.text) + (logic(s, e.field) ? "Ja" : "Nein"), {}, {}, 0,
                   {}, {}, true);
    }
}

// Can be called again for the same address. After false, block_ stays 2 and the next page resumes
// either at contact nextContact_ or, with restPending_ set, directly at the miscellaneous part.
bool RPTADRESS1::drawSecondPage(fw::RPPRINTER& d) {
    dbf::DbServer& s = *server_;
    d.SETFONT("Arial", 10);
    const double h = d.AVGCHARHEIGHT();
    const bool firm = isFirm();
    if (!restPending_) {
        if (!firm) {
            d.DRAWTEXT(d.NEXTPROW() + 0.3, 0.0, "Kinder:", {}, {}, 0, {}, {}, true);
            for (int i = 1; i <= 5; ++i) {
                const std::string n = std::to_string(i);
                const double at = i == 1 ? d.PROW() : d.NEXTPROW();
                d.DRAWTEXT(at, 3.5, n + ". Kind:", {}, {}, 0, {}, {}, true);
                d.DRAWTEXT(at, 8.5, text(s, "KIND" + n), {}, {}, 0, {}, {}, true);
                d.DRAWTEXT(at, 12.5, text(s, "KIND" + n + "GEB"), {}, {}, 0, {}, {}, true);
            }
            d.DRAWTEXT(d.NEXTPROW() + 0.3, 0.0, "Betrieb:", {}, {}, 0, {}, {}, true);
            bool first = true;
            for (const SheetRow& r : kEmployer) {
                const double at = first ? d.PROW() : d.NEXTPROW();
                first = false;
                d.DRAWTEXT(at, 3.5, r.label, {}, {}, 0, {}, {}, true);
                d.DRAWTEXT(at, 8.5, cell(s, r, false), {}, {}, 0, {}, {}, true);
                d.DRAWTEXT(at, 12.5, cell(s, r, true), {}, {}, 0, {}, {}, true);
            }
        } else {
            // The contact persons, continued under their heading when they fill the page.
            const fw::TableFolders folders = shell::programFolders();
            d.DRAWTEXT(d.NEXTPROW() + 0.3, 0.0, "Ansprechpartner:", {}, {}, 0, {}, {}, true);
            if (os::fileExists(folders.inProgram("AdressG.dbf"))) {
                dbf::DbServer g;
                if (g.open(folders.inProgram("AdressG.dbf"))) {
                    g.setIndex(folders.inProgram("AdressG.ntx"));
                    const std::string number = text(s, "ADRESSNR");
                    g.seek(rt::Value(rt::padR(number, 6)));
                    std::size_t index = 0;
                    for (; !g.eof() && text(g, "ADRESSNR") == number; g.skip(1), ++index) {
                        // Contacts printed on an earlier page are counted but not drawn. If thirty
                        // fitted, nextContact_ is 30, and the next page passes over index 0 to 29
                        // and begins with the thirty-first.
                        if (index < nextContact_) continue;
                        if (!roomAt(d, d.PROW() + h)) {
                            nextContact_ = index;
                            g.close();
                            return false;
                        }
                        // These two are read without text(), so trailing blanks in the value are
                        // kept in the line; a value that is no string becomes empty.
                        const rt::Value anrede = g.fieldGet("ANREDE");
                        const rt::Value funktion = g.fieldGet("FUNKTION");
                        d.DRAWTEXT(d.PROW(), 3.5,
                                   (anrede.isString() ? anrede.asString() : std::string()) + " " +
                                       text(g, "TITEL") + " " + text(g, "VNAME") + " " +
                                       text(g, "NNAME") + ";  " +
                                       (funktion.isString() ? funktion.asString() : std::string()),
                                   {}, {}, 0, {}, {}, true);
                        // The empty text moves the print row down, since each contact is drawn at
                        // the current row and not at the next one.
                        d.TEXTOUT(d.NEXTPROW(), 0, "");
                    }
                    g.close();
                }
            }
        }
    }
    // Miscellaneous, nationality and tax adviser: about fifteen rows that stand together.
    if (!roomAt(d, d.NEXTPROW() + 0.8 + 14 * h)) {
        restPending_ = true;
        return false;
    }
    d.DRAWTEXT(d.NEXTPROW() + 0.3, 0.0, "Sonstiges:", {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(d.PROW(), 3.5, text(s, "SONSTIGES"), {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(d.NEXTPROW(), 0.0, "Nationalität:", {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(d.PROW(), 3.5, text(s, "NATION"), {}, {}, 0, {}, {}, true);
    d.DRAWTEXT(d.NEXTPROW() + 0.5, 0.0, "Steuerberater:", {}, {}, 0, {}, {}, true);
    bool first = true;
    for (const SheetRow& r : kTaxAdviser) {
        const double at = first ? d.PROW() : d.NEXTPROW();
        first = false;
        d.DRAWTEXT(at, 3.5, r.label, {}, {}, 0, {}, {}, true);
        d.DRAWTEXT(at, 8.5, cell(s, r, false), {}, {}, 0, {}, {}, true);
    }
    restPending_ = false;
    return true;
}

// The heading is drawn on each page that carries notes, continuation pages included. nextNote_
// counts from one and ends one past the last line, which is how PRINTPAGEBODY sees that nothing is
// left.
int RPTADRESS1::drawNotes(fw::RPPRINTER& d) {
    d.SETFONT("Arial", 10);
    const std::vector<std::string> lines = memoLines(text(*server_, "MEMO"), 80);
    d.DRAWTEXT(d.NEXTPROW() + 0.5, 0.0, "Notizen:", {}, {}, 0, {}, {}, true);
    int drawn = 0;
    while (nextNote_ <= lines.size() && roomAt(d, d.NEXTPROW())) {
        d.DRAWTEXT(d.NEXTPROW(), 3.5, rt::alltrim(lines[nextNote_ - 1]), d.AVGCHARHEIGHT(), 12.43,
                   0, {}, {}, true);
        ++nextNote_;
        ++drawn;
    }
    return drawn;
}

long RPTADRESS1::PRINTPAGEBODY(fw::RPPRINTER& d, bool) {
    while (!server_->eof()) {
        d.SETFONT("Arial", 10);
        // Worked out before block_ changes, so it tells whether this page began with nothing but
        // notes.
        const bool notesOnly = block_ == 3 || !(current_ || all_);
        if (current_ || all_) {
            if (block_ == 1) {
                drawFirstPage(d);
                block_ = 2;
                return -1;
            }
            if (block_ == 2) {
                // When the second page is complete, control runs on and the notes start below it
                // on the same page.
                if (!drawSecondPage(d)) return -1;
                block_ = 3;
            }
        }
        if (notes_) {
            const int drawn = drawNotes(d);
            // Must wrap at the same width as drawNotes(), or the total would not match nextNote_.
            const std::size_t total = memoLines(text(*server_, "MEMO"), 80).size();
            // With fifty lines and thirty drawn, nextNote_ is 31 and another page follows. No line
            // drawn below the second page's content is fine, as the next page has more room; no
            // line on a page of notes alone would repeat without end, so the job stops.
            if (nextNote_ <= total) return notesOnly && drawn == 0 ? endForLackOfRoom() : -1;
        }
        if (current_) return -2;
        if (all_) {
            resetAddress();
            server_->skip(1);
            // An address without a number ends the run just as the end of the table does.
            return !server_->eof() && !text(*server_, "ADRESSNR").empty() ? -1 : -2;
        }
        return -2;
    }
    return -2;
}

}  // namespace reports
