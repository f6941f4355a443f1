// The start window: its two looks, the tiles and their hit test, the start command with the
// memo window and the daily contract renewal, and a picture of the main window with it.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>

#include "framework/inifile.h"
#include "main/shell/dtastart.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/startpictures.h"
#include "main/shell/winshell.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"
#include "shelltest.h"
#include "tests/support/screenshot.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own main window, built after the base set-up and after the program path
// points to the test folder. That is also where the tests write and read Tarvik.ini.
class StartWindowTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        PROGRAMMPFAD = folder().string() + "/";
        main_ = std::make_unique<WINSHELL>(nullptr, false);
        main_->setSize({1100, 800});
        main_->show();
    }
    void TearDown() override {
        // The main window has to go first, while everything the base fixture set up still stands.
        main_.reset();
        ShellTest::TearDown();
    }
    // Gives nullptr both when no child of that class is registered and when the child found is not
    // a DTASTART. Fetch the pointer again after the start window was destroyed or reopened.
    DTASTART* startWindow() const {
        return dynamic_cast<DTASTART*>(main_->FINDCHILDCLASS("DTASTART"));
    }
    // The reference points into the list that tiles() hands out, so it must not be used once the
    // start window is gone. An unknown name ends the test with an exception instead of returning a
    // wrong tile.
    const DTASTART::Tile& tile(DTASTART& start, std::string_view control) const {
        for (const auto& t : start.tiles())
            if (t.control->name() == control) return t;
        throw std::logic_error("no such tile");
    }
    // The move has to come before the press, because the start window hit-tests a press at the
    // position of the latest move and not at the one the press carries.
    static void click(DTASTART& start, int x, int y,
                      gui::MouseButton button = gui::MouseButton::Left) {
        gui::MouseEvent move;
        move.position = {x, y};
        start.MOUSEMOVE(move);
        gui::MouseEvent press;
        press.position = {x, y};
        press.button = button;
        start.MOUSEBUTTONDOWN(press);
    }
    std::unique_ptr<WINSHELL> main_;
};

TEST_F(StartWindowTest, TilesFollowTheTableAndTheirRectanglesIncludeTheBorders) {
    main_->DATEISTART();
    DTASTART* start = startWindow();
    ASSERT_NE(start, nullptr);
    // Stops the test on a wrong count, since front() and back() on an empty list would be
    // undefined.
    ASSERT_EQ(start->tileCount(), 17);
    EXPECT_EQ(start->tiles().front().method, "PSHMEMO");
    EXPECT_EQ(start->tiles().back().method, "PSHENDE");
    const auto& reorg = tile(*start, "BMPSTARTREORG");
    // lastX belongs to the tile, hence the + 1: a tile 200 pixels wide that starts at 10 ends at
    // 209, and 209 - 10 + 1 = 200.
    EXPECT_EQ(reorg.lastX - reorg.firstX + 1, reorg.control->size().width);
    EXPECT_EQ(start->displayMode(), "LOW");  // the headless screen is small

    gui::test::ModalScript script;
    // The last pixel column and row of a tile still run its command ...
    script.expectDialog("DLGREORGANISATION", [](gui::DialogWindow& d) { d.endDialog(2); });
    click(*start, reorg.lastX, reorg.lastY);
    // ... one pixel further, in the gap, nothing runs; neither does the right button.
    click(*start, reorg.lastX + 1, reorg.lastY);
    click(*start, reorg.lastX, reorg.lastY + 1);
    click(*start, reorg.firstX, reorg.firstY, gui::MouseButton::Right);
    // The script spans all four clicks, so one dialog in total proves that the other three opened
    // none.
    EXPECT_EQ(script.shown().size(), 1u);
}

TEST_F(StartWindowTest, TheHitTestUsesThePositionOfTheLatestMove) {
    main_->DATEISTART();
    DTASTART& start = *startWindow();
    const auto& reorg = tile(start, "BMPSTARTREORG");
    gui::MouseEvent move;
    move.position = {5, 5};  // outside every tile
    start.MOUSEMOVE(move);
    gui::MouseEvent press;
    // This point lies inside the tile, so only the earlier move to (5, 5) can keep the command
    // from running.
    press.position = {reorg.firstX, reorg.firstY};
    press.button = gui::MouseButton::Left;
    gui::test::ModalScript script;  // nothing runs
    start.MOUSEBUTTONDOWN(press);
}

TEST_F(StartWindowTest, TilesOfMissingWindowsAreGreyAndRunNothing) {
    std::vector<shelltest::StandInWindow*> made;
    // Only this one window class is registered here, and each instance created is collected in the
    // vector. The customer tile therefore has nothing to open, while the claims tile has.
    shelltest::registerStandIn("DTAGESELL", &made);
    main_->DATEISTART();
    DTASTART& start = *startWindow();
    // The customer window is not there: its tile does nothing.
    const auto& kunden = tile(start, "BMPSTARTKUNDEN");
    click(start, kunden.firstX + 3, kunden.firstY + 3);
    EXPECT_EQ(main_->FINDCHILDCLASS("DTAADRESS"), nullptr);
    // The claims tile opens the insurer window on its claims page.
    const auto& schaden = tile(start, "BMPSTARTSCHAED");
    click(start, schaden.firstX + 3, schaden.firstY + 3);
    ASSERT_EQ(made.size(), 1u);
    // The page travels as the first argument, as the number 7.
    EXPECT_EQ(made[0]->arguments().at(0).asNumber(), 7);
}

