// The calendar tests' fixture: a filled data folder, a fixed clock, a stand-in main window.
#include "tests/main/calendar/calendartest.h"

#include <QApplication>

#include <filesystem>

#include "main/calendar/calendarclasses.h"
#include "main/calendar/dtatermin.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "tests/support/customerdata.h"

namespace caltest {

// Registers with the shell hooks found through the owner; without hooks the window simply stays
// unregistered.
BrokerWindowRecorder::BrokerWindowRecorder(gui::Window* owner) : gui::Window(owner) {
    if (fw::ShellHooks* hooks = fw::shellHooks(owner)) hooks->REGISTERCHILD(this);
}

BrokerWindowRecorder::~BrokerWindowRecorder() {
    // This body runs before the gui::Window base is destroyed, so owner() can still be asked for
    // the hooks.
    if (fw::ShellHooks* hooks = fw::shellHooks(owner())) hooks->UNREGISTERCHILD(this);
}

// The table carries the class name DTAVERMITTLER, so REFRESHNEU is offered under the broker
// window's name, on top of the base window's commands.
const gui::CommandTable& BrokerWindowRecorder::classCommands() {
    static const gui::CommandTable table = gui::CommandTable::of<BrokerWindowRecorder>(
        "DTAVERMITTLER", &gui::Window::classCommands(),
        {{"REFRESHNEU", &BrokerWindowRecorder::REFRESHNEU}});
    return table;
}

void CalendarTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("cal");
    const std::filesystem::path& dir = scratch_->path();
    folder_ = dir.string() + "/";
    clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
    testdata::buildCustomerData(folder_, {.customers = 6});
    testdata::buildCalendarData(folder_);
    shell::resetGlobalStores();
    shell::clearServiceRegistry();
    PROGRAMMPFAD = folder_;
    DATENPFAD = folder_;
    // Must follow clearServiceRegistry(), which would wipe these registrations; open() creates its
    // window by class name.
    calendar::registerCalendarClasses();
    shell_ = std::make_unique<TestShell>();
}

// Takes things down in reverse: the window, then the shell, each followed by its pending events,
// then the global state. The clock and the folder go last, since windows may use them until they
// are destroyed.
void CalendarTest::TearDown() {
    close();
    processEvents();
    shell_.reset();
    processEvents();
    shell::clearServiceRegistry();
    shell::resetGlobalStores();
    shell::resetProgramVariables();
    clockGuard_.reset();
    scratch_.reset();
}

DTATERMIN& CalendarTest::open() {
    shell_->show();
    gui::Window* w = shell::createWindow("DTATERMIN", *shell_);
    window_ = dynamic_cast<DTATERMIN*>(w);
    EXPECT_NE(window_, nullptr);
    window_->show();
    return *window_;
}

// Does nothing without an open window, so a test may close it itself before TearDown() calls this
// again.
void CalendarTest::close() {
    if (window_ == nullptr) return;
    window_->FENSTERSCHLIESSEN();
    // Cleared before the events run, because a deferred delete may free the window there.
    window_ = nullptr;
    processEvents();
}

// processEvents() alone leaves deleteLater() requests pending here, so they are sent explicitly.
// Three rounds catch events that earlier ones post.
void CalendarTest::processEvents() {
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

}  // namespace caltest
