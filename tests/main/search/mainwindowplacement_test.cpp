// The main program's windows in a small main window: the customer, insurer and broker windows,
// the word processor and a list's preview open inside its area, and closing a window the user
// opened from another brings that one back, not the start window.

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "main/brokers/brokerclasses.h"
#include "main/contracts/contractclasses.h"
#include "main/customers/customerclasses.h"
#include "main/customers/dtaadress.h"
#include "main/documents/documentclasses.h"
#include "main/insurers/insurerclasses.h"
#include "main/lines/lineclasses.h"
#include "main/reports/reportclasses.h"
#include "main/search/searchclasses.h"
#include "main/shell/app.h"
#include "main/shell/globalstore.h"
#include "main/shell/programclasses.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/os/paths.h"
#include "platform/os/recordingdesktop.h"
#include "platform/report/previewwindow.h"
#include "tests/support/customerdata.h"
#include "tests/support/placement.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/screenshot.h"

namespace {

namespace fs = std::filesystem;

// Starts the whole program afresh for each test in a scratch folder, gives its main window a
// chosen size and checks where child windows land and which one is active after a close. SetUp
// resets the process-wide state and builds the customer data, start() registers the window classes
// and opens the main window, and childOfClass() finds the children that the menu methods opened. A
// test calls start() once, and registers the expected boxes and dialogs before the call that
// raises them. TearDown undoes the set-up even when an ASSERT has ended the test early.
class MainWindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Remembered before anything else runs, so that TearDown can return to it whatever the
        // test does to the current folder.
        previous_ = fs::current_path();
        scratch_ = std::make_unique<testsupport::ScratchFolder>("place");
        folder_ = scratch_->path() / "Tarvik";
        fs::create_directories(folder_ / "windows");
        fs::create_directories(folder_ / "bin");
        os::setWindowsFolder((folder_ / "windows").string());
        shell::setExecutableFolder((folder_ / "bin").string());
        // These stores belong to the process, not to the fixture. They are emptied here as well as
        // in TearDown, so a test does not depend on what ran before it in the same process.
        shell::resetProgramVariables();
        shell::resetGlobalStores();
        shell::clearServiceRegistry();
        dbf::dbSettings() = dbf::DbSettings{};
        desktopGuard_ = std::make_unique<os::ScopedDesktop>(desktop_);
        testdata::buildCustomerData(folder_.string() + "/", {12, false});
    }
    void TearDown() override {
        // The program goes first, while the desktop, the stores and the data folder it was started
        // with still exist.
        app_.reset();
        // Deferred deletions need the explicit sendPostedEvents, because processEvents alone need
        // not carry them out. Destroying one object can queue the deletion of another, hence
        // several rounds.
        for (int i = 0; i < 3; ++i) {
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
        desktopGuard_.reset();
        shell::clearServiceRegistry();
        shell::resetGlobalStores();
        shell::resetProgramVariables();
        shell::setExecutableFolder({});
        os::setWindowsFolder({});
        // With an error code, current_path reports failure without throwing, so the scratch folder
        // below is still released. Leaving that folder first matters because some systems refuse
        // to remove the current folder.
        std::error_code ec;
        fs::current_path(previous_, ec);
        scratch_.reset();
    }
    // The program as main() starts it, its main window of the size given.
    WINSHELL& start(gui::Size mainSize = {900, 580}) {
        // Registration comes before startUp() and openMainWindow(), so the classes are known by
        // the time the program runs.
        shell::registerProgramClasses();
        customers::registerCustomerClasses();
        contracts::registerContractClasses();
        documents::registerDocumentClasses();
        insurers::registerInsurerClasses();
        lines::registerLineClasses();
        reports::registerReportClasses();
        brokers::registerBrokerClasses();
        search::registerSearchClasses();
        app_ = std::make_unique<APP>(folder_.string());
        app_->startUp();
        WINSHELL& main = app_->openMainWindow();
        main.show(gui::ShowState::Normal);
        // The size is set after showing the window, and the events are then processed so that the
        // layout has settled before a test opens children.
        main.setSize(mainSize);
        QApplication::processEvents();
        return main;
    }
    template <class W = gui::Window>
    static W* childOfClass(WINSHELL& main, const char* className) {
        for (gui::Window* w : main.mdiChildren())
            if (w->isA(className)) return dynamic_cast<W*>(w);
        return nullptr;
    }

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    fs::path folder_;
    fs::path previous_;
    // Declared before its guard: members are destroyed in reverse order, so the desktop outlives
    // the guard that refers to it.
    os::RecordingDesktop desktop_;
    std::unique_ptr<os::ScopedDesktop> desktopGuard_;
    std::unique_ptr<APP> app_;
};

