// The internal claim record sheet: the claim, expert and police, the course of events, the notes.
#include "main/reports/rptschaden.h"

#include "main/schema/tabledecl.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/unreadablefield.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

const FontChoice kRptschadenArial10{"Arial", 10, false};
const FontChoice kArial8{"Arial", 8, false};

// Anything that is not a number counts as 0, so a caller that must tell an unreadable field from a
// real zero has to test fieldReadable first, as the amounts in buildRecord do.
double numberOf(dbf::DbServer& t, std::string_view field) {
    const rt::Value v = t.fieldGet(field);
    return v.isNumber() ? v.asNumber() : 0.0;
}

// ORT_S_FZKZ and PERSON of the claim's contract (customer number and contract number), empty
// when the customer has no such contract.
std::pair<std::string, std::string> contractOf(dbf::DbServer& claim) {
    // A server of its own, so the search does not move a contract table that is open elsewhere.
    dbf::DbServer contracts;
    const fw::TableFolders folders = shell::programFolders();
    // The seek below needs the index. If the table or its index can't be opened, the pair is empty
    // and the sheet still prints, with those two rows blank.
    if (!contracts.open(folders.inProgram("Vertrag.dbf")) ||
        !contracts.setIndex(folders.inProgram(schema::contractIndexFile(1))))
        return {};
    // The number is kept as stored, blanks included, because it serves as seek key and is compared
    // with the stored field; it is trimmed only to rule out a claim without a customer.
    const std::string customer = claim.fieldText("ADRESSNR");
    const double number = numberOf(claim, "V_NR");
    if (!rt::trim(customer).empty() && contracts.seek(rt::Value(customer))) {
        // Walks the customer's run of contracts from the first hit and stops at the next customer.
        // With contracts 1, 2 and 3 and a claim whose V_NR is 2, the second one supplies the
        // result; the first match wins.
        for (; !contracts.eof() && contracts.fieldText("ADRESSNR") == customer; contracts.skip())
            if (numberOf(contracts, "V_NR") == number)
                return {contracts.fieldText("ORT_S_FZKZ"), contracts.fieldText("PERSON")};
    }
    return {};
}

}  // namespace

const JobFrame& RPTSCHADEN::frame() {
    static const JobFrame f{"rptSchaden", "Report Schäden", true, std::nullopt};
    return f;
}

RPTSCHADEN::RPTSCHADEN(dbf::DbServer& claims, const rt::Value& contextKey,
                       dbf::DbServer* ownerRecord)
    : claims_(claims), contextKey_(contextKey), ownerRecord_(ownerRecord) {}

RPTSCHADEN::RPTSCHADEN(gui::Window* owner, int mode, dbf::DbServer& claims,
                       const rt::Value& contextKey)
    : RPTSCHADEN(claims, contextKey, nullptr) {
    // Only a data window as owner supplies a customer record; otherwise the pointer stays null. It
    // must be set before startJob, because the page tops read it while the job runs.
    if (auto* page = dynamic_cast<gui::DataWindow*>(owner)) ownerRecord_ = page->server();
    startJob(owner, *this, mode, frame());
}

// The key may be a symbol or a string; a string is trimmed and put in upper case, so " adress "
// counts as "ADRESS". A true result also guarantees an open owner record, which customerLine
// relies on without testing it.
bool RPTSCHADEN::customerList() const {
    const std::string kind = contextKey_.isSymbol() ? contextKey_.asSymbol().name()
                             : contextKey_.isString()
                                 ? rt::upper(rt::alltrim(contextKey_.asString()))
                                 : std::string();
    return (kind == "ADRESS" || kind == "#ADRESS") && ownerRecord_ != nullptr &&
           ownerRecord_->used();
}

void RPTSCHADEN::rewind() {
    claims_.goTop();
}

// A closed server counts as the end too, which matters because PRINTEND closes it.
bool RPTSCHADEN::atEnd() {
    return !claims_.used() || claims_.eof();
}

bool RPTSCHADEN::advance() {
    claims_.skip();
    return !claims_.eof();
}

// Notification is suspended and the record number saved before the base class starts, since the
// run moves the claims server through rewind and advance.
long RPTSCHADEN::PRINTSTART(fw::RPPRINTER& device) {
    claims_.suspendNotification();
    savedRecord_ = claims_.recNo();
    return FlowReport::PRINTSTART(device);
}

// The saved record is restored while notification is still suspended, and closing comes last. The
// server is closed although it was passed in by reference, so the caller can't go on reading it; a
// second call finds it unused and does nothing.
long RPTSCHADEN::PRINTEND() {
    if (claims_.used()) {
        claims_.goTo(savedRecord_);
        claims_.resetNotification();
        claims_.close();
    }
    return -1;
}

long RPTSCHADEN::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    drawSheetHeader(d, "Schaden: " + claims_.fieldText("VERSSPARTE") + std::string(29, ' '),
                    "Arial");
    return -1;
}

// Prints the two dates buildRecord stored, so a record must have been built before its footer is
// drawn.
long RPTSCHADEN::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    drawSheetFooter(d, footerCreated_, footerChanged_);
    return -1;
}

