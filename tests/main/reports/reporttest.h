#pragma once
// Support for the tests of the printouts: the customer window's data folder with the contracts
// of the shared builders (ContractWindowTest), the printouts registered, and helpers that run a
// report into the recorder, into a PDF read back with pdftotext, and render a PDF page into
// build/screenshots/.

#include <map>
#include <string>
#include <vector>

#include "platform/report/pagetarget.h"
#include "tests/main/contracts/contractwindowtest.h"

namespace dbf {
class DbServer;
}

namespace reports {
class ReportJob;
}

namespace rpttest {

class ReportTest : public ctrtest::ContractWindowTest {
protected:
    void SetUp() override;
    using ctrtest::ContractWindowTest::build;
    using custtest::CustomerTest::build;
};

// The job of the report into a recorder, as a preview records it.
report::Recorder recordOf(reports::ReportJob& job);
// The texts of a page in drawing order.
std::vector<std::string> textsOf(const report::Page& page);
// Some text of the page contains the part.
bool pageHas(const report::Page& page, const std::string& part);
// Centimetres of device units.
double cm(int units);

// Writes the job as build/screenshots/<name>.pdf, renders its first page as <name>-1.png with
// pdftoppm and answers the PDF's text (pdftotext -layout).
std::string pdfOf(reports::ReportJob& job, const std::string& name);

// Appends a record with the values by field name (N a number, D "yyyymmdd", L "T"/"F"),
// commits it and answers its record number.
std::uint32_t appendRow(dbf::DbServer& table, const std::map<std::string, std::string>& values);
// Writes column values (field -> six-character value) into record `record` of a layout table,
// appending blank records up to it.
void writeColumnSet(const std::string& layoutTable, std::uint32_t record,
                    const std::map<std::string, std::string>& values);

// The firm's letterhead in Steuer.dbf of the folder (built when missing), as the settings'
// "Lizenznehmer" page stores it; kFirmSender is the sender line the printouts name it by.
inline constexpr const char* kFirmName = "Versicherungsmakler Schäfer GmbH";
inline constexpr const char* kFirmSender =
    "Versicherungsmakler Schäfer GmbH · Lindenallee 4 · 50667 Köln";
void writeFirm(const std::string& folder);

}  // namespace rpttest
