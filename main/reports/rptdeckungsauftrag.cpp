// The cover order: the letter asking an insurer to grant cover for one contract, over its pages.
#include "main/reports/rptdeckungsauftrag.h"

#include "main/reports/coverordersections.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// Builds one letter from three servers that stay where the caller put them. The constructor fixes
// the currency word and the motor flag from the contract row, and buildRecord then lays down the
// head, the data of the contract's line, the ticked text blocks and the closing. It also fills
// entry_, which recordDone writes to the register once the letter has really been printed. The
// report has a single record, so finished_ alone steers rewind, atEnd and advance.
const FontChoice kRptdeckungsauftragArial11{"Arial", 11, false};
const FontChoice kRptdeckungsauftragArial11Bold{"Arial", 11, true};
const FontChoice kRptdeckungsauftragArial10{"Arial", 10, false};
// Text blocks are wrapped at 90 characters and boxed within the print area.
constexpr std::size_t kBlockWidth = 90;
constexpr double kBlockBox = 18.0;

// The test is for exactly zero, so a negative amount still counts as present and gets its row.
bool isZero(const FieldFormat& f, const char* field) {
    return f.value(field) == 0;
}

}  // namespace

const JobFrame& RPTDECKUNGSAUFTRAG::frame() {
    static const JobFrame f{"rptDeckungsauftrag", "Report Deckungsauftrag", false, std::nullopt};
    return f;
}

RPTDECKUNGSAUFTRAG::RPTDECKUNGSAUFTRAG(dbf::DbServer& contract, dbf::DbServer& blocks,
                                       dbf::DbServer& customer, Choice choice)
    : contract_(contract), blocks_(blocks), customer_(customer), choice_(std::move(choice)) {
    // Read once, here: the contract server must already stand on its row, and a later move would
    // leave currency_ and motor_ describing the earlier contract.
    currency_ = currencyWord(contract_.fieldText("WAEHRUNG"));
    // Matched by prefix, so that additions after the word do not take a contract out of the motor
    // branch.
    motor_ = rt::equalsPrefix(contract_.fieldText("VERSSPARTE"), "Kraftfahrt");
}

RPTDECKUNGSAUFTRAG::RPTDECKUNGSAUFTRAG(gui::Window* owner, int mode, dbf::DbServer& contract,
                                       dbf::DbServer& blocks, dbf::DbServer& customer,
                                       Choice choice)
    : RPTDECKUNGSAUFTRAG(contract, blocks, customer, std::move(choice)) {
    // Comes after the delegated constructor, because the job works on this object and needs the
    // currency and the motor flag in place.
    startJob(owner, *this, mode, frame());
}

bool RPTDECKUNGSAUFTRAG::advance() {
    // There is no second record: the flag makes atEnd true, and rewind clears it so that the same
    // object can run again, for instance from preview to print.
    finished_ = true;
    return false;
}

long RPTDECKUNGSAUFTRAG::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    drawLetterHeader(d);
    return -1;
}

long RPTDECKUNGSAUFTRAG::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    selectLetterFooter(d);
    return -1;
}

// Flag n belongs to field TEXT(n+1): blocks[2] decides over TEXT3. Unticked and blank blocks are
// skipped before anything is appended, so they leave no empty lines behind.
std::vector<std::string> RPTDECKUNGSAUFTRAG::blockLines() const {
    std::string text;
    for (int n = 0; n < 4; ++n) {
        if (!choice_.blocks[std::size_t(n)]) continue;
        const std::string block = rt::rtrim(blocks_.fieldText("TEXT" + std::to_string(n + 1)));
        if (rt::trim(block).empty()) continue;
        // The first line end closes the block, the second makes the empty line that separates it
        // from the next one.
        text += block + "\r\n\r\n";
    }
    std::vector<std::string> lines = memoLines(text, kBlockWidth);
    // An empty line follows every block, the last one too.
    if (!lines.empty()) lines.emplace_back();
    // Trimming happens after wrapping, so indentation inside a block is lost and each printed line
    // starts at the left edge.
    for (std::string& line : lines) line = rt::alltrim(line);
    return lines;
}

