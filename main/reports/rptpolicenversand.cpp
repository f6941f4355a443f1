// The cover letter with which the firm sends a contract's policy to the customer.
#include "main/reports/rptpolicenversand.h"

#include "main/documents/rtfreplace.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {
const FontChoice kRptpolicenversandArial11{"Arial", 11, false};
}  // namespace

// The frame is built on the first call and lives until the program ends, so the returned reference
// stays valid for the whole job.
const JobFrame& RPTPOLICENVERSAND::frame() {
    static const JobFrame f{"rptPolicenversand", "Report Policenversand", true, std::nullopt};
    return f;
}

RPTPOLICENVERSAND::RPTPOLICENVERSAND(dbf::DbServer& customer, dbf::DbServer& contract)
    : customer_(customer), contract_(contract) {}

// Delegates first, so both servers are bound before startJob receives the finished letter. Virtual
// calls made from startJob reach this class's overrides, not those of a class derived from it.
RPTPOLICENVERSAND::RPTPOLICENVERSAND(gui::Window* owner, dbf::DbServer& customer, int mode,
                                     dbf::DbServer& contract)
    : RPTPOLICENVERSAND(customer, contract) {
    startJob(owner, *this, mode, frame());
}

// There is just one record: the first call sets finished_, which atEnd reports, and rewind clears
// it so the letter can be laid out again. Neither server is moved.
bool RPTPOLICENVERSAND::advance() {
    finished_ = true;
    return false;
}

long RPTPOLICENVERSAND::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    drawLetterHeader(d);
    return -1;
}

long RPTPOLICENVERSAND::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    selectLetterFooter(d);
    return -1;
}

void RPTPOLICENVERSAND::buildRecord(RowFlow& flow) {
    const auto a = [&](std::string_view f) { return customer_.fieldText(f); };
    const auto v = [&](std::string_view f) { return contract_.fieldText(f); };
    const auto line = [&](double gap, std::vector<Cell> cells) {
        // Hands back the row just added so that the caller can set its flags. Each caller does so
        // before adding the next row.
        return &flow.add(gap, kRptpolicenversandArial11, std::move(cells));
    };
    const std::string kunde =
        rt::trim(a("ANREDE")) + " " + rt::trim(a("VNAME")) + " " + rt::trim(a("NNAME"));
    // Filled while the rows are built and filed later by recordDone, so the register entry and the
    // letter come from the same reading of the records.
    entry_ = {"K",
              rt::trim(a("ADRESSNR")),
              rt::trim(v("GESELL")),
              kunde,
              rt::trim(v("VERSSPARTE")),
              "Policenversand an " + kunde + " für " + rt::trim(v("GESELL"))};

    // The first line stands 3 cm below the page head.
    Line* first = line(3.0, {{0, rt::trim(a("ANREDE")) + " " + a("TITEL"), 10}});
    first->fromRow = true;
    // The name, street and town rows are chained so that a page end can't split the address; the
    // town row ends the chain.
    first->keepWithNext = true;
    line(0, {{0, rt::trim(a("VNAME")) + " " + a("NNAME"), 10}})->keepWithNext = true;
    line(0, {{0, a("STRASSE"), 10}})->keepWithNext = true;
    line(0.2, {{0, townLine(a("LAND"), a("PLZ"), a("ORT"))}});
    line(1.6, {{12, rt::dtoc(rt::today())}});
    line(0, {{0, "Ihre Kunden-Nr.: " + a("ADRESSNR") + "  Bitte immer angeben. Vielen Dank."}});
    line(0, {{0, "Sparte: " + v("VERSSPARTE")}});
    line(0, {{0, "Risiko: " + v("RISIKOBEZ")}});
    line(0, {{0, "Versicherungsschein-Nr.: " + v("VERSNR")}});
    line(1.1, {{0, documents::ANREDETEXT(a("ANREDE"), a("TITEL"), a("NNAME")) + ","}})
        ->keepWithNext = true;
    line(0.3,
         {{0, "anbei erhalten Sie den v.g. Versicherungsschein, ggf. einschließlich zugehöriger"}})
        ->keepWithNext = true;
    line(0, {{0, "Anlagen."}});
    line(2, {{0, "Mit freundlichen Grüßen"}})->keepWithNext = true;
    line(1, {{0, letterheadLine(shell::programFolders())}});
}

// Layout passes come with draw false and a preview has INPRINT false; without both tests the
// letter would be registered without being printed.
void RPTPOLICENVERSAND::recordDone(fw::RPPRINTER& d, bool draw) {
    if (draw && d.INPRINT()) registerLetter(shell::programFolders(), entry_);
}

}  // namespace reports
