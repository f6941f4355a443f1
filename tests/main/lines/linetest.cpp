// The line page tests' scene: shared contract data and the contract dialog opened over a real row.
#include "tests/main/lines/linetest.h"

#include <QApplication>

#include <unistd.h>

#include <filesystem>

#include "main/contracts/contractcascade.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/lines/lineclasses.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/pushbutton.h"
#include "tests/support/contractdialogdata.h"

namespace linetest {

namespace fs = std::filesystem;

void LinePageTest::SetUp() {
    // The trailing slash matters because file() and the opens below join folder and file name by
    // plain concatenation.
    folder_ = scratch_.withSlash();
    clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
    lines::registerLineClasses();
    spec_.customers = 12;
    spec_.contracts = 60;
    testdata::ContractDialogData data = testdata::prepareContractDialogFolder(folder_, 12, spec_);
    customers_ = std::move(data.customers);
    rows_ = std::move(data.contracts);
    ASSERT_TRUE(addresses_.open(folder_ + "Adressen.dbf"));
    ASSERT_TRUE(addresses_.setIndex(folder_ + "Adressnr.ntx"));
    ASSERT_TRUE(table_.open(folder_ + "Vertrag.dbf"));
    ASSERT_TRUE(table_.setIndex(folder_ + "Vertrag.ntx"));
    host_ = std::make_unique<gui::DataWindow>();
}

void LinePageTest::TearDown() {
    // The host window was given &addresses_ by position(), so it goes first, and pending events
    // run while both tables are still open. Closing the tables earlier would leave the window on a
    // closed server.
    host_.reset();
    QApplication::processEvents();
    table_.close();
    addresses_.close();
    clockGuard_.reset();
    shell::resetProgramVariables();
    shell::resetGlobalStores();
}

// Contract numbers start at 1 and serve as the position in rows_: number 60 is element 59. Number
// 0 wraps to a huge index, at which at() throws.
const testdata::Contract& LinePageTest::contract(int number) const {
    return rows_.at(static_cast<std::size_t>(number - 1));
}

int LinePageTest::firstOfLine(const std::string& line) const {
    // Contracts without an insurer are passed over, so a test that needs that field empty clears
    // it itself through prepare().
    for (const auto& c : rows_)
        if (c.line == line && !c.insurer.empty()) return c.number;
    // ADD_FAILURE does not end the test, so a number that contract() accepts is still returned.
    ADD_FAILURE() << "no contract of line " << line;
    return 1;
}

namespace {

// The contract server on the row, the owner window on its customer, locked as the list keeps
// it.
void position(dbf::DbServer& table, dbf::DbServer& addresses, gui::DataWindow& host,
              const testdata::Contract& c) {
    // The row is looked for with order 0 and order 1 is selected again afterwards. The record
    // found has to stay current, since the callers read and write fields of it.
    table.setOrder(0);
    for (table.goTop(); !table.eof(); table.skip(1))
        if (table.fieldGet("V_NR").asNumber() == c.number) break;
    ASSERT_FALSE(table.eof()) << c.number;
    table.setOrder(1);
    // The seek comes before the lock because rlock() without an argument takes the record the
    // server stands on, here the contract's customer.
    ASSERT_TRUE(addresses.seek(rt::Value(c.adressnr)));
    ASSERT_TRUE(addresses.rlock());
    host.use(&addresses);
}

}  // namespace

void LinePageTest::prepare(int number,
                           const std::vector<std::pair<const char*, rt::Value>>& fields) {
    position(table_, addresses_, *host_, contract(number));
    for (const auto& [field, value] : fields) ASSERT_TRUE(table_.fieldPut(field, value));
    ASSERT_TRUE(table_.commit());
    // Only the contract table is unlocked here; the customer's lock taken in position() stays.
    table_.unlock();
}

std::unique_ptr<contracts::DLGTABVERTRAEGE> LinePageTest::open(int number) {
    const testdata::Contract& c = contract(number);
    position(table_, addresses_, *host_, c);
    // The line name is read from the row position() found, so table_ must not move in between. The
    // dialog is only constructed; showing it is left to the test.
    return std::make_unique<contracts::DLGTABVERTRAEGE>(
        host_.get(), table_, c.adressnr, c.nname, rt::makeDate(1970, 5, 5),
        table_.fieldGet("VERSSPARTE").asString(), double(number), rt::Symbol("ADRESS"), false);
}

std::unique_ptr<contracts::DLGTABVERTRAEGE> LinePageTest::openCopy(int number) {
    const testdata::Contract& c = contract(number);
    position(table_, addresses_, *host_, c);
    // Counted before copying, so that rows the copy appends lie above it: with 60 rows stored, 60
    // is handed to the dialog and the copy's row is record 61.
    const std::uint32_t storedRows = table_.lastRec();
    const contracts::CopyOutcome copy = contracts::copyContract(
        table_, folder_, number, contracts::CopyKind::OldContract, rt::today());
    EXPECT_TRUE(copy.copied());
    return std::make_unique<contracts::DLGTABVERTRAEGE>(
        host_.get(), table_, c.adressnr, c.nname, rt::makeDate(1970, 5, 5),
        table_.fieldGet("VERSSPARTE").asString(), double(copy.number.number), rt::Symbol("ADRESS"),
        false, storedRows);
}

void LinePageTest::close(contracts::DLGTABVERTRAEGE& dialog) {
    dialog.control<gui::PushButton>("PSHOK")->click();
}

// Reading through a second server shows what reached the file, not what table_ or the dialog still
// holds. A table that cannot be opened gives nil as well, just like a missing row.
rt::Value LinePageTest::stored(const char* name, int number, const char* field) {
    dbf::DbServer t;
    if (!t.open(file(name))) return {};
    for (t.goTop(); !t.eof(); t.skip(1))
        if (t.fieldGet("V_NR").asNumber() == number) return t.fieldGet(field);
    return {};
}

int LinePageTest::rowsWith(const char* name, int number) {
    dbf::DbServer t;
    // -1 keeps a failed open apart from a table without matching rows, so an expected count of 0
    // cannot pass by accident.
    if (!t.open(file(name))) return -1;
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise. Asking for number 0 counts rows whose
    // contract number was never filled in.
    for (t.goTop(); !t.eof(); t.skip(1)) n += t.fieldGet("V_NR").asNumber() == number;
    return n;
}

void LinePageTest::appendRow(const char* name,
                             const std::vector<std::pair<const char*, rt::Value>>& fields,
                             std::initializer_list<const char*> indexes) {
    dbf::DbServer t;
    ASSERT_TRUE(t.open(file(name)));
    // Indexes are attached before the append so that they take up the new row's key; a page
    // searching through an index left out here would not find the row.
    for (const char* index : indexes) ASSERT_TRUE(t.setIndex(file(index)));
    ASSERT_TRUE(t.append());
    for (const auto& [field, value] : fields) ASSERT_TRUE(t.fieldPut(field, value)) << field;
    ASSERT_TRUE(t.commit());
    t.close();
}

}  // namespace linetest