// Call only when customerList() is true. "Herr", "Dr.", "Max", "Muster" gives "Herrn Dr. Max
// Muster" followed by the date of birth; an empty title leaves no extra blank, and a salutation
// starting with "Firma" or "An" drops the birth date.
std::string RPTSCHADEN::customerLine() {
    dbf::DbServer& a = *ownerRecord_;
    const std::string anrede = rt::trim(a.fieldText("ANREDE"));
    const std::string titel = rt::trim(a.fieldText("TITEL"));
    const bool firm = rt::equalsPrefix(anrede, "Firma") || rt::equalsPrefix(anrede, "An");
    return a.fieldText("ADRESSNR") + " / Schaden von " + anrede +
           (rt::equalsPrefix(anrede, "Herr") ? "n" : "") + " " +
           (titel.empty() ? "" : titel + " ") + rt::trim(a.fieldText("VNAME")) + " " +
           rt::trim(a.fieldText("NNAME")) +
           (firm ? "" : ", geboren am: " + dateText(a.fieldGet("GEBDAT")));
}

// Shared by buildRecord and pageTop, so the block repeated on a later page has the same rows as
// the one in the body.
void RPTSCHADEN::addPoliceBlock(RowFlow& flow) {
    const auto c = [&](std::string_view f) { return claims_.fieldText(f); };
    flow.add(0.3, kRptschadenArial10, {{0, "Polizeidienststelle:"}, {6, c("PANREDE"), 10}})
        .keepWithNext = true;
    flow.add(0, kRptschadenArial10, {{6, rt::trim(c("PZEILE1")), 10}});
    flow.add(0, kRptschadenArial10, {{6, rt::trim(c("PZEILE2")), 10}});
    flow.add(0, kRptschadenArial10, {{6, c("PSTRASSE"), 10}});
    flow.add(0, kRptschadenArial10, {{6, townLine(c("PLAND"), c("PPLZ"), c("PORT"))}});
    flow.add(0, kRptschadenArial10, {{6, "Tel.: " + c("PTEL1"), 10}});
    flow.add(0, kRptschadenArial10, {{6, "Fax:  " + c("PFAX"), 10}});
    flow.add(0, kRptschadenArial10, {{6, "Aktenzeichen:  " + c("PAKTZEICH"), 10}});
}

