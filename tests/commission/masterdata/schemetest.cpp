// The broker and scheme tests' folder, built once and copied per test, and their table helpers.

#include "schemetest.h"

#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <stdexcept>

#include "commission/shell/loginrights.h"
#include "commission/shell/shellrights.h"
#include "commission/shell/shellvariables.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/support/commissiondata.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

namespace schemetest {

namespace {

// The tables every test starts from, built once by the shared builders and copied for each
// test: building them is what takes time.
class TemplateFolder {
public:
    // Five customers are built and no contracts. The same count goes into the contract builder's
    // spec, so both builders work from one number; change it only in customers.customers.
    TemplateFolder() {
        const std::string program = folder_.withSlash();
        testdata::buildCommissionData(program);
        testdata::CustomerDataSpec customers;
        customers.customers = 5;
        testdata::buildCustomerData(program, customers);
        testdata::ContractDataSpec spec;
        spec.contracts = 0;
        spec.customers = customers.customers;
        spec.dependents = false;
        testdata::buildContractData(program, spec);
    }
    const fs::path& path() const { return folder_.path(); }

private:
    testsupport::ScratchFolder folder_{"scheme-tpl"};
};

// The static is built on the first call, inside the first SetUp, and then lives until the program
// ends. Every later test copies from this same folder, so nothing may write into it.
const fs::path& templateFolder() {
    static const TemplateFolder folder;
    return folder.path();
}

}  // namespace

// The working directory is noted first, because a test may change it and TearDown has to return to
// it. folder_ must be set before setProgramFolder reads it.
void SchemeTest::SetUp() {
    previousFolder_ = fs::current_path();
    scratch_ = std::make_unique<testsupport::ScratchFolder>("scheme");
    folder_ = scratch_->string();
    dbf::dbSettings() = dbf::DbSettings{};
    prov::resetShellVariables();
    prov::setProgramFolder(folder_.string());
    prov::setRightsCheck({}, {});
    prov::resetLoginState();
    shell::resetGlobalStores();
    fw::clearServiceRegistry();
    // This comes after resetGlobalStores, so that the reset cannot take the user name away again.
    ADDGLOBAL("USERNAME", rt::Value("PRUEFER"));
    // Without the recursive option the files at the top would be copied but not the Prov/ folder.
    // A file that already exists in folder_ makes the copy throw, since no overwrite option is
    // given.
    fs::copy(templateFolder(), folder_, fs::copy_options::recursive);
}

void SchemeTest::TearDown() {
    // Pending events and deferred deletions run first, while the services and global stores that a
    // closing window might use still stand.
    processEvents();
    fw::clearServiceRegistry();
    shell::resetGlobalStores();
    prov::resetLoginState();
    prov::setRightsCheck({}, {});
    prov::resetShellVariables();
    std::error_code ec;
    // The process leaves the scratch folder before scratch_ is released. The error_code form keeps
    // a failed change from throwing out of TearDown.
    fs::current_path(previousFolder_, ec);
    scratch_.reset();
}

void SchemeTest::processEvents() {
    // processEvents alone leaves deferred deletions pending, so they are sent explicitly. Handling
    // one event can post another or ask for a further deletion, hence several rounds.
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Each row needs at least three entries, as at() throws on a shorter one. The fourth is optional:
// {"A", "Hausrat", "1"} gets an empty Risikobez. All contracts share one Adressnr.
void SchemeTest::addContracts(const std::vector<std::vector<std::string>>& rows) {
    std::vector<testdata::ContractFields> fields;
    for (const auto& row : rows) {
        fields.push_back({{"Gesell", rt::Value(row.at(0))},
                          {"Verssparte", rt::Value(row.at(1))},
                          {"Risikonr", rt::Value(row.at(2))},
                          {"Risikobez", rt::Value(row.size() > 3 ? row[3] : std::string())},
                          {"Adressnr", rt::Value("200001")}});
    }
    testdata::appendContracts(program(), fields);
}

// zap empties the table first, so an empty list leaves no brokers and a number given twice makes
// two records. A failed ASSERT only leaves this helper; the calling test runs on.
void SchemeTest::setBrokers(const std::vector<std::string>& numbers) {
    dbf::DbServer brokers;
    ASSERT_TRUE(brokers.open(program() + "Vermitt.dbf", false));
    ASSERT_TRUE(brokers.zap());
    for (const std::string& number : numbers) {
        ASSERT_TRUE(brokers.append());
        brokers.fieldPut("VermittNr", rt::Value(number));
    }
    ASSERT_TRUE(brokers.close());
}

void SchemeTest::appendRows(std::string_view table, const std::vector<Row>& rows) {
    dbf::DbServer server;
    ASSERT_TRUE(server.open(data() + std::string(table), false));
    // Indexes are attached before the append, so that the new records reach them too. The two
    // comparisons must agree: for "ProvSV.dbf" only ProvSV_1.ntx passes, for any other table name
    // only the TabSch files do.
    for (const std::string index : {"ProvSV_1.ntx", "TabSch1.ntx", "TabSch2.ntx", "TabSch3.ntx"}) {
        if (fs::exists(data() + index) &&
            (index.starts_with("ProvSV") == (std::string(table) == "ProvSV.dbf")))
            server.setIndex(data() + index);
    }
    for (const Row& row : rows) {
        ASSERT_TRUE(server.append());
        for (const auto& [field, value] : row) server.fieldPut(field, value);
    }
    ASSERT_TRUE(server.close());
}

std::vector<std::vector<std::string>> SchemeTest::tableText(
    std::string_view table, const std::vector<std::string>& fields) {
    std::vector<std::vector<std::string>> rows;
    dbf::DbServer server;
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_TRUE(server.open(data() + std::string(table), true));
    for (server.goTop(); !server.eof(); server.skip(1)) {
        std::vector<std::string> row;
        for (const std::string& field : fields) row.push_back(show(server.fieldGet(field)));
        rows.push_back(row);
    }
    server.close();
    return rows;
}

rt::Value SchemeTest::tableField(std::string_view table, std::uint32_t recno,
                                 std::string_view field) {
    dbf::DbServer server;
    EXPECT_TRUE(server.open(data() + std::string(table), true));
    server.goTo(recno);
    // The value is read before close, while the server still stands on the record. Unlike
    // tableText it is returned with its type, not as text.
    rt::Value value = server.fieldGet(field);
    server.close();
    return value;
}

namespace {

void mouse(QWidget* widget, QEvent::Type type, QPoint at) {
    // Qt reports the buttons still down after the event, so a release carries none while the
    // event's own button stays the left one.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

void click(QWidget* widget, QPoint at) {
    mouse(widget, QEvent::MouseButtonPress, at);
    mouse(widget, QEvent::MouseButtonRelease, at);
}

// Qt delivers the second press of a double click as MouseButtonDblClick, so the order is press,
// release, double click, release.
void doubleClick(QWidget* widget, QPoint at) {
    click(widget, at);
    mouse(widget, QEvent::MouseButtonDblClick, at);
    mouse(widget, QEvent::MouseButtonRelease, at);
}

// Both events go to the same pointer, so the widget must outlive the handling of the press.
void key(QWidget* widget, int code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// 15 becomes "15.00", without the padding to twelve places. A value of any other type gives an
// empty text, just as an empty string does.
std::string show(const rt::Value& value) {
    if (value.isString()) return rt::alltrim(value.asString());
    if (value.isLogic()) return value.asLogic() ? "T" : "F";
    if (value.isNumber()) return rt::alltrim(rt::str(value.asNumber(), 12, 2));
    return {};
}

}  // namespace schemetest
