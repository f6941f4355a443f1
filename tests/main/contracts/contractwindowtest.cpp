#include "tests/main/contracts/contractwindowtest.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "framework/editclasses.h"
#include "framework/programpictures.h"
#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "main/contracts/contractclasses.h"
#include "main/contracts/tabvertraege.h"
#include "main/customers/customerclasses.h"
#include "main/customers/dtaadress.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/listview.h"

namespace ctrtest {

void ContractWindowTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) /
        (std::string("ctr_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    folder_ = dir.string() + "/";
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    PROGRAMMPFAD = folder_;
    DATENPFAD = folder_;
    GETSETGLOBAL("ADRTEMP", false);
    GETSETGLOBAL("GESELLADRESSNR", "");
    GETSETGLOBAL("SORT", false);
    GETSETGLOBAL("GF", rt::Value::array({rt::Value(" 000000")}));
    clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
    fw::registerFrameworkPictures();
    fw::registerTabStandard();
    fw::registerEditClasses();
    fw::registerTabBrowser();
    customers::registerCustomerClasses();
    contracts::registerContractClasses();
}

void ContractWindowTest::TearDown() {
    closeWindow();
    QApplication::processEvents();
    clockGuard_.reset();
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    std::filesystem::remove_all(folder_);
}

void ContractWindowTest::build(int customers, int focus, int total) {
    testdata::buildCustomerData(folder_, {customers});
    spec_.customers = customers;
    spec_.contracts = total;
    spec_.focusCustomer = 0;
    spec_.focusContracts = focus;
    testdata::buildContractData(folder_, spec_);
}

DTAADRESS& ContractWindowTest::openWindow() {
    if (spec_.contracts == 0 || !std::filesystem::exists(folder_ + "Vertrag.dbf"))
        build(12, 30, 150);
    window_ = new DTAADRESS(nullptr, rt::Value(8));
    window_->show();
    return *window_;
}

void ContractWindowTest::closeWindow() {
    if (window_ == nullptr) return;
    window_->destroy();
    delete window_;
    window_ = nullptr;
}

contracts::TABVERTRAEGE& ContractWindowTest::page() const {
    auto* p =
        dynamic_cast<contracts::TABVERTRAEGE*>(window_->TABCONTROL().GETPAGESYM("TABVERTRAEGE"));
    EXPECT_NE(p, nullptr);
    return *p;
}

std::vector<int> ContractWindowTest::shownNumbers() const {
    std::vector<int> numbers;
    const gui::ListView& list = page().listView();
    for (int r = 0; r < list.rowCount(); ++r) numbers.push_back(page().shownRow(r).contractNumber);
    return numbers;
}

int ContractWindowTest::positionOf(int contractNumber) const {
    const std::vector<int> numbers = shownNumbers();
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] == contractNumber) return static_cast<int>(i);
    return -1;
}

int ContractWindowTest::rowsWith(const char* table, int contractNumber) const {
    dbf::DbServer t;
    if (!t.open(folder_ + table)) return -1;
    int n = 0;
    for (t.goTop(); !t.eof(); t.skip())
        n += static_cast<int>(t.fieldGet("V_NR").asNumber()) == contractNumber;
    return n;
}

void ContractWindowTest::screenshot(const std::string& name) const {
    QApplication::processEvents();
    const QString dir = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(dir);
    QWidget* frame = window_->FORMFRAME();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->grab().save(dir + "/" + QString::fromStdString(name) + ".png"));
}

}  // namespace ctrtest
