// The document window tests' fixture: customer data with the register tables and row helpers.
#include "tests/main/documents/doctest.h"

#include <QApplication>

#include "framework/editclasses.h"
#include "framework/mltitel.h"
#include "framework/programpictures.h"
#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "main/customers/customerclasses.h"
#include "main/customers/dtaadress.h"
#include "main/documents/documentclasses.h"
#include "framework/buildcontext.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/sharedlists.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/framework/fwtest.h"
#include "tests/support/screenshot.h"

namespace doctest {

namespace {

// Every append to DokVW.dbf goes through all seven indexes, so that the new row gets its key in
// each; a row appended with one of them closed would be missing from that order.
const std::vector<std::string> kRegisterIndexes = {"DokVW.ntx",  "DokVW2.ntx", "DokVW3.ntx",
                                                   "DokVW4.ntx", "DokVW5.ntx", "DokVW6.ntx",
                                                   "DokVW7.ntx"};

// Turns a field value into the text a test compares. An empty date becomes an empty string, a
// number is written with no decimals, a logical becomes T or F, and a value of any other kind also
// ends as an empty string.
std::string cell(const rt::Value& v) {
    if (v.isDate()) return v.asDate().isEmpty() ? std::string() : rt::dtoc(v.asDate());
    if (v.isNumber()) return rt::ntrim(v.asNumber(), 0);
    if (v.isLogic()) return v.asLogic() ? "T" : "F";
    return v.isString() ? rt::trim(v.asString()) : std::string();
}

}  // namespace

// The steps build on each other: folder first, then the reset of the shared state, then the values
// and classes set on top of it, then the tables. A failed ASSERT here skips the test body, but
// TearDown still runs.
void DocTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("docs");
    // Deep enough that a letter's full path passes the 60 characters of the register's ABLAGE
    // field, as a real installation's does: the register then keeps it relative to the texts.
    const std::filesystem::path dir = scratch_->path() / "Programmordner_der_Dokumente";
    std::filesystem::create_directories(dir);
    // The closing slash is required, because file() joins by plain concatenation: folder_ +
    // "DokVW.dbf".
    folder_ = dir.string() + "/";
    // The clerk's own settings folder, where filing keeps the places it confirms.
    std::filesystem::create_directory(scratch_->path() / "Benutzer");
    // The call returns the folder set before, which TearDown puts back.
    previousWindows_ = os::setWindowsFolder((scratch_->path() / "Benutzer").string());
    // These resets must come before the assignments below, which they would otherwise wipe out.
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    shell::clearServiceRegistry();
    PROGRAMMPFAD = folder_;
    DATENPFAD = folder_;
    GETSETGLOBAL("ADRTEMP", false);
    GETSETGLOBAL("GESELLADRESSNR", "");
    GETSETGLOBAL("GF", rt::Value::array({rt::Value(" 000000")}));
    GETSETGLOBAL("SORT", false);
    GETSETGLOBAL("VERSANDART", shell::versandartList());
    GETSETGLOBAL("VERSSPARTE", shell::versSparteList());
    // From here the program's clock stands at 17 March 2026, 9:30, so dates written by the code
    // under test can be compared with a constant.
    clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
    fw::registerFrameworkPictures();
    fw::registerTabStandard();
    fw::registerEditClasses();
    fw::registerTabBrowser();
    fw::registerTitleBarClasses();
    customers::registerCustomerClasses();
    documents::registerDocumentClasses();

    customers_ = testdata::buildCustomerData(folder_, {.customers = 12});
    schema::BuildContext ctx{.programFolder = folder_, .addressFolder = folder_};
    for (const char* table :
         {"DokVW.dbf", "SpaltenD.dbf", "Datwv.dbf", "Vermitt.dbf", "GesellA.dbf", "DokName.dbf"})
        ASSERT_TRUE(schema::buildTable(ctx, schema::declaredTable(table), "Voll")) << table;
}

// Takes down in the order of dependence: the window goes while its globals, services and tables
// still exist, and the scratch folder goes last, once no setting points into it.
void DocTest::TearDown() {
    closeCustomerWindow();
    QApplication::processEvents();
    clockGuard_.reset();
    shell::clearServiceRegistry();
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    os::setWindowsFolder(previousWindows_);
    scratch_.reset();
}

