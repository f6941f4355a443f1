// The broker window tests' fixture: a filled data folder and readers and writers of brokers.
#include "tests/main/brokers/brokertest.h"

#include <QApplication>

#include <filesystem>

#include "framework/editclasses.h"
#include "framework/mltitel.h"
#include "framework/programpictures.h"
#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "main/brokers/brokerclasses.h"
#include "main/brokers/dtavermittler.h"
#include "main/brokers/subinfov.h"
#include "main/brokers/tabvermittler1.h"
#include "main/contracts/contractclasses.h"
#include "main/customers/customerclasses.h"
#include "main/documents/documentclasses.h"
#include "main/reports/reportclasses.h"
#include "framework/buildcontext.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "main/shell/globalstore.h"
#include "main/shell/passwordstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/sharedlists.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace brokertest {

// Gives each test a scratch folder with freshly built tables, a fixed clock and clean program-wide
// state, and undoes this in reverse dependency: window first, folder last. The resets come before
// the paths and global values are set, since they would otherwise wipe them, and the tables are
// built once the folder is known. Tests then work through one window held in window_, while the
// row helpers open the tables separately, so they see what is stored and not what the window still
// holds.
void BrokerTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("brk");
    const std::filesystem::path& dir = scratch_->path();
    folder_ = dir.string() + "/";
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    shell::clearServiceRegistry();
    ZUGANGSSTATUS.clear();
    brokers::setBrokerInfoSwitch(false);
    PROGRAMMPFAD = folder_;
    DATENPFAD = folder_;
    // These entries are set again after the reset, so no test inherits a requested broker or list
    // from the one before.
    GETSETGLOBAL("ADRTEMP", false);
    GETSETGLOBAL("VERMITTLERADRESSE", "");
    GETSETGLOBAL("GF", rt::Value::array({rt::Value(" 000000")}));
    GETSETGLOBAL("SORT", false);
    GETSETGLOBAL("VERSANDART", shell::versandartList());
    GETSETGLOBAL("VERSSPARTE", shell::versSparteList());
    clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
    fw::registerFrameworkPictures();
    fw::registerTabStandard();
    fw::registerEditClasses();
    fw::registerTabBrowser();
    fw::registerTitleBarClasses();
    customers::registerCustomerClasses();
    contracts::registerContractClasses();
    documents::registerDocumentClasses();
    reports::registerReportClasses();
    brokers::registerBrokerClasses();

    customers_ = testdata::buildCustomerData(folder_, {.customers = 12});
    // The customer count matches the one given to the customer builder above; change both
    // together.
    spec_ = {.contracts = 42, .customers = 12};
    contracts_ = testdata::buildContractData(folder_, spec_);
    schema::BuildContext ctx{.programFolder = folder_, .addressFolder = folder_};
    for (const char* table : {"DokVW.dbf", "SpaltenD.dbf", "Datwv.dbf", "DokName.dbf",
                              "TabTitel.dbf", "TabVArt.dbf", "TextVor.dbf", "SpaltenV.dbf"})
        ASSERT_TRUE(schema::buildTable(ctx, schema::declaredTable(table), "Voll")) << table;
}

// Closing the window reads the broker lists again, so it has to happen while the folder and its
// tables still exist. The events left over are run before the clock and the state go. GoogleTest
// calls this even when an assertion stopped SetUp, hence closeWindow() must cope with no window.
void BrokerTest::TearDown() {
    closeWindow();
    QApplication::processEvents();
    clockGuard_.reset();
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    shell::clearServiceRegistry();
    ZUGANGSSTATUS.clear();
    brokers::setBrokerInfoSwitch(false);
    scratch_.reset();
}

// window_ owns the new window through a plain pointer, so call closeWindow() before opening
// another one.
DTAVERMITTLER& BrokerTest::openWindow(const rt::Value& startPage) {
    window_ = new DTAVERMITTLER(nullptr, startPage);
    window_->show();
    return *window_;
}

// May be called twice, as when a test closes the window itself and TearDown follows. A test whose
// page has already closed the window must set window_ to null first, or it would be deleted a
// second time.
void BrokerTest::closeWindow() {
    if (window_ == nullptr) return;
    window_->destroy();
    delete window_;
    window_ = nullptr;
}

// Needs an open window, and brings the broker page to the front as a side effect, even if a test
// had selected another page.
TABVERMITTLER1& BrokerTest::page() {
    auto* p = dynamic_cast<TABVERMITTLER1*>(window_->selectPage("TABVERMITTLER1"));
    EXPECT_NE(p, nullptr);
    return *p;
}

// The index files are attached before the row is added, so that its keys reach them as well; a
// table unknown to the schema gets none. Failures are reported with EXPECT because GoogleTest's
// ASSERT macros cannot be used in a function that returns a value.
std::uint32_t BrokerTest::append(const std::string& table, const Fields& fields) {
    const schema::TableDecl* decl = schema::findTable(table);
    dbf::DbServer t;
    EXPECT_TRUE(t.open(folder_ + table));
    if (decl != nullptr)
        for (const schema::IndexDecl& index : decl->indexes)
            if (std::filesystem::exists(folder_ + std::string(index.fileName)))
                t.setIndex(folder_ + std::string(index.fileName));
    EXPECT_TRUE(t.append());
    for (const auto& [name, value] : fields) EXPECT_TRUE(t.fieldPut(name, value)) << name;
    EXPECT_TRUE(t.commit());
    // Read while the table is still open and positioned on the new row.
    const std::uint32_t rec = t.recNo();
    t.close();
    return rec;
}

// All three indexes are attached, because a changed field may be part of a key. An unknown number
// ends the helper before anything is written.
void BrokerTest::setBroker(const std::string& number, const Fields& fields) {
    dbf::DbServer t;
    ASSERT_TRUE(t.open(folder_ + "Vermitt.dbf"));
    for (const char* index : {"Vermitt.ntx", "Vermitt2.ntx", "Vermitt3.ntx"})
        t.setIndex(folder_ + index);
    t.setOrder(1);
    ASSERT_TRUE(t.seek(rt::Value(number))) << number;
    for (const auto& [name, value] : fields) {
        // The password arrives already scrambled, so it is written raw, matching the raw read in
        // brokerRaw().
        if (name == "PW")
            t.fieldPutRaw(name, value.asString());
        else
            EXPECT_TRUE(t.fieldPut(name, value)) << name;
    }
    EXPECT_TRUE(t.commit());
    t.close();
}

// Searches row by row without an index, so the result does not depend on the index files. The
// stored number is trimmed before comparing: pass "V100", not a padded number. An unknown broker
// gives an empty value and no test failure.
rt::Value BrokerTest::broker(const std::string& number, const char* field) const {
    dbf::DbServer t;
    if (!t.open(folder_ + "Vermitt.dbf")) return {};
    for (t.goTop(); !t.eof(); t.skip(1))
        if (rt::trim(t.fieldGet("VERMITTNR").asString()) == number) return t.fieldGet(field);
    return {};
}

// Same search as broker(), but the field comes back raw; callers strip the trailing blanks before
// comparing a password.
std::string BrokerTest::brokerRaw(const std::string& number, const char* field) const {
    dbf::DbServer t;
    if (!t.open(folder_ + "Vermitt.dbf")) return {};
    for (t.goTop(); !t.eof(); t.skip(1))
        if (rt::trim(t.fieldGet("VERMITTNR").asString()) == number) return t.fieldGetRaw(field);
    return {};
}

}  // namespace brokertest
