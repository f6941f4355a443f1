// The insurer window tests' fixture: a filled data folder, own insurers and agency rows.
#include "tests/main/insurers/insurertest.h"

#include <QApplication>

#include <filesystem>

#include "framework/editclasses.h"
#include "framework/programpictures.h"
#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "main/insurers/dtagesell.h"
#include "main/insurers/insurerclasses.h"
#include "main/insurers/insurerpages.h"
#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "tests/support/customerdata.h"

namespace instest {

// Prepares folders, settings and classes only; no table exists until the test calls build.
void InsurerTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("ins");
    const std::filesystem::path& dir = scratch_->path();
    // The closing slash matters, because file names are simply appended to this string.
    folder_ = dir.string() + "/";
    // The resets come before the paths are set, otherwise they would wipe them again.
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    PROGRAMMPFAD = folder_;
    DATENPFAD = folder_;
    GETSETGLOBAL("GESELLSCHAFT", "");
    GETSETGLOBAL("PATHTEXTE", folder_ + "Texte/");
    // A switch shared by the whole process, so it is put to a known state here and again in
    // TearDown.
    insurers::contractInfoSwitch() = false;
    clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
    fw::registerFrameworkPictures();
    fw::registerTabStandard();
    fw::registerEditClasses();
    fw::registerTabBrowser();
    insurers::registerInsurerClasses();
}

// The window goes first, while its folder and the program variables still stand, and pending
// events are worked off. The scratch folder goes last.
void InsurerTest::TearDown() {
    closeWindow();
    QApplication::processEvents();
    clockGuard_.reset();
    insurers::contractInfoSwitch() = false;
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    scratch_.reset();
}

// An ASSERT that fails in here leaves only this function; the test records the failure but runs
// on. With no own insurers given, GesellEi.dbf is made and stays empty.
void InsurerTest::build(int contracts, const std::vector<OwnInsurer>& own) {
    testdata::buildCustomerData(folder_, {12});
    testdata::ContractDataSpec spec;
    spec.contracts = contracts;
    // Has to match the 12 customers built above, since the contracts are made for that many.
    spec.customers = 12;
    spec.dependents = false;
    testdata::buildContractData(folder_, spec);
    schema::BuildContext ctx;
    ctx.programFolder = folder_;
    ctx.addressFolder = folder_;
    schema::GESELLEIDBF(ctx, "Voll");
    schema::TABTITELDBF(ctx, "Voll");
    dbf::DbServer table;
    ASSERT_TRUE(table.open(folder_ + "GesellEi.dbf", false));
    // With the index open, the appended rows are entered in it as well.
    table.setIndex(folder_ + "GesellEi.ntx");
    for (const OwnInsurer& o : own) {
        ASSERT_TRUE(table.append());
        table.fieldPut("GESNR", rt::Value(o.gesnr));
        table.fieldPut("GKURZ", rt::Value(o.gkurz));
        table.fieldPut("GESELL", rt::Value(o.gesell));
        table.fieldPut("SPARTE", rt::Value(o.sparte));
        table.fieldPut("EIGENE", rt::Value(true));
    }
    ASSERT_TRUE(table.commit());
    table.close();
}

// The fixture owns the window and keeps just one pointer, so call closeWindow before opening
// another.
DTAGESELL& InsurerTest::openWindow(const rt::Value& page) {
    window_ = new DTAGESELL(nullptr, page);
    window_->show();
    return *window_;
}

// May be called repeatedly: a test can close the window itself, and TearDown then finds nothing to
// do.
void InsurerTest::closeWindow() {
    if (window_ == nullptr) return;
    window_->destroy();
    delete window_;
    window_ = nullptr;
}

std::vector<std::string> InsurerTest::column(const char* table, const char* field) const {
    std::vector<std::string> values;
    dbf::DbServer t;
    // A table that can't be opened looks the same to the caller as an empty one.
    if (!t.open(folder_ + table, true, true)) return values;
    for (t.goTop(); !t.eof(); t.skip(1)) values.push_back(rt::trim(t.fieldGet(field).asString()));
    t.close();
    return values;
}

std::string InsurerTest::agency(const std::string& gesell, const std::string& sparte,
                                const char* field) const {
    dbf::DbServer t;
    if (!t.open(folder_ + "GesellA.dbf", true, true)) return "(no GesellA.dbf)";
    // The bracketed texts tell a missing table or record apart from an empty field, which gives
    // "".
    std::string value = "(no record)";
    for (t.goTop(); !t.eof(); t.skip(1)) {
        // Both parts are compared whole after trimming, and the first match in record order wins.
        if (rt::trim(t.fieldGet("GESELL").asString()) == gesell &&
            rt::trim(t.fieldGet("SPARTE").asString()) == sparte) {
            const rt::Value v = t.fieldGet(field);
            // Text loses only its trailing blanks; every other value is read as a logical and
            // given as "T" or "F".
            value = v.isString() ? rt::rtrim(v.asString()) : v.asLogic() ? "T" : "F";
            break;
        }
    }
    t.close();
    return value;
}

void InsurerTest::addAgency(const std::vector<std::pair<std::string, rt::Value>>& fields) const {
    dbf::DbServer t;
    ASSERT_TRUE(t.open(folder_ + "GesellA.dbf", false));
    // Both indexes are opened before the append, so a later seek through either one finds the new
    // row.
    t.setIndex(folder_ + "GesellA.ntx");
    t.setIndex(folder_ + "GesellA2.ntx");
    ASSERT_TRUE(t.append());
    for (const auto& [name, value] : fields) t.fieldPut(name, value);
    ASSERT_TRUE(t.commit());
    t.close();
}

}  // namespace instest
