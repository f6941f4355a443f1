// The allocation tests' scratch folder and helpers that add contracts, links, states and lines.

#include "allocationtest.h"

#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "commission/masterdata/mastertables.h"
#include "commission/shell/shellrights.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablesscrambler.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"
#include "tests/support/commissiondata.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace allocationtest {

namespace fs = std::filesystem;

namespace {

// The program folder every test starts from, built once per test program: building the
// customers, the contract tables and the commission tables takes seconds, copying them does not.
const fs::path& templateFolder() {
    static const testsupport::ScratchFolder folder("alloc-base");
    // Runs once, on the first call; later calls return the finished folder at once. It reads
    // `folder`, so that static has to be declared first. Tests copy from the folder and must not
    // write into it, or later tests would start from changed tables.
    [[maybe_unused]] static const bool built = [] {
        const std::string program = folder.withSlash();
        testdata::buildCustomerData(program, {.customers = 2});
        testdata::ContractDataSpec spec;
        // No contracts in the template: a test has only those it adds through contracts(), so
        // record numbers and contract numbers are its own to choose.
        spec.contracts = 0;
        spec.customers = 2;
        spec.dependents = false;
        testdata::buildContractData(program, spec);
        testdata::buildCommissionData(program);
        return true;
    }();
    return folder.path();
}

}  // namespace

