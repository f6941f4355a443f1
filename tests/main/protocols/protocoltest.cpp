// The protocol tests' fixture: the customer window on the protocol page, table and print readers.
#include "tests/main/protocols/protocoltest.h"

#include <algorithm>
#include <filesystem>

#include "framework/tabstandard.h"
#include "main/customers/dtaadress.h"
#include "main/protocols/protocolclasses.h"
#include "main/protocols/tabprotokoll.h"
#include "main/reports/reportclasses.h"
#include "main/shell/globalstore.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "tests/support/contractdata.h"

namespace prottest {

// Builds no tables: a test either calls buildProtocolData itself or leaves that to
// openProtocolPage.
void ProtocolTest::SetUp() {
    ContractWindowTest::SetUp();
    reports::registerReportClasses();
    protocols::registerProtocolClasses();
    // The numbers are padded to ten characters, and the archiving test looks up "V100      " in
    // the combo box with the same padding, so change both together.
    GETSETGLOBAL("VERMITTLER", rt::Value::array({rt::Value("V100      "), rt::Value("V101      "),
                                                 rt::Value(" ")}));
    std::filesystem::create_directories(folder_ + "Texte");
    GETSETGLOBAL("PATHTEXTE", folder_ + "Texte/");
}

void ProtocolTest::TearDown() {
    // The base goes first, so its teardown still runs with the service registry filled.
    ContractWindowTest::TearDown();
    shell::clearServiceRegistry();
}

void ProtocolTest::buildProtocolData(int customers, int focus, int total) {
    build(customers, focus, total);
    testdata::buildProtocolTables(folder_);
}

protocols::TABPROTOKOLL& ProtocolTest::openProtocolPage() {
    // Default data, 30 of the 150 contracts belonging to the first customer. A test that wants
    // other sizes calls buildProtocolData beforehand; customers_ is then filled and its data
    // stays.
    if (customers_.empty()) buildProtocolData(12, 30, 150);
    DTAADRESS& w = CustomerTest::openWindow();
    w.selectPage("TABPROTOKOLL");
    return protocolPage();
}

protocols::TABPROTOKOLL& ProtocolTest::protocolPage() const {
    auto* p =
        dynamic_cast<protocols::TABPROTOKOLL*>(window_->TABCONTROL().GETPAGESYM("TABPROTOKOLL"));
    EXPECT_NE(p, nullptr);
    return *p;
}

std::string ProtocolTest::firstNumber() const {
    // Throws std::out_of_range while no customers are built.
    return customers_.at(0).number;
}

// Works the list out from the generated contracts and never asks the page, so a test can hold the
// two against each other. Index 0 is the customer firstNumber names.
std::vector<int> ProtocolTest::expectedListed() const {
    // The standard selection written out: a state takes part when it begins with one of these.
    const char* standard[] = {"Eigen",
                              "Fremd",
                              "Antrag",
                              "Deckungsauftrag",
                              "Stornogefahr",
                              "ruht-Anwartschaft",
                              "ruht-beitragsfrei"};
    std::vector<testdata::Contract> listed;
    for (const testdata::Contract& c : testdata::contractsOf(0, spec_)) {
        // rfind with position 0 matches only at the start: "Antrag" takes "Antrag neu" but not
        // "kein Antrag".
        const bool taken = std::any_of(std::begin(standard), std::end(standard),
                                       [&](const char* s) { return c.state.rfind(s, 0) == 0; });
        if (taken) listed.push_back(c);
    }
    // The list follows Vertrag.ntx: name, line, insurer (equal keys in row order).
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        // Padding the line to 21 makes the insurer start at the same column in both keys, so a
        // short line name never runs into the insurer when compared.
        return rt::compareXbase(rt::padR(a.line, 21) + rt::padR(a.insurer, 15),
                                rt::padR(b.line, 21) + rt::padR(b.insurer, 15)) < 0;
    });
    std::vector<int> numbers;
    for (const auto& c : listed) numbers.push_back(c.number);
    return numbers;
}

// Gives -1 when the table can't be opened, as distinct from 0 for no matching row.
int ProtocolTest::customerRows(const char* table, int contractNumber) const {
    dbf::DbServer t;
    if (!t.open(folder_ + table)) return -1;
    int n = 0;
    for (t.goTop(); !t.eof(); t.skip()) {
        if (rt::trim(t.fieldGet("ADRESSNR").asString()) != rt::trim(firstNumber())) continue;
        // Contract number 0 counts the customer's rows for all contracts.
        if (contractNumber != 0 && int(t.fieldGet("V_NR").asNumber()) != contractNumber) continue;
        ++n;
    }
    return n;
}

// Failures come back as text, so a comparison shows which it was: "?" for a table that didn't
// open, "(none)" for no such row.
std::string ProtocolTest::protocolField(const char* table, int contractNumber,
                                        const char* field) const {
    dbf::DbServer t;
    if (!t.open(folder_ + table)) return "?";
    for (t.goTop(); !t.eof(); t.skip()) {
        if (rt::trim(t.fieldGet("ADRESSNR").asString()) != rt::trim(firstNumber())) continue;
        if (int(t.fieldGet("V_NR").asNumber()) != contractNumber) continue;
        const rt::Value v = t.fieldGet(field);
        // Strings are returned untrimmed, which lets a test tell a single blank from other
        // content; dates become text such as "20.03.2026", and any other type gives "".
        return v.isString() ? v.asString() : v.isDate() ? rt::dtoc(v.asDate()) : "";
    }
    return "(none)";
}

std::vector<std::string> allTexts(const report::Recorder& recorder) {
    std::vector<std::string> texts;
    for (const report::Page& page : recorder.pages())
        for (const report::TextItem& t : page.texts()) texts.push_back(t.text);
    return texts;
}

// Stops at the first page with a match; a recorder without pages gives false.
bool recorded(const report::Recorder& recorder, const std::string& part) {
    for (const report::Page& page : recorder.pages())
        if (page.findTextContaining(part) != nullptr) return true;
    return false;
}

}  // namespace prottest
