// The cancellation of a contract to its insurer, by the customer or the firm, sent registered.
#include "main/reports/rptkuend.h"

#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {
// Writes a cancellation in one of two voices, the policyholder's or the broker's, with
// inCustomersName_ deciding sender block, wording and ending. The plain constructor looks up the
// insurer's address, the job constructor checks it together with the contract data before it
// starts a job, and buildRecord prints that same address. markContract stands apart from printing:
// nothing here calls it, so setting the contract's flag is left to the caller.
const FontChoice kRptkuendArial11{"Arial", 11, false};
const FontChoice kRptkuendArial11Bold{"Arial", 11, true};
}  // namespace

const JobFrame& RPTKUEND::frame() {
    static const JobFrame f{"rptKuend", "Report Kündigung", true, std::nullopt};
    return f;
}

RPTKUEND::RPTKUEND(dbf::DbServer& customer, dbf::DbServer& contract, bool inCustomersName,
                   bool headOffice, bool returnReceipt)
    : ContractLetter(customer, contract),
      inCustomersName_(inCustomersName),
      headOffice_(headOffice),
      returnReceipt_(returnReceipt) {
    // The address is looked up once and kept in insurer_, so the check for missing data and the
    // printed letter cannot disagree. The contract server must already stand on its row.
    const fw::TableFolders folders = shell::programFolders();
    const std::string gesell = rt::trim(v("GESELL"));
    const std::string category = cancellationCategory(v("VERSSPARTE"));
    insurer_ = headOffice_ ? headOfficeOf(folders, gesell, category)
                           : managingOfficeOf(folders, gesell, category);
}

RPTKUEND::RPTKUEND(gui::Window* owner, dbf::DbServer& customer, int mode, dbf::DbServer& contract,
                   bool inCustomersName, bool headOffice, bool returnReceipt)
    : RPTKUEND(customer, contract, inCustomersName, headOffice, returnReceipt) {
    // Collects the gaps under the names shown to the user, so that one question covers address,
    // contract end and policy number together.
    std::vector<std::string> missing;
    if (std::string address = missingAddress(insurer_, v("GESELL")); !address.empty())
        missing.push_back(std::move(address));
    if (contract_.fieldGet("ENDE").asDate().isEmpty()) missing.emplace_back("Vertragsende");
    if (rt::trim(v("VERSNR")).empty()) missing.emplace_back("Versicherungs-Nr.");
    // The job starts only if the letter is accepted as it is; otherwise the object exists but
    // nothing has been printed.
    if (acceptIncompleteLetter(owner, mode, missing)) startJob(owner, *this, mode, frame());
}