void RPTDECKUNGSAUFTRAG::addHead(RowFlow& flow) {
    const auto v = [&](std::string_view f) { return contract_.fieldText(f); };
    const auto a = [&](std::string_view f) { return customer_.fieldText(f); };
    // The font defaults to the plain one; the heading "Deckungsauftrag" is the one line here that
    // passes its own.
    const auto line = [&](double gap, std::vector<Cell> cells,
                          FontChoice font = kRptdeckungsauftragArial11) {
        return &flow.add(gap, std::move(font), std::move(cells));
    };
    const fw::TableFolders folders = shell::programFolders();
    const std::string gesell = v("GESELL");
    const std::string category = insurerCategory(v("VERSSPARTE"));
    const InsurerAddress office = choice_.headOffice ? headOfficeOf(folders, gesell, category)
                                                     : managingOfficeOf(folders, gesell, category);
    // The agency numbers are taken from the managing office even when the letter is addressed to
    // the head office, hence the separate lookup.
    const InsurerAddress agency = managingOfficeOf(folders, gesell, category);

    line(2.2, {{0, office.name1}});
    line(0, {{0, office.name2}});
    line(0, {{0, office.street}});
    line(0.2, {{0, office.town}});
    line(1.6, {{12, rt::dtoc(rt::today())}});
    line(0, {{0, "Deckungsauftrag"}}, kRptdeckungsauftragArial11Bold);
    line(0, {{0, "Versicherungs-Nr.: " + v("VERSNR")}});
    line(0, {{0, "Sparte: " + v("VERSSPARTE")}});
    line(0, {{0, "Risiko: " + v("RISIKOBEZ")}});
    line(0, {{0, "Unsere Kunden-Nr.: " + a("ADRESSNR") + " Bitte immer angeben. Vielen Dank."}});
    line(0, {{0, "Agenturnummern: " + filledList({agency.agency1, agency.agency2})}});
    line(1, {{0, "Sehr geehrte Damen und Herren,"}})->keepWithNext = true;
    line(0.3, {{0, "hiermit geben wir für folgenden VN o.g. Risiko in Deckung:"}});
    // The country gets its own blank only when filled: with "D" the address reads ", D 12345 Ort",
    // without it ", 12345 Ort".
    const std::string land = rt::rtrim(a("LAND"));
    line(0.2, {{0,
                rt::rtrim(a("ANREDE")) + " " + rt::rtrim(a("TITEL")) + " " + rt::rtrim(a("VNAME")) +
                    " " + rt::rtrim(a("NNAME")) + ", " + rt::rtrim(a("STRASSE")) + ", " +
                    (land.empty() ? std::string() : land + " ") + rt::rtrim(a("PLZ")) + " " +
                    rt::rtrim(a("ORT")),
                18.0}});
    line(0, {{0, "Tel.: " + a("TELEFONA") + " Fax:  " + a("FAX"), 10.0}});
    const FieldFormat customer(customer_);
    line(0, {{0, "geb. am: " + customer.date("GEBDAT"), 10.0}});
    line(0,
         {{0, "Berufsstatus: " + rt::alltrim(a("BSTATUS1")) + " Beruf:" + rt::alltrim(a("BERUF")),
           10.0}});

    // Bank details where the premium is collected.
    const std::string payment = rt::trim(v("ZAHLART"));
    // Both words mean that the insurer draws the premium from an account, so it needs the bank
    // details; with other payment methods the block is left out.
    if (payment == "Einzug" || payment == "Abbuchung") {
        const std::string kind = rt::trim(v("KONTOPG"));
        std::string account;
        // KONTOPG picks the private fields (KONTONR, BLZ, BANK) or the business ones (BETRKTONR,
        // BETRBLZ, BETRBANK). With another value the account stays empty and the heading prints by
        // itself.
        if (kind == "privat")
            account = "Konto: " + rt::rtrim(v("KONTONR")) + ", Bankleitzahl: " + v("BLZ") +
                      ", Bank: " + rt::rtrim(v("BANK"));
        else if (kind == "gesch.")
            account = "Konto: " + rt::rtrim(v("BETRKTONR")) + ", Bankleitzahl: " + v("BETRBLZ") +
                      ", Bank: " + rt::rtrim(v("BETRBANK"));
        line(0.2, {{0, "Bankverbindung:"}});
        // Sets the account beside the heading instead of under it, starting at column 3.
        if (!account.empty()) flow.addSameRow(kRptdeckungsauftragArial11, {{3, account, 15.0}});
    }

    const FieldFormat f(contract_);
    // Label at 0 and value at 7, so that the contract and premium data line up as two columns.
    const auto row = [&](double gap, const std::string& label, const std::string& value) {
        line(gap, {{0, label}, {7, value, 10.0}});
    };
    row(0.2, "Beginn:", f.date("BEGINN"));
    row(0, "Ende:", f.date("ENDE"));
    row(0, "Tarifbezeichnung:", v("TARIFBEZ"));
    row(0, "Versicherungsort/Sache - FZ/Kennz.:", v("ORT_S_FZKZ"));
    row(0, "versicherte Person/en:", v("PERSON"));

    const auto in9 = [&](const char* field) {
        return currency_ + " " + numberText(f.value(field), 9, 2);
    };
    row(0, "Netto:", f.amount("NETTO", currency_));
    // The digit ties three fields together: n = 2 reads NACHLASS2, NACHPRO2 and NACHTEXT2. The
    // amount decides, so a discount with a percentage but a zero amount gets no row.
    for (int n = 1; n <= 3; ++n) {
        const std::string k = std::to_string(n);
        if (isZero(f, ("NACHLASS" + k).c_str())) continue;
        row(0, "Nachlaß: " + f.number("NACHPRO" + k) + "%",
            in9(("NACHLASS" + k).c_str()) + "  " + v("NACHTEXT" + k));
    }
    if (!isZero(f, "ZUSCHLAG1"))
        row(0, "Zuschlag: " + f.number("ZUPRO1") + "%", in9("ZUSCHLAG1") + "  " + v("ZUTEXT1"));
    if (!isZero(f, "ZUSCHLAG2")) row(0, "Zuschlag: ", in9("ZUSCHLAG2") + "  " + v("ZUTEXT2"));
    row(0, "Gebühr:", in9("GEBUEHR"));
    row(0, "Vers.Steuer: " + f.number("VSTEUER") + "%", in9("VSTEUERDM"));
    row(0, "Beitrag:", f.amount("BEITRAG", currency_));
    row(0, "Zahlweise/Art:", v("ZAHLWEISE") + "  " + v("ZAHLART"));
}

