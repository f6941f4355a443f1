// The contract data sheet: general and premium blocks, the line's section and notes, per contract.
#include "main/reports/rptvertrag.h"

#include "main/reports/sheetwriter.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// Returned by value, unlike the shared static frames of the other reports, because previewAsChild
// differs from job to job. The factory makes the preview open in this sheet's own window class.
JobFrame sheetFrame(bool previewAsChild) {
    JobFrame frame{"rptVertrag", "Report Verträge", previewAsChild, std::nullopt};
    frame.previewWindow = [](gui::Window* o, std::shared_ptr<report::PreviewSession> s) {
        return std::make_unique<MY_RPPRINTPREVIEWMDI>(o, std::move(s));
    };
    return frame;
}
// Upper limit of further places that writeGeneral prints for one contract.
constexpr int kFurtherPlaces = 6;
// Characters of a line of the notes.
constexpr std::size_t kNoteWidth = 45;

// Compares only the beginning, so blanks or further words behind the name in the field do not
// matter.
bool startsWith(std::string_view text, std::string_view prefix) {
    return rt::equalsPrefix(text, prefix);
}

}  // namespace

// --- the preview window -----------------------------------------------------------------------

MY_RPPRINTPREVIEWMDI::MY_RPPRINTPREVIEWMDI(gui::Window* owner,
                                           std::shared_ptr<report::PreviewSession> session)
    : fw::RPPRINTPREVIEWMDI(owner, std::move(session)) {
    setOrigin({0, 0});
    setSize({380, 510});
}

// --- construction and job ---------------------------------------------------------------------

RPTVERTRAG::RPTVERTRAG(dbf::DbServer& address, dbf::DbServer& contracts, std::string customerKey,
                       bool all)
    : address_(address),
      contracts_(contracts),
      key_(std::move(customerKey)),
      all_(all),
      folder_(PROGRAMMPFAD),
      national_(nationalCurrencyWord()) {}

RPTVERTRAG::RPTVERTRAG(gui::Window* owner, dbf::DbServer& address, int mode,
                       dbf::DbServer& contracts, std::string customerKey, bool all,
                       bool previewAsChild)
    : RPTVERTRAG(address, contracts, std::move(customerKey), all) {
    // Runs after the delegated constructor, so folder_, national_ and the key are set when the job
    // calls back. A caller who wants another folder or currency word uses the constructor without
    // a job and the setters.
    start(owner, mode, previewAsChild);
}

RPTVERTRAG::~RPTVERTRAG() = default;

void RPTVERTRAG::setUp(fw::RPPRINTER& device) {
    setUpDevice(device, sheetFrame(false));
}

void RPTVERTRAG::start(gui::Window* owner, int mode, bool previewAsChild) {
    // Must be set before the job starts, because layOutPage passes it on when a page is too small.
    // An object prepared without a job keeps a null owner.
    owner_ = owner;
    startJob(owner, *this, mode, sheetFrame(previewAsChild));
}

bool RPTVERTRAG::exportPdf(const std::string& path, std::string* error) {
    // Uses the same page callbacks as printing and preview, so the layout code is shared.
    return exportJobPdf(*this, sheetFrame(false), path, error, owner_);
}

// --- page callbacks ---------------------------------------------------------------------------

long RPTVERTRAG::PRINTSTART(fw::RPPRINTER&) {
    // Windows showing the contracts must not follow the pages through the table.
    contracts_.suspendNotification();
    // Saved before restart(), which goes to savedRecord_. The other way round, a second run on the
    // same object would start at the record of the run before.
    savedRecord_ = contracts_.recNo();
    restart();
    return -1;
}

long RPTVERTRAG::PRINTEND() {
    // Moves back while notifications are still suspended, so windows do not see the jump. Zero
    // means that no record was saved.
    if (savedRecord_ != 0) contracts_.goTo(savedRecord_);
    contracts_.resetNotification();
    flow_.clear();
    return -1;
}

// Clears what a run has built up, so that page 1 is laid out from the same state each time. told_
// is left alone, so it carries over a restart.
void RPTVERTRAG::restart() {
    pagesLaidOut_ = 0;
    if (savedRecord_ != 0) contracts_.goTo(savedRecord_);
    flow_.clear();
    // Zero matches no record number, which makes the next page body lay out its contract afresh.
    laidOutRecord_ = 0;
    word_.clear();
    angelegt_ = {};
    geaendert_ = {};
}