void RPTKUEND::buildRecord(RowFlow& flow) {
    const fw::TableFolders folders = shell::programFolders();
    const auto line = [&](double gap, std::vector<Cell> cells) {
        return &flow.add(gap, kRptkuendArial11, std::move(cells));
    };
    const std::string gesell = rt::trim(v("GESELL"));
    const InsurerAddress& insurer = insurer_;
    const std::string dispatch = returnReceipt_ ? "Einschreiben Rückschein" : "Einschreiben";
    // The register text names the direction: "Kündigung VN - ... an VR - ..." when the customer
    // writes, "Kündigung Makler an VR - ..." when the firm does.
    setEntry("G", returnReceipt_ ? "Einschreiben-Rückschein" : "Einschreiben",
             inCustomersName_ ? "Kündigung VN - " + rt::trim(a("VNAME")) + " " +
                                    rt::trim(a("NNAME")) + " an VR - " + gesell
                              : "Kündigung Makler an VR - " + gesell);

    if (inCustomersName_) {
        // The sender block: the policyholder writes the letter.
        line(0, {{0, salutationLine(), 10}})->fromRow = true;
        line(0, {{0, nameLine(), 10}});
        line(0, {{0, a("STRASSE"), 10}});
        line(0, {{0, customerTown()}});
    }
    // Under a sender block the dispatch note needs a gap of 1.5; in the firm's letter it is the
    // first line and starts at 2.0.
    flow.add(inCustomersName_ ? 1.5 : 2.0, kRptkuendArial11Bold, {{0, dispatch}});
    if (headOffice_) {
        line(0, {{0, insurer.name1}});
    } else {
        line(1.6, {{0, insurer.name1}});
    }
    line(0, {{0, insurer.name2}});
    line(0, {{0, insurer.street}});
    line(0.2, {{0, insurer.town}});
    line(1.6, {{12, rt::dtoc(rt::today())}});
    flow.add(0, kRptkuendArial11Bold, {{0, "Kündigung"}});
    // In the firm's letter the policyholder is not the sender, so the same address data appears
    // here as a reference.
    if (!inCustomersName_) {
        line(0, {{0, "Versicherungsnehmer:"}});
        // Shares the row with its label; the lines below start at column 6 as well, so the address
        // forms one block.
        flow.addSameRow(kRptkuendArial11, {{6, salutationLine(), 10}});
        line(0, {{6, nameLine(), 10}});
        line(0, {{6, a("STRASSE"), 10}});
        line(0, {{6, customerTown()}});
        line(0, {{6, "Tel.: " + a("TELEFONA"), 10}});
        line(0, {{6, "Fax:  " + a("FAX"), 10}});
    }
    line(0.2, {{0, "Versicherungs-Nr.: " + v("VERSNR")}});
    line(0, {{0, "Sparte: " + v("VERSSPARTE"), 10}});
    line(1.1, {{0, "Sehr geehrte Damen und Herren,"}});
    const std::string ende = rt::dtoc(contract_.fieldGet("ENDE").asDate());
    if (inCustomersName_) {
        const std::string anrede = a("ANREDE");
        // Picks plural or singular for the whole text: with "Firma" the letter says "hiermit
        // kündigen wir" and "Wir erbitten", with "Herr" it says "hiermit kündige ich" and "Ich
        // erbitte".
        const bool firm = rt::equalsPrefix(anrede, "Firma") || rt::equalsPrefix(anrede, "An");
        line(0.3, {{0, std::string(firm ? "hiermit kündigen wir" : "hiermit kündige ich") +
                           " v.g. Vertrag zum " + ende + ", spätestens zum nächstmöglichen"}});
        line(0, {{0, "Termin."}});
        line(0.2, {{0, firm ? "Wir erbitten umgehend eine schriftliche Bestätigung. Vielen Dank."
                            : "Ich erbitte umgehend eine schriftliche Bestätigung. Vielen Dank."}});
    } else {
        line(0.3, {{0,
                    "unter Hinweis auf beiliegenden Maklerauftrag (Kopie liegt bei) kündigen "
                    "wir in"}});
        // The sentence runs on from the line above and into the next; its breaks are set by hand,
        // so the three must be changed together.
        line(0, {{0, "Vollmacht unseres Mandanten o.g. Vertrag zum " + ende + ", spätestens zum"}});
        line(0, {{0, "nächstmöglichen Termin auf."}});
        line(0.2, {{0,
                    "Bitte geben Sie uns umgehend eine schriftliche Bestätigung. Eine "
                    "Faxmitteilung"}});
        line(0, {{0, "reicht aus. Vielen Dank."}});
    }
    Line* greeting = line(1, {{0, "Mit freundlichen Grüßen"}});
    // In the customer's name the page ends with the greeting: room for the customer's own
    // signature.
    if (!inCustomersName_) {
        // The firm's name line must not land alone on a new page, so the greeting is tied to it.
        greeting->keepWithNext = true;
        line(1, {{0, letterheadLine(folders)}});
    }
}

bool RPTKUEND::markContract() {
    // The owner's list shows the flag at once: the row is written now, not at the owner's
    // next move. A refused write leaves the letter's change short, which then keeps neither.
    if (!contract_.fieldPut("KUENDSCHR", rt::Value(true))) return false;
    // Reached only after the field accepted the value, so a refused change is reported as false
    // without a commit.
    contract_.commit();
    return true;
}

}  // namespace reports
