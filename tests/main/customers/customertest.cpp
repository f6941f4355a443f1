// The customer window tests' scene: shared customer data in a folder of its own, the window opened.
#include "tests/main/customers/customertest.h"

#include <QApplication>

#include "framework/programpictures.h"
#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "framework/editclasses.h"
#include "main/customers/customerclasses.h"
#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace custtest {

void CustomerTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("cust");
    // Deep enough that a letter's full path passes the 60 characters the document register and
    // the letter choices keep, as a real installation's does: they then keep it relative.
    const std::filesystem::path dir = scratch_->path() / "Programmordner_der_Kunden";
    std::filesystem::create_directories(dir);
    folder_ = dir.string() + "/";
    // The clerk's own settings folder, where filing a letter keeps the places it confirms.
    std::filesystem::create_directory(scratch_->path() / "Benutzer");
    previousWindows_ = os::setWindowsFolder((scratch_->path() / "Benutzer").string());
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    PROGRAMMPFAD = folder_;
    DATENPFAD = folder_;
    GETSETGLOBAL("ADRTEMP", false);
    GETSETGLOBAL("GESELLADRESSNR", "");
    GETSETGLOBAL("GF", rt::Value::array({rt::Value(" 000000")}));
    clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
    fw::registerFrameworkPictures();
    fw::registerTabStandard();
    fw::registerEditClasses();
    fw::registerTabBrowser();
    customers::registerCustomerClasses();
}

void CustomerTest::TearDown() {
    closeWindow();
    QApplication::processEvents();
    clockGuard_.reset();
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    os::setWindowsFolder(previousWindows_);
    scratch_.reset();
}

void CustomerTest::build(int customers, bool selection) {
    customers_ = testdata::buildCustomerData(folder_, {customers, selection});
}

DTAADRESS& CustomerTest::openWindow(bool selection) {
    if (customers_.empty()) build(30, selection);
    GETSETGLOBAL("ADRTEMP", selection);
    window_ = new DTAADRESS(nullptr, rt::Value(1));
    window_->show();
    return *window_;
}

void CustomerTest::closeWindow() {
    if (window_ == nullptr) return;
    window_->destroy();
    delete window_;
    window_ = nullptr;
}

void CustomerTest::useTextsFolder() {
    std::filesystem::create_directories(folder_ + "Texte/Kunden");
    GETSETGLOBAL("PATH", folder_);
    GETSETGLOBAL("PATHTEXTE", folder_ + "Texte/");
}

TABADRESS1& CustomerTest::page() const {
    auto* p = dynamic_cast<TABADRESS1*>(window_->TABCONTROL().GETPAGESYM("TABADRESS1"));
    EXPECT_NE(p, nullptr);
    return *p;
}

rt::Value CustomerTest::value(const std::string& number, const char* name) const {
    dbf::DbServer table;
    if (!table.open(folder_ + "Adressen.dbf") || !table.setIndex(folder_ + "Adressnr.ntx"))
        return {};
    if (!table.seek(rt::Value(number))) return {};
    return table.fieldGet(name);
}

std::string CustomerTest::field(const std::string& number, const char* name) const {
    return rt::trim(value(number, name).asString());
}

}  // namespace custtest