fw::TableFolders DocTest::folders() const {
    fw::TableFolders f;
    f.program = folder_;
    f.address = folder_;
    return f;
}

// An ASSERT leaves only this function, so a caller carries on after a failure and the test is
// merely marked as failed. The indexes are set before the append, and the fields go to the row
// just appended, which is current.
void DocTest::append(const std::string& table, const std::vector<std::string>& indexes,
                     const Fields& fields) {
    dbf::DbServer t;
    ASSERT_TRUE(t.open(file(table))) << table;
    for (const std::string& index : indexes) ASSERT_TRUE(t.setIndex(file(index))) << index;
    ASSERT_TRUE(t.append());
    for (const auto& [name, value] : fields) ASSERT_TRUE(t.fieldPut(name, value)) << name;
    ASSERT_TRUE(t.commit());
}

// Takes the fields by value because it may add DOKNR to them. The default is the record count plus
// one, not the highest number plus one: an empty table gives 1, and a table whose single row is
// numbered 40 gives 2. A test that needs another number passes it.
std::uint32_t DocTest::addDocument(Fields fields) {
    if (fields.count("DOKNR") == 0) {
        dbf::DbServer t;
        // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void.
        EXPECT_TRUE(t.open(file("DokVW.dbf")));
        fields["DOKNR"] = rt::Value(t.lastRec() + 1);
    }
    append("DokVW.dbf", kRegisterIndexes, fields);
    return static_cast<std::uint32_t>(fields["DOKNR"].asNumber());
}

// Walks the table without an index and takes the first row with the number. A table that fails to
// open and a number that isn't found both give a row with present false.
RegisterRow DocTest::document(std::uint32_t number) const {
    RegisterRow row;
    dbf::DbServer t;
    if (!t.open(file("DokVW.dbf"))) return row;
    for (t.goTop(); !t.eof(); t.skip()) {
        if (static_cast<std::uint32_t>(t.fieldGet("DOKNR").asNumber()) != number) continue;
        row.present = true;
        // Field positions count from 1, hence the inclusive upper bound.
        for (int f = 1; f <= t.fCount(); ++f) row.text[t.fieldName(f)] = cell(t.fieldGet(f));
        break;
    }
    return row;
}

// Gives -1 when the table can't be opened, so that a failure differs from an empty table's 0.
int DocTest::rowCount(const std::string& table) const {
    dbf::DbServer t;
    if (!t.open(file(table))) return -1;
    return static_cast<int>(t.countVisible());
}

int DocTest::documentCount() const {
    return rowCount("DokVW.dbf");
}

// The index is needed for the seek, which makes the customer's row current for the writes. An
// unknown number stops here before any field is changed.
void DocTest::setCustomer(const std::string& number, const Fields& fields) {
    dbf::DbServer t;
    ASSERT_TRUE(t.open(file("Adressen.dbf")));
    ASSERT_TRUE(t.setIndex(file("Adressnr.ntx")));
    ASSERT_TRUE(t.seek(rt::Value(number))) << number;
    for (const auto& [name, value] : fields) ASSERT_TRUE(t.fieldPut(name, value)) << name;
    ASSERT_TRUE(t.commit());
}

void DocTest::addBroker(const Fields& fields) {
    append("Vermitt.dbf", {"Vermitt.ntx", "Vermitt2.ntx"}, fields);
}

void DocTest::addInsurer(const Fields& fields) {
    append("GesellA.dbf", {"GesellA.ntx", "GesellA2.ntx"}, fields);
}

// The fixture owns the window, and the reference holds until closeCustomerWindow. window_ keeps a
// single window, so close one before opening the next.
DTAADRESS& DocTest::openCustomerWindow() {
    window_ = new DTAADRESS(nullptr, rt::Value(1));
    window_->show();
    return *window_;
}

// Clearing the pointer lets a test close the window itself and TearDown call this again without
// harm.
void DocTest::closeCustomerWindow() {
    if (window_ == nullptr) return;
    window_->destroy();
    delete window_;
    window_ = nullptr;
}

void DocTest::screenshot(gui::Window& window, const std::string& name) {
    fwtest::activate(window);
    EXPECT_TRUE(testsupport::screenshot(window, name));
}

}  // namespace doctest
