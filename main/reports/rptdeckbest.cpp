// The cover confirmation to the customer: the risk is placed and cover confirmed from its start.
#include "main/reports/rptdeckbest.h"

#include "main/documents/rtfreplace.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {
// Turns the current customer row and contract row into a one-page style letter of fixed German
// sentences with field values set between them. The job constructor first runs the plain one,
// which binds the servers and the delivery choice, and only then hands the finished object to
// startJob. buildRecord prepares the register entry and adds the lines in reading order, with
// directDelivery_ choosing between two closing passages. Neither server is moved here, so both
// must already stand on their rows.
const FontChoice kRptdeckbestArial11{"Arial", 11, false};
const FontChoice kRptdeckbestArial11Bold{"Arial", 11, true};
}  // namespace

const JobFrame& RPTDECKBEST::frame() {
    static const JobFrame f{"rptDeckbest", "Report Deckungsbestätigung", true, std::nullopt};
    return f;
}

RPTDECKBEST::RPTDECKBEST(dbf::DbServer& customer, dbf::DbServer& contract, bool directDelivery)
    : ContractLetter(customer, contract), directDelivery_(directDelivery) {}

RPTDECKBEST::RPTDECKBEST(gui::Window* owner, dbf::DbServer& customer, int mode,
                         dbf::DbServer& contract, bool directDelivery)
    : RPTDECKBEST(customer, contract, directDelivery) {
    startJob(owner, *this, mode, frame());
}

void RPTDECKBEST::buildRecord(RowFlow& flow) {
    const auto line = [&](double gap, std::vector<Cell> cells) {
        return &flow.add(gap, kRptdeckbestArial11, std::move(cells));
    };
    // Trimmed once because the name stands in mid-sentence, here and before " Gesellschaft,";
    // trailing blanks would open a gap there.
    const std::string gesell = rt::trim(v("GESELL"));
    setEntry("K", "Brief",
             "Deckungsbestätigung an " + rt::trim(a("VNAME")) + " " + rt::trim(a("NNAME")) +
                 " für " + gesell);

    // Three flagged lines chain the four address lines together, so that no page break falls
    // inside the address. Each flag is set before the next line is added, so no returned pointer
    // is used after the flow has grown.
    Line* first = line(3.0, {{0, salutationLine(), 10}});
    first->fromRow = true;
    first->keepWithNext = true;
    line(0, {{0, nameLine(), 10}})->keepWithNext = true;
    line(0, {{0, a("STRASSE"), 10}})->keepWithNext = true;
    line(0.2, {{0, customerTown()}});
    line(1.6, {{12, rt::dtoc(rt::today())}});
    flow.add(0, kRptdeckbestArial11Bold, {{0, "Deckungsbestätigung"}});
    line(0, {{0, "Unsere Kunden-Nr.: " + a("ADRESSNR")}});
    line(0, {{0, "Sparte: " + v("VERSSPARTE")}});
    line(0, {{0, "Risiko: " + v("RISIKOBEZ")}});
    line(1.1, {{0, documents::ANREDETEXT(a("ANREDE"), a("TITEL"), a("NNAME")) + ","}});
    line(0.3, {{0, "hiermit zeigen wir Ihnen an, daß wir v.g. Risiko in Ihrem Auftrag bei der"}});
    line(0, {{0, gesell + " Gesellschaft, in Deckung gegeben haben."}});
    // Only the date comes from BEGINN; the hour is fixed text.
    line(0.3, {{0, "Die Deckung zum " + rt::dtoc(contract_.fieldGet("BEGINN").asDate()) +
                       ", 12:00 Uhr, wurde uns bereits, seitens des"}});
    line(0, {{0, "Versicherers vorab bestätigt."}});
    // The sentences are broken into lines by hand, so a change of wording means breaking them
    // again.
    if (directDelivery_) {
        line(0.3, {{0, "Sie erhalten in nächster Zeit den Versicherungsschein direkt vom"}});
        line(0, {{0, "Versicherer zugestellt."}});
        line(0.3, {{0, "Sofern Ihrerseits keine Einzugsermächtigung zur Prämienzahlung erteilt"}});
        line(0, {{0,
                  "wurde, bitten wir, einer Prämienzahlungsaufforderung zeitgerecht "
                  "nachzukommen."}});
    } else {
        line(0.3, {{0, "Sie erhalten in nächster Zeit den Versicherungsschein zugestellt."}});
    }
    line(0.3, {{0, "Vielen Dank."}});
    // Keeps the greeting on the same page as the firm's name line.
    line(1, {{0, "Mit freundlichen Grüßen"}})->keepWithNext = true;
    line(1, {{0, letterheadLine(shell::programFolders())}});
}

}  // namespace reports
