// The claim notice to a contract's insurer for one claim, entered in the register when printed.
#include "main/reports/rptschadenanzeige.h"

#include "main/documents/register.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {
const FontChoice kRptschadenanzeigeArial11{"Arial", 11, false};
const FontChoice kRptschadenanzeigeArial12Bold{"Arial", 12, true};
}  // namespace

// The static frame is built on the first call and shared by later jobs. Its third value, true
// here, opens the preview as a child window, the setting that RPTVERTRAG fills from its
// previewAsChild argument.
const JobFrame& RPTSCHADENANZEIGE::frame() {
    static const JobFrame f{"rptSchadenAnzeige", "Report Schadenanzeige", true, std::nullopt};
    return f;
}

RPTSCHADENANZEIGE::RPTSCHADENANZEIGE(dbf::DbServer& claims, const rt::Value& contextKey,
                                     bool headOffice, int claimNumber)
    : claims_(claims), contextKey_(contextKey), headOffice_(headOffice), claimNumber_(claimNumber) {
    // The result is dropped on purpose of order: this only puts the server on the claim early, and
    // buildRecord searches again and decides by its own result.
    findClaim();
}

RPTSCHADENANZEIGE::RPTSCHADENANZEIGE(gui::Window* owner, int mode, dbf::DbServer& claims,
                                     const rt::Value& contextKey, bool headOffice, int claimNumber)
    : RPTSCHADENANZEIGE(claims, contextKey, headOffice, claimNumber) {
    // The delegated constructor has finished by now, so the members are set before the job calls
    // back into this object. During construction those calls reach the overrides of this class,
    // not those of a class derived from it.
    startJob(owner, *this, mode, frame());
}

// Scans from the first record, so it does not depend on the table's index order. The first record
// whose SCHADZAHL is numeric and equal to claimNumber_ wins and the server stays on it; without a
// match the server is left at the end of the table.
bool RPTSCHADENANZEIGE::findClaim() {
    for (claims_.goTop(); !claims_.eof(); claims_.skip()) {
        const rt::Value v = claims_.fieldGet("SCHADZAHL");
        if (v.isNumber() && v.asNumber() == claimNumber_) return true;
    }
    return false;
}

void RPTSCHADENANZEIGE::rewind() {
    finished_ = false;
}

// The letter is about one claim, so the record counts as done after a single pass: finished_ makes
// atEnd() true until rewind() clears it for another pass. The claim server is not moved here.
bool RPTSCHADENANZEIGE::advance() {
    finished_ = true;
    return false;
}

long RPTSCHADENANZEIGE::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    drawLetterHeader(d);
    return -1;
}

long RPTSCHADENANZEIGE::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    selectLetterFooter(d);
    return -1;
}

