// The settings window: word-processor version in Tarvik.ini, allocation tolerance in
// Selvane.ini, saving with and without closing, one window at a time.

#include "commission/shell/tabeinstell.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "commission/shell/shellstartup.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/winshell.h"
#include "framework/brush.h"
#include "framework/globalstore.h"
#include "framework/inifile.h"
#include "framework/officefolders.h"
#include "framework/slenumeric.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/tabcontrol.h"
#include "shelltest.h"
#include "tests/support/typing.h"

namespace {

class SettingsWindowTest : public shelltest::CommissionShellTest {
protected:
    // The main window must go here, as a member would otherwise live until the fixture object is
    // destroyed, after the base class has already cleaned up.
    void TearDown() override {
        main_.reset();
        CommissionShellTest::TearDown();
    }
    // The main window is made on the first call and reused, while the command runs on each call.
    // After PSHOK has closed the window, call this again rather than use the old reference.
    prov::TABEINSTELL& open() {
        if (!main_) {
            main_ = std::make_unique<prov::WINSHELL>();
            main_->show();
        }
        main_->OPTIONENEINSTELLUNGEN();
        return *dynamic_cast<prov::TABEINSTELL*>(main_->FINDCHILDCLASS("TABEINSTELL"));
    }
    static bool pressed(prov::TABEINSTELL& w, const char* name) {
        return w.extrasPage()->control<gui::RadioButton>(name)->isChecked();
    }
    std::unique_ptr<prov::WINSHELL> main_;
};

TEST_F(SettingsWindowTest, OfficeVersionIsReadAndWritten) {
    struct Case {
        const char* stored;  // nullptr: no section
        const char* button;
    };
    // The case without a section must come first, because the later ones write the section into
    // the same file. Trailing blanks do not count, so "97   " selects 97, and an unknown "XP"
    // falls back to the same button as a missing entry.
    const Case cases[] = {{nullptr, "RDBWORD2000"},
                          {"97   ", "RDBWORD97"},
                          {"95", "RDBWORD95"},
                          {"XP", "RDBWORD2000"}};
    for (const Case& c : cases) {
        if (c.stored) {
            fw::INIFILE(programPath("Tarvik.ini"))
                .WRITESTRING("Textverarbeitung", "Office", c.stored);
        }
        prov::TABEINSTELL& window = open();
        EXPECT_TRUE(pressed(window, c.button)) << (c.stored ? c.stored : "(none)");
        // Closing the window makes the next round build a new one that reads the file again.
        window.PSHOK();
        processEvents();
    }
    prov::TABEINSTELL& window = open();
    // The last case left the 2000 button pressed, so this is a real change of the selection.
    window.extrasPage()->control<gui::RadioButton>("RDBWORD97")->setChecked(true);
    window.PSHSPEICHERN();
    EXPECT_EQ(fw::INIFILE(programPath("Tarvik.ini")).GETSTRING("Textverarbeitung", "Office"), "97");
    EXPECT_FALSE(window.isDestroyed());
}

TEST_F(SettingsWindowTest, ToleranceIsReadIntoTheProgramAndSaved) {
    // The file writes the amount with a decimal point and two places, whatever the window
    // displays.
    writeFile(dataPath("Selvane.ini"), {"[Buchungen]", "Differenz=0.50"});
    prov::TABEINSTELL& window = open();
    EXPECT_DOUBLE_EQ(prov::BUCHUNGSDIFFERENZ, 0.5);
    auto* edit = window.amountsPage()->control<fw::SLENUMERIC>("SLEDIFFERENZ");
    ASSERT_NE(edit, nullptr);
    EXPECT_DOUBLE_EQ(edit->VALUE(), 0.5);
    edit->VALUE(12.3);
    window.PSHSPEICHERN();
    // A second save from the same open window must leave the same result as the first.
    window.PSHSPEICHERN();
    EXPECT_DOUBLE_EQ(prov::BUCHUNGSDIFFERENZ, 12.3);
    EXPECT_EQ(fw::INIFILE(dataPath("Selvane.ini")).GETSTRING("Buchungen", "Differenz"), "12.30");
    // A second command brings the open window forward.
    main_->SYSTEMEINSTELLUNGEN();
    // This command is not the one open() uses, so a count of one shows that both lead to the same
    // window.
    EXPECT_EQ(main_->COUNTCHILD("TABEINSTELL"), 1);
    window.PSHOK();
    EXPECT_EQ(main_->COUNTCHILD("TABEINSTELL"), 0);
}

// The tolerance reads as every amount of the program does, with thousands points, while the
// bookkeeper is not in it; being typed into it is the plain figure, and what is typed is stored.
TEST_F(SettingsWindowTest, TheToleranceShowsThousandsPointsWhileNotBeingEdited) {
    writeFile(dataPath("Selvane.ini"), {"[Buchungen]", "Differenz=1234.50"});
    prov::TABEINSTELL& window = open();
    // The window opens on the extras tab, so the amounts tab has to be selected before its field
    // can be typed into.
    window.TAB1().selectTab("TABWERTE");
    processEvents();
    auto* edit = window.amountsPage()->control<fw::SLENUMERIC>("SLEDIFFERENZ");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "1.234,50");
    // Typing nothing only enters the field, which is enough to drop the thousands point.
    testsupport::typeInto(*window.amountsPage(), "SLEDIFFERENZ", "");
    EXPECT_EQ(edit->text(), "1234,50") << "being edited";
    // The keys replace the whole old figure and then leave the field, so 2500,75 is shown grouped
    // as 2.500,75 but stored as 2500.75.
    testsupport::typeKeys(edit->widget(), "^A2500,75^T");
    EXPECT_EQ(edit->text(), "2.500,75");
    window.PSHSPEICHERN();
    EXPECT_DOUBLE_EQ(prov::BUCHUNGSDIFFERENZ, 2500.75);
    EXPECT_EQ(fw::INIFILE(dataPath("Selvane.ini")).GETSTRING("Buchungen", "Differenz"), "2500.75");
    window.PSHOK();
}

