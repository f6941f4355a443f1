// The main program's manual: a chapter for every start tile and every menu, its pictures and
// links, and F1, the help menu and the tile "Handbuch" opening it in the help window.
//
// The manual's pictures (resources/help/bilder/tarvik_*.png) are made from the window tests'
// screenshots; after a change to a window run `tools/manual-pictures` from the checkout
// (it runs the window tests, which write build/screenshots/, and scales the pictures down).

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/helpwindow.h"
#include "framework/mendata.h"
#include "main/documents/childmenu.h"
#include "main/documents/documentclasses.h"
#include "main/documents/rtfeditor.h"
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

// F1 on the word processor's menu shows the manual at the chapter on that menu: on an item
// with a help context of its own (Drucken), on one that takes its pop-up's (Neu), on one with
// none (Fett), and in an open pop-up with nothing highlighted.
TEST_F(MainManualTest, F1InTheWordProcessorsMenuShowsTheChapterOnIt) {
    documents::registerDocumentClasses();
    main_->DATEITEXTVERARBEITUNG();
    processEvents();
    auto* editor = dynamic_cast<documents::RTFEDITOR*>(main_->activeChild());
    ASSERT_NE(editor, nullptr);
    const manualcheck::Chapter* chapter =
        manualcheck::chapterAnchored(chapters_, "menue-textverarbeitung");
    ASSERT_NE(chapter, nullptr);
    auto* frame = static_cast<QMainWindow*>(main_->frameWidget());

    struct Press {
        int popup;
        const char* item;  // nullptr: nothing highlighted
    };
    for (const Press& press :
         {Press{0, "&Drucken..."}, Press{0, "&Neu"}, Press{3, "&Fett"}, Press{1, nullptr}}) {
        SCOPED_TRACE(press.item != nullptr ? press.item : "(pop-up)");
        // An open help window shows the manual's start meanwhile.
        for (fw::HelpWindow* help : helpWindows()) {
            help->showChapter("inhalt");
            EXPECT_NE(help->textAtTop(), chapter->heading);
        }
        // The pop-up opened from the main window's menu bar, the item highlighted.
        QMenu* popup = editor->menu()->popupMenus().at(std::size_t(press.popup));
        frame->menuBar()->setActiveAction(popup->menuAction());
        processEvents();
        ASSERT_TRUE(popup->isVisible());
        QAction* item = nullptr;
        for (QAction* a : popup->actions())
            if (press.item != nullptr && a->text() == QString::fromUtf8(press.item)) item = a;
        ASSERT_EQ(item != nullptr, press.item != nullptr);
        popup->setActiveAction(item);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(popup, &f1);
        processEvents();

        EXPECT_FALSE(popup->isVisible());
        ASSERT_EQ(helpWindows().size(), 1u);
        EXPECT_EQ(helpWindows()[0]->caption(), "Tarvik - Handbuch");
        EXPECT_EQ(helpWindows()[0]->textAtTop(), chapter->heading);
    }
}

// F1 in a window shows the manual at that window's chapter; in the start window, from the start.
TEST_F(MainManualTest, F1InAWindowShowsItsChapter) {
    struct Case {
        const char* windowClass;
        void (WINSHELL::*open)();
        const char* anchor;  // nullptr: the manual's start
    };
    const Case cases[] = {
        {"DTAADRESS", &WINSHELL::DATEIADRESSEN, "kachel-kunden"},
        {"DTAGESELL", &WINSHELL::DATEIGESELLSCHAFTEN, "kachel-gesellschaften"},
        {"DTAVERMITTLER", &WINSHELL::DATEIVERMITTLER, "kachel-vermittler"},
        {"DTATERMIN", &WINSHELL::DATEITERMIN, "kachel-termine"},
        {"DTAMEMO", &WINSHELL::DATEIMEMO2, "kachel-memo"},
        {"TABEINSTELL", &WINSHELL::DATEIEINSTELLUNGEN, "kachel-einstellungen"},
        {"RTFEDITOR", &WINSHELL::DATEITEXTVERARBEITUNG, "textverarbeitung"},
        {"DTASTART", &WINSHELL::DATEISTART, nullptr},
    };
    documents::registerDocumentClasses();
    const gui::Accelerator& keys = *main_->menu()->accelerator();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowClass);
        // The windows of the later folders stand in by their class; the word processor and
        // the start window are the real ones.
        const std::string_view windowClass = c.windowClass;
        if (windowClass != "RTFEDITOR" && windowClass != "DTASTART")
            shelltest::registerStandIn(windowClass);
        (main_.get()->*c.open)();
        processEvents();
        ASSERT_NE(main_->activeChild(), nullptr);
        ASSERT_EQ(main_->activeChild()->className(), c.windowClass);
        for (fw::HelpWindow* help : helpWindows()) help->showChapter("kachel-beenden");
        ASSERT_TRUE(main_->menu()->choose(keys.itemFor("F1")));
        ASSERT_EQ(helpWindows().size(), 1u);
        const manualcheck::Chapter* chapter =
            manualcheck::chapterAnchored(chapters_, c.anchor != nullptr ? c.anchor : "inhalt");
        ASSERT_NE(chapter, nullptr);
        if (c.anchor != nullptr)
            EXPECT_EQ(helpWindows()[0]->textAtTop(), chapter->heading);
        else
            EXPECT_NE(helpWindows()[0]->textAtTop(),
                      manualcheck::chapterAnchored(chapters_, "startfenster")->heading);
        closeHelpWindows();
        main_->activeChild()->destroy();
        processEvents();
    }
}

// Every link of the manual leads to one of its anchors.
TEST_F(MainManualTest, EveryLinkOfTheManualLeadsToAnAnchor) {
    const std::string html = shell::builtInHelp(shell::kManualFile);
    manualcheck::expectAnchorLinksLead(html, 30);
}

}  // namespace
