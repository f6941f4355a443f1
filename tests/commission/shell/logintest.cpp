// The login tests' data folder with the administrator, and writers and readers of users and rights.

#include "logintest.h"

#include <unistd.h>

#include <QApplication>

#include <stdexcept>

#include "commission/shell/tablesscrambler.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "commission/shell/tablescreators.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace logintest {

// Each test starts from the same state. The new scratch folder takes the place of the last one,
// the database settings return to their defaults, and the value store, service registry and login
// state are emptied before the table creators run. Everything a test then reads or writes lies
// under data_.
void LoginTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("login");
    folder_ = scratch_->string();
    dbf::dbSettings() = dbf::DbSettings{};
    shell::resetGlobalStores();
    fw::clearServiceRegistry();
    prov::resetLoginState();
    // The user table with its administrator and the empty rights table, by their creators.
    fs::create_directories(folder_ / "Prov");
    data_ = (folder_ / "Prov").string() + "/";
    prov::SYSTEMUSERDBF(data_, "Voll");
    prov::SYSTEMRECHTEDBF(data_, "Voll");
}

// Pending deletes run first, while the stores and tables that a closing window may still use
// exist. The folder is given up last.
void LoginTest::TearDown() {
    processEvents();
    fw::clearServiceRegistry();
    shell::resetGlobalStores();
    prov::resetLoginState();
    scratch_.reset();
}

std::string LoginTest::users() const {
    return prov::userTablePath(data_);
}

std::string LoginTest::rights() const {
    return prov::rightsTablePath(data_);
}

// The checks are EXPECT because gtest's ASSERT needs a void function.
std::uint32_t LoginTest::addUser(const UserRow& row) const {
    dbf::DbServer server;
    EXPECT_TRUE(prov::detail::openUserTable(server, data_));
    server.append();
    server.fieldPut("UserNr", rt::Value(row.userNr));
    server.fieldPut("Username", rt::Value(row.username));
    // The password is brought to its normal form before scrambling; the other fields go in as
    // given.
    prov::scrambledFieldPut(server, "UserPW", prov::detail::passwordNormalForm(row.password));
    server.fieldPut("PWChange", rt::Value(row.pwChange));
    server.fieldPut("Angemeldet", rt::Value(row.angemeldet));
    server.fieldPut("NName", rt::Value(row.nname));
    // The record number is read while the table is open and still stands on the appended row.
    const std::uint32_t record = server.recNo();
    server.close();
    return record;
}

// Nothing checks for an existing row, so a second call for the same area adds a second row.
void LoginTest::addRights(std::string_view userNr, std::string_view area,
                          const std::array<bool, 5>& flags) const {
    dbf::DbServer server;
    EXPECT_TRUE(prov::detail::openRightsTable(server, data_));
    server.append();
    server.fieldPut("UserNr", rt::Value(std::string(userNr)));
    prov::scrambledFieldPut(server, "Modul", area);
    prov::scrambledFieldPut(server, "Anzeige", area);
    // flags[i] belongs to the i-th entry of kRechteArten: {false, true, false, true, false} grants
    // FW and FD.
    for (std::size_t i = 0; i < flags.size(); ++i)
        server.fieldPut(prov::kRechteArten[i], rt::Value(flags[i]));
    server.close();
}

rt::Value LoginTest::field(const std::string& table, std::uint32_t record,
                           std::string_view name) const {
    dbf::DbServer server;
    EXPECT_TRUE(server.open(table, true));
    server.goTo(record);
    rt::Value value = server.fieldGet(name);
    server.close();
    // Only trailing blanks go; leading ones stay visible to the test.
    if (value.isString()) return rt::Value(rt::trim(value.asString()));
    return value;
}

int LoginTest::liveRows(const std::string& table) const {
    dbf::DbServer server;
    EXPECT_TRUE(server.open(table, true));
    int count = 0;
    // The loop does not test the deleted mark itself but counts the rows that goTop and skip stop
    // at.
    for (server.goTop(); !server.eof(); server.skip(1)) ++count;
    server.close();
    return count;
}

// A user with several rights rows appears once for each.
std::vector<std::string> LoginTest::rightsOwners() const {
    dbf::DbServer server;
    EXPECT_TRUE(server.open(rights(), true));
    std::vector<std::string> owners;
    for (server.goTop(); !server.eof(); server.skip(1))
        owners.push_back(rt::alltrim(server.fieldGet("UserNr").asString()));
    server.close();
    return owners;
}

void LoginTest::processEvents() {
    // One round may post new events or deletes, so three are run. Deferred deletes are sent
    // explicitly, as processEvents does not deliver them by itself.
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

}  // namespace logintest