TEST_F(SettingsWindowTest, MissingToleranceShowsZero) {
    // A value other than zero is set beforehand, so the zero below must come from opening the
    // window and not from an untouched variable.
    prov::BUCHUNGSDIFFERENZ = 3;
    prov::TABEINSTELL& window = open();
    EXPECT_DOUBLE_EQ(prov::BUCHUNGSDIFFERENZ, 0.0);
    EXPECT_EQ(window.TAB1().selectedTab(), "TABEXTRAS");
    EXPECT_EQ(window.TAB1().tabCaption("TABWERTE"), "  Beträge  ");
    window.PSHOK();
    // OK stores the amount even though nobody changed it, which creates the missing entry.
    EXPECT_EQ(fw::INIFILE(dataPath("Selvane.ini")).GETSTRING("Buchungen", "Differenz"), "0.00");
}

// A settings file that cannot be written is named, the typed value stays in the window and in
// nothing else, and the window stays open until the values are stored.
TEST_F(SettingsWindowTest, ASettingsFileThatCannotBeWrittenIsNamedAndTheWindowStays) {
    writeFile(dataPath("Selvane.ini"), {"[Buchungen]", "Differenz=0.50"});
    prov::TABEINSTELL& window = open();
    auto* edit = window.amountsPage()->control<fw::SLENUMERIC>("SLEDIFFERENZ");
    edit->VALUE(3.5);
    // The file turns into a folder: no write can reach it.
    std::filesystem::remove(dataPath("Selvane.ini"));
    std::filesystem::create_directory(dataPath("Selvane.ini"));
    {
        // Two boxes are expected for the two attempts, one from saving and one from OK.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Differenzbetrag (Selvane.ini)")
            .expectBox(gui::BoxAnswer::Ok, "Ihre Eingaben bleiben im Fenster erhalten");
        window.PSHSPEICHERN();
        window.PSHOK();
        EXPECT_EQ(script.shown()[0].title, "Einstellungen");
        // Tarvik.ini can still be written, so the message must not blame it.
        EXPECT_EQ(script.shown()[0].text.find("Tarvik.ini"), std::string::npos);
    }
    EXPECT_FALSE(window.isDestroyed());
    // The program's value follows only a successful save: it stays at 0.5 while the field keeps
    // the typed 3.5.
    EXPECT_DOUBLE_EQ(prov::BUCHUNGSDIFFERENZ, 0.5);
    EXPECT_DOUBLE_EQ(edit->VALUE(), 3.5);
    // With the folder out of the way the same window can save, and the 3.5 typed before the
    // failure arrives without being entered again.
    std::filesystem::remove(dataPath("Selvane.ini"));
    window.PSHOK();
    EXPECT_EQ(main_->COUNTCHILD("TABEINSTELL"), 0);
    EXPECT_DOUBLE_EQ(prov::BUCHUNGSDIFFERENZ, 3.5);
    EXPECT_EQ(fw::INIFILE(dataPath("Selvane.ini")).GETSTRING("Buchungen", "Differenz"), "3.50");
}