void RPTSCHADENANZEIGE::buildRecord(RowFlow& flow) {
    const fw::TableFolders folders = shell::programFolders();
    // A claim no longer there prints empty, never another claim.
    const bool claimFound = findClaim();
    // Reads go through these two helpers so that a missing claim gives empty text or the text of
    // an empty date instead of reading the server at its end.
    const auto c = [&](std::string_view f) {
        return claimFound ? claims_.fieldText(f) : std::string();
    };
    const auto date = [&](std::string_view f) {
        return claimFound ? dateText(claims_.fieldGet(f)) : dateText(rt::Value());
    };

    const std::string gesell = rt::trim(c("GESELL"));
    const std::string category = insurerCategory(c("VERSSPARTE"));
    InsurerAddress insurer;
    // The head office is looked up first in GesTemp.dbf in the program folder and, if it is not
    // found there, through headOfficeOf.
    if (headOffice_) {
        insurer = insurerAddressIn(folders.inProgram("GesTemp.dbf"), gesell, category, true);
        if (!insurer.found) insurer = headOfficeOf(folders, gesell, category);
    } else {
        insurer = managingOfficeOf(folders, gesell, category);
    }
    // The agency numbers come from the managing office even when the letter itself is addressed to
    // the head office.
    const InsurerAddress agency = managingOfficeOf(folders, gesell, category);

    struct Customer {
        std::string adressnr, anrede, titel, vname, nname, strasse, town, person;
    } customer;
    {
        dbf::DbServer a;
        const std::string number = c("ADRESSNR");
        // A blank customer number is not searched for. The customer then stays empty and the
        // letter is still laid out, with blank holder lines.
        if (!rt::trim(number).empty() && documents::seekCustomer(a, folders, number)) {
            customer = {a.fieldTrimmed("ADRESSNR"),
                        rt::trim(a.fieldText("ANREDE")),
                        a.fieldText("TITEL"),
                        rt::trim(a.fieldText("VNAME")),
                        a.fieldText("NNAME"),
                        a.fieldText("STRASSE"),
                        townLine(a.fieldText("LAND"), a.fieldText("PLZ"), a.fieldText("ORT")),
                        documents::personText(a)};
        }
    }
    // The register entry is prepared here, while the claim and customer are at hand, and is
    // written later by recordDone. Another layout of the letter simply replaces it.
    entry_ = {
        "G",
        customer.adressnr,
        gesell,
        customer.person,
        rt::trim(c("VERSSPARTE")),
        "Schadensmeldung an " + gesell + " für " + customer.vname + " " + rt::trim(customer.nname)};

    // Returns the added line so that the caller can set keepWithNext on it. Each use below sets
    // the flag before the next line is added, so nothing relies on the pointer outliving a later
    // add.
    const auto line = [&](double gap, std::vector<Cell> cells) {
        return &flow.add(gap, kRptschadenanzeigeArial11, std::move(cells));
    };
    line(1.6, {{0, insurer.name1}})->keepWithNext = true;
    line(0, {{0, insurer.name2}})->keepWithNext = true;
    line(0, {{0, insurer.street}})->keepWithNext = true;
    line(0.2, {{0, insurer.town}});
    flow.add(1.6, kRptschadenanzeigeArial12Bold, {{0, "Schadenanzeige"}}).keepWithNext = true;
    flow.addSameRow(kRptschadenanzeigeArial11, {{14, rt::dtoc(rt::today())}});
    line(0.5,
         {{0, "Vertrags-Nr.:"}, {6, c("VERSNR"), 10}, {10, "Sparte:", 10}, {12, c("VERSSPARTE")}});
    line(0, {{0, "Schadentag/Zeit:"},
             {6, dayAndTimeText(date("SCHADENTAG"), c("SCHADENZEI")), 10},
             {10, "interne SchadenNr:", 10},
             {14, c("INTERNENR")}});
    line(0, {{0, "Schadennummer: " + c("SCHADENNR")}});
    line(0, {{0, "Agenturnummern: " + filledList({agency.agency1, agency.agency2})}});
    line(1.1, {{0, "Sehr geehrte Damen und Herren,"}});
    line(0.3, {{0, "hiermit zeigen wir Ihnen folgenden Schaden an:"}});
    line(0.3, {{0, "Versicherungsnehmer:"}, {6, customer.anrede + " " + customer.titel, 10}})
        ->keepWithNext = true;
    line(0, {{6, customer.vname + " " + customer.nname, 10}})->keepWithNext = true;
    line(0, {{6, customer.strasse, 10}})->keepWithNext = true;
    line(0, {{6, customer.town}});
    line(0.5, {{0, "Schadenart:"}, {6, c("SCHADENART"), 10}});
    if (rt::equalsPrefix(c("VERSSPARTE"), "Kraftfahrt"))
        line(0, {{0, "KFZ-Schaden:"}, {6, c("SCHADKFZ"), 10}});
    line(0, {{0, "Schadenort:"}, {6, c("SCHADENORT"), 10}});
    // The claimant is split after character 50, and the next row goes on at character 51: a text
    // of 70 characters puts 20 of them on the second row.
    line(0, {{0, "Anspruchsteller:"}, {6, rt::substr(c("ANSPRUCHST"), 1, 50), 10}});
    line(0, {{6, rt::substr(c("ANSPRUCHST"), 51, 80), 10}});
    line(0, {{0, "Verursacher:"}, {6, c("VERURSACHE"), 10}});
    line(0, {{0, "Polizeidienststelle:"}, {6, c("PANREDE"), 10}})->keepWithNext = true;
    line(0, {{6, rt::trim(c("PZEILE1")), 10}});
    line(0, {{6, rt::trim(c("PZEILE2")), 10}});
    line(0, {{6, c("PSTRASSE"), 10}});
    line(0, {{6, townLine(c("PLAND"), c("PPLZ"), c("PORT"))}});
    line(0, {{6, "Tel.: " + c("PTEL1"), 10}});
    line(0, {{6, "Fax:  " + c("PFAX"), 10}});
    line(0, {{6, "Aktenzeichen:  " + c("PAKTZEICH"), 10}});

    Line* heading = line(0.3, {{0, "Schadenhergang:"}});
    descriptionFrom_ = flow.size();
    const std::vector<std::string> description = memoLines(c("HERGANG") + "\r\n\r\n", 100);
    // Without description lines the flag stays off, otherwise the heading would be tied to the
    // closing request instead.
    if (!description.empty()) heading->keepWithNext = true;
    for (const std::string& text : description) line(0, {{0, rt::alltrim(text)}});

    // Index just past the description. With no description it equals descriptionFrom_, so the
    // range pageTop tests is empty.
    closingFrom_ = flow.size();
    // The flags chain the request, the fax remark, the greeting and the signature, so the closing
    // is kept together rather than leaving the signature alone on a page.
    line(1,
         {{0, "Wir bitten Sie, uns bei Schadensschließung einen kurzen Schlußbericht zu senden,"}})
        ->keepWithNext = true;
    line(0, {{0, "per Fax reicht aus."}})->keepWithNext = true;
    line(1, {{0, "Mit freundlichen Grüßen"}})->keepWithNext = true;
    line(1, {{0, letterheadLine(folders)}});
}

void RPTSCHADENANZEIGE::pageTop(RowFlow& top, int page, std::size_t position) {
    // Repeats the heading only where a page goes on inside the description. A page starting at the
    // heading itself has a position below descriptionFrom_, and one starting with the closing is
    // at closingFrom_ or later, so neither gets an extra heading.
    if (page > 1 && position >= descriptionFrom_ && position < closingFrom_)
        top.add(0.3, kRptschadenanzeigeArial11, {{0, "Schadenhergang:"}});
}

void RPTSCHADENANZEIGE::recordDone(fw::RPPRINTER& d, bool draw) {
    // Both conditions are needed: a pass that does not draw and a preview must leave no entry in
    // the register.
    if (draw && d.INPRINT()) registerLetter(shell::programFolders(), entry_);
}

}  // namespace reports
