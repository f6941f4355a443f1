// The evaluation tests' scratch folder, voucher and agreement writers, and the window fixture.

#include "evaluationtest.h"

#include <unistd.h>

#include <QApplication>

#include <stdexcept>

#include "commission/evaluation/dtaprovgesellaus.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesdecl.h"
#include "commission/shell/tablesscrambler.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/grid/browser.h"
#include "platform/grid/column.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/window.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "tests/support/commissiondata.h"

namespace evaltest {

namespace fs = std::filesystem;

namespace {

// Attaches every index the table's declaration lists, so that rows appended through this server
// are entered in all of them. The table stays open for the caller to close.
void openWithIndexes(dbf::DbServer& server, const std::string& data, const char* table) {
    if (!server.open(os::joinPath(data, table))) throw std::runtime_error("cannot open table");
    for (const schema::IndexDecl& index : prov::commissionTable(table).indexes)
        server.setIndex(os::joinPath(data, index.fileName));
}

}  // namespace

// Takes the day first, as dates are written in the tests, and turns the order round for fromYmd.
rt::Date day(int d, int m, int y) {
    return rt::Date::fromYmd(y, m, d);
}

// Shell variables, login state, stores, services and table settings are shared by the whole
// process, so each test resets them before it builds its own data folder.
void EvaluationTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("eval");
    folder_ = scratch_->string();
    prov::resetShellVariables();
    prov::resetLoginState();
    shell::resetGlobalStores();
    fw::clearServiceRegistry();
    // Back to the defaults first, so that no setting of an earlier test survives; only then are
    // deleted records hidden.
    dbf::dbSettings() = dbf::DbSettings{};
    dbf::dbSettings().hideDeleted = true;
    data_ = testdata::buildCommissionData(folder_.string());
    prov::setProgramFolder(folder_.string() + "/");
}

void EvaluationTest::TearDown() {
    // Must come first: windows waiting to be deleted go while the services, the stores and the
    // folder still exist.
    processEvents();
    fw::clearServiceRegistry();
    shell::resetGlobalStores();
    prov::resetLoginState();
    prov::resetShellVariables();
    scratch_.reset();
}

// Deferred deletions are sent explicitly because processEvents alone does not deliver them outside
// a running event loop. Several rounds are made since handling one event may post another.
void EvaluationTest::processEvents() {
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Returns the record numbers in the order of the vouchers given, deleted ones included.
std::vector<std::uint32_t> EvaluationTest::addVouchers(const std::vector<Voucher>& vouchers) const {
    dbf::DbServer table;
    openWithIndexes(table, data_, "ProvGB.dbf");
    std::vector<std::uint32_t> records;
    table.beginBulk();
    for (const Voucher& v : vouchers) {
        table.append();
        const auto id = table.recNo();
        // The voucher number equals the record number, so a test can use the returned numbers for
        // both.
        table.fieldPut("BelegID", rt::Value(double(id)));
        // Falls as the record number rises: record 1 gets 9999998 and record 2 gets 9999997.
        table.fieldPut("AbsBelegID", rt::Value(double(9999999 - id)));
        // Insurer and line go through the scrambler here, whereas the agreements below store their
        // names plainly.
        prov::scrambledFieldPut(table, "Gesell", v.insurer);
        prov::scrambledFieldPut(table, "Sparte", v.line);
        table.fieldPut("ProvBetrag", rt::Value(v.amount));
        table.fieldPut("ProvSumme", rt::Value(v.amount));
        // An unpaid voucher keeps the date field as the append left it.
        if (!v.paid.isEmpty()) table.fieldPut("ZahlDatum", rt::Value(v.paid));
        // The record is only marked and keeps its number, which is how a test gets a hidden row.
        if (v.deleted) table.deleteRecord();
        table.commit();
        records.push_back(id);
    }
    table.endBulk();
    table.close();
    return records;
}

void EvaluationTest::addAgreements(const std::vector<std::pair<std::string, bool>>& rows) const {
    dbf::DbServer table;
    openWithIndexes(table, data_, "ProvSG.dbf");
    for (const auto& [name, flag] : rows) {
        table.append();
        table.fieldPut("Gesell", rt::Value(name));
        table.fieldPut("Provision", rt::Value(flag));
        table.commit();
    }
    table.close();
}

// Compares the names in small letters, because the file on disk may be spelled differently and
// file names can depend on case. Nothing happens when no file matches.
void EvaluationTest::removeTable(const std::string& fileName) const {
    for (const auto& entry : fs::directory_iterator(data_)) {
        std::string name = entry.path().filename().string();
        std::string wanted = fileName;
        // The cast to unsigned char is needed, as tolower is undefined for negative values.
        for (auto* s : {&name, &wanted})
            for (char& c : *s) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (name == wanted) fs::remove(entry.path());
    }
}

void EvaluationWindowTest::SetUp() {
    EvaluationTest::SetUp();
    // Out of alphabetical order, with one name repeated in capitals and trailing blanks, and one
    // agreement whose flag is off.
    addAgreements({{"Corvin", true},
                   {"Alsenia", true},
                   {"ALSENIA  ", true},
                   {"Borsum", true},
                   {"Delmar", false}});
}

void EvaluationWindowTest::TearDown() {
    // Closed before the base class clears up, so that its event rounds still find the window's
    // pending deletion. The pointer is null when a test never opened one.
    if (window_ != nullptr) window_->close();
    EvaluationTest::TearDown();
}

// Has to be called before the other helpers, which use the window without checking it. Throwing
// ends the test at once instead of letting it go on with a null window.
prov::DTAPROVGESELLAUS& EvaluationWindowTest::open() {
    window_ = prov::DTAPROVGESELLAUS::create(nullptr, data());
    if (window_ == nullptr) throw std::runtime_error("the evaluation window was not made");
    window_->show();
    processEvents();
    return *window_;
}

void EvaluationWindowTest::period(const char* from, const char* to) {
    window_->control("SLEDATUMVON")->setText(from);
    window_->control("SLEDATUMBIS")->setText(to);
}

// Clicks the button as a user would, so the evaluation runs with the period set before.
void EvaluationWindowTest::start() {
    window_->control<gui::PushButton>("PSHSELEKTIONSTARTEN")->click();
}

grid::Browser& EvaluationWindowTest::grid() {
    return *window_->BBBELEGE();
}

std::vector<std::string> EvaluationWindowTest::captions() {
    std::vector<std::string> texts;
    // Columns are numbered from 1, hence the inclusive end.
    for (int c = 1; c <= grid().ColumnCount(); ++c)
        texts.push_back(grid().GetOpenColumn(c)->Caption());
    return texts;
}

}  // namespace evaltest