// The office held at the start and its "Prov" exchanged for a link to another folder afterwards:
// the settings are read from the folder held and written there, never where the link leads.
TEST_F(SettingsWindowTest, TheSettingsOfAProvExchangedForALinkAreThoseOfTheFolderHeld) {
    namespace fs = std::filesystem;
    writeFile(dataPath("Selvane.ini"),
              {"[SleColor]", "R=0", "G=0", "B=5", "[Buchungen]", "Differenz=0.50"});
    const testsupport::ScratchFolder outside("fremd");
    // These figures differ from the office's own in the colour and the tolerance, so a read
    // through the link would show up as 9, 9, 9 or 7.
    const std::string foreign = "[SleColor]\r\nR=9\r\nG=9\r\nB=9\r\n[Buchungen]\r\nDifferenz=7\r\n";
    // Both spellings are planted, because on a file system that tells case apart either could be
    // the one looked up.
    for (const char* name : {"Selvane.ini", "selvane.ini"})
        std::ofstream(outside.path() / name, std::ios::binary) << foreign;
    // The hold must be taken before the rename. The folder held keeps its identity under the new
    // name Prov.alt, which is where the saved 12.30 is looked for below.
    fw::holdOffice(fw::officeFolders(folder().string()));
    fs::rename(folder() / "Prov", folder() / "Prov.alt");
    fs::create_directory_symlink(outside.path(), folder() / "Prov");

    prov::readProgramSettings();
    EXPECT_EQ(shell::colorOf(GETGLOBAL("BRUSHFOCUS"), {}), (gui::Color{0, 0, 5}));
    EXPECT_DOUBLE_EQ(prov::BUCHUNGSDIFFERENZ, 0.5);
    prov::TABEINSTELL& window = open();
    auto* edit = window.amountsPage()->control<fw::SLENUMERIC>("SLEDIFFERENZ");
    EXPECT_DOUBLE_EQ(edit->VALUE(), 0.5);
    edit->VALUE(12.3);
    window.PSHOK();
    EXPECT_DOUBLE_EQ(prov::BUCHUNGSDIFFERENZ, 12.3);
    EXPECT_EQ(fw::INIFILE((folder() / "Prov.alt" / "Selvane.ini").string())
                  .GETSTRING("Buchungen", "Differenz"),
              "12.30");
    // The checks above are EXPECTs, which do not end the test, so the hold is released even when
    // one of them fails.
    fw::releaseOffice();

    for (const char* name : {"Selvane.ini", "selvane.ini"}) {
        std::ifstream in(outside.path() / name, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(now, foreign) << name;
    }
    // Unchanged contents are not enough: a count of two also shows that no additional file was
    // left behind the link.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), {}), 2);
}

}  // namespace