TEST_F(StartWindowTest, LowLookShowsGreyTitlesAndTheReleaseText) {
    // The two trailing blanks are there on purpose: the release text must show the value without
    // them.
    VERSIONKURZ = "V 3.2 R3  ";
    // Naming the look in the constructor bypasses the choice by screen size that DATEISTART leads
    // to.
    DTASTART start(main_.get(), rt::Value(), "LOW");
    EXPECT_EQ(start.caption(), "Start");
    EXPECT_EQ(start.control("TXTRELEASE")->text(), "V 3.2 R3");
    for (const char* name : {"TXTTARVIK", "TXTVERWALTUNG", "TXTCOPYRIGHT", "TXTANSCHRIFT"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(start.control(name)->isVisible());
        EXPECT_EQ(start.control(name)->textColor(), (gui::Color{102, 102, 102}));
    }
    // Registered while it lives.
    EXPECT_EQ(main_->FINDCHILDCLASS("DTASTART"), &start);
    // destroy() takes the window out of the main window's children at once, although the C++
    // object lives on until the end of the test.
    start.destroy();
    EXPECT_EQ(main_->FINDCHILDCLASS("DTASTART"), nullptr);
}

TEST_F(StartWindowTest, HighLookHasTheStartPictureAndNoTitles) {
    DTASTART start(main_.get(), rt::Value(), "HIGH");
    for (const char* name : {"TXTTARVIK", "TXTVERWALTUNG", "TXTCOPYRIGHT", "TXTANSCHRIFT"})
        EXPECT_FALSE(start.control(name)->isVisible()) << name;
    // The release text is the one that both looks keep.
    EXPECT_TRUE(start.control("TXTRELEASE")->isVisible());
    EXPECT_EQ(BMPSTARTBS().size(), (gui::Size{763, 452}));
    EXPECT_TRUE(start.surface()->autoFillBackground());
}

TEST(StartPictures, SizesOfTheTilesAndTheLogo) {
    EXPECT_EQ(BMPSTARTMEMO().size(), (gui::Size{200, 40}));
    EXPECT_EQ(BMPSTARTENDE().size(), (gui::Size{200, 40}));
    EXPECT_EQ(QUENDOR().size(), (gui::Size{87, 295}));
}

TEST_F(StartWindowTest, StartCommandRunsMemoOnlyForJaAndTheRenewalOncePerDay) {
    // The renewal is tied to the calendar day, so the clock stands still at 5 March 2024. That
    // gives the stored text 05.03.2024 and keeps both starts on the same day.
    rt::FixedClock clock(rt::makeDate(2024, 3, 5), {8, 0, 0, 0});
    rt::ScopedClock fixed(clock);
    int renewals = 0;
    int rebuilds = 0;
    // The routines capture the counters by reference, so they may only be called while this test
    // body runs.
    shell::registerRoutine("VERTRAGSVERLAENGERUNG", [&](gui::Window&) { ++renewals; });
    shell::registerRoutine("MEMODATENERZEUGEN", [&](gui::Window&) { ++rebuilds; });
    // The dialog gives the same answer each time, so the different rebuild counts below come from
    // the INI entry alone.
    shell::registerDialog("DLGMEMODATENABFRAGE",
                          [](gui::Window*, const shell::Arguments&) { return 1; });
    std::vector<shelltest::StandInWindow*> memos;
    shelltest::registerStandIn("DTAMEMO", &memos);

    // Lower case on purpose: "ja" does not count as "Ja", so the first start runs no memo rebuild.
    writeIni("Tarvik.ini", {"[Memo]", "Start=ja"});
    main_->DATEISTART();
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(renewals, 1);
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Vertragspruefung", "LetzterZugriff"),
              "05.03.2024");
    // Reopened the same day: no second renewal; "Ja" opens the memo window.
    startWindow()->destroy();
    // Pending events are worked off between closing and reopening, so that the second start begins
    // from a settled state.
    processEvents();
    // Changes just this entry. The date stored by the first start stays in the file, which is why
    // the renewal count remains 1.
    fw::INIFILE(file("Tarvik.ini")).WRITESTRING("Memo", "Start", "Ja");
    main_->DATEISTART();
    EXPECT_EQ(renewals, 1);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(memos.size(), 1u);
    // An open start window is only brought to the front.
    main_->DATEISTART();
    EXPECT_EQ(rebuilds, 1);
}

// No renewal routine is registered here. The date must then stay empty, or the day would count as
// done without a renewal having run.
TEST_F(StartWindowTest, WithoutTheRenewalTheDateIsNotWritten) {
    main_->DATEISTART();
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Vertragspruefung", "LetzterZugriff"), "");
}

// Showing the main window brings the start window up inside it, as build/screenshots/ keeps it.
TEST_F(StartWindowTest, ShowingTheMainWindowBringsUpTheStartWindow) {
    main_->setCaption("TARVIK  by  QUENDOR");
    // DATEISTART is not called here: SHOW and the events worked off after it have to create the
    // start window by themselves.
    main_->SHOW(1);
    processEvents();
    ASSERT_NE(startWindow(), nullptr);
    EXPECT_TRUE(startWindow()->isVisible());
    const QPixmap shot = main_->frameWidget()->grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_FALSE(testsupport::isBlank(shot.toImage()));
    ASSERT_TRUE(testsupport::saveScreenshot(shot, "main_window_start"));
    EXPECT_GT(shot.width(), 700);
}

}  // namespace
