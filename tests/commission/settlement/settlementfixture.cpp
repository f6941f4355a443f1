// The settlement tests' scratch folder and writers of agreements, vouchers and allocation lines.

#include "settlementfixture.h"

#include <unistd.h>

#include <QApplication>

#include <stdexcept>

#include "commission/masterdata/mastertables.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/shellvariables.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"
#include "tests/support/commissiondata.h"

namespace settlementtest {

namespace {

// Gives each test its own program folder with freshly made tables, a fixed date and known global
// state, and writes the rows the tests ask for. SetUp fills folder_ and data_, on which the other
// methods build their paths, so none of them works before it. The writers open a server of their
// own, commit and let it go, so a row is stored before the test opens the table itself. A failed
// step throws through require(), which ends the test there instead of letting it go on with
// incomplete data.
void require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("settlement fixture: " + what);
}

}  // namespace

void SettlementTest::SetUp() {
    // Kept so that TearDown can go back there if a test changes the current folder.
    previousFolder_ = std::filesystem::current_path();
    scratch_ = std::make_unique<testsupport::ScratchFolder>("abr");
    folder_ = scratch_->string() + "/";
    // Settings, registry, global stores and shell variables are shared by the whole process, so
    // whatever an earlier test left in them is cleared. The program folder, user and rights are
    // set after these resets, not before.
    dbf::dbSettings() = dbf::DbSettings{};
    fw::clearServiceRegistry();
    shell::resetGlobalStores();
    prov::resetShellVariables();
    prov::setProgramFolder(folder_);
    data_ = testdata::buildCommissionData(folder_);
    schema::BuildContext ctx;
    ctx.programFolder = folder_;
    ctx.addressFolder = folder_;
    // Makes the Vermitt.dbf that addBroker opens later.
    schema::VERMITTDBF(ctx, "Voll");
    // An installation's firm settings, so that letters have their sender.
    setFirm("Kranz Versicherungsmakler", "Hauptstraße 1", "10115", "Berlin");
    ADDGLOBAL("USERNAME", rt::Value("PRUEFER"));
    prov::ISTADMINISTRATOR = true;
    prov::RECHTELISTE.clear();
    clock_ = std::make_unique<rt::FixedClock>(today(), rt::TimeOfDay{});
    // The guard refers to the clock held by clock_, so the clock has to outlive it. The members
    // are declared in that order for the same reason.
    clockGuard_ = std::make_unique<rt::ScopedClock>(*clock_);
    desktopGuard_ = std::make_unique<os::ScopedDesktop>(desktop_);
}

void SettlementTest::TearDown() {
    // Runs first, so that objects awaiting deletion go while the clock, desktop and global stores
    // are still in place.
    processEvents();
    desktopGuard_.reset();
    clockGuard_.reset();
    prov::ISTADMINISTRATOR = false;
    prov::RECHTELISTE.clear();
    fw::clearServiceRegistry();
    shell::resetGlobalStores();
    prov::resetShellVariables();
    std::error_code ec;
    // The process leaves the scratch folder before scratch_ is released. With the error code the
    // call does not throw, so the release happens even if the old folder cannot be entered.
    std::filesystem::current_path(previousFolder_, ec);
    scratch_.reset();
}

void SettlementTest::openTable(dbf::DbServer& server, const std::string& file) const {
    require(prov::openMasterTable(server, data_, file), "open " + file);
}

// Appends without looking for an existing row, and stores the broker exactly as given. Tests can
// thus create two agreements that differ only in case or trailing blanks.
void SettlementTest::addAgreement(const std::string& broker, bool provision, double percent,
                                  double cap, double balance) const {
    dbf::DbServer t;
    openTable(t, "ProvSV.dbf");
    require(t.append(), "agreement");
    t.fieldPut("Vermittler", rt::Value(broker));
    t.fieldPut("Provision", rt::Value(provision));
    t.fieldPut("Schema", rt::Value("Schema 1"));
    t.fieldPut("StornoRes", rt::Value(percent));
    t.fieldPut("StornoMax", rt::Value(cap));
    t.fieldPut("StornoKto", rt::Value(balance));
    require(t.commit(), "agreement");
}

void SettlementTest::addVoucher(int id, rt::Date paidOn) const {
    dbf::DbServer t;
    openTable(t, "ProvGB.dbf");
    require(t.append(), "voucher");
    t.fieldPut("BelegID", rt::Value(id));
    // Runs against BelegID: voucher 1 gets 9999998 and voucher 2 gets 9999997, so ascending order
    // of this field puts the highest number first.
    t.fieldPut("AbsBelegID", rt::Value(9999999 - id));
    t.fieldPut("ZahlDatum", rt::Value(paidOn));
    require(t.commit(), "voucher");
}

