// The first start on a fresh folder, as a new user meets it, over the real main window, the real
// settings window and the real reorganisation, with the program's own error handler installed:
// closing the settings window with either address-data choice and either reorganisation mode
// sets the folder up without a single error dialog; a run while the settings window stays open
// replaces the tables its pages hold, and a table still held by a window refuses the run; the
// start window fits into the main window on the smallest supported screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "errortest.h"
#include "framework/inifile.h"
#include "framework/stddatawindow.h"
#include "main/shell/app.h"
#include "main/shell/errorreport.h"
#include "main/shell/programclasses.h"
#include "main/shell/programvariables.h"
#include "main/shell/settingspage.h"
#include "main/shell/tabeinstell.h"
#include "main/shell/tarvikerrorhandler.h"
#include "main/shell/winshell.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/screen.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/strings.h"
#include "shelltest.h"

namespace {

namespace fs = std::filesystem;

// The program's start on the test's folder with everything the program registers and its own
// error handler, whose every dialog the modal script would refuse. The system facts are fixed
// ones, so that an error would ring no bell and end no process.
class FirstStartTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        previousHandler_ = rt::setErrorHandler({});
        previousLogFolder_ = ERRORLOGFOLDER();
        shell::resetErrorState();
        shell::installTarvikErrorHandler();
        shell::registerProgramClasses();
    }
    void TearDown() override {
        app_.reset();
        processEvents();
        rt::setErrorHandler(previousHandler_);
        ERRORLOGFOLDER(previousLogFolder_);
        shell::resetErrorState();
        ShellTest::TearDown();
    }

    // Start-up and the main window's SHOW: the first start's tables, the start window and, as
    // the address data were not found, the settings window.
    WINSHELL& start() {
        app_ = std::make_unique<APP>(folder().string());
        app_->startUp();
        return app_->openMainWindow();
    }
    TABEINSTELL* settingsWindow() const {
        return dynamic_cast<TABEINSTELL*>(app_->mainWindow()->FINDCHILDCLASS("TABEINSTELL"));
    }
    bool tableThere(const char* name) const {
        return fs::exists(folder() / name) || fs::exists(folder() / rt::upper(name));
    }
    // The handler rings before every dialog it shows: no tone, no error it asked about.
    void expectNoErrorAsked() const {
        EXPECT_TRUE(runtime_.tones.empty()) << "the error handler was asked";
    }
    // Answers the reorganisation's choice with the mode.
    static void chooseMode(gui::test::ModalScript& script, const std::string& mode) {
        script.expectDialog("DLGREORGANISATION", [mode](gui::DialogWindow& d) {
            if (mode == "Voll") d.control<gui::RadioButton>("RDBVOLL")->click();
            d.control<gui::PushButton>("PSHOK")->click();
        });
    }

    errortest::FakeRuntime runtime_;
    shell::ScopedErrorRuntime runtimeGuard_{runtime_};
    std::unique_ptr<APP> app_;
    rt::ErrorHandler previousHandler_;
    std::string previousLogFolder_;
};

struct Choice {
    bool addressesOfOrvath;  // the tick "Die Adreßdaten vom Vergleichsprogramm Orvath ..." kept
    const char* mode;        // the reorganisation chosen on closing ("" when none is asked)
};

void PrintTo(const Choice& choice, std::ostream* os) {
    *os << (choice.addressesOfOrvath ? "tick kept" : "tick removed, ") << choice.mode;
}

class SettingsOnFirstStart : public FirstStartTest, public ::testing::WithParamInterface<Choice> {};

// Unticking the address-data choice used to start an index run that met the calendar tables the
// first start had left out (three open errors, "Abbruch" in front), and a full run that met the
// firm settings table still held by the extras page ("in use").
TEST_P(SettingsOnFirstStart, ClosingSetsUpTheFolderWithoutAnErrorDialog) {
    const Choice choice = GetParam();
    gui::test::ModalScript script;
    WINSHELL& main = start();
    ASSERT_TRUE(main.lastReorganisationCompleted());
    EXPECT_FALSE(tableThere("Datermin.dbf"));  // the address-data choice is not made yet
    TABEINSTELL* settings = settingsWindow();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->tabs().selectedTab(), "TABPFADE");

    auto* tick = settings->page("TABPFADE")->control<gui::CheckBox>("CHKANDERERPFAD");
    ASSERT_TRUE(tick->isChecked());
    if (!choice.addressesOfOrvath) {
        tick->click();
        chooseMode(script, choice.mode);
    }
    settings->control<gui::PushButton>("PSHOK")->click();
    processEvents();

    EXPECT_EQ(main.FINDCHILDCLASS("TABEINSTELL"), nullptr) << "the window closed";
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Start", "AndererPfad"),
              choice.addressesOfOrvath ? "Ja" : "Nein");
    if (!choice.addressesOfOrvath) {
        EXPECT_TRUE(main.lastReorganisationCompleted());
        for (const char* calendar : {"Datermin.dbf", "Datodo.dbf", "Datwv.dbf"})
            EXPECT_TRUE(tableThere(calendar)) << calendar;
    }

    // Every later index run goes through as well.
    chooseMode(script, "Index");
    main.DATEIREORGANISATION();
    EXPECT_TRUE(main.lastReorganisationCompleted());
    expectNoErrorAsked();
}

