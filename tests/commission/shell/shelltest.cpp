// The shell tests' scratch folder, state reset and the stand-in windows of parts built elsewhere.

#include "shelltest.h"

#include <unistd.h>

#include <QApplication>

#include <fstream>
#include <stdexcept>

#include "commission/shell/loginrights.h"
#include "commission/shell/shellrights.h"
#include "commission/shell/shellvariables.h"
#include "framework/programnames.h"
#include "framework/commission/dtawindow.h"
#include "framework/globalstore.h"
#include "platform/os/paths.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/date.h"

namespace shelltest {

namespace {

class STANDIN : public fwc::DTAWINDOW {
public:
    // The table carries the given class name and refers to DTAWINDOW's commands, so this one class
    // can stand in for any window name.
    STANDIN(gui::Window* owner, const std::string& className)
        : fwc::DTAWINDOW(owner), table_(className, &fwc::DTAWINDOW::classCommands(), {}) {}
    const gui::CommandTable& commands() const override { return table_; }

private:
    gui::CommandTable table_;
};

}  // namespace

void CommissionShellTest::SetUp() {
    // Remembered before anything else, so that TearDown can return there even if the test changes
    // the current folder.
    previousFolder_ = fs::current_path();
    scratch_ = std::make_unique<testsupport::ScratchFolder>("prov", scratchUnder());
    folder_ = scratch_->string();
    fs::create_directories(folder_ / "Prov");
    // The clerk's own settings folder (win.ini, the confirmed places), apart from the office.
    settings_ = std::make_unique<testsupport::ScratchFolder>("prov-benutzer", scratchUnder());
    previousWindows_ = os::setWindowsFolder(settings_->string());
    prov::resetShellVariables();
    prov::setProgramFolder(folder_.string());
    // The executables lie in the test's own folder, so that a program built beside the test
    // programs does not count as installed.
    fw::setExecutableFolder((folder_ / "bin").string());
    prov::setRightsCheck({}, {});
    prov::resetLoginState();
    shell::resetGlobalStores();
    fw::clearServiceRegistry();
    dbf::dbSettings() = dbf::DbSettings{};
    desktopGuard_ = std::make_unique<os::ScopedDesktop>(desktop_);
}

void CommissionShellTest::TearDown() {
    // Runs first, so that windows waiting for deletion go while the registry, the stores and the
    // folders still exist.
    processEvents();
    desktopGuard_.reset();
    fw::clearServiceRegistry();
    shell::resetGlobalStores();
    prov::setRightsCheck({}, {});
    prov::resetShellVariables();
    fw::setExecutableFolder({});
    os::setWindowsFolder(previousWindows_);
    settings_.reset();
    std::error_code ec;
    // The error_code form keeps a failed return from throwing out of TearDown. Leaving comes
    // before the scratch folder is dropped, as the current folder may lie inside it.
    fs::current_path(previousFolder_, ec);
    scratch_.reset();
}

void CommissionShellTest::writeFile(const std::string& path,
                                    const std::vector<std::string>& lines) const {
    // Binary mode keeps the line ends exactly as written. Every line gets one, the last too, so a
    // list holding one empty string gives a file of two bytes.
    std::ofstream out(path, std::ios::binary);
    for (const auto& line : lines) out << line << "\r\n";
}

void CommissionShellTest::processEvents() {
    for (int i = 0; i < 3; ++i) {
        // Deferred deletions are sent explicitly because processEvents alone leaves them pending
        // when no event loop is running. The rounds repeat since a deletion can post further
        // events.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

void CommissionShellTest::registerCountingRoutines(const std::vector<std::string>& names) {
    // The routines count into this fixture through the captured pointer; TearDown clears the
    // registry before the fixture goes.
    for (const std::string& name : names)
        fw::registerRoutine(name, [this, name](gui::Window&) { ++routineRuns_[name]; });
}

void registerStandInWindow(std::string_view className, std::vector<gui::Window*>* made,
                           std::vector<std::vector<rt::Value>>* arguments) {
    // Copied because the factory runs later, when the text behind the view may be gone. The two
    // lists are kept as plain pointers: they may be null, but otherwise must live as long as
    // windows can still be made.
    const std::string name(className);
    fw::registerWindowClass(className,
                            [name, made, arguments](gui::Window& owner, const fw::Arguments& args) {
                                auto* window = new STANDIN(&owner, name);
                                // The window frees itself, so a pointer in made can outlast its
                                // window; count the entries rather than follow them after a close.
                                window->deleteWhenDestroyed();
                                if (made != nullptr) made->push_back(window);
                                if (arguments != nullptr) arguments->push_back(args);
                                return window;
                            });
}

void makeTable(const std::string& path, const std::vector<std::pair<std::string, rt::Value>>& row,
               const std::vector<std::tuple<std::string, char, int, int>>& fields) {
    std::vector<dbf::FieldSpec> specs;
    specs.reserve(fields.size());
    for (const auto& [name, type, length, decimals] : fields)
        specs.push_back({name, type, std::uint16_t(length), std::uint8_t(decimals)});
    // A failed ASSERT leaves only this function; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(dbf::DbServer::create(path, specs));
    dbf::DbServer table;
    ASSERT_TRUE(table.open(path, false));
    ASSERT_TRUE(table.append());
    for (const auto& [name, value] : row) ASSERT_TRUE(table.fieldPut(name, value));
    table.commit();
    table.close();
}

rt::Value fieldOf(const std::string& path, std::string_view field, std::uint32_t recno) {
    dbf::DbServer table;
    // A table that cannot be opened gives an empty value instead of a test failure, so callers
    // check the file's existence first where that matters.
    if (!table.open(path, true)) return {};
    table.goTo(recno);
    rt::Value value = table.fieldGet(field);
    table.close();
    return value;
}

}  // namespace shelltest
