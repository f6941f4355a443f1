// The master-data tests' scratch folder with every commission table, and row readers and writers.

#include "masterdatatest.h"

#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <stdexcept>

#include "commission/masterdata/mastertables.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesscrambler.h"
#include "framework/commission/fwctlregistration.h"
#include "framework/commission/fwwinregister.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"
#include "tests/support/commissiondata.h"

namespace mdtest {

// The order matters: the global stores, the service registry and the login state are cleared
// before the control classes, the user name and the administrator flag are set, or the clearing
// would wipe them out again. The user name put here is the one the reminder tests later read back
// from UNameNeu and UNameAend.
void MasterDataTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("md");
    folder_ = scratch_->string();
    program_ = folder_.string() + "/";
    // TearDown leaves these settings alone, so a test that shortens the lock wait relies on this
    // line to give the next test the defaults.
    dbf::dbSettings() = dbf::DbSettings{};
    shell::resetGlobalStores();
    fw::clearServiceRegistry();
    prov::resetLoginState();
    prov::resetShellVariables();
    // The commission build's control classes the forms name, as the program registers them.
    fwc::registerCtlClasses();
    fwc::registerWinClasses();
    data_ = testdata::buildCommissionData(program_);
    ADDGLOBAL("USERNAME", rt::Value("PRUEFER"));
    prov::ISTADMINISTRATOR = true;
}

// Pending events run first, so that windows waiting for deletion go while the registry, the stores
// and the folder still exist. The scratch folder is released last.
void MasterDataTest::TearDown() {
    processEvents();
    fw::clearServiceRegistry();
    shell::resetGlobalStores();
    prov::resetLoginState();
    prov::resetShellVariables();
    scratch_.reset();
}

// Reads through a server of its own, so the record position of a table the test holds open is not
// moved. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value.
std::vector<rt::Value> MasterDataTest::column(std::string_view table,
                                              std::string_view field) const {
    dbf::DbServer server;
    std::vector<rt::Value> values;
    EXPECT_TRUE(server.open(dataFile(table), true)) << table;
    for (server.goTop(); !server.eof(); server.skip(1)) {
        rt::Value value = server.fieldGet(field);
        // Character fields are padded with blanks to their width, so the end is trimmed before
        // comparing. A leading blank stays, as in " Erste Mahnung".
        if (value.isString()) value = rt::Value(rt::trim(value.asString()));
        values.push_back(value);
    }
    server.close();
    return values;
}

std::vector<std::string> MasterDataTest::texts(std::string_view table,
                                               std::string_view field) const {
    std::vector<std::string> result;
    // A value that is not a string becomes an empty text instead of being skipped, so index n of
    // the result still belongs to the nth visible row.
    for (const rt::Value& value : column(table, field))
        result.push_back(value.isString() ? value.asString() : std::string());
    return result;
}

int MasterDataTest::liveRows(std::string_view table) const {
    dbf::DbServer server;
    EXPECT_TRUE(server.open(dataFile(table), true));
    int count = 0;
    for (server.goTop(); !server.eof(); server.skip(1)) ++count;
    server.close();
    return count;
}

// Takes the record count from the table instead of walking the rows as liveRows does, so records
// the walk passes over are counted too.
int MasterDataTest::allRecords(std::string_view table) const {
    dbf::DbServer server;
    EXPECT_TRUE(server.open(dataFile(table), true));
    const int count = int(server.lastRec());
    server.close();
    return count;
}

std::uint32_t MasterDataTest::addRow(
    std::string_view table, const std::vector<std::pair<std::string, rt::Value>>& values) const {
    dbf::DbServer server;
    EXPECT_TRUE(prov::openMasterTable(server, data_, table));
    EXPECT_TRUE(server.append());
    for (const auto& [name, value] : values) EXPECT_TRUE(server.fieldPut(name, value)) << name;
    // The record number has to be taken while the server is still open on the new row.
    const std::uint32_t record = server.recNo();
    server.close();
    return record;
}

// Writes one rights row for user 47999 and then assigns the rights from it. Every kind in
// kRechteArten gets a value: with kinds {"FR"}, FR is stored as true and the others as false.
void MasterDataTest::grantOnly(std::string_view area, const std::vector<std::string>& kinds) const {
    dbf::DbServer rights;
    EXPECT_TRUE(prov::detail::openRightsTable(rights, data_));
    rights.append();
    rights.fieldPut("UserNr", rt::Value("47999"));
    // The area goes into both fields through the scrambler, while the user number and the rights
    // flags are stored plainly.
    prov::scrambledFieldPut(rights, "Modul", area);
    prov::scrambledFieldPut(rights, "Anzeige", area);
    for (const std::string_view kind : prov::kRechteArten)
        rights.fieldPut(kind,
                        rt::Value(std::find(kinds.begin(), kinds.end(), kind) != kinds.end()));
    rights.close();
    // SetUp raised this flag for each test, so it is lowered before the rights are assigned. The
    // rights table is already closed by then.
    prov::ISTADMINISTRATOR = false;
    prov::RECHTEZUWEISEN(data_, "47999");
}

void MasterDataTest::processEvents() {
    for (int i = 0; i < 3; ++i) {
        // Deferred deletions are sent explicitly because processEvents alone may leave them queued
        // when no event loop is running. Several rounds are made since handling one event can post
        // another.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

}  // namespace mdtest
