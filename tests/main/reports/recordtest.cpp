// The record sheet and letter tests' scene: shared test data, register, firm settings, fixed clock.
#include "tests/main/reports/recordtest.h"

#include <filesystem>

#include "framework/buildcontext.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/report/units.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/screenshot.h"

namespace recordtest {

namespace {

// Register rows are compared as text, so an empty date, a nil and a blank string all come out as
// "" and a test can't tell them apart. Logic values become "T" or "F".
std::string cell(const rt::Value& v) {
    if (v.isDate()) return v.asDate().isEmpty() ? std::string() : rt::dtoc(v.asDate());
    if (v.isNumber()) return rt::ntrim(v.asNumber(), 0);
    if (v.isLogic()) return v.asLogic() ? "T" : "F";
    return v.isString() ? rt::trim(v.asString()) : std::string();
}

}  // namespace

// Builds the scene in dependency order: folder, cleared globals, paths, fixed clock, then the
// tables. Both builders take their customer count from spec_, 12 unless changed, so a derived
// fixture has to alter spec_ before this runs.
void RecordTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("records");
    const std::filesystem::path& dir = scratch_->path();
    folder_ = dir.string() + "/";
    // The resets come before the paths are assigned; the other way round they would wipe them.
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    PROGRAMMPFAD = folder_;
    DATENPFAD = folder_;
    clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
    customers_ = testdata::buildCustomerData(folder_, {.customers = spec_.customers});
    contracts_ = testdata::buildContractData(folder_, spec_);
    schema::BuildContext ctx{.programFolder = folder_, .addressFolder = folder_};
    for (const char* table : {"DokVW.dbf", "Steuer.dbf"})
        ASSERT_TRUE(schema::buildTable(ctx, schema::declaredTable(table), "Voll")) << table;
    dbf::DbServer firm;
    open(firm, "Steuer.dbf");
    // put() needs a current record, so an empty settings table first gets a blank row. Only the
    // name is filled in here; a test that wants a letterhead calls giveFirmAnAddress() as well.
    if (firm.eof()) append(firm, {});
    put(firm, {{"ZEILE1", "Quendor Versicherungsmakler GmbH"}});
}

// Relies on the firm record that SetUp() left behind, as open() stands on it. The three values
// must stay in step with kFirmAddress.
void RecordTest::giveFirmAnAddress() {
    dbf::DbServer firm;
    open(firm, "Steuer.dbf");
    put(firm, {{"STRASSE", "Hafenstraße 7"}, {"PLZ", "20457"}, {"ORT", "Hamburg"}});
}

void RecordTest::TearDown() {
    clockGuard_.reset();
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    scratch_.reset();
}

// A failed ASSERT_TRUE leaves only this helper, not the test that called it. goTop() comes after
// the indexes, so with an index the first record is the first in key order, not record 1.
void RecordTest::open(dbf::DbServer& table, const std::string& name,
                      const std::vector<std::string>& indexes) {
    ASSERT_TRUE(table.open(file(name))) << name;
    for (const std::string& index : indexes) ASSERT_TRUE(table.setIndex(file(index))) << index;
    table.goTop();
}

void RecordTest::createLike(const std::string& name, const std::string& declared,
                            const std::string& index, const std::string& key) {
    std::vector<dbf::FieldSpec> fields;
    for (const schema::FieldDecl& f : schema::declaredTable(declared).fields)
        fields.push_back({std::string(f.name), f.type, static_cast<std::uint16_t>(f.len),
                          static_cast<std::uint8_t>(f.dec)});
    ASSERT_TRUE(dbf::DbServer::create(file(name), fields)) << name;
    if (index.empty()) return;
    // create() is called without an object, so the new file has to be opened before an index can
    // be built on it.
    dbf::DbServer t;
    ASSERT_TRUE(t.open(file(name)));
    ASSERT_TRUE(t.createIndex(file(index), key));
}

// The new row is the current one, so put() fills it and recNo() names it. Empty fields leave a
// blank row that is still committed.
std::uint32_t RecordTest::append(dbf::DbServer& table, const Fields& fields) {
    EXPECT_TRUE(table.append());
    put(table, fields);
    return table.recNo();
}

// The indexes are attached before the row is added, so that its key is entered in them.
std::uint32_t RecordTest::append(const std::string& name, const std::vector<std::string>& indexes,
                                 const Fields& fields) {
    dbf::DbServer t;
    open(t, name, indexes);
    return append(t, fields);
}

// Fields is a map, so values are written in order of field name, not in the order a test lists
// them, with a single commit after the last.
void RecordTest::put(dbf::DbServer& table, const Fields& fields) {
    for (const auto& [name, value] : fields) EXPECT_TRUE(table.fieldPut(name, value)) << name;
    EXPECT_TRUE(table.commit());
}

