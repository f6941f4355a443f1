// The area chooser: its entries per area, the command of the chosen row after the dialog
// closed, the separator and cancel running nothing.

#include "commission/shell/dlgauswahl.h"

#include "commission/shell/winshell.h"
#include "platform/grid/arrayserver.h"
#include "platform/gui/modalscript.h"
#include "shelltest.h"

namespace {

class AreaChooserTest : public shelltest::CommissionShellTest {
protected:
    void SetUp() override {
        CommissionShellTest::SetUp();
        main_ = std::make_unique<prov::WINSHELL>();
        main_->show();
    }
    void TearDown() override {
        // The main window goes before the base clears the registry, the global stores and the
        // folder it was built on.
        main_.reset();
        CommissionShellTest::TearDown();
    }
    std::unique_ptr<prov::WINSHELL> main_;
};

TEST(AreaCommands, EachEntryNamesItsCommand) {
    EXPECT_EQ(prov::areaCommand("STAMM", "GESELL"), "STAMMGESELL");
    EXPECT_EQ(prov::areaCommand("STAMM", "ANWENDER"), "STAMMANWENDER");
    EXPECT_EQ(prov::areaCommand("ABRECHNUNG", "GESELLSEL"), "ABRECHNUNGGESELLSEL");
    // Joining area and entry is not enough: a pair without a command gives empty text, so DUMMY
    // never becomes ABRECHNUNGDUMMY.
    EXPECT_EQ(prov::areaCommand("ABRECHNUNG", "DUMMY"), "");
    EXPECT_EQ(prov::areaCommand("ABRECHNUNG", "VERMITTPA"), "");
    EXPECT_EQ(prov::areaCommand("STAMM", "GESELLPA"), "");
}

TEST_F(AreaChooserTest, OkRunsTheFirstEntryOnce) {
    std::vector<gui::Window*> made;
    shelltest::registerStandInWindow("DTASTAMMGESELL", &made);
    gui::test::ModalScript script;
    script.expectDialog("DLGAUSWAHL", [](gui::DialogWindow& dialog) {
        auto& chooser = dynamic_cast<prov::DLGAUSWAHL&>(dialog);
        EXPECT_EQ(chooser.caption(), "Auswahl Stammdaten zu...");
        EXPECT_EQ(chooser.entries()->lastRec(), 4u);
        chooser.runCommand("PSHOK");
    });
    main_->DATEISTAMMDATEN();
    // Counted only after the menu command has returned; a command run both by OK and again on
    // closing would give 2.
    EXPECT_EQ(made.size(), 1u);
}

TEST_F(AreaChooserTest, SeparatorAndCancelRunNothing) {
    std::vector<gui::Window*> made;
    shelltest::registerStandInWindow("DTAPROVGESELLPA", &made);
    gui::test::ModalScript script;
    script
        .expectDialog("DLGAUSWAHL",
                      [](gui::DialogWindow& dialog) {
                          auto& chooser = dynamic_cast<prov::DLGAUSWAHL&>(dialog);
                          EXPECT_EQ(chooser.caption(), "Auswahl Abrechnung zu...");
                          ASSERT_EQ(chooser.entries()->lastRec(), 9u);
                          chooser.entries()->goTo(5);  // the blank separator row
                          chooser.CELLDOUBLECLICK(grid::BrowserEvent{});
                          EXPECT_TRUE(chooser.isEnded());
                      })
        .expectDialog("DLGAUSWAHL",
                      [](gui::DialogWindow& dialog) { dialog.runCommand("PSHABBRECHEN"); });
    // The script answers in the order queued: the first call meets the double click on row 5, the
    // second the cancel.
    main_->DATEIABRECHNUNG();
    main_->DATEIABRECHNUNG();
    EXPECT_TRUE(made.empty());
}

}  // namespace
