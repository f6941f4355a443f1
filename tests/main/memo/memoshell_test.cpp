// The memo window reached as the user reaches it: the main window's memo commands and the start
// window's "Memo" tile are offered once the memo classes are registered, the window opens at
// start when the settings ask for it, a second request finds the open window, and the calendar
// button leads through the settings to a new window.

#include <memory>

#include "framework/inifile.h"
#include "main/memo/dtamemo.h"
#include "main/shell/dtastart.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/winshell.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "tests/main/memo/memowindowtest.h"

namespace {

class MemoInTheMainWindow : public memotest::MemoWindowTest {
protected:
    void SetUp() override {
        MemoWindowTest::SetUp();
        main_ = std::make_unique<WINSHELL>(nullptr, false);
        main_->setSize({1100, 800});
        main_->show();
    }
    void TearDown() override {
        main_.reset();
        processEvents();
        MemoWindowTest::TearDown();
    }
    std::vector<DTAMEMO*> memoWindows() const {
        std::vector<DTAMEMO*> found;
        for (gui::Window* w : main_->CHILDLIST())
            if (auto* memo = dynamic_cast<DTAMEMO*>(w); memo != nullptr && !memo->isDestroyed())
                found.push_back(memo);
        return found;
    }
    std::unique_ptr<WINSHELL> main_;
};

TEST_F(MemoInTheMainWindow, TileAndCommandsOpenTheWindowOnce) {
    for (const char* command : {"DATEIMEMO", "DATEIMEMO2", "DATEIMEMONEU", "DATEIMEMOKALENDER"})
        EXPECT_TRUE(main_->commandAvailable(command)) << command;
    switchOn({3});
    horizonDays(7);
    add("Datodo.dbf", {{"TAG", "20260317"}, {"TODO", "heute"}});
    fw::INIFILE(file("Tarvik.ini")).WRITESTRING("Memo", "Start", "Ja");

    // The start: no reminder data of today, so they are built without asking and shown.
    main_->DATEISTART();
    auto* start = dynamic_cast<DTASTART*>(main_->FINDCHILDCLASS("DTASTART"));
    ASSERT_NE(start, nullptr);
    const auto& memoTile = start->tiles().front();
    EXPECT_EQ(memoTile.method, "PSHMEMO");
    EXPECT_EQ(memoTile.command, "DATEIMEMO");
    EXPECT_TRUE(main_->commandAvailable(memoTile.command));  // the tile is not greyed
    ASSERT_EQ(memoWindows().size(), 1u);
    DTAMEMO* first = memoWindows()[0];
    EXPECT_EQ(first->overview()->control("TXTTODOHEUTE")->text(), "1");
    EXPECT_TRUE(first->control("TXTAKTUELL")->isVisible());

    // The tile again: today's data are there, so the choice is offered; the stored data come
    // up in the window already open.
    gui::test::ModalScript script;
    script.expectDialog("DLGMEMODATENABFRAGE",
                        [](gui::DialogWindow& d) { d.control<gui::PushButton>("PSHOK")->click(); });
    start->PSHMEMO();
    ASSERT_EQ(memoWindows().size(), 1u);
    EXPECT_EQ(memoWindows()[0], first);
    EXPECT_TRUE(first->control("TXTAKTUELL")->isVisible());

    // The calendar button: the window closes, the settings are taken over, the data are built
    // with them and a new window shows them.
    add("Datodo.dbf", {{"TAG", "20260317"}, {"TODO", "noch heute"}});
    script.expectDialog("DLGMEMOKALENDER", [](gui::DialogWindow& d) {
        d.control<gui::CheckBox>("CHKPERS")->click();  // the standard setting
        d.control<gui::PushButton>("PSHOK")->click();
    });
    first->overview()->control<gui::PushButton>("PSHKALENDER")->click();
    processEvents();
    ASSERT_EQ(memoWindows().size(), 1u);
    DTAMEMO* second = memoWindows()[0];
    EXPECT_EQ(second->overview()->control("TXTTODOHEUTE")->text(), "2");
    EXPECT_EQ(second->overview()->control("TXTDATUMBIS")->text(), "31.03.2026");
    EXPECT_EQ(fw::INIFILE(file("Memo.ini")).GETSTRING("Kalender", "Standard"), "Ja");
}

TEST_F(MemoInTheMainWindow, StartWithoutTheSettingOpensNoMemoWindow) {
    fw::INIFILE(file("Tarvik.ini")).WRITESTRING("Memo", "Start", "ja");
    main_->DATEISTART();
    EXPECT_TRUE(memoWindows().empty());
    // DATEIMEMO2 alone opens the window on what is stored, without building anything.
    main_->DATEIMEMO2();
    ASSERT_EQ(memoWindows().size(), 1u);
    EXPECT_TRUE(memoWindows()[0]->control("TXTNICHTAKTUELL")->isVisible());
}

}  // namespace
