// The data sheet tests' scene: contracts of every line, a fixed clock, a contract's sheet recorded.
#include "tests/main/reports/sheettest.h"

#include <filesystem>

#include "main/schema/tabledecl.h"
#include "main/shell/programvariables.h"
#include "platform/report/units.h"
#include "platform/runtime/strings.h"
#include "tests/support/customerdata.h"

namespace sheettest {

namespace {

// Opens every index the schema declares for the table along with it, so that a row written through
// this server is entered in all of them. The first file that fails to open ends it with false.
bool openWithIndexes(dbf::DbServer& t, const std::string& folder, std::string_view table) {
    if (!t.open(folder + std::string(table), false)) return false;
    for (const schema::IndexDecl& index : schema::declaredTable(table).indexes)
        if (!t.setIndex(folder + std::string(index.fileName))) return false;
    return true;
}

// Turns each text into the type the table itself gives the field: "12.5" becomes a number in an N
// field, "20261212" a date in a D field, and in an L field only "T" is true. Other types take the
// text as it stands.
void put(dbf::DbServer& t, const Row& values) {
    for (const auto& [field, value] : values) {
        const rt::Value type = t.fieldInfo(dbf::FieldInfoKind::Type, t.fieldPos(field));
        ASSERT_TRUE(type.isString()) << field;
        rt::Value v(value);
        if (type.asString() == "N") v = rt::Value(std::stod(value));
        if (type.asString() == "D") v = rt::Value(rt::stod(value));
        if (type.asString() == "L") v = rt::Value(value == "T");
        ASSERT_TRUE(t.fieldPut(field, v)) << field;
    }
}

}  // namespace

double cm(int units) {
    return report::cmFromUnits(units);
}

void SheetTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("sheet");
    const std::filesystem::path& dir = scratch_->path();
    folder_ = dir.string() + "/";
    // The guard refers to clock_, which is declared before it and so outlives it.
    clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
    testdata::buildCustomerData(folder_, {.customers = 6});
    // 30 contracts: every line of insurance at least once.
    contracts_ = testdata::buildContractData(folder_, {.contracts = 30, .customers = 6});
    PROGRAMMPFAD = folder_;
    DATENPFAD = folder_;
}

void SheetTest::TearDown() {
    // The servers' files lie in the scratch folder, so they are closed before scratch_ goes.
    address_.close();
    contractServer_.close();
    clockGuard_.reset();
    shell::resetProgramVariables();
    scratch_.reset();
}

const testdata::Contract& SheetTest::contractOf(std::string_view line) const {
    for (const testdata::Contract& c : contracts_)
        if (c.line == line) return c;
    // An ASSERT needs a function returning void; here a throw ends the test instead.
    throw std::runtime_error("no contract of the line " + std::string(line));
}

// Only the table changes: contracts_ keeps the values it was built with. Returning at the first
// match also ends the walk before a changed key could move the row within it.
void SheetTest::change(int contractNumber, const Row& values) {
    dbf::DbServer t;
    ASSERT_TRUE(openWithIndexes(t, folder_, "Vertrag.dbf"));
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (t.fieldGet("V_NR").asNumber() == contractNumber) {
            put(t, values);
            ASSERT_TRUE(t.commit());
            return;
        }
    }
    FAIL() << "no contract " << contractNumber;
}

void SheetTest::add(std::string_view table, const Row& values) {
    dbf::DbServer t;
    ASSERT_TRUE(openWithIndexes(t, folder_, table)) << table;
    ASSERT_TRUE(t.append());
    put(t, values);
    ASSERT_TRUE(t.commit());
}

void SheetTest::position(const testdata::Contract& c) {
    // Opened on the first call only; later calls just move the servers to another contract.
    if (!address_.used()) {
        ASSERT_TRUE(address_.open(file("Adressen.dbf"), true, true));
        ASSERT_TRUE(address_.setIndex(file("Adressnr.ntx")));
    }
    if (!contractServer_.used()) {
        ASSERT_TRUE(contractServer_.open(file("Vertrag.dbf"), true, true));
        // A customer's contracts stand together, as in the customer's contract list.
        ASSERT_TRUE(contractServer_.setIndex(file("Vertrag.ntx")));
    }
    ASSERT_TRUE(address_.seek(rt::Value(c.adressnr)));
    // The open index groups by customer, so the contract number is looked for row by row, and the
    // return leaves the server on the match.
    for (contractServer_.goTop(); !contractServer_.eof(); contractServer_.skip(1))
        if (contractServer_.fieldGet("V_NR").asNumber() == c.number) return;
    FAIL() << "contract " << c.number << " not in the table";
}

report::Recorder SheetTest::print(const testdata::Contract& c, bool all,
                                  const std::function<void(fw::RPPRINTER&)>& setUp) {
    position(c);
    report::Recorder recorder;
    reports::RPTVERTRAG sheet(address_, contractServer_, c.adressnr, all);
    sheet.setProgramFolder(folder_);
    fw::RPPRINTER device(nullptr, sheet);
    // The report's own settings come first, so that those of the test's setUp, if one is given,
    // have the last word.
    reports::RPTVERTRAG::setUp(device);
    if (setUp) setUp(device);
    EXPECT_TRUE(device.run(recorder, report::OutputKind::Preview, "rptVertrag"));
    return recorder;
}

// Each text ends with a line break, the last one too: "A" and "B" give "A\nB\n", a page without
// texts an empty string.
std::string textOf(const report::Page& page) {
    std::string out;
    for (const report::TextItem& t : page.texts()) out += t.text + "\n";
    return out;
}

}  // namespace sheettest