long RPTVERTRAG::PRINTSETPAGE(fw::RPPRINTER& device, long page) {
    // pagesLaidOut_ tells how far the run has come, and restart is handed over for going back,
    // since the flow only runs forward. Any new state of a run has to be cleared in restart() too,
    // or pages reached by number would differ from those printed in order.
    return runToPage(device, *this, page,
                     {.laidOut = pagesLaidOut_, .restart = [this] { restart(); }});
}

long RPTVERTRAG::PRINTPAGEHEADER(fw::RPPRINTER& device, bool) {
    // The body starts one Arial-10 row below the title.
    drawSheetHeader(device,
                    contracts_.fieldText("VERSSPARTE") + contracts_.fieldText("RISIKONR") +
                        contracts_.fieldText("RISIKOBEZ") + std::string(8, ' '),
                    "Arial");
    return -1;
}

long RPTVERTRAG::PRINTPAGEFOOTER(fw::RPPRINTER& device) {
    // Uses the dates kept by layOutPage instead of reading the table, because the body may already
    // have skipped to the next contract.
    drawSheetFooter(device, dateText(angelegt_), dateText(geaendert_));
    return -1;
}

// The end of the table is tested before the field is read. Both sides are trimmed, so a padded
// "4711  " in the table matches the key "4711".
bool RPTVERTRAG::belongsToCustomer() {
    return !contracts_.eof() &&
           rt::trim(contracts_.fieldGet("ADRESSNR").asString()) == rt::trim(key_);
}

long RPTVERTRAG::PRINTPAGEBODY(fw::RPPRINTER& device, bool) {
    // Counts each body call, drawn or not, because PRINTSETPAGE measures its way by this number.
    ++pagesLaidOut_;
    return layOutPage(device);
}

long RPTVERTRAG::layOutPage(fw::RPPRINTER& device) {
    // The page top: broker mandate and account manager, an empty line, the customer.
    device.SETFONT("Arial", 8);
    device.TEXTOUT(device.NEXTPROW(), 0,
                   "Maklerauftrag: " + MAKLERAUFTRAGTEXT(address_.fieldText("MAKLERAUF")) +
                       " / Betreuer: " + address_.fieldText("BETREUNR"));
    device.TEXTOUT(device.NEXTPROW(), 0, "");
    device.SETFONT("Arial", 10);
    device.TEXTOUT(device.NEXTPROW(), 0, customerLine(address_));

    // Taken before the skip further down, so the footer shows the dates of the contract on this
    // page.
    angelegt_ = FieldFormat(contracts_).dateValue("ANGELEGT");
    geaendert_ = FieldFormat(contracts_).dateValue("GEAENDERT");
    // The top lines are already drawn here, so a start on a record of another customer gives one
    // page with just those lines.
    if (!belongsToCustomer()) return -2;

    // Laid out once per contract. On its later pages the record number still matches and flow_
    // goes on where the last page stopped.
    if (laidOutRecord_ != contracts_.recNo()) layOutContract();
    switch (flow_.fill(device)) {
        case PageFlow::Fill::NextPage:
            return -1;
        case PageFlow::Fill::NothingFits:
            // A page that takes nothing would come again and again: the job ends here.
            reportPageTooSmall(owner_, told_);
            return -2;
        case PageFlow::Fill::Complete:
            break;
    }
    if (!all_) return -2;
    // Walks in the server's current order and stops at the first record of another customer, so
    // the customer's contracts must lie together and the caller must start on the first one
    // wanted. With the contracts in records 3, 4 and 5 and a start at 4, records 4 and 5 are
    // printed.
    contracts_.skip(1);
    flow_.clear();
    laidOutRecord_ = 0;
    return belongsToCustomer() ? -1 : -2;
}

// --- the contract's sheet ---------------------------------------------------------------------

void RPTVERTRAG::layOutContract() {
    flow_.clear();
    laidOutRecord_ = contracts_.recNo();
    // Set before the blocks are written, since writePremium puts it beside its amounts. The
    // qualified name is needed because the member currencyWord() hides the free function.
    word_ = reports::currencyWord(contracts_.fieldGet("WAEHRUNG").asString(), national_);
    SheetWriter sheet(flow_);
    writeGeneral(sheet);
    writePremium(sheet);
    writeSection(sheet);
    writeNotes(sheet);
    // Closes the sheet while the writer is still alive; from here on only flow_ is used, by
    // fill().
    sheet.finish();
}