void RPTDECKUNGSAUFTRAG::addClosing(RowFlow& flow) {
    // The closing block stands whole on one page: it is one run, measured as it will print.
    ReadTable firm(shell::programFolders().addressFolder(), "Steuer.dbf");
    // If the table cannot be opened, each field reads as empty: the closing still prints, with its
    // labels but without the firm's data.
    const auto s = [&](std::string_view f) {
        return firm.isOpen() ? firm->fieldText(f) : std::string();
    };
    const std::vector<std::pair<double, std::string>> texts{
        {0.5,
         "Bitte bestätigen Sie uns die Deckung vorab per Fax und erstellen Sie den "
         "Versicherungsschein."},
        {0, "Senden Sie diesen bitte direkt an " +
                std::string(choice_.toPolicyholder ? "den Versicherungsnehmer." : "uns.") +
                " Vielen Dank."},
        {0.8, "Mit freundlichen Grüßen"},
        {1, s("ZEILE1")},
        {0, s("ZEILE2")},
        {0, s("STRASSE")},
        {0, s("PLZ") + " " + s("ORT")},
        {0, "Tel.: " + s("TEL1") + " Fax: " + s("FAX")},
        {0, "EMail: " + s("ANUMMER")},
    };
    // Each line but the last is tied to its successor, which makes the nine lines one run; the
    // last stays free because nothing of the block follows it.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Line& l =
            flow.add(texts[i].first, kRptdeckungsauftragArial11, {{0, texts[i].second, kBlockBox}});
        l.keepWithNext = i + 1 < texts.size();
    }
}

