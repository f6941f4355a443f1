// The letter asking an insurer's head office to transfer a contract into the firm's portfolio.
#include "main/reports/rptbestuber.h"

#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {
// Builds a one-record letter from a customer and a contract record. The first constructor looks up
// the offices, the second checks the address and starts the job, and buildRecord() then lays the
// text out as rows of a flow, ending with PRINTNACHSATZ(). The office data must be in place before
// the job starts, because buildRecord() only reads it.
const FontChoice kRptbestuberArial11{"Arial", 11, false};
const FontChoice kRptbestuberArial11Bold{"Arial", 11, true};
}  // namespace

const JobFrame& RPTBESTUBER::frame() {
    static const JobFrame f{"rptBestuber", "Report Bestandsübertragung", true, std::nullopt};
    return f;
}

// Prepares the letter without printing it. The same company and category serve both lookups, but
// from the managing office only the two agency numbers are kept.
RPTBESTUBER::RPTBESTUBER(dbf::DbServer& customer, dbf::DbServer& contract)
    : ContractLetter(customer, contract) {
    // Both lookups once, when the letter is made: the head office it goes to and the firm's
    // agency numbers at the managing office.
    const fw::TableFolders folders = shell::programFolders();
    const std::string gesell = rt::trim(v("GESELL"));
    const std::string category = insurerCategory(v("VERSSPARTE"));
    headOffice_ = headOfficeOf(folders, gesell, category);
    const InsurerAddress managing = managingOfficeOf(folders, gesell, category);
    agency1_ = managing.agency1;
    agency2_ = managing.agency2;
}

// Delegates first, so headOffice_ is already filled when the address is checked here.
RPTBESTUBER::RPTBESTUBER(gui::Window* owner, dbf::DbServer& customer, int mode,
                         dbf::DbServer& contract)
    : RPTBESTUBER(customer, contract) {
    std::vector<std::string> missing;
    // An empty answer means that nothing is missing, so only a gap in the address enters the list.
    if (std::string address = missingAddress(headOffice_, v("GESELL")); !address.empty())
        missing.push_back(std::move(address));
    // The job starts only if the letter is accepted with whatever is missing; otherwise the object
    // exists but prints nothing.
    if (acceptIncompleteLetter(owner, mode, missing)) startJob(owner, *this, mode, frame());
}

void RPTBESTUBER::buildRecord(RowFlow& flow) {
    // Hands back the row just added, so that keepWithNext can be set in the same statement.
    const auto line = [&](double gap, std::vector<Cell> cells) {
        return &flow.add(gap, kRptbestuberArial11, std::move(cells));
    };
    const std::string gesell = rt::trim(v("GESELL"));
    setEntry("K", "Brief",
             "Bestandsübertragung von " + gesell + " für " + rt::trim(a("VNAME")) + " " +
                 rt::trim(a("NNAME")));

    // The first three address rows are each tied to the one below, which holds the block together
    // down to the town; a page break may come after that.
    line(2.2, {{0, headOffice_.name1}})->keepWithNext = true;
    line(0, {{0, headOffice_.name2}})->keepWithNext = true;
    line(0, {{0, headOffice_.street}})->keepWithNext = true;
    line(0.2, {{0, headOffice_.town}});
    // The date is read when the record is built, not when the letter object is made.
    line(1.6, {{12, rt::dtoc(rt::today())}});
    flow.add(0, kRptbestuberArial11Bold, {{0, "Bestandsübertragung"}});
    line(0, {{0, " Ihre Versicherungs-Nr.: " + v("VERSNR")}});
    line(0, {{0, "Sparte: " + v("VERSSPARTE")}});
    line(0, {{0, "Risiko: " + v("RISIKOBEZ")}});
    line(0.3, {{0, "Unsere Kunden-Nr.: " + a("ADRESSNR") + " Bitte immer angeben. Vielen Dank."}});
    line(0, {{0, "Unsere Agenturnummer(n): " + filledList({agency1_, agency2_})}});
    line(1.0, {{0, "Sehr geehrte Damen und Herren,"}});
    line(0.3,
         {{0, "unter Vorlage des Maklerauftrages, Kopie liegt bei, bitten wir für folgenden VN"}});
    line(0, {{0, "o.g. Vertrag in unseren Bestand zu übertragen."}});
    // From the name down to the telephone each row is tied to its successor, so the customer's
    // details stay together with the fax line that closes them.
    line(0.2, {{0, rt::trim(a("ANREDE")) + " " + rt::trim(a("TITEL")) + " " + rt::trim(a("VNAME")) +
                       " " + rt::trim(a("NNAME"))}})
        ->keepWithNext = true;
    line(0, {{0, rt::trim(a("STRASSE"))}})->keepWithNext = true;
    line(0, {{0, customerTown(), 10}})->keepWithNext = true;
    line(0, {{0, "Tel.: " + a("TELEFONA")}})->keepWithNext = true;
    line(0, {{0, " Fax:  " + a("FAX")}});
    PRINTNACHSATZ(flow);
}

void RPTBESTUBER::PRINTNACHSATZ(RowFlow& flow) {
    // Laid out as lines of the flow, so that a page passed over moves on exactly as a drawn one.
    flow.add(0.3, kRptbestuberArial11,
             {{0, "Wir erbitten um umgehende Bestätigung. Fax reicht aus. Vielen Dank."}});
    // Keeps the greeting on the same page as the letterhead line below it.
    flow.add(0.8, kRptbestuberArial11, {{0, "Mit freundlichen Grüßen"}}).keepWithNext = true;
    flow.add(1, kRptbestuberArial11, {{0, letterheadLine(shell::programFolders())}});
}

}  // namespace reports