TEST_F(MainWindowPlacementTest, WindowsOpenInsideTheMainWindow) {
    gui::test::ModalScript script;
    WINSHELL& main = start();
    struct Case {
        const char* className;
        void (WINSHELL::*open)();
    };
    // The windows stay open from one round to the next, so the later ones, and the word processor
    // after them, are placed in an area that already holds others.
    for (const Case& c : {Case{"DTAADRESS", &WINSHELL::DATEIADRESSEN},
                          Case{"DTAGESELL", &WINSHELL::DATEIGESELLSCHAFTEN},
                          Case{"DTAVERMITTLER", &WINSHELL::DATEIVERMITTLER}}) {
        SCOPED_TRACE(c.className);
        (main.*c.open)();
        QApplication::processEvents();
        gui::Window* w = childOfClass(main, c.className);
        ASSERT_NE(w, nullptr);
        testsupport::expectInsideItsArea(*w);
        testsupport::screenshot(main, std::string("main_window_small_") + c.className);
    }

    // The answer is registered first because the box comes up while DATEINEU() is still running.
    script.expectBox(gui::BoxAnswer::Ok, "Textvorlage");
    main.DATEINEU();
    QApplication::processEvents();
    gui::Window* editor = childOfClass(main, "RTFEDITOR");
    ASSERT_NE(editor, nullptr);
    testsupport::expectInsideItsArea(*editor);

    // A list's preview from the customer window.
    auto* customers = childOfClass<DTAADRESS>(main, "DTAADRESS");
    ASSERT_NE(customers, nullptr);
    customers->toTop();
    // The checks on the preview sit in a callback. Without this flag the test would pass even if
    // no preview ever opened.
    bool previewed = false;
    // Must be in place before DATENSATZDRUCKEN() below, and stays in force until the end of the
    // test. The callback closes the preview itself.
    report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& preview) {
        previewed = true;
        testsupport::expectInsideItsArea(preview);
        testsupport::screenshot(main, "main_window_small_preview");
        preview.close();
    });
    script.expectDialog("Druckauswahl Interessenten und Kunden", [](gui::DialogWindow& d) {
        d.control<gui::CheckBox>("CHKLISTE")->click();
        d.control<gui::PushButton>("PSHPREVIEW")->click();
    });
    customers->DATENSATZDRUCKEN();
    EXPECT_TRUE(previewed);
}

// The word processor opens 640 pixels wide: in a narrower main window it is made as wide as
// the main window's area instead of reaching beyond its right edge.
TEST_F(MainWindowPlacementTest, AWordProcessorWiderThanTheMainWindowIsMadeToFit) {
    gui::test::ModalScript script;
    // 560 is less than the editor's 640, so the editor fits only if its width is reduced.
    WINSHELL& main = start({560, 520});
    script.expectBox(gui::BoxAnswer::Ok, "Textvorlage");
    main.DATEINEU();
    QApplication::processEvents();
    gui::Window* editor = childOfClass(main, "RTFEDITOR");
    ASSERT_NE(editor, nullptr);
    testsupport::expectInsideItsArea(*editor);
    testsupport::screenshot(main, "main_window_narrow_word_processor");
}

// A main window smaller than a window of fixed size: the window cannot shrink, so it stands at
// the top-left corner, its caption and close box within reach.
TEST_F(MainWindowPlacementTest, AFixedWindowLargerThanTheMainWindowStandsAtItsCorner) {
    gui::test::ModalScript script;
    WINSHELL& main = start({640, 420});
    main.DATEIADRESSEN();
    QApplication::processEvents();
    gui::Window* w = childOfClass(main, "DTAADRESS");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->origin(), (gui::Point{0, 0}));
}

TEST_F(MainWindowPlacementTest, ClosingAWindowReturnsToTheOneTheUserCameFrom) {
    gui::test::ModalScript script;
    WINSHELL& main = start();
    main.DATEIADRESSEN();
    main.DATEIGESELLSCHAFTEN();
    QApplication::processEvents();
    auto* customers = childOfClass(main, "DTAADRESS");
    auto* insurers = childOfClass(main, "DTAGESELL");
    ASSERT_NE(customers, nullptr);
    ASSERT_NE(insurers, nullptr);

    // Back to the customer window, and from there a new text.
    customers->toTop();
    QApplication::processEvents();
    // A precondition for the rest: the new text has to be opened from the customer window,
    // although the insurer window was opened last.
    ASSERT_EQ(main.activeChild(), customers);
    script.expectBox(gui::BoxAnswer::Ok, "Textvorlage");
    main.DATEINEU();
    QApplication::processEvents();
    gui::Window* editor = childOfClass(main, "RTFEDITOR");
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(main.activeChild(), editor);

    editor->close();
    QApplication::processEvents();
    EXPECT_EQ(main.activeChild(), customers) << "the window the user came from";
    customers->close();
    QApplication::processEvents();
    // The order of use was insurer, customer, editor. Closing the editor gives the customer
    // window, and closing that gives the insurer window, which was active before the customer
    // window was raised.
    EXPECT_EQ(main.activeChild(), insurers);
}

}  // namespace