void RPTVERTRAG::writeGeneral(SheetWriter& sheet) {
    const FieldFormat f(contracts_);
    sheet.line("Vertrag:", f.text("VERTRAG"), 0.5);
    sheet.line("Gesellschaft:", f.text("GESELL"));
    sheet.line("Versicherungsnr:", f.text("VERSNR"));
    sheet.line("Beginn:", f.date("BEGINN")).same(8.5, "Ende:", 10, f.date("ENDE"));
    sheet.line("Tarifbezeichnung:", f.text("TARIFBEZ"));
    sheet.line("Vorl. Deckungszusage erteilt am:", f.date("VORLDECKAM"))
        .same(8.5, "von:", 10, f.date("VORLDECKV"))
        .same(12, "bis:", 13.5, f.date("VORLDECKB"));
    sheet.line("Vermittler / Vertrag:", f.text("VERMITTLER"));
    sheet.line("Versicherungsort/Sache - FZ/Kennz.:", f.trimmed("ORT_S_FZKZ"));

    // The further places of the contract: every row of the customer is looked at.
    ReadTable places(folder_, "Vertrago.dbf", {"Vertrago.ntx"});
    const double number = f.value("V_NR");
    int shown = 0;
    const std::string customer = rt::trim(key_);
    // A table that does not open, a blank key or a customer without rows leaves out the further
    // places, and the sheet goes on.
    if (places.isOpen() && !customer.empty() && places->seek(rt::Value(customer))) {
        for (; !places->eof() && shown < kFurtherPlaces; places->skip(1)) {
            // Relies on the index keeping the customer's rows together: the first row of another
            // customer ends the search, while a row of another contract is only passed over. Just
            // the printed rows count towards the limit, so with ten rows of which the second and
            // fifth match, two places appear.
            if (rt::trim(places->fieldGet("ADRESSNR").asString()) != customer) break;
            if (places->fieldGet("V_NR").asNumber() != number) continue;
            sheet.value(rt::alltrim(places->fieldGet("ORT_S_FZKZ").asString()));
            ++shown;
        }
    }
    sheet.line("versicherte Person/en:", f.text("PERSON"));
}

void RPTVERTRAG::writePremium(SheetWriter& sheet) {
    const FieldFormat f(contracts_);
    const std::string& w = word_;
    sheet.amountLine("Netto:", w, f.value("NETTO"), {}, 0.3);
    // The field names are put together from the number, for instance NACHPRO2, NACHLASS2 and
    // NACHTEXT2 for the second discount.
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        sheet.amountLine("Nachlaß: " + f.number("NACHPRO" + n) + "%", w, f.value("NACHLASS" + n),
                         f.text("NACHTEXT" + n));
    }
    sheet.amountLine("Zuschlag: " + f.number("ZUPRO1") + "%", w, f.value("ZUSCHLAG1"),
                     f.text("ZUTEXT1"));
    sheet.amountLine("Zuschlag: ", w, f.value("ZUSCHLAG2"), f.text("ZUTEXT2"));
    sheet.amountLine("Gebühr:", w, f.value("GEBUEHR"));
    sheet.amountLine("Vers.Steuer: " + f.number("VSTEUER") + "%", w, f.value("VSTEUERDM"));
    sheet.amountLine("Beitrag:", w, f.value("BEITRAG"));
    const std::string account = f.text("KONTOPG");
    // Only the label depends on this. The account text is printed behind the payment method in
    // either case.
    const bool fromAccount = startsWith(account, "privat") || startsWith(account, "gesch.");
    sheet.line(std::string("Zahlweise/Art") + (fromAccount ? "/vonKonto:" : ":"),
               f.text("ZAHLWEISE") + "  " + f.text("ZAHLART") + "  " + account);
    sheet.amountLine("Rückstand/per:", w, f.value("RUECKSTAND"), f.date("RUECKDAT"));
    if (startsWith(f.text("VERSSPARTE"), "technische Vers."))
        sheet.amountLine("Selbstbeteiligung:", w, f.value("SBTMV"), {}, 0.3);
    // Kept out of the loop because the first of the four fields carries the gap that sets the
    // block apart.
    sheet.line("Feld1:", f.text("FELD1"), 0.3);
    for (int i = 2; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        sheet.line("Feld" + n + ":", f.text("FELD" + n));
    }
}

