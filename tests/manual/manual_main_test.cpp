// The main program's manual: a chapter for every start tile and every menu, its pictures and
// links, and F1, the help menu and the tile "Handbuch" opening it in the help window.
//
// The manual's pictures (resources/help/bilder/tarvik_*.png) are made from the window tests'
// screenshots; after a change to a window run `tools/manual-pictures` from the checkout
// (it runs the window tests, which write build/screenshots/, and scales the pictures down).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/helpwindow.h"
#include "framework/mendata.h"
#include "main/documents/childmenu.h"
#include "main/shell/dtastart.h"
#include "main/shell/helpfiles.h"
#include "main/shell/programvariables.h"
#include "main/shell/startpictures.h"
#include "main/shell/winshell.h"
#include "platform/gui/fixedimage.h"
#include "platform/gui/menu.h"
#include "tests/main/shell/shelltest.h"
#include "tests/manual/manualcheck.h"

namespace {

class MainManualTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        PROGRAMMPFAD = folder().string() + "/";
        shell::installHelpFiles(PROGRAMMPFAD);
        chapters_ = manualcheck::chaptersOf(shell::builtInHelp(shell::kManualFile));
        main_ = std::make_unique<WINSHELL>(nullptr, false);
        main_->setSize({1100, 800});
        main_->show();
    }
    void TearDown() override {
        main_.reset();
        ShellTest::TearDown();
    }
    std::vector<fw::HelpWindow*> helpWindows() const { return manualcheck::helpWindowsOf(*main_); }
    void closeHelpWindows() {
        for (fw::HelpWindow* help : helpWindows()) help->close();
        processEvents();
    }

    std::vector<manualcheck::Chapter> chapters_;
    std::unique_ptr<WINSHELL> main_;
};

TEST_F(MainManualTest, EveryStartTileHasAChapterUnderItsCaption) {
    main_->DATEISTART();
    auto* start = dynamic_cast<DTASTART*>(main_->FINDCHILDCLASS("DTASTART"));
    ASSERT_NE(start, nullptr);
    ASSERT_FALSE(start->tiles().empty());
    for (const DTASTART::Tile& tile : start->tiles()) {
        const auto* picture = dynamic_cast<const gui::FixedImage*>(tile.control);
        ASSERT_NE(picture, nullptr) << tile.control->name();
        const std::string caption = shell::startTileCaption(picture->pictureName());
        ASSERT_FALSE(caption.empty()) << picture->pictureName();
        const manualcheck::Chapter* chapter = manualcheck::chapterHeaded(chapters_, caption);
        ASSERT_NE(chapter, nullptr) << "no chapter for the tile " << caption;
        // A chapter that says what the tile does, not a heading alone.
        EXPECT_GT(chapter->text.size(), 60u) << caption;
    }
}

TEST_F(MainManualTest, EveryMenuItemStandsInItsMenusChapterWithItsKey) {
    const fw::MENDATA dataWindowMenu;
    const documents::CHILDMENU wordProcessorMenu;
    manualcheck::expectMenusDescribed(chapters_, {{main_->menu(), "menue-hauptfenster"},
                                                  {&dataWindowMenu, "menue-datenfenster"},
                                                  {&wordProcessorMenu, "menue-textverarbeitung"}});
}

// F1, the help menu's "Index" and the tile "Handbuch" all show the manual, with every picture
// it names, in one help window; "Neuerungen" shows the release notes.
TEST_F(MainManualTest, F1HelpMenuAndTileOpenTheManualWithItsPictures) {
    manualcheck::expectF1ShowsManual(*main_, "Tarvik - Handbuch", PROGRAMMPFAD + "Tarvik.hlp", 15);
    ASSERT_FALSE(HasFatalFailure());

    closeHelpWindows();
    main_->DATEISTART();
    auto* start = dynamic_cast<DTASTART*>(main_->FINDCHILDCLASS("DTASTART"));
    ASSERT_NE(start, nullptr);
    start->PSHPROGDOKU();
    ASSERT_EQ(helpWindows().size(), 1u);
    EXPECT_EQ(helpWindows()[0]->caption(), "Tarvik - Handbuch");
    start->PSHUPDATE();
    ASSERT_EQ(helpWindows().size(), 2u);
    EXPECT_EQ(helpWindows()[1]->caption(), "Tarvik - Neuerungen");
}

// Every link of the manual leads to one of its anchors.
TEST_F(MainManualTest, EveryLinkOfTheManualLeadsToAnAnchor) {
    const std::string html = shell::builtInHelp(shell::kManualFile);
    manualcheck::expectAnchorLinksLead(html, 30);
}

}  // namespace