// Commits line by line, and record numbers follow the order of the vector. An empty vector writes
// nothing and returns 0, which is no valid record number.
std::uint32_t SettlementTest::addLines(const std::vector<Line>& lines) const {
    dbf::DbServer t;
    openTable(t, "TabProZ.dbf");
    std::uint32_t first = 0;
    for (const Line& l : lines) {
        require(t.append(), "line");
        if (first == 0) first = t.recNo();
        t.fieldPut("AbrechID", rt::Value(l.abrechId));
        // Offset by 100 so that it never equals the line's own record number.
        t.fieldPut("VRecord", rt::Value(t.recNo() + 100));
        t.fieldPut("BelegID", rt::Value(l.voucher));
        t.fieldPut("Adressnr", rt::Value("A" + std::to_string(t.recNo())));
        t.fieldPut("Nname", rt::Value(l.name));
        t.fieldPut("Verssparte", rt::Value(l.line));
        t.fieldPut("Gesell", rt::Value("Versicherer 1"));
        t.fieldPut("Vermittler", rt::Value(l.broker));
        t.fieldPut("VProvP", rt::Value(l.percent));
        t.fieldPut("VProvW", rt::Value(l.commission));
        t.fieldPut("BewSumme", rt::Value(l.bewSumme));
        t.fieldPut("Netto", rt::Value(l.netto));
        t.fieldPut("Zahlung", rt::Value(l.zahlung));
        t.fieldPut("Beginn", rt::Value(rt::Date::fromYmd(2025, 1, 1)));
        require(t.commit(), "line");
    }
    return first;
}

void SettlementTest::addSettlement(int id, const std::string& broker, int number) const {
    dbf::DbServer t;
    openTable(t, "TabProA.dbf");
    require(t.append(), "settlement");
    t.fieldPut("AbrechID", rt::Value(id));
    t.fieldPut("AbrNummer", rt::Value(number));
    // The id doubles as the day of January, so only 1 to 31 name a real date. Id 3 gives 3
    // January, a payout of 30 and XAbrechID 9999996.
    t.fieldPut("AbrDatum", rt::Value(rt::Date::fromYmd(2026, 1, id)));
    t.fieldPut("Vermittler", rt::Value(broker));
    t.fieldPut("Auszahl", rt::Value(10.0 * id));
    t.fieldPut("XAbrechID", rt::Value(9999999 - id));
    require(t.commit(), "settlement");
}

// Has the table made by its creator and then overwrites the first record instead of appending one,
// so it depends on the creator leaving a record there. SetUp calls it once folder_ is set.
void SettlementTest::setFirm(const std::string& name, const std::string& street,
                             const std::string& postcode, const std::string& town) const {
    schema::BuildContext ctx;
    ctx.programFolder = folder_;
    ctx.addressFolder = folder_;
    schema::STEUERDBF(ctx, "Voll");
    dbf::DbServer t;
    require(t.open(folder_ + "Steuer.dbf", true), "Steuer.dbf");
    t.goTop();
    require(!t.eof(), "Steuer.dbf record");
    t.fieldPut("Zeile1", rt::Value(name));
    t.fieldPut("Strasse", rt::Value(street));
    t.fieldPut("PLZ", rt::Value(postcode));
    t.fieldPut("Ort", rt::Value(town));
    require(t.commit(), "Steuer.dbf");
}

void SettlementTest::addBroker(
    const std::vector<std::pair<std::string, std::string>>& fields) const {
    dbf::DbServer t;
    require(t.open(folder_ + "Vermitt.dbf", true), "Vermitt.dbf");
    // All three indexes are opened before the append, because an index that is not open would not
    // receive the new record.
    for (const char* index : {"Vermitt.ntx", "Vermitt2.ntx", "Vermitt3.ntx"})
        require(t.setIndex(folder_ + index), "Vermitt index");
    require(t.append(), "broker");
    for (const auto& [name, value] : fields) t.fieldPut(name, rt::Value(value));
    require(t.commit(), "broker");
}

// Reads through a fresh server without an index, so the record number addresses the row directly
// and the test's own servers keep their position.
rt::Value SettlementTest::field(const std::string& file, std::uint32_t record,
                                const std::string& name) const {
    dbf::DbServer t;
    require(t.open(data_ + file, true), "open " + file);
    t.goTo(record);
    rt::Value value = t.fieldGet(name);
    if (value.isString()) value = rt::Value(rt::rtrim(value.asString()));
    return value;
}

int SettlementTest::visibleRows(const std::string& file) const {
    dbf::DbServer t;
    require(t.open(data_ + file, true), "open " + file);
    return static_cast<int>(t.countVisible());
}

// Qt does not carry out deleteLater() in a plain processEvents() call, so those events are sent
// explicitly. Handling one event can post others, hence several rounds.
void SettlementTest::processEvents() {
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

}  // namespace settlementtest