void RPTVERTRAG::writeSection(SheetWriter& sheet) {
    const std::string line = contracts_.fieldText("VERSSPARTE");
    using Section = void (RPTVERTRAG::*)(SheetWriter&);
    // Pairs the beginning of a line's name with the member that prints its section, so a new line
    // of insurance needs one more row in the table.
    struct Entry {
        const char* line;
        Section section;
    };
    // Tried in this order; the first line the contract's begins with wins.
    static const Entry kSections[] = {
        {"Bausparen", &RPTVERTRAG::printBausparen},
        {"Fonds", &RPTVERTRAG::printFonds},
        {"Berufsunfähigkeit", &RPTVERTRAG::PRINTBUSELB},
        {"Hausrat", &RPTVERTRAG::PRINTHAUSRAT},
        {"Haftpflicht", &RPTVERTRAG::PRINTHAFTPFLICHT},
        {"Kraftfahrt", &RPTVERTRAG::PRINTKRAFTFAHRT},
        {"Kranken-PKV", &RPTVERTRAG::PRINTKRANKEN},
        {"technische Vers.", &RPTVERTRAG::PRINTTMV},
        {"Glas", &RPTVERTRAG::PRINTGV},
        {"Leben", &RPTVERTRAG::PRINTLEBEN},
        {"Rente-privat", &RPTVERTRAG::PRINTLEBEN},
        {"Rente-gesetzlich", &RPTVERTRAG::printRenteGesetzlich},
        {"Rechtsschutz", &RPTVERTRAG::printRechtsschutz},
        {"Unfall", &RPTVERTRAG::printUnfall},
        {"Wohngebäude", &RPTVERTRAG::printWohngebaeude},
    };
    // No name in the table is the beginning of another. A shorter one such as "Rente" placed ahead
    // of "Rente-privat" would take its contracts. A line that matches nothing gets no section, and
    // the notes follow directly.
    for (const Entry& e : kSections) {
        if (startsWith(line, e.line)) {
            (this->*e.section)(sheet);
            return;
        }
    }
}

void RPTVERTRAG::writeNotes(SheetWriter& sheet) {
    const std::vector<std::string> lines = memoLines(contracts_.fieldText("NOTIZEN"), kNoteWidth);
    // The drawing is stored in the flow and runs later, when fill() has a device. The heading is a
    // callable of its own because it is drawn in front of the first note and handed over for the
    // group as well.
    auto heading = [](fw::RPPRINTER& d) {
        d.SETFONT("Arial", 10);
        drawLabel(d, d.NEXTPROW() + 0.5, 0, "Notizen:");
    };
    // Draws at the current row, which puts the first note beside its heading, and then steps to
    // the next row with an empty output, so the following note finds its row ready.
    auto noteLine = [](fw::RPPRINTER& d, const std::string& text) {
        d.DRAWTEXT(d.PROW(), 6, text, d.AVGCHARHEIGHT(), 9.93, 0, gui::colors::black, {}, true);
        d.TEXTOUT(d.NEXTPROW(), 6, "");
    };
    // The group links the note lines to this heading, so that it can be repeated where the notes
    // go on over a page.
    const int group = sheet.heading(heading);
    // A contract without notes still shows the heading, as a single block outside the group.
    if (lines.empty()) {
        sheet.block(heading, PageFlow::rows(0.5));
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each text is copied into its block, because lines is gone by the time the page is drawn.
        const std::string text = rt::alltrim(lines[i]);
        if (i == 0) {
            // The heading stays with the first line.
            sheet.block(
                [=](fw::RPPRINTER& d) {
                    heading(d);
                    noteLine(d, text);
                },
                PageFlow::rows(0.5), group);
        } else {
            // Further lines need only the height of one text row. The heading's gap is counted in
            // the first block alone.
            sheet.block([=](fw::RPPRINTER& d) { noteLine(d, text); },
                        [](const fw::RPPRINTER& d) { return d.AVGCHARHEIGHT(); }, group);
        }
    }
}

// --- texts --------------------------------------------------------------------------------------

std::string RPTVERTRAG::customerLine(dbf::DbServer& address) {
    const FieldFormat f(address);
    const std::string salutation = f.text("ANREDE");
    std::string line = f.text("ADRESSNR") + " / Vertrag von " + rt::trim(salutation);
    // German needs the inflected form after "von": the salutation "Herr" becomes "Vertrag von
    // Herrn".
    if (startsWith(salutation, "Herr")) line += "n";
    line += " ";
    const std::string title = rt::trim(f.text("TITEL"));
    // An empty title adds nothing, so no double blank appears before the first name.
    if (!title.empty()) line += title + " ";
    line += rt::trim(f.text("VNAME")) + " " + rt::trim(f.text("NNAME"));
    // A salutation beginning with "Firma" gets no date of birth.
    if (!startsWith(salutation, "Firma")) line += ", geboren am: " + f.date("GEBDAT");
    return line;
}

}  // namespace reports