std::string choiceName(const ::testing::TestParamInfo<Choice>& choice) {
    return std::string(choice.param.addressesOfOrvath ? "Orvath" : "ProgramFolder") +
           choice.param.mode;
}

INSTANTIATE_TEST_SUITE_P(EitherChoiceEitherMode, SettingsOnFirstStart,
                         ::testing::Values(Choice{false, "Voll"}, Choice{false, "Index"},
                                           Choice{true, ""}),
                         choiceName);

TEST_F(FirstStartTest, ARunWhileTheSettingsWindowIsOpenReplacesItsTablesAndAHeldTableRefuses) {
    gui::test::ModalScript script;
    WINSHELL& main = start();
    TABEINSTELL* settings = settingsWindow();
    ASSERT_NE(settings, nullptr);
    settings->page("TABPFADE")->control<gui::CheckBox>("CHKANDERERPFAD")->click();
    settings->control<gui::PushButton>("PSHSPEICHERN")->click();  // stored, still open
    ASSERT_NE(settings->page("TABEXTRAS")->OSTEUER(), nullptr);

    // The full run from the menu rebuilds the firm settings table the pages hold; they hold it
    // again afterwards.
    chooseMode(script, "Voll");
    main.DATEIREORGANISATION();
    EXPECT_TRUE(main.lastReorganisationCompleted());
    EXPECT_NE(settings->page("TABEXTRAS")->OSTEUER(), nullptr);
    EXPECT_NE(settings->page("TABLIZENZ")->OSTEUER(), nullptr);
    EXPECT_TRUE(tableThere("Datermin.dbf"));

    // The table viewer registers nowhere; the table it shows refuses the run instead of
    // failing it halfway.
    fw::STDDATAWINDOW* viewer = main.NEWDATAWINDOW(file("Vertrag.dbf"));
    ASSERT_NE(viewer->server(), nullptr);
    chooseMode(script, "Voll");
    script.expectBox(gui::BoxAnswer::Ok, "Achtung zur Reorganisation");
    main.DATEIREORGANISATION();
    EXPECT_FALSE(main.lastReorganisationCompleted());
    EXPECT_EQ(script.shown().back().title, "Reorganisation");
    viewer->DATEIENDE();
    processEvents();
    chooseMode(script, "Index");
    main.DATEIREORGANISATION();
    EXPECT_TRUE(main.lastReorganisationCompleted());
    expectNoErrorAsked();
}

// On a screen of 800 x 600 the main window used to open smaller than the start window, whose
// right column of tiles was cut off.
TEST_F(FirstStartTest, TheStartWindowFitsIntoTheMainWindowOnTheSmallestScreen) {
    for (const gui::Size screen : {gui::Size{800, 600}, gui::Size{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        gui::ScopedScreenSize scoped(screen);
        gui::test::ModalScript script;
        WINSHELL& main = start();
        processEvents();
        const gui::Size outer = main.size();
        EXPECT_LE(outer.width, screen.width);
        EXPECT_LE(outer.height, screen.height);
        gui::Window* startWindow = main.FINDCHILDCLASS("DTASTART");
        ASSERT_NE(startWindow, nullptr);
        const gui::Size area = startWindow->areaSize();
        const gui::Rect placed{startWindow->origin().x, startWindow->origin().y,
                               startWindow->size().width, startWindow->size().height};
        EXPECT_TRUE((gui::Rect{0, 0, area.width, area.height}.contains(placed)))
            << "start window " << placed.width << "x" << placed.height << " at " << placed.x << ","
            << placed.y << " in an area of " << area.width << "x" << area.height;
        app_.reset();
        processEvents();
    }
}

}  // namespace
