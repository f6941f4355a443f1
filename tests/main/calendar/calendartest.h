#pragma once
// Support for the calendar tests: a data folder of the test's own filled by the shared
// customer and calendar data builders (program and address-data folder at once), the clock at
// Tuesday 17 March 2026, a stand-in main window that keeps the list of registered windows, the
// calendar classes registered, and the calendar window opened through the class registry as
// the main window's DATEITERMIN opens it.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/shellhooks.h"
#include "platform/gui/shellwindow.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "tests/support/calendardata.h"
#include "tests/support/scratchfolder.h"

class DTATERMIN;
class QWidget;

namespace caltest {

class TestShell : public gui::ShellWindow, public fw::ShellHooks {
public:
    TestShell() : gui::ShellWindow(nullptr) {}
};

// A broker window as the calendar sees it: registered under its class name, counting the
// REFRESHNEU it is sent.
class BrokerWindowRecorder : public gui::Window {
public:
    explicit BrokerWindowRecorder(gui::Window* owner);
    ~BrokerWindowRecorder() override;
    static const gui::CommandTable& classCommands();
    const gui::CommandTable& commands() const override { return classCommands(); }
    void REFRESHNEU() { ++refreshed; }
    int refreshed = 0;
};

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the calendar window (build the data first when the test needs more than the empty
    // tables and six customers).
    DTATERMIN& open();
    void close();
    static void processEvents();

    std::string file(const std::string& name) const { return folder_ + name; }
    std::string customerField(const std::string& number, const std::string& field) const {
        return testdata::fieldOf(folder_, "Adressen.dbf", "ADRESSNR", number, field);
    }
    std::string brokerField(const std::string& number, const std::string& field) const {
        return testdata::fieldOf(folder_, "Vermitt.dbf", "VERMITTNR", number, field);
    }
    static rt::Date date(int year, int month, int day) { return rt::makeDate(year, month, day); }

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::string folder_;
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{9, 30, 0}};
    std::unique_ptr<TestShell> shell_;
    DTATERMIN* window_ = nullptr;

private:
    std::unique_ptr<rt::ScopedClock> clockGuard_;
};

}  // namespace caltest
