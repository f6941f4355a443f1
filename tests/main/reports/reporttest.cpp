// Printout test helpers: a report run into the recorder or a PDF read back, page texts, test rows.
#include "tests/main/reports/reporttest.h"

#include <cmath>

#include "framework/buildcontext.h"
#include "framework/tablebuilder.h"
#include "main/reports/listframe.h"
#include "main/schema/tabledecl.h"
#include "main/reports/reportclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/report/units.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/screenshot.h"

namespace rpttest {

// Runs report jobs and hands back what they drew, and writes the table rows that reports read.
// recordOf and pdfOf execute a job, one into recorded pages and one into a PDF whose text comes
// back; textsOf, pageHas and cm then read the recorded pages. appendRow, writeColumnSet and
// writeFirm commit their rows, so a job started afterwards finds them in the tables. The fixture's
// setup runs the base setup first and then registers the report classes.
void ReportTest::SetUp() {
    ContractWindowTest::SetUp();
    reports::registerReportClasses();
}

// EXPECT instead of ASSERT, because gtest's ASSERT macros need a function returning void; after a
// failed job the recorder is still returned.
report::Recorder recordOf(reports::ReportJob& job) {
    report::Recorder recorder;
    EXPECT_TRUE(job.record(recorder));
    return recorder;
}

std::vector<std::string> textsOf(const report::Page& page) {
    std::vector<std::string> texts;
    for (const report::TextItem& t : page.texts()) texts.push_back(t.text);
    return texts;
}

bool pageHas(const report::Page& page, const std::string& part) {
    return page.findTextContaining(part) != nullptr;
}

// The product with 2.54 is a double before the division, so no fraction is cut off: kUnitsPerInch
// units give exactly one inch, 2.54.
double cm(int units) {
    return units * 2.54 / report::kUnitsPerInch;
}

std::string pdfOf(reports::ReportJob& job, const std::string& name) {
    const std::string pdf = (testsupport::screenshotFolder() / (name + ".pdf")).string();
    std::string error;
    EXPECT_TRUE(job.exportPdf(pdf, &error)) << error;
    EXPECT_TRUE(testsupport::screenshotOfPdf(pdf, name + "-1")) << "pdftoppm failed";
    return reporttest::pdfText(pdf);
}

std::uint32_t appendRow(dbf::DbServer& table, const std::map<std::string, std::string>& values) {
    EXPECT_TRUE(table.append());
    for (const auto& [field, text] : values) {
        const int pos = table.fieldPos(field);
        EXPECT_NE(pos, 0) << field;
        const auto info = table.fieldInfo(pos);
        // A field without info is treated as text. std::stod throws when a number field is given
        // text that does not start with a number.
        switch (info ? info->type : 'C') {
            case 'N':
                table.fieldPut(pos, rt::Value(std::stod(text)));
                break;
            case 'D':
                table.fieldPut(pos, rt::Value(rt::stod(text)));
                break;
            case 'L':
                // Just the exact text "T" becomes true; any other text is stored as false.
                table.fieldPut(pos, rt::Value(text == "T"));
                break;
            default:
                table.fieldPut(pos, rt::Value(text));
                break;
        }
    }
    EXPECT_TRUE(table.commit());
    table.unlock();
    return table.recNo();
}

void writeColumnSet(const std::string& layoutTable, std::uint32_t record,
                    const std::map<std::string, std::string>& values) {
    dbf::DbServer t;
    ASSERT_TRUE(t.open(layoutTable));
    // An empty table asked for record 3 gets three blank rows here; a record that already exists
    // is reused.
    while (t.lastRec() < record) {
        ASSERT_TRUE(t.append());
        t.commit();
    }
    ASSERT_TRUE(t.goTo(record));
    // Every column off first, so only the named ones are shown.
    for (int f = 1; f <= t.fCount(); ++f)
        if (t.fieldName(f) != "SP_BEZ") t.fieldPut(f, rt::Value("0     "));
    // Has to follow the reset above, which would otherwise put "0     " over the named columns
    // again.
    for (const auto& [field, value] : values) ASSERT_TRUE(t.fieldPut(field, rt::Value(value)));
    ASSERT_TRUE(t.commit());
    t.unlock();
    t.close();
}

void writeFirm(const std::string& folder) {
    schema::BuildContext ctx{.programFolder = folder, .addressFolder = folder};
    ASSERT_TRUE(schema::buildTable(ctx, schema::declaredTable("Steuer.dbf"), "Voll"));
    dbf::DbServer t;
    // The file name is appended directly, so the folder must end with its separator.
    ASSERT_TRUE(t.open(folder + "Steuer.dbf"));
    t.goTop();
    // Only an empty table gets a new row; otherwise the first record is overwritten, so repeated
    // calls do not pile up rows.
    if (t.eof()) {
        ASSERT_TRUE(t.append());
    }
    for (const auto& [field, value] : {std::pair{"ZEILE1", kFirmName},
                                       {"STRASSE", "Lindenallee 4"},
                                       {"PLZ", "50667"},
                                       {"ORT", "Köln"}})
        ASSERT_TRUE(t.fieldPut(field, rt::Value(value)));
    ASSERT_TRUE(t.commit());
    t.close();
}

}  // namespace rpttest