void RecordTest::copyClaims(int contractNumber, dbf::DbServer& temp) {
    {
        // The inner block ends the use of Schaden.dbf before the copy is opened. copyTo() takes
        // just the rows the filter lets through.
        dbf::DbServer claims;
        open(claims, "Schaden.dbf");
        const double number = contractNumber;
        claims.setFilter(
            [number](dbf::DbServer& t) { return t.fieldGet("V_NR").asNumber() == number; });
        ASSERT_TRUE(claims.copyTo(file("Temp.dbf")));
    }
    open(temp, "Temp.dbf");
}

// Gives an empty list both when the register can't be opened and when it has no rows.
std::vector<std::map<std::string, std::string>> RecordTest::registerRows() const {
    std::vector<std::map<std::string, std::string>> rows;
    dbf::DbServer t;
    if (!t.open(file("DokVW.dbf"))) return rows;
    for (t.goTop(); !t.eof(); t.skip()) {
        std::map<std::string, std::string> row;
        // Field positions count from 1, hence the inclusive upper bound.
        for (int f = 1; f <= t.fCount(); ++f) row[t.fieldName(f)] = cell(t.fieldGet(f));
        rows.push_back(row);
    }
    return rows;
}

// A failed job is reported without stopping, so the caller still gets the recorder with whatever
// pages were drawn.
std::unique_ptr<report::Recorder> RecordTest::record(
    fw::PageCallbacks& report, const reports::JobFrame& frame, report::OutputKind kind,
    const std::function<void(fw::RPPRINTER&)>& adjust) {
    auto recorder = std::make_unique<report::Recorder>();
    EXPECT_TRUE(reports::runJob(report, frame, *recorder, kind, adjust));
    return recorder;
}

// The file is named after the job and lies in the scratch folder, so it goes with the test; two
// jobs of one name share a file.
std::string RecordTest::pdfOf(fw::PageCallbacks& report, const reports::JobFrame& frame,
                              const std::string& shot) {
    const std::string pdf = file(frame.jobName + ".pdf");
    std::string error;
    EXPECT_TRUE(reports::exportJobPdf(report, frame, pdf, &error)) << error;
    if (!shot.empty()) {
        EXPECT_TRUE(testsupport::screenshotOfPdf(pdf, shot));
    }
    return reporttest::pdfText(pdf);
}

std::string textOf(const report::Page& page) {
    std::string text;
    for (const report::TextItem& t : page.texts()) text += t.text + "\n";
    return text;
}

// Each page ends in "\f", the last one too: pages holding "A" and "B" give "A\n\fB\n\f".
std::string textOf(const report::Recorder& recorder) {
    std::string text;
    for (const report::Page& page : recorder.pages()) text += textOf(page) + "\f";
    return text;
}

double cm(int units) {
    // Multiplying by 2.54 first keeps the division in floating point; kUnitsPerInch units give
    // 2.54.
    return units * 2.54 / report::kUnitsPerInch;
}

const report::TextItem& item(const report::Page& page, const std::string& text) {
    // Stands in when the text is missing, so the returned reference stays valid and the test can
    // go on after the failure.
    static const report::TextItem none;
    const report::TextItem* found = page.findText(text);
    EXPECT_NE(found, nullptr) << "no text \"" << text << "\" on page " << page.number();
    return found != nullptr ? *found : none;
}

void expectFirmLetterhead(const report::Page& page) {
    const report::TextItem* name = page.findText(kFirmName);
    const report::TextItem* address = page.findText(kFirmAddress);
    ASSERT_NE(name, nullptr) << textOf(page);
    ASSERT_NE(address, nullptr) << textOf(page);
    EXPECT_TRUE(name->font.bold);
    EXPECT_LT(name->y, address->y);
    for (const report::TextItem& t : page.texts()) {
        // The two head lines are told apart by address, not by wording, so a second copy of the
        // firm's name further up would still fail. Blank texts don't count.
        if (&t == name || &t == address || rt::trim(t.text).empty()) continue;
        EXPECT_GT(t.y, address->y) << "\"" << t.text << "\" stands above the letterhead";
        // The head keeps clear of the first line of the letter.
        EXPECT_GE(t.y, address->y + address->height) << t.text;
    }
}

void expectNoFirmOn(const report::Page& page) {
    // Searches for one word of the name and one of the street, so a part of either inside a longer
    // line is found too. Both words must follow kFirmName and kFirmAddress.
    EXPECT_EQ(page.findTextContaining("Quendor"), nullptr) << textOf(page);
    EXPECT_EQ(page.findTextContaining("Hafenstraße"), nullptr) << textOf(page);
}

}  // namespace recordtest