void AllocationTest::SetUp() {
    // Reset before templateFolder(), because the first call builds the tables, and settings left
    // by an earlier test would otherwise apply to the template of all later ones.
    dbf::dbSettings() = dbf::DbSettings{};
    const fs::path& base = templateFolder();
    scratch_ = std::make_unique<testsupport::ScratchFolder>("alloc");
    folder_ = scratch_->string();
    fs::copy(base, folder_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    prov::resetShellVariables();
    prov::setProgramFolder(program());
    prov::setRightsCheck({}, {});
    shell::resetGlobalStores();
    fw::clearServiceRegistry();
    // Put in after resetGlobalStores(), so that the reset does not take the user name away again.
    ADDGLOBAL("USERNAME", rt::Value("PRUEFER"));
}

void AllocationTest::TearDown() {
    fw::clearServiceRegistry();
    shell::resetGlobalStores();
    prov::resetShellVariables();
    scratch_.reset();
}

// Returns the record number of the new row. The checks are EXPECT, since ASSERT cannot be used in
// a function that returns a value; a failed step is therefore reported and the rest still runs.
std::uint32_t AllocationTest::appendRow(const std::string& table,
                                        const std::vector<std::string>& indexes,
                                        const Fields& fields) const {
    dbf::DbServer server;
    // Shared, as another workstation writes beside an allocation that has the table open.
    EXPECT_TRUE(server.open(data() + table, true));
    // The indexes must be set before the append: an index that is not open gets no key for the new
    // row, and a search through it would miss the row.
    for (const std::string& index : indexes) server.setIndex(data() + index);
    EXPECT_TRUE(server.append());
    for (const auto& [name, value] : fields) EXPECT_TRUE(server.fieldPut(name, value)) << name;
    const std::uint32_t recno = server.recNo();
    server.commit();
    server.close();
    return recno;
}

// Adds the contracts to Vertrag.dbf and returns their record numbers in the order of the specs,
// ready to be passed to line() as vRecord.
std::vector<std::uint32_t> AllocationTest::contracts(const std::vector<ContractSpec>& specs) const {
    std::vector<testdata::ContractFields> rows;
    rows.reserve(specs.size());
    for (const ContractSpec& c : specs) {
        rows.push_back({{"Adressnr", rt::Value(std::string("000001"))},
                        {"Nname", rt::Value(std::string("Kunde ") + std::to_string(c.vnr))},
                        {"V_Nr", rt::Value(c.vnr)},
                        {"Verssparte", rt::Value(c.line)},
                        {"Gesell", rt::Value(c.insurer)},
                        {"VersNr", rt::Value("P-" + std::to_string(c.vnr))},
                        {"Beginn", rt::Value(rt::Date::fromYmd(2020, 1, 1 + c.vnr % 28))},
                        {"Ende", rt::Value(rt::Date::fromYmd(2030, 12, 31))},
                        {"Zahlweise", rt::Value(c.zahlweise)},
                        {"Netto", rt::Value(c.netto)},
                        {"JahrNetto", rt::Value(c.netto)},
                        {"Beitrag", rt::Value(c.netto)},
                        {"Vertrag", rt::Value(c.state)},
                        {"Risikonr", rt::Value(c.risk)},
                        {"Vermittler", rt::Value(c.broker)},
                        {"Waehrung", rt::Value(std::string("EUR"))},
                        {"BewSumme", rt::Value(c.bewSumme)}});
    }
    dbf::DbServer before;
    before.open(program() + "Vertrag.dbf", true);
    // The record numbers are worked out from the count before the append, as new rows go to the
    // end of the table. With 0 records and three specs they are 1, 2 and 3. Nothing else may
    // append in between.
    const std::uint32_t first = before.lastRec() + 1;
    before.close();
    testdata::appendContracts(program(), rows);
    std::vector<std::uint32_t> recnos;
    for (std::size_t i = 0; i < specs.size(); ++i) recnos.push_back(first + std::uint32_t(i));
    return recnos;
}

void AllocationTest::agreement(const std::string& broker, bool provision,
                               const std::string& scheme) const {
    appendRow("ProvSV.dbf", {"ProvSV_1.ntx"},
              {{"Vermittler", rt::Value(broker)},
               {"Provision", rt::Value(provision)},
               {"Schema", rt::Value(scheme)}});
}

void AllocationTest::schemeRow(const std::string& insurer, const std::string& line,
                               const std::string& risk, double agProvP,
                               const std::vector<double>& vProvP) const {
    Fields fields = {
        {"Gesell", rt::Value(insurer)},
        {"Verssparte", rt::Value(line)},
        {"Risikonr", rt::Value(risk)},
        {"AGProvP", rt::Value(agProvP)},
        {"Schluessel", rt::Value(rt::upper(insurer) + rt::upper(line) + rt::upper(risk))}};
    // The fields count from 1, so {5, 3} fills VProvP1 and VProvP2; an empty list writes none of
    // them.
    for (std::size_t i = 0; i < vProvP.size(); ++i)
        fields.push_back({"VProvP" + std::to_string(i + 1), rt::Value(vProvP[i])});
    appendRow("TabSchem.dbf", {"TabSch1.ntx", "TabSch2.ntx", "TabSch3.ntx"}, fields);
}

void AllocationTest::link(const std::string& insurer, const std::string& linked) const {
    // Only this direction is written; the reverse pair needs a second call with the names swapped.
    appendRow("TabGRel.dbf", {"TabGRel1.ntx"},
              {{"Gesell", rt::Value(insurer)}, {"Gesell2", rt::Value(linked)}});
}

// Writes neither ZuOrdW nor ZuOrdF, even when line() has already added lines for this voucher.
std::uint32_t AllocationTest::voucher(int belegId, const std::string& insurer, double provSumme,
                                      double provBetrag, const std::string& sparte) const {
    dbf::DbServer server;
    // Opened exclusively, unlike in appendRow, so add the voucher before any server of the test
    // has ProvGB.dbf open.
    EXPECT_TRUE(server.open(data() + "ProvGB.dbf", false));
    for (int i = 1; i <= 6; ++i) server.setIndex(data() + "ProvGB_" + std::to_string(i) + ".NTX");
    EXPECT_TRUE(server.append());
    server.fieldPut("BelegID", rt::Value(belegId));
    // Falls as BelegID rises, so ascending order by it puts the highest voucher first: 7 gives
    // 9999992, 8 gives 9999991.
    server.fieldPut("AbsBelegID", rt::Value(9999999 - belegId));
    // These two texts are stored scrambled in ProvGB.dbf, whereas line() writes Gesell to
    // TabProZ.dbf as plain text.
    prov::scrambledFieldPut(server, "Gesell", insurer);
    prov::scrambledFieldPut(server, "Sparte", sparte);
    server.fieldPut("ProvSumme", rt::Value(provSumme));
    server.fieldPut("ProvBetrag", rt::Value(provBetrag));
    const std::uint32_t recno = server.recNo();
    server.commit();
    server.close();
    return recno;
}

std::uint32_t AllocationTest::line(int belegId, std::uint32_t vRecord, int vnr,
                                   const Fields& more) const {
    Fields fields = {{"BelegID", rt::Value(belegId)},
                     {"VRecord", rt::Value(double(vRecord))},
                     {"V_Nr", rt::Value(vnr)},
                     {"Nname", rt::Value("Kunde " + std::to_string(vnr))},
                     {"VersNr", rt::Value("P-" + std::to_string(vnr))},
                     {"Gesell", rt::Value(std::string("Alpha"))},
                     {"Verssparte", rt::Value(std::string("Hausrat"))},
                     {"Vermittler", rt::Value(std::string("V100"))}};
    // Appended after the defaults, and appendRow writes in order, so a field given in `more`
    // replaces its default, such as another Gesell instead of "Alpha".
    fields.insert(fields.end(), more.begin(), more.end());
    return appendRow("TabProZ.dbf", {"TabProZ1.ntx", "TabProZ2.ntx", "TabProZ3.ntx"}, fields);
}

void AllocationTest::activeStates(const std::vector<std::string>& states) const {
    dbf::DbServer server;
    ASSERT_TRUE(server.open(data() + "TabVF.dbf", false));
    server.setIndex(data() + "TabVF1.ntx");
    // Every row is written, so states not in the list are switched off and an empty list switches
    // off all. A listed state without a row is passed over silently.
    for (server.goTop(); !server.eof(); server.skip()) {
        const std::string status = rt::alltrim(server.fieldGet("Status").asString());
        bool active = false;
        for (const std::string& s : states) active = active || s == status;
        server.fieldPut("Aktiv", rt::Value(active));
    }
    server.commit();
    server.close();
}

// Reads through a server of its own, apart from those the test has open. If the table cannot be
// opened, it returns an empty value and records no failure.
rt::Value AllocationTest::field(const std::string& path, std::uint32_t recno,
                                const std::string& name) const {
    dbf::DbServer server;
    if (!server.open(path, true)) return {};
    server.goTo(recno);
    rt::Value value = server.fieldGet(name);
    server.close();
    return value;
}

std::vector<std::uint32_t> AllocationTest::linesOf(int belegId) const {
    dbf::DbServer server;
    std::vector<std::uint32_t> recnos;
    if (!server.open(data() + "TabProZ.dbf", true)) return recnos;
    // No index is set, so the lines come in record order. BelegID is read as a floating-point
    // number and rounded before the comparison.
    for (server.goTop(); !server.eof(); server.skip())
        if (std::lround(server.fieldGet("BelegID").asNumber()) == belegId)
            recnos.push_back(server.recNo());
    server.close();
    return recnos;
}

void LoadedAllocationTest::TearDown() {
    // The tables must be closed before the base class removes the scratch folder, as Windows does
    // not delete open files.
    closeTables();
    AllocationTest::TearDown();
}

// Can be called repeatedly in a test; each call drops the previous allocation, so a reference
// returned earlier is then invalid. lines_ stays open, because saveAllocation() saves through it.
prov::ALLOCATION& LoadedAllocationTest::loadAllocation(int belegId, const std::string& insurer,
                                                       double payout,
                                                       const std::vector<std::string>& states) {
    closeTables();
    allocation_ = std::make_unique<prov::ALLOCATION>(belegId, insurer, payout);
    allocation_->VERMITTLERLADEN(data());
    allocation_->setStates(states);
    EXPECT_TRUE(prov::openMasterTable(lines_, data(), "TabProZ.dbf"));
    EXPECT_TRUE(allocation_->VERTRAEGEAUFNEHMEN(program(), data(), lines_));
    return *allocation_;
}

prov::SaveOutcome LoadedAllocationTest::saveAllocation(double tolerance) {
    // Opened at the first save only, so voucher(), which needs the table exclusively, can still be
    // called after loadAllocation(). Later saves reuse the open server.
    if (!vouchers_.used()) {
        EXPECT_TRUE(prov::openMasterTable(vouchers_, data(), "ProvGB.dbf"));
    }
    return allocation_->ZUORDNUNGSPEICHERN(program(), data(), vouchers_, lines_, tolerance);
}

void LoadedAllocationTest::closeTables() {
    // The allocation worked with lines_ and vouchers_, so it goes before they close. The used()
    // checks allow calls with nothing open.
    allocation_.reset();
    if (lines_.used()) lines_.close();
    if (vouchers_.used()) vouchers_.close();
}

// On success the table stays on the row found, and callers read or write it there without moving.
// Otherwise the test is marked failed but runs on, so callers must check the result.
bool LoadedAllocationTest::goToContract(grid::ArrayServer& table, int vnr) {
    for (table.goTop(); !table.eof(); table.skip())
        if (int(table.fieldGet("V_Nr").asNumber()) == vnr) return true;
    ADD_FAILURE() << "no row of contract " << vnr;
    return false;
}

prov::EditOutcome LoadedAllocationTest::edit(grid::ArrayServer& table, int vnr,
                                             std::string_view field, const rt::Value& value) {
    if (!goToContract(table, vnr)) return prov::EditOutcome::Nothing;
    // The value goes into the row before takeOver() is called, the order in which the grid does
    // it.
    table.fieldPut(field, value);
    return allocation_->takeOver(table, field, value);
}

}  // namespace allocationtest