void RPTSCHADEN::buildRecord(RowFlow& flow) {
    const auto c = [&](std::string_view f) { return claims_.fieldText(f); };
    const auto date = [&](std::string_view f) { return dateText(claims_.fieldGet(f)); };
    const std::string currency = currencyWord(c("WAEHRUNG"));
    // Both branches fill the amount to 11 places, so an unreadable amount takes the same width as
    // a number.
    const auto amount = [&](std::string_view dateField, std::string_view amountField) {
        // Bytes another program left that are no number are none: never 0,00.
        return date(dateField) + "  " + currency + " " +
               (claims_.fieldReadable(amountField)
                    ? rt::germanAmountStr(numberOf(claims_, amountField), 11)
                    : rt::padL(std::string(gui::kUnreadableText), 11));
    };
    const auto row = [&](double gap, std::string label, std::string value) {
        flow.add(gap, kRptschadenArial10, {{0, std::move(label)}, {6, std::move(value), 10}});
    };
    // Cuts by position, not at words: 120 characters become rows of 50, 50 and 20. Three rows are
    // added even for an empty field, and text past character 150 does not appear.
    const auto textLines = [&](std::string label, std::string_view field) {
        const std::string text = rt::trim(c(field));
        flow.add(0, kRptschadenArial10, {{0, std::move(label)}, {6, rt::substr(text, 1, 50)}});
        flow.add(0, kRptschadenArial10, {{6, rt::substr(text, 51, 50)}});
        flow.add(0, kRptschadenArial10, {{6, rt::substr(text, 101, 50)}});
    };
    footerCreated_ = date("ANGELEGT");
    footerChanged_ = date("GEAENDERT");

    const auto [place, persons] = contractOf(claims_);
    row(0.5, "interne Schadennummer:", c("INTERNENR"));
    row(0.2, "Schadenzahl:", rt::ntrim(numberOf(claims_, "SCHADZAHL"), 0));
    row(0, "Status:", c("ERLEDIGT"));
    row(0, "Gesellschaft:", c("GESELL"));
    row(0, "Versicherungsnr:", c("VERSNR"));
    row(0, "Ort/Sache - FZ/Kennzeichen:", place);
    row(0, "versicherte Person/en:", persons);
    row(0, "Schadennummer:", c("SCHADENNR"));
    row(0, "Schadenart:", c("SCHADENART"));
    // This row depends on the line of insurance, so the number of rows before the police block
    // varies; policeEnd_ is therefore measured rather than fixed.
    if (rt::equalsPrefix(c("VERSSPARTE"), "Kraftfahrt")) row(0, "KFZ-Schaden:", c("SCHADKFZ"));
    row(0, "zuständig:", c("ZUSTAENDIG"));
    row(0.2, "Schadentag/Zeit:", dayAndTimeText(date("SCHADENTAG"), c("SCHADENZEI")));
    row(0, "gemeldet von:", c("VON"));
    row(0, "gemeldet an uns am:", date("GEMELDET"));
    row(0, "gemeldet von:", c("VON2"));
    row(0, "gemeldet an Ges am:", date("GEMELDET2"));
    flow.add(0.2, kRptschadenArial10, {{0, "Schadenhöhe:"}}).keepWithNext = true;
    row(0, "Erstmeldung/am/von:", amount("MELDUNG", "SCHADEN"));
    // The first report uses the unnumbered fields; the later ones add the digit, so n = 2 reads
    // MELDUNG2 and SCHADEN2.
    for (int n = 1; n <= 4; ++n) {
        const std::string k = std::to_string(n);
        row(0, k + ".Nachmeldung/am/von:", amount("MELDUNG" + k, "SCHADEN" + k));
    }
    flow.add(0.2, kRptschadenArial10, {{0, "Zahlungen:"}}).keepWithNext = true;
    for (int n = 1; n <= 4; ++n) {
        const std::string k = std::to_string(n);
        // The first payment's fields have names of their own, while the later ones use a shortened
        // stem plus digit: n = 3 reads REGUDATU3 and REGUBETR3. A dBASE field name holds at most
        // ten characters, so "REGUBETRAG" has no room for a digit.
        const std::string dateField = n == 1 ? "REGU_DATUM" : "REGUDATU" + k;
        const std::string amountField = n == 1 ? "REGUBETRAG" : "REGUBETR" + k;
        row(0, k + "." + c("ZAHLTEXT" + k) + "/am/von/an:",
            amount(dateField, amountField) + " an " + c("ZAHLAN" + k));
    }
    row(0.2, "Selbstbehalt verrechnet am/von:", amount("SBVERRDAT", "SBVERRBETR"));
    row(0.2, "MwSt anteilig (%):", rt::ntrim(numberOf(claims_, "MWST_ANTEI"), 0));
    textLines("fehlende Unterlagen:", "UNTERLAGEN");
    textLines("Schadenort:", "SCHADENORT");
    textLines("Anspruchsteller:", "ANSPRUCHST");
    textLines("Verursacher:", "VERURSACHE");

    flow.add(0.3, kRptschadenArial10, {{0, "Sachverständigen Büro:"}, {6, c("SANREDE"), 10}})
        .keepWithNext = true;
    flow.add(0, kRptschadenArial10, {{6, rt::trim(c("SZEILE1")), 10}});
    flow.add(0, kRptschadenArial10, {{6, rt::trim(c("SZEILE2")), 10}});
    flow.add(0, kRptschadenArial10, {{6, c("SSTRASSE"), 10}});
    flow.add(0, kRptschadenArial10, {{6, townLine(c("SLAND"), c("SPLZ"), c("SORT"))}});
    flow.add(0, kRptschadenArial10, {{6, "Tel.: " + c("STEL1"), 10}});
    flow.add(0, kRptschadenArial10, {{6, "Fax:  " + c("SFAX"), 10}});
    flow.add(0, kRptschadenArial10, {{6, "Aktenzeichen:  " + c("SAKTZEICH"), 10}});
    flow.add(0, kRptschadenArial10, {{6, "", 10}});

    addPoliceBlock(flow);
    flow.add(0.3, kRptschadenArial10, {});
    // The index of the first memo row, since the police block and its spacer are already in the
    // flow. It has to be taken before the memo rows are added; pageTop compares page starts with
    // it.
    policeEnd_ = flow.size();
    // Both headings stand even when their texts are empty.
    const std::string memo =
        "Hergang:\r\n" + rt::trim(c("HERGANG")) + "\r\n\r\nNotizen:\r\n" + rt::trim(c("NOTIZEN"));
    // Each memo line becomes a row of its own without keepWithNext, so a long memo can go on over
    // several pages.
    for (const std::string& line : memoLines(memo, 100))
        flow.add(0, kRptschadenArial10, {{0, rt::alltrim(line)}});
}

void RPTSCHADEN::pageTop(RowFlow& top, int page, std::size_t position) {
    // The row is added even with empty text, so the page top keeps this line whether or not a
    // customer record is at hand.
    top.add(0, kArial8,
            {{0, customerList()
                     ? "Maklerauftrag: " + MAKLERAUFTRAGTEXT(ownerRecord_->fieldText("MAKLERAUF"))
                     : ""}});
    top.add(0, kArial8, {});
    if (customerList()) top.add(0, kRptschadenArial10, {{0, customerLine()}});
    // Repeats the police block only on a later page that starts within the memo. If policeEnd_
    // were 70, a page starting at row 75 would repeat it, but one starting at row 60 would not,
    // because body rows from before the memo still follow there.
    if (page > 1 && position >= policeEnd_) {
        addPoliceBlock(top);
        top.add(0.3, kRptschadenArial10, {});
    }
}

}  // namespace reports
