// The commission program's manual: a chapter for every link of the start page and both menus,
// its pictures and links, and F1 and the help menu opening it in the help window.
//
// The manual's pictures (resources/help/bilder/quessa_*.png) are made from the window tests'
// screenshots; after a change to a window run `tools/manual-pictures` from the checkout
// (it runs the window tests, which write build/screenshots/, and scales the pictures down).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commission/shell/dtastart.h"
#include "commission/shell/helpfiles.h"
#include "commission/shell/shellmenus.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/winshell.h"
#include "framework/helpwindow.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/os/paths.h"
#include "tests/commission/shell/shelltest.h"
#include "tests/manual/manualcheck.h"

namespace {

class CommissionManualTest : public shelltest::CommissionShellTest {
protected:
    void SetUp() override {
        CommissionShellTest::SetUp();
        prov::installHelpFiles(prov::programFolder());
        chapters_ = manualcheck::chaptersOf(prov::builtInHelp(prov::kManualFile));
        main_ = std::make_unique<prov::WINSHELL>();
        main_->show();
    }
    void TearDown() override {
        main_.reset();
        CommissionShellTest::TearDown();
    }
    std::vector<fw::HelpWindow*> helpWindows() const { return manualcheck::helpWindowsOf(*main_); }

    std::vector<manualcheck::Chapter> chapters_;
    std::unique_ptr<prov::WINSHELL> main_;
};

TEST_F(CommissionManualTest, EveryLinkOfTheStartPageHasAChapterUnderItsText) {
    main_->SYSTEMSTART();
    auto* page = dynamic_cast<prov::DTASTART*>(main_->FINDCHILDCLASS("DTASTART"));
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->links().empty());
    for (const prov::DTASTART::Link& link : page->links()) {
        std::string text = link.label->text();  // "- Anwender"
        if (text.rfind("- ", 0) == 0) text.erase(0, 2);
        const manualcheck::Chapter* chapter = manualcheck::chapterHeaded(chapters_, text);
        ASSERT_NE(chapter, nullptr) << "no chapter for the link " << text;
        EXPECT_GT(chapter->text.size(), 60u) << text;
    }
    // And the page's button that ends the program.
    const std::string end = manualcheck::labelOf(page->control("PSHOK")->text()).label;
    EXPECT_NE(manualcheck::chapterHeaded(chapters_, end), nullptr) << end;
}

TEST_F(CommissionManualTest, BothMenusStandInTheirChaptersWithTheirKeys) {
    const prov::MENDATA_VO full(main_.get());
    // The short menu before a login, and the full one.
    manualcheck::expectMenusDescribed(
        chapters_, {{main_->menu(), "menue-anmeldung"}, {&full, "menue-programm"}});
}

// F1 and "Dokumentation" show the manual with every picture it names in the help window, a
// second time the same window; "Updateinformationen" shows the release notes. A help file that
// is missing is reported, and the desktop is never asked to open one.
TEST_F(CommissionManualTest, F1AndTheHelpMenuOpenTheManualWithItsPictures) {
    manualcheck::expectF1ShowsManual(*main_, "Quessa - Handbuch",
                                     os::joinPath(prov::programFolder(), "Selvane.hlp"), 8);
    ASSERT_FALSE(HasFatalFailure());
    gui::Menu* menu = main_->menu();
    ASSERT_TRUE(menu->choose(menu->itemId("HILFEINDEX")));
    EXPECT_EQ(helpWindows().size(), 1u);

    ASSERT_TRUE(menu->choose(menu->itemId("HILFEUPDATE")));
    ASSERT_EQ(helpWindows().size(), 2u);
    EXPECT_EQ(helpWindows()[1]->caption(), "Quessa - Updateinformationen");
    EXPECT_NE(helpWindows()[1]->text().find("Neu in dieser Fassung"), std::string::npos);
    helpWindows()[1]->close();
    processEvents();

    std::filesystem::remove(programPath("Selvup.hlp"));
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Die Hilfedatei \"Selvup.hlp\" ist nicht vorhanden.");
    main_->HILFEUPDATE();
    EXPECT_EQ(helpWindows().size(), 1u);
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(desktop_.calls().empty());
}

TEST_F(CommissionManualTest, EveryLinkOfTheManualLeadsToAnAnchor) {
    const std::string html = prov::builtInHelp(prov::kManualFile);
    manualcheck::expectAnchorLinksLead(html, 15);
}

}  // namespace