void RPTDECKUNGSAUFTRAG::buildRecord(RowFlow& flow) {
    // Switched on before the first line is added, so that the whole letter is built under the same
    // way of measuring, the closing run included.
    flow.measureExactly(true);
    const FieldFormat f(contract_);
    const std::string line = contract_.fieldText("VERSSPARTE");
    // Bundles what the section functions need to find and print their rows: customer number, V_NR,
    // currency word and the current year.
    CoverOrderSection section{contract_.fieldTrimmed("ADRESSNR"), f.value("V_NR"), currency_,
                              rt::today().year()};
    addHead(flow);
    // A motor contract gets its three parts in fixed order; for other contracts the name of the
    // line selects a single section.
    if (motor_) {
        for (int part = 1; part <= 3; ++part) addMotorPart(flow, part, section);
    } else {
        addLineSection(flow, line, section);
    }
    // A line holding one blank separates the section from the text blocks or, when no block is
    // ticked, from the closing.
    flow.add(0, kRptdeckungsauftragArial11, {{0, " "}});
    for (const std::string& text : blockLines())
        flow.add(0, kRptdeckungsauftragArial11, {{0, text, kBlockBox}});
    addClosing(flow);

    const auto a = [&](std::string_view field) { return rt::rtrim(customer_.fieldText(field)); };
    // Filled by position, so the order must follow the members of RegisterEntry. It is only
    // prepared here, because building the record also happens for a preview.
    entry_ = {choice_.origin,
              contract_.fieldTrimmed("ADRESSNR"),
              rt::rtrim(contract_.fieldText("GESELL")),
              a("ANREDE") + " " + a("TITEL") + " " + a("VNAME") + " " + a("NNAME"),
              rt::rtrim(line),
              "Deckungsauftrag an " + rt::rtrim(contract_.fieldText("GESELL")) + " für " +
                  a("VNAME") + " " + a("NNAME")};
}

void RPTDECKUNGSAUFTRAG::pageTop(RowFlow& top, int page, std::size_t) {
    // The first page already carries these references in its head, so the continuation heading
    // starts with page 2.
    if (page <= 1) return;
    top.add(0, kRptdeckungsauftragArial10,
            {{0, "Zum Deckungsauftrag vom " + rt::dtoc(rt::today())}});
    top.add(0, kRptdeckungsauftragArial10,
            {{0, "Sparte: " + contract_.fieldText("VERSSPARTE"), 10.0}});
    top.add(0, kRptdeckungsauftragArial10,
            {{0, "Unsere Kunden-Nr.: " + customer_.fieldText("ADRESSNR")}});
    top.add(0, kRptdeckungsauftragArial10, {{0, " "}});
    if (motor_) top.add(0, kRptdeckungsauftragArial10, {{0, " "}});
}

void RPTDECKUNGSAUFTRAG::recordDone(fw::RPPRINTER& d, bool draw) {
    // Both conditions are needed: draw keeps out a pass that does not draw, INPRINT() keeps out
    // the preview. Without them a letter that was never printed would be registered.
    if (draw && d.INPRINT()) registerLetter(shell::programFolders(), entry_);
}

}  // namespace reports
