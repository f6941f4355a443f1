// The statement tests' scratch folder, program state and writers of vouchers, accounts, agreements.

#include "statementstest.h"

#include <unistd.h>

#include <QApplication>

#include <stdexcept>

#include "commission/shell/loginrights.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablescommon.h"
#include "commission/shell/tablesscrambler.h"
#include "commission/statements/voucherrules.h"
#include "framework/commission/fwctlregistration.h"
#include "framework/editclasses.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/window.h"
#include "platform/os/paths.h"
#include "tests/support/commissiondata.h"

namespace statementstest {

// Gives a test its own program folder with freshly built tables and a known program-wide state.
// The resets come before the values are set, since clearing the global stores afterwards would
// lose USERNAME and BUCHUNGSSPARTEN. The clock comes last and pins today to today_, 14.05.2026, on
// which proposed dates and the question about future dates depend.
void StatementsTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("statements");
    folder_ = scratch_->string();
    dbf::dbSettings() = dbf::DbSettings{};
    prov::resetShellVariables();
    prov::resetLoginState();
    shell::resetGlobalStores();
    fw::clearServiceRegistry();
    prov::setProgramFolder(folder_.string() + "/");
    data_ = testdata::buildCommissionData(folder_.string());
    fw::registerEditClasses();
    fwc::registerCtlClasses();
    ADDGLOBAL("USERNAME", rt::Value("PRUEFER"));
    SETGLOBAL("BUCHUNGSSPARTEN", rt::Value::array({"<alle>", "ohne Spartentrennung", "KV", "LV",
                                                   "Sach", "Invest", "Bauspar"}));
    prov::ISTADMINISTRATOR = true;
    clock_ = std::make_unique<rt::FixedClock>(today_, rt::TimeOfDay{});
    useClock_ = std::make_unique<rt::ScopedClock>(*clock_);
}

// Undoes SetUp roughly backwards. Pending events run first, while folder, clock and globals still
// exist; useClock_ goes before clock_ because it was built on that object; the scratch folder goes
// last.
void StatementsTest::TearDown() {
    processEvents();
    useClock_.reset();
    clock_.reset();
    fw::clearServiceRegistry();
    shell::resetGlobalStores();
    prov::resetLoginState();
    prov::resetShellVariables();
    scratch_.reset();
}

void StatementsTest::processEvents() {
    // Deferred deletions are sent explicitly because processEvents() outside a running event loop
    // can leave them waiting. Several rounds are run since handling one event may post the next.
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

std::uint32_t StatementsTest::addVoucher(const VoucherRow& row) const {
    dbf::DbServer table;
    // Throws instead of asserting, because a fatal gtest assertion can stand only in a function
    // returning void and this one returns the record number.
    if (!prov::openVoucherTable(table, data_, prov::kOrderBelegId))
        throw std::runtime_error("cannot open ProvGB.dbf");
    table.append();
    table.fieldPut("BelegID", row.id);
    table.fieldPut("AbsBelegID", prov::SORTABSBELEG(row.id));
    prov::scrambledFieldPut(table, "Gesell", row.gesell);
    prov::scrambledFieldPut(table, "Sparte", row.sparte);
    prov::scrambledFieldPut(table, "GesBelegNr", row.belegNr);
    table.fieldPut("GesDatum", row.gesDatum);
    table.fieldPut("EingangDat", row.eingangDat);
    table.fieldPut("ZahlDatum", row.zahlDatum);
    table.fieldPut("ProvBetrag", row.provBetrag);
    table.fieldPut("ProvStoRes", row.provStoRes);
    table.fieldPut("ProvSumme", row.provSumme);
    table.fieldPut("ZuOrdnung", row.zuOrdnung);
    table.fieldPut("ZuOrdW", row.zuOrdW);
    // Reckoned from the payout, not from the commission sum the dialog uses. With provBetrag 1000,
    // provSumme 1100 and zuOrdW 1000 the row starts with a rest of 0, where a save in the dialog
    // would give 100.
    table.fieldPut("ZuOrdF", row.provBetrag - row.zuOrdW);
    table.fieldPut("Konto", row.konto);
    prov::scrambledFieldPut(table, "KtoBezeich", row.ktoBezeich);
    prov::scrambledFieldPut(table, "Bemerkung", row.bemerkung);
    table.fieldPut("UDatumNeu", row.created);
    table.commit();
    // The record number is the row's place in the table, not the voucher's id: id 9 in an empty
    // table gets record 1. It has to be read before the server closes.
    const std::uint32_t record = table.recNo();
    table.close();
    return record;
}

void StatementsTest::addAccount(int konto, std::string_view designation, bool main) const {
    dbf::DbServer table;
    if (!table.open(os::joinPath(data_, "ProvKto.dbf"), true))
        throw std::runtime_error("cannot open ProvKto.dbf");
    // Both index files are attached before the append so that they take in the new row's key; a
    // row added without them would be missing from lookups through them.
    table.setIndex(os::joinPath(data_, "ProvKto1.ntx"));
    table.setIndex(os::joinPath(data_, "ProvKto2.ntx"));
    table.append();
    table.fieldPut("Konto", konto);
    table.fieldPut("Bezeich", rt::Value(std::string(designation)));
    table.fieldPut("HauptKonto", main);
    table.commit();
    table.close();
}

void StatementsTest::addAgreement(std::string_view insurer, bool provision) const {
    dbf::DbServer table;
    if (!table.open(os::joinPath(data_, "ProvSG.dbf"), true))
        throw std::runtime_error("cannot open ProvSG.dbf");
    table.setIndex(os::joinPath(data_, "ProvSG_1.ntx"));
    table.append();
    table.fieldPut("Gesell", rt::Value(std::string(insurer)));
    table.fieldPut("Provision", provision);
    table.commit();
    table.close();
}

// Reads through a server of its own, so a test sees what is stored and not what a dialog still
// holds. An unopened table gives an empty value. The arguments stand in the opposite order to
// those of plainVoucherField.
rt::Value StatementsTest::voucherField(std::uint32_t record, std::string_view field) const {
    dbf::DbServer table;
    if (!table.open(os::joinPath(data_, "ProvGB.dbf"), true)) return {};
    table.goTo(record);
    rt::Value value = table.fieldGet(field);
    table.close();
    return value;
}

std::string StatementsTest::plainVoucherField(std::string_view field, std::uint32_t record) const {
    dbf::DbServer table;
    if (!table.open(os::joinPath(data_, "ProvGB.dbf"), true)) return {};
    table.goTo(record);
    std::string value = prov::plainFieldGet(table, field);
    table.close();
    return value;
}

std::uint32_t StatementsTest::voucherRows() const {
    dbf::DbServer table;
    if (!table.open(os::joinPath(data_, "ProvGB.dbf"), true)) return 0;
    const std::uint32_t count = table.countVisible();
    table.close();
    return count;
}

// A lock held elsewhere makes rlock fail for this second server, so true means the record was
// free. An unopened table is recorded as a failure of its own, apart from the false it returns.
bool StatementsTest::voucherLockable(std::uint32_t record) const {
    dbf::DbServer other;
    if (!other.open(dataFile("ProvGB.dbf"), true)) {
        ADD_FAILURE() << "cannot open ProvGB.dbf";
        return false;
    }
    const bool locked = other.rlock(record);
    other.close();
    return locked;
}

}  // namespace statementstest
