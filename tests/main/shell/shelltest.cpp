// The shell tests' scene: a fresh program folder, program-wide state put back, stand-in windows.
#include "shelltest.h"

#include <unistd.h>

#include <QApplication>

#include <fstream>
#include <stdexcept>

#include "framework/gatewait.h"
#include "framework/shellhooks.h"
#include "main/shell/globalstore.h"
#include "main/shell/programnames.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace shelltest {

void ShellTest::SetUp() {
    previousFolder_ = fs::current_path();
    scratch_ = std::make_unique<testsupport::ScratchFolder>("s1", scratchUnder());
    folder_ = scratch_->string();
    fs::create_directories(folder_ / "windows");
    fs::create_directories(folder_ / "bin");
    os::setWindowsFolder((folder_ / "windows").string());
    shell::setExecutableFolder((folder_ / "bin").string());
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    shell::clearServiceRegistry();
    dbf::dbSettings() = dbf::DbSettings{};
    desktopGuard_ = std::make_unique<os::ScopedDesktop>(desktop_);
}

void ShellTest::TearDown() {
    // Deferred deletes run first, while the desktop guard and the registry are still in place for
    // the windows going away.
    processEvents();
    desktopGuard_.reset();
    shell::clearServiceRegistry();
    shell::resetGlobalStores();
    shell::resetProgramVariables();
    shell::setExecutableFolder({});
    os::setWindowsFolder({});
    std::error_code ec;
    // With the error code a failed change of folder does not throw; the process leaves the scratch
    // folder before that object is dropped.
    fs::current_path(previousFolder_, ec);
    scratch_.reset();
}

void ShellTest::writeIni(std::string_view name, const std::vector<std::string>& lines) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    for (const auto& line : lines) out << line << "\r\n";
}

void ShellTest::processEvents() {
    // Qt's processEvents leaves deferred deletes alone outside a running loop, so they are sent
    // explicitly; later rounds pick up what earlier ones posted.
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // Then the program's loop would go idle: the batch of reads it ran ends.
    fw::endReadBatch();
}

StandInWindow::StandInWindow(gui::Window& owner, std::string_view name,
                             std::vector<rt::Value> arguments)
    : gui::Window(&owner),
      table_(name, &gui::Window::classCommands(),
             {{"REFRESHSUCHE",
               [](gui::Window& w) { ++static_cast<StandInWindow&>(w).refreshCount_; }}}),
      arguments_(std::move(arguments)) {
    if (auto* hooks = fw::shellHooks(&owner)) {
        hooks->REGISTERCHILD(this);
        registered_ = true;
    }
}

StandInWindow::~StandInWindow() {
    unregister();
}

// Reached from destroy and again from the destructor; the flag drops before the call, so the owner
// is told once.
void StandInWindow::unregister() {
    if (!registered_) return;
    registered_ = false;
    if (auto* hooks = fw::shellHooks(owner())) hooks->UNREGISTERCHILD(this);
}

void StandInWindow::destroy() {
    unregister();
    gui::Window::destroy();
}

void registerStandIn(std::string_view name, std::vector<StandInWindow*>* made) {
    // The maker runs later, when the viewed name may be gone, so it captures a string of its own.
    const std::string className(name);
    shell::registerWindowClass(
        name, [className, made](gui::Window& owner, const shell::Arguments& arguments) {
            auto* window = new StandInWindow(owner, className, arguments);
            window->deleteWhenDestroyed();
            if (made != nullptr) made->push_back(window);
            return window;
        });
}

rt::Value firstRecordField(const std::string& table, std::string_view field) {
    dbf::DbServer server;
    if (!server.open(table, true)) return {};
    server.goTop();
    rt::Value value = server.fieldGet(field);
    server.close();
    return value;
}

// A failed ASSERT only leaves this helper: the test is marked failed, but its caller runs on. The
// shared open is why the record is locked before the write.
void setFirstRecordField(const std::string& table, std::string_view field, const rt::Value& value) {
    dbf::DbServer server;
    ASSERT_TRUE(server.open(table, true));
    server.goTop();
    ASSERT_TRUE(server.rlock(server.recNo()));
    ASSERT_TRUE(server.fieldPut(field, value));
    server.commit();
    server.close();
}

std::vector<std::string> texts(const rt::Value& array) {
    std::vector<std::string> result;
    if (!array.isArray()) return result;
    for (const auto& v : *array.asArray()) result.push_back(v.asString());
    return result;
}

}  // namespace shelltest
