// What the program registers at start: every page class a tab list of the program names can be
// made, so that no tab stays an empty placeholder.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/dbowner.h"
#include "framework/dtawindow.h"
#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "main/shell/app.h"
#include "main/shell/programclasses.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/tabcontrol.h"
#include "shelltest.h"

namespace {

// A data window of the broker window's class over its table, as the broker window lists its
// pages.
class BrokerWindow : public fw::DTAWINDOW, public fw::DbOwner {
public:
    BrokerWindow(gui::Window& main, dbf::DbServer& brokers) : fw::DTAWINDOW(&main), db_(brokers) {
        tabs = static_cast<fw::TABSTANDARD*>(
            &addControl(std::make_unique<fw::TABSTANDARD>(*this, 100, "TABCONTROL")));
    }
    dbf::DbServer* DB() const override { return &db_; }
    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table = gui::CommandTable::of<BrokerWindow>(
            "DTAVERMITTLER", &fw::DTAWINDOW::classCommands(), {});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }
    fw::TABSTANDARD* tabs;

private:
    dbf::DbServer& db_;
};

class ProgramClassesTest : public shelltest::ShellTest {
protected:
    void TearDown() override {
        app_.reset();
        ShellTest::TearDown();
    }
    // The program's start on a fresh folder: its registrations, then the first start, which
    // builds every table the windows open.
    WINSHELL& start() {
        shell::registerProgramClasses();
        app_ = std::make_unique<APP>(folder().string());
        app_->startUp();
        return app_->openMainWindow();
    }
    std::unique_ptr<APP> app_;
};

// TABBROWSER, the column view that the customer, broker and insurer windows list among their
// pages, was never registered: its tab stayed an empty placeholder.
TEST_F(ProgramClassesTest, TheColumnViewRowOfTheDataWindowsMakesItsPage) {
    gui::test::ModalScript script;
    WINSHELL& main = start();
    dbf::DbServer brokers;
    ASSERT_TRUE(brokers.open(file("Vermitt.dbf")));
    BrokerWindow window(main, brokers);
    window.ADDTABPAGES(*window.tabs, {{"TABBROWSER", " ", 2, "Spaltendarstellung"}});
    auto* page = dynamic_cast<fw::TABBROWSER*>(window.tabs->GETPAGESYM("TABBROWSER"));
    ASSERT_NE(page, nullptr) << "the tab shows no column view";
    EXPECT_EQ(page->server(), &brokers);
    window.destroy();
    brokers.close();
}

// Every tab of every window the program registers names a page the program can make: a tab of
// the framework's tab control a registered page class, a tab of a plain tab control a page of
// its own.
TEST_F(ProgramClassesTest, EveryTabOfEveryRegisteredWindowNamesAPageItCanMake) {
    gui::test::ModalScript script;
    WINSHELL& main = start();
    const std::vector<std::string> classes = shell::registeredWindowClasses();
    ASSERT_FALSE(classes.empty());
    for (const std::string& name : classes) {
        SCOPED_TRACE(name);
        gui::Window* window = main.FINDCHILDCLASS(name);
        if (window == nullptr) window = shell::createWindow(name, main);
        ASSERT_NE(window, nullptr);
        for (gui::Control* control : window->controls()) {
            auto* tabs = dynamic_cast<gui::TabControl*>(control);
            if (tabs == nullptr) continue;
            const bool byClass = dynamic_cast<fw::TABSTANDARD*>(tabs) != nullptr;
            for (int i = 0; i < tabs->tabCount(); ++i) {
                const std::string symbol = tabs->tabSymbol(i);
                if (byClass) {
                    EXPECT_TRUE(fw::isPageClassRegistered(symbol)) << symbol;
                } else {
                    EXPECT_NE(tabs->pageAt(i), nullptr) << symbol;
                }
            }
        }
        window->destroy();
        processEvents();
    }
}

}  // namespace
