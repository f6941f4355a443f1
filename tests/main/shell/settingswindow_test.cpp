// The settings window and its six pages, driven through their controls: what each page stores
// in Tarvik.ini, Waehrung.ini and the firm settings table, the step from page to page, and what
// closing does.

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "framework/shellhooks.h"
#include "main/shell/brush.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/settingspage.h"
#include "main/shell/tabeinstell.h"
#include "main/shell/tabpfade.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"
#include "settingstest.h"
#include "tests/support/screenshot.h"

namespace {

using gui::BoxAnswer;
using settingstest::createSteuer;
using settingstest::firstRecordField;

// The main window as the settings window sees it: the child registry, the status bar and the
// reorganisation command, each call recorded.
class TestShell : public gui::ShellWindow, public fw::ShellHooks, public shell::SettingsWindowHost {
public:
    // Counts calls and draws nothing, so a test can tell from the number which actions led to a
    // refresh.
    void REFRESHSTATUSBAR() override { ++statusRefreshes; }
    void DATEIREORGANISATION(const rt::Value& argument) override {
        // The argument is recorded before the hook runs, and the hook runs while the caller is
        // still inside this call. That lets a test look at the window in the middle of closing, at
        // the moment the run would start.
        reorganisations.push_back(argument);
        if (onReorganise) onReorganise();
    }
    int statusRefreshes = 0;
    std::vector<rt::Value> reorganisations;
    // Empty unless a test sets it; calling an empty std::function throws, hence the check before
    // the call.
    std::function<void()> onReorganise;
};

// Gives each test its own program folder, scripted message boxes and a recording main window.
// Members are destroyed in reverse order, so the settings window goes before the shell window it
// was given as owner, and the folder goes last. Keep window as the last member.
class SettingsWindow : public ::testing::Test {
protected:
    // The registry is shared by the whole process. A dialog registered by one test, as the memo
    // page test does, would otherwise change which buttons the next test finds enabled, so it is
    // cleared here and again in TearDown.
    void SetUp() override {
        shell::clearServiceRegistry();
        // The path check looks for this file when the window is closed with PSHOK. Tests that want
        // the check to fail remove it again before they open the window.
        folder.touch("Adressen.dbf");
        createSteuer(folder / "Steuer.DBF");
        shellWindow.show();
    }
    void TearDown() override { shell::clearServiceRegistry(); }

    // The new window is constructed before the assignment destroys the previous one. A test that
    // needs the old window gone before the settings are read again calls window.reset() first.
    // References taken from field() or page() end with the window they came from.
    TABEINSTELL& open() {
        window = std::make_unique<TABEINSTELL>(&shellWindow);
        window->show();
        // Showing only queues events; handling them here lets the window settle before a test
        // looks at it.
        QApplication::processEvents();
        return *window;
    }

    gui::Window& page(const char* symbol) { return *window->page(symbol); }
    gui::Control& field(const char* symbol, const char* name) {
        return *page(symbol).control(name);
    }
    // Goes through click() so that the page's own reactions run too, such as CHKEURO taking the
    // check away from CHKLW. A box already in the wanted state is left alone, because a click
    // would turn it over. The cast needs a name that really is a check box.
    void check(const char* symbol, const char* name, bool on) {
        auto& box = static_cast<gui::CheckBox&>(field(symbol, name));
        if (box.isChecked() != on) box.click();
    }
    // Reaches the buttons of the window itself, PSHSPEICHERN and PSHOK. Buttons that sit on a page
    // are fetched through field() instead.
    void click(const char* name) { window->control<gui::PushButton>(name)->click(); }
    std::string front() const { return window->tabs().selectedTab(); }

    settingstest::ProgramFolder folder;
    // Holds the answers to modal boxes and dialogs, queued before the action that opens them, and
    // keeps what was shown for checks afterwards.
    gui::test::ModalScript script;
    TestShell shellWindow;
    std::unique_ptr<TABEINSTELL> window;
};

TEST_F(SettingsWindow, OpensOnThePathsPageAndRegistersWithTheMainWindow) {
    TABEINSTELL& w = open();
    EXPECT_EQ(w.caption(), "Einstellungen");
    EXPECT_EQ(front(), "TABPFADE");
    // Stops the test on a wrong count, since the caption loop below relies on six pages.
    ASSERT_EQ(w.tabs().tabCount(), 6);
    // The blanks around the words belong to the captions and are compared too. The order is that
    // of kPages, so entry i belongs to page i.
    const char* captions[] = {"  Pfade  ",  "  Werte  ",   "  Lizenznehmer  ",
                              "  Extras  ", "  Währung  ", " Memo "};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w.tabs().tabCaption(TABEINSTELL::kPages[i]), captions[i]);
    EXPECT_EQ(shellWindow.FINDCHILDCLASS("TABEINSTELL"), &w);
    // The letterhead page and the extras page each keep the firm settings table open while the
    // window is up. This is the counterpart of the checks after closing, which would prove little
    // if the tables had never been open.
    EXPECT_NE(w.page("TABLIZENZ")->OSTEUER(), nullptr);
    EXPECT_NE(w.page("TABEXTRAS")->OSTEUER(), nullptr);
    EXPECT_TRUE(testsupport::screenshot(w, "settings_window"));
    // The close box stores nothing, closes both tables and unregisters.
    check("TABPFADE", "CHKANDERERPFAD", false);
    w.close();
    EXPECT_TRUE(w.isDestroyed());
    EXPECT_EQ(shellWindow.FINDCHILDCLASS("TABEINSTELL"), nullptr);
    EXPECT_EQ(w.page("TABLIZENZ")->OSTEUER(), nullptr);
    EXPECT_EQ(w.page("TABEXTRAS")->OSTEUER(), nullptr);
    // Storing the paths page writes Ja or Nein here, so an empty answer shows that nothing was
    // written.
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Start", "AndererPfad"), "");
}

TEST_F(SettingsWindow, SavingSixTimesStoresEachPageOnceInTabOrder) {
    // The starting value must differ from the Ja expected later, otherwise the first step would
    // count as stored before any click.
    folder.tarvikIni().WRITESTRING("Start", "AndererPfad", "Nein");
    open();
    // A change on every page first; each is stored only when its page is in front.
    check("TABPFADE", "CHKANDERERPFAD", true);
    // The program folder itself passes the path check, because SetUp put an Adressen.dbf there.
    field("TABPFADE", "SLEPFADORVATH").setText(folder.path());
    field("TABWERTE", "SLEHAFTUNGTEXT").setText("je Schadenfall");
    field("TABLIZENZ", "SLEZEILE1").setText("Versicherungsmakler Kranz");
    check("TABEXTRAS", "CHKWERBEMAIL", true);
    // With neither display box checked the page stores the euro, which is why the step below waits
    // for Anzeige 2 although the euro box is off.
    check("TABLAND", "CHKEURO", false);
    check("TABMEMOOPTION", "CHKMEMOSTART", true);

    // One save: stored asks the file on disk whether the page's change has arrived, and next names
    // the tab to choose afterwards. The functions fetch the file anew on each call, so they can be
    // asked before and after the click.
    struct Step {
        const char* next;
        std::function<bool()> stored;
    };
    const Step steps[] = {
        {"TABWERTE", [&] { return folder.tarvikIni().GETSTRING("Start", "AndererPfad") == "Ja"; }},
        {"TABLIZENZ",
         [&] { return folder.tarvikIni().GETSTRING("Werte", "HaftungText") == "je Schadenfall"; }},
        {"TABEXTRAS",
         [&] {
             // rfind with position 0 and a result of 0 tests for a beginning only, so whatever
             // follows the text in the field does not matter.
             return firstRecordField(folder / "Steuer.DBF", "ZEILE1")
                        .rfind("Versicherungsmakler Kranz", 0) == 0;
         }},
        {"TABLAND", [&] { return folder.tarvikIni().GETSTRING("Werbemail", "Sperre") == "Ja"; }},
        {"TABMEMOOPTION",
         [&] { return folder.waehrungIni().GETSTRING("Darstellung", "Anzeige") == "2"; }},
        {"TABPFADE", [&] { return folder.tarvikIni().GETSTRING("Memo", "Start") == "Ja"; }},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // Before each click the current page and those after it must still be unstored. In round
        // 2, for example, steps 2 to 5 are all false; the click then makes step 2 true, and round
        // 3 checks steps 3 to 5 again. A save that wrote all pages at once would fail in round 0.
        for (std::size_t later = i; later < std::size(steps); ++later)
            EXPECT_FALSE(steps[later].stored()) << "stored too early: step " << later;
        click("PSHSPEICHERN");
        EXPECT_TRUE(steps[i].stored());
        // The page saved stays in front; the user goes on to the next one himself.
        EXPECT_EQ(front(), TABEINSTELL::kPages[i]);
        // The last step leads back to TABPFADE, so the round ends on the page where it began.
        window->tabs().chooseTab(steps[i].next);
    }
    // Only the currency page and the paths page (the data folder) refreshed the status bar.
    EXPECT_EQ(shellWindow.statusRefreshes, 2);
    EXPECT_FALSE(window->isDestroyed());
}

TEST_F(SettingsWindow, CloseStoresOnlyThePageInFront) {
    folder.tarvikIni().WRITESTRING("Start", "AndererPfad", "Ja");
    // With AndererPfad on Ja the stored folder has to hold Adressen.dbf for the window to close;
    // the program folder does.
    folder.tarvikIni().WRITESTRING("Verzeichnisse", "Orvath", folder.path());
    open();
    // Changed on a page that is not in front when the window closes, to show that this change is
    // not written.
    check("TABMEMOOPTION", "CHKMEMOSTART", true);
    field("TABWERTE", "SLEHAFTUNGTEXT").setText("pauschal");
    window->tabs().chooseTab("TABWERTE");
    click("PSHOK");
    EXPECT_TRUE(window->isDestroyed());
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Werte", "HaftungText"), "pauschal");
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Memo", "Start"), "");  // lost with the window
    // The calendar tables are missing here just as in the next test. The difference is
    // AndererPfad: on Ja no run is asked for.
    EXPECT_TRUE(shellWindow.reorganisations.empty());
    EXPECT_EQ(shellWindow.FINDCHILDCLASS("TABEINSTELL"), nullptr);
}

TEST_F(SettingsWindow, CloseWithTheAddressDataInTheProgramFolderReorganisesFirst) {
    folder.tarvikIni().WRITESTRING("Start", "AndererPfad", "Nein");
    open();
    // Starts as true so that the check below also fails if the hook is never called.
    bool tableOpenDuringRun = true;
    shellWindow.onReorganise = [&] {
        tableOpenDuringRun = window->page("TABLIZENZ")->OSTEUER() != nullptr ||
                             window->page("TABEXTRAS")->OSTEUER() != nullptr;
    };
    window->tabs().chooseTab("TABMEMOOPTION");
    click("PSHOK");
    // Has to stop the test on failure, because the next line reads element 0.
    ASSERT_EQ(shellWindow.reorganisations.size(), 1u);
    EXPECT_FALSE(shellWindow.reorganisations[0].isNil());  // one window more is allowed
    EXPECT_FALSE(tableOpenDuringRun);  // the run rebuilds the firm settings table
    EXPECT_TRUE(window->isDestroyed());
}

// Closing used to offer the reorganisation on every close while the address data lay in the
// program folder, after a stored memo option as much as after nothing at all.
TEST_F(SettingsWindow, CloseOffersTheRunOnlyWhenTheAddressDataWantOne) {
    folder.tarvikIni().WRITESTRING("Start", "AndererPfad", "Nein");
    folder.tarvikIni().WRITESTRING("Verzeichnisse", "Orvath", folder.path() + "/");
    // With these three present beside Adressen.dbf there is nothing for a run to make, which is
    // the state the first closing needs.
    for (const char* table : {"Datermin.dbf", "Datwv.dbf", "Datodo.dbf"}) folder.touch(table);
    open();
    window->tabs().chooseTab("TABMEMOOPTION");
    check("TABMEMOOPTION", "CHKMEMOSTART", true);
    click("PSHOK");
    EXPECT_TRUE(window->isDestroyed());
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Memo", "Start"), "Ja");
    EXPECT_TRUE(shellWindow.reorganisations.empty());

    // A calendar table gone: the run that makes it is offered.
    std::filesystem::remove(folder / "Datwv.dbf");
    // The ini entries of the first round are still in place, so the removed table is the only
    // thing that differs between the two closings that matters here.
    open();
    click("PSHOK");
    // The vector is not emptied between the rounds: one entry in total means none from the first
    // closing and one from the second.
    EXPECT_EQ(shellWindow.reorganisations.size(), 1u);
    EXPECT_TRUE(window->isDestroyed());
}

// "Speichern" stays on the page saved; the line below the tabs says what was stored.
TEST_F(SettingsWindow, SavingSaysWhichPageWasStored) {
    open();
    // Empty at first, so the text checked in the loop can only come from a save.
    EXPECT_EQ(window->control("TXTGESPEICHERT")->text(), "");
    // The tab captions without their surrounding blanks, in the order of kPages.
    const char* said[] = {"Pfade", "Werte", "Lizenznehmer", "Extras", "Währung", "Memo"};
    for (std::size_t i = 0; i < std::size(said); ++i) {
        const std::string name = said[i];
        window->tabs().chooseTab(TABEINSTELL::kPages[i]);
        click("PSHSPEICHERN");
        EXPECT_EQ(front(), TABEINSTELL::kPages[i]);
        EXPECT_EQ(window->control("TXTGESPEICHERT")->text(),
                  std::string("Die Seite „") + name + "“ wurde gespeichert.");
    }
}

TEST_F(SettingsWindow, CloseWithoutAdressenDbfKeepsTheWindowOpenOnThePaths) {
    folder.tarvikIni().WRITESTRING("Start", "AndererPfad", "Ja");
    std::filesystem::remove(folder / "Adressen.dbf");
    open();
    // Starts away from the paths page, so that finding TABPFADE in front afterwards shows that the
    // refused closing moved there.
    window->tabs().chooseTab("TABLAND");
    script.expectBox(BoxAnswer::Ok, "Die Pfadangabe ist falsch!");
    click("PSHOK");
    EXPECT_FALSE(window->isDestroyed());
    EXPECT_EQ(front(), "TABPFADE");
    EXPECT_EQ(script.shown().back().title, "QUENDOR");
    EXPECT_EQ(shellWindow.statusRefreshes, 1);  // the currency page was stored first
    // No country was set beforehand, so this is the page's default, written by the store that came
    // ahead of the path check.
    EXPECT_EQ(folder.waehrungIni().GETSTRING("Land", "Country"), "Germany");
}

// Uses the same missing Adressen.dbf that makes PSHOK show a message and stay open. No box is
// expected in the script, and the window has to close all the same.
TEST_F(SettingsWindow, CloseCommandStoresRefreshesAndClosesWithoutTheChecks) {
    folder.tarvikIni().WRITESTRING("Start", "AndererPfad", "Nein");
    std::filesystem::remove(folder / "Adressen.dbf");
    open();
    window->tabs().chooseTab("TABMEMOOPTION");
    check("TABMEMOOPTION", "CHKMEMOSTART", true);
    window->FENSTERSCHLIESSEN();
    EXPECT_TRUE(window->isDestroyed());
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Memo", "Start"), "Ja");
    // Storing the memo page does not refresh the status bar, as the test of the six saves shows,
    // so this one refresh belongs to the command itself.
    EXPECT_EQ(shellWindow.statusRefreshes, 1);
    EXPECT_TRUE(shellWindow.reorganisations.empty());
}

TEST_F(SettingsWindow, PathsPageStoresTheCheckedFolderOrTheProgramFolder) {
    // The helper returns the path with its closing separator; the file name below is appended
    // directly, and the shortened form further down relies on it.
    const std::string orvath = folder.folder("orvath");
    { std::ofstream(orvath + "Adressen.dbf") << ""; }
    folder.tarvikIni().WRITESTRING("Start", "AndererPfad", "Nein");
    open();
    EXPECT_FALSE(static_cast<gui::CheckBox&>(field("TABPFADE", "CHKANDERERPFAD")).isChecked());
    // While the box is off the field shows the program folder, with a closing separator.
    EXPECT_EQ(field("TABPFADE", "SLEPFADORVATH").text(), folder.path() + "/");
    EXPECT_EQ(field("TABPFADE", "MLE1").text(), shell::kOrvathHint);

    // Typed without its closing separator, the folder is still the folder it names.
    check("TABPFADE", "CHKANDERERPFAD", true);
    // Drops exactly the last character, the separator: a path ending in orvath/ becomes one ending
    // in orvath.
    const std::string typed = orvath.substr(0, orvath.size() - 1);
    field("TABPFADE", "SLEPFADORVATH").setText(typed);
    click("PSHSPEICHERN");
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Start", "AndererPfad"), "Ja");
    // The ini file keeps the text as typed, while DATENPFAD and PATHORVATH get the separator
    // added. Both globals must agree, and file names are appended to DATENPFAD without one in
    // between.
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Verzeichnisse", "Orvath"), typed);
    EXPECT_EQ(DATENPFAD, orvath);
    EXPECT_EQ(GETSETGLOBAL("PATHORVATH").asString(), orvath);

    // Unchecked: the program folder, whatever the field holds.
    window->tabs().selectTab("TABPFADE");
    check("TABPFADE", "CHKANDERERPFAD", false);
    // A folder without an Adressen.dbf would be refused if the box were checked. With the box off
    // the field is not looked at, so the save goes through.
    field("TABPFADE", "SLEPFADORVATH").setText("/anderswo/");
    click("PSHSPEICHERN");
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Start", "AndererPfad"), "Nein");
    // Kept relative, so that a copy of the folder uses its own customers.
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Verzeichnisse", "Orvath"), ".\\");
    // The running program switches back at once, with the full path in memory although the file
    // holds the relative one.
    EXPECT_EQ(DATENPFAD, PROGRAMMPFAD);
    EXPECT_EQ(GETSETGLOBAL("PATHORVATH").asString(), PROGRAMMPFAD);
}

// A mistyped folder used to be stored and only found out when the window closed, by then
// already the address folder of the running program and of its next start.
TEST_F(SettingsWindow, PathsPageRefusesAFolderWithoutAdressenDbfBeforeStoringIt) {
    // Gives the entry a known value, so that the check below can tell an untouched Nein from a Ja
    // written before the refusal.
    folder.tarvikIni().WRITESTRING("Start", "AndererPfad", "Nein");
    open();
    check("TABPFADE", "CHKANDERERPFAD", true);
    // This folder holds no Adressen.dbf, unlike the program folder.
    field("TABPFADE", "SLEPFADORVATH").setText(folder.folder("leer"));
    script.expectBox(BoxAnswer::Ok, "Die Pfadangabe ist falsch!");
    click("PSHOK");
    EXPECT_FALSE(window->isDestroyed());
    EXPECT_EQ(front(), "TABPFADE");
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Start", "AndererPfad"), "Nein");
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Verzeichnisse", "Orvath"), "");
    // The refusal has to come before the globals are set as well as before the file is written.
    EXPECT_EQ(DATENPFAD, PROGRAMMPFAD);
    EXPECT_TRUE(shellWindow.reorganisations.empty());
    EXPECT_EQ(script.shown().size(), 1u);  // said once
}

TEST_F(SettingsWindow, PathsPageShowsTheWorkingFolder) {
    open();
    script.expectBox(BoxAnswer::Ok, "Arbeitspfad:  " + PROGRAMMPFAD);
    static_cast<gui::PushButton&>(field("TABPFADE", "PSHWORKDIR")).click();
    EXPECT_EQ(script.shown().at(0).title, "QUENDOR");
}

TEST_F(SettingsWindow, ValuesPageReadsAndStoresItsNumbersInTheirDisplayForm) {
    // The label names the current year, so the clock is fixed to 2006. The clock is declared
    // before the scope that uses it and therefore outlives it.
    rt::FixedClock clock(rt::Date::fromYmd(2006, 3, 1), {});
    rt::ScopedClock scope(clock);
    // The file uses a decimal point and the page a comma: 17.35 is shown as 17,35.
    folder.tarvikIni().WRITESTRING("Werte", "Neuwertfaktor", "17.35");
    // Text that is no number is shown as 0.
    folder.tarvikIni().WRITESTRING("Werte", "Haftung", "viel");
    open();
    EXPECT_EQ(field("TABWERTE", "TXTNEUWERTFAKTOR").text(), "gleitender Neuwertfaktor 2006:");
    EXPECT_EQ(field("TABWERTE", "SLEFAKTOR").text(), "17,35");
    EXPECT_EQ(field("TABWERTE", "SLEHAFTUNG").text(), "0");
    field("TABWERTE", "SLEFAKTOR").setValue(1.5);
    field("TABWERTE", "SLEHAFTUNG").setValue(1000000.0);
    window->tabs().chooseTab("TABWERTE");
    click("PSHSPEICHERN");
    // The factor is written with two decimals, 1.5 as 1.50, and the liability sum without any and
    // without thousands points, so that both can be read back.
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Werte", "Neuwertfaktor"), "1.50");
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Werte", "Haftung"), "1000000");
    // The old window must be gone before the new one reads the file; the values below then come
    // from disk and not from controls still in memory.
    window.reset();
    open();  // read back to the same values
    EXPECT_EQ(field("TABWERTE", "SLEFAKTOR").text(), "1,50");
    // An amount of whole euros, with thousands points as every amount.
    EXPECT_EQ(field("TABWERTE", "SLEHAFTUNG").text(), "1.000.000");
}

TEST_F(SettingsWindow, LetterheadPageEditsTheFirmRecordOfTheAddressFolder) {
    // The address data in the comparison program's folder: its Steuer.dbf is the letterhead.
    const std::string orvath = folder.folder("orvath");
    // The second argument false makes a table without the GERICHT field, so the page has an edit
    // line with no field behind it.
    createSteuer(orvath + "Steuer.dbf", false);
    {
        // Filled and closed again before the window opens, so that the page finds the finished
        // record.
        dbf::DbServer t;
        ASSERT_TRUE(t.open(orvath + "Steuer.dbf"));
        t.fieldPut("ZEILE1", "Kranz & Partner");
        t.fieldPut("ORT", "Ulm");
        t.commit();
        t.close();
    }
    // The page takes its table from the folder in DATENPFAD, so this has to be set before the
    // window is opened.
    DATENPFAD = orvath;
    open();
    EXPECT_EQ(field("TABLIZENZ", "SLEZEILE1").text(), "Kranz & Partner");
    EXPECT_EQ(field("TABLIZENZ", "SLEORT").text(), "Ulm");
    EXPECT_EQ(field("TABLIZENZ", "SLEGERICHT").text(), "");  // the table has no such field
    field("TABLIZENZ", "SLESTRASSE").setText(std::string(40, 'S'));
    field("TABLIZENZ", "SLEINTERNET").setText("info@kranz.de");
    // Text in a line without a field behind it must not keep the other lines from being stored.
    field("TABLIZENZ", "SLEGERICHT").setText("Ulm");
    window->tabs().chooseTab("TABLIZENZ");
    {
        // The street holds 35 characters: a longer one is refused in words and kept, not cut.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "höchstens 35 Zeichen");
        click("PSHSPEICHERN");
    }
    EXPECT_EQ(field("TABLIZENZ", "SLESTRASSE").text(), std::string(40, 'S'));
    // The whole save was refused, so nothing of the long street reached the table, not even its
    // first 35 characters.
    EXPECT_EQ(rt::trim(firstRecordField(orvath + "Steuer.dbf", "STRASSE")), "");
    // Exactly the limit of 35, which is still accepted; the 40 above were not.
    field("TABLIZENZ", "SLESTRASSE").setText(std::string(35, 'S'));
    click("PSHSPEICHERN");
    EXPECT_EQ(firstRecordField(orvath + "Steuer.dbf", "STRASSE"), std::string(35, 'S'));
    // The internet line of the page is kept in the field ANUMMER.
    EXPECT_EQ(rt::trim(firstRecordField(orvath + "Steuer.dbf", "ANUMMER")), "info@kranz.de");
    EXPECT_EQ(rt::trim(firstRecordField(orvath + "Steuer.dbf", "ZEILE1")), "Kranz & Partner");
    // The table in the program folder has the same field but is not the letterhead in use, so it
    // must stay untouched.
    EXPECT_EQ(rt::trim(firstRecordField(folder / "Steuer.DBF", "STRASSE")), "");
}

// A firm table without its record: a refused letterhead is said before the record is made, so
// that no blank firm record is left behind.
TEST_F(SettingsWindow, ARefusedLetterheadMakesNoFirmRecord) {
    // Replaces the table made by SetUp with one that has all fields but no record.
    createSteuer(folder / "Steuer.DBF", true, 0);
    // Opens the table anew on each call, so the count comes from the file and not from the handle
    // the page holds.
    const auto records = [this] {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(folder / "Steuer.DBF"));
        return t.lastRec();
    };
    open();
    field("TABLIZENZ", "SLEZEILE1").setText("Kranz ✓ Partner");
    window->tabs().chooseTab("TABLIZENZ");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Das Zeichen „✓“ kann in der Tabelle Steuer.DBF");
        click("PSHSPEICHERN");
    }
    EXPECT_EQ(records(), 0u);
    // The same window is used again after the refusal: correcting the text is enough, and only now
    // is the record made.
    field("TABLIZENZ", "SLEZEILE1").setText("Kranz & Partner");
    click("PSHSPEICHERN");
    EXPECT_EQ(records(), 1u);
    EXPECT_EQ(rt::trim(firstRecordField(folder / "Steuer.DBF", "ZEILE1")), "Kranz & Partner");
}

TEST_F(SettingsWindow, LetterheadPageKeepsAMasterPasswordSetMeanwhile) {
    open();  // the letterhead page holds the record of the program folder's table
    // Written past the page, which already has the record loaded. If the page stored all fields of
    // the record it read, it would put the old MPW back.
    ASSERT_TRUE(shell::storeMasterPassword("neu"));
    field("TABLIZENZ", "SLEGERICHT").setText("Amtsgericht Ulm");
    window->tabs().chooseTab("TABLIZENZ");
    click("PSHSPEICHERN");
    EXPECT_EQ(rt::trim(firstRecordField(folder / "Steuer.DBF", "GERICHT")), "Amtsgericht Ulm");
    // The password is kept in capitals, so neu comes back as NEU.
    EXPECT_EQ(shell::unscramblePassword(firstRecordField(folder / "Steuer.DBF", "MPW", true)),
              "NEU");
}

TEST_F(SettingsWindow, LetterheadPageGivesAnEmptyTableItsRecord) {
    std::filesystem::remove(folder / "Steuer.DBF");
    // A table with its fields but no record: the page has to append one before it can store the
    // letterhead.
    createSteuer(folder / "Steuer.DBF", true, 0);
    open();
    field("TABLIZENZ", "SLEZEILE1").setText("Kranz");
    window->tabs().chooseTab("TABLIZENZ");
    click("PSHSPEICHERN");
    // Exactly one record: the save must neither leave the table empty nor append twice.
    EXPECT_EQ(settingstest::recordCount(folder / "Steuer.DBF"), 1);
    EXPECT_EQ(rt::trim(firstRecordField(folder / "Steuer.DBF", "ZEILE1")), "Kranz");
}

TEST_F(SettingsWindow, ExtrasPageStoresItsFourSettings) {
    folder.tarvikIni().WRITESTRING("Internet", "URL", "www.kranz.de");
    // Written in small letters on purpose. Only the exact Ja counts as on, so CHKSTARTBS is
    // expected unchecked below, while the Ja under Werbemail checks its box.
    folder.tarvikIni().WRITESTRING("Grafik", "Hoch", "ja");
    folder.tarvikIni().WRITESTRING("Werbemail", "Sperre", "Ja");
    open();
    EXPECT_EQ(field("TABEXTRAS", "SLEURL").text(), "www.kranz.de");
    // No Office entry was written, so Word 97 is the default.
    EXPECT_TRUE(static_cast<gui::RadioButton&>(field("TABEXTRAS", "RDBWORD97")).isChecked());
    EXPECT_FALSE(static_cast<gui::CheckBox&>(field("TABEXTRAS", "CHKSTARTBS")).isChecked());
    EXPECT_TRUE(static_cast<gui::CheckBox&>(field("TABEXTRAS", "CHKWERBEMAIL")).isChecked());
    EXPECT_EQ(field("TABEXTRAS", "PSHMASTERPW").text(), "Master-Passwort vergeben");
    static_cast<gui::RadioButton&>(field("TABEXTRAS", "RDBWORD95")).click();
    check("TABEXTRAS", "CHKSTARTBS", true);
    check("TABEXTRAS", "CHKWERBEMAIL", false);
    field("TABEXTRAS", "SLEURL").setText("www.neu.de  ");
    window->tabs().chooseTab("TABEXTRAS");
    click("PSHSPEICHERN");
    fw::INIFILE ini = folder.tarvikIni();
    EXPECT_EQ(ini.GETSTRING("Textverarbeitung", "Office"), "95");
    EXPECT_EQ(ini.GETSTRING("Grafik", "Hoch"), "Ja");
    EXPECT_EQ(ini.GETSTRING("Werbemail", "Sperre"), "Nein");
    EXPECT_EQ(ini.GETSTRING("Internet", "URL"), "www.neu.de  ");  // stored as typed
}

TEST_F(SettingsWindow, ExtrasPageColourActsAtOnceButNeverWithBlack) {
    open();
    gui::Control& sample = field("TABEXTRAS", "SLEFARBE");
    // The grey shown while no colour is stored under BBCOLOR.
    EXPECT_EQ(sample.background(), gui::Color::rgb(210, 210, 210));
    // Three answers for three clicks, taken in order: black, a cancelled dialog, and a blue. The
    // first two must leave no trace; the third is kept.
    script.expectColor(gui::colors::black)
        .expectColor(std::nullopt)
        .expectColor(gui::Color::rgb(0, 128, 255));
    auto& change = static_cast<gui::PushButton&>(field("TABEXTRAS", "PSHFARBE"));
    change.click();
    change.click();
    EXPECT_EQ(folder.tarvikIni().GETSTRING("BBCOLOR", "R"), "");
    EXPECT_TRUE(GETGLOBAL("BRUSHBB").isNil());
    // PSHSPEICHERN is not clicked in this test: choosing a colour writes the file, sets the brush
    // and repaints the sample by itself.
    change.click();
    EXPECT_EQ(folder.tarvikIni().GETSTRING("BBCOLOR", "R"), "0");
    EXPECT_EQ(folder.tarvikIni().GETSTRING("BBCOLOR", "G"), "128");
    EXPECT_EQ(folder.tarvikIni().GETSTRING("BBCOLOR", "B"), "255");
    EXPECT_EQ(shell::colorOf(GETGLOBAL("BRUSHBB"), gui::colors::white),
              gui::Color::rgb(0, 128, 255));
    EXPECT_EQ(sample.background(), gui::Color::rgb(0, 128, 255));
}

TEST_F(SettingsWindow, ExtrasPageOpensTheDialogThatFitsTheStoredPassword) {
    open();
    auto& button = static_cast<gui::PushButton&>(field("TABEXTRAS", "PSHMASTERPW"));
    // The order follows the two clicks. The first finds no password and opens the entry dialog,
    // whose success is confirmed by a box. The second finds one and opens the dialog for changing
    // it, which is cancelled here.
    script
        .expectDialog("DLGPASSWORTEINGABE",
                      [](gui::DialogWindow& d) {
                          d.control("SLEPASSWORT1")->setText("tresor");
                          d.control("SLEPASSWORT2")->setText("tresor");
                          d.control<gui::PushButton>("PSHOK")->click();
                      })
        .expectBox(BoxAnswer::Ok, "gesichert")
        .expectDialog("DLGPASSWORTBEARBEITEN", [](gui::DialogWindow& d) {
            d.control<gui::PushButton>("PSHABBRECHEN")->click();
        });
    button.click();
    EXPECT_EQ(MASTERPWAKTIV, 1);
    EXPECT_EQ(button.text(), "Master-Passwort vergeben");  // set at opening only
    // The button still carries its old text, yet the other dialog opens: the choice follows the
    // stored password and not the caption. The search below is done in capitals, because the
    // password is stored that way, and so finds either spelling.
    button.click();
    // No control of the window shows the password.
    for (const char* symbol : TABEINSTELL::kPages)
        for (gui::Control* c : page(symbol).controls())
            EXPECT_EQ(rt::upper(c->text()).find("TRESOR"), std::string::npos) << c->name();
    window.reset();
    open();
    EXPECT_EQ(field("TABEXTRAS", "PSHMASTERPW").text(), "Master-Passwort ändern");
}

TEST_F(SettingsWindow, CurrencyPageSetsCountryAndDisplayAndDropsTheReminders) {
    // The trailing blanks must not keep the country from being recognised; on storing they are
    // dropped.
    folder.waehrungIni().WRITESTRING("Land", "Country", "Austria   ");
    folder.waehrungIni().WRITESTRING("Kurs", "EuroDM", "1.95583");
    folder.waehrungIni().WRITESTRING("Kurs", "EuroATS", "13.7603");
    // 1 stands for the national currency and 2 for the euro, as the checks on CHKLW and on the
    // stored value below show.
    folder.waehrungIni().WRITESTRING("Darstellung", "Anzeige", "1");
    folder.touch("Memo.DBF");
    folder.touch("Memo.NTX");
    open();
    auto& austria = static_cast<gui::RadioButton&>(field("TABLAND", "RDBAUSTRIA"));
    auto& germany = static_cast<gui::RadioButton&>(field("TABLAND", "RDBGERMAN"));
    EXPECT_TRUE(austria.isChecked());
    // Only the rate of the chosen country can be edited; the other one is shown but disabled.
    EXPECT_TRUE(field("TABLAND", "SLEEUROATS").isEnabled());
    EXPECT_FALSE(field("TABLAND", "SLEEURODM").isEnabled());
    EXPECT_EQ(field("TABLAND", "TXTWAEHRUNG").text(), "ATS");
    EXPECT_EQ(field("TABLAND", "SLEEURODM").text(), "1,95583");
    EXPECT_EQ(field("TABLAND", "SLEEUROATS").text(), "13,7603");
    EXPECT_TRUE(static_cast<gui::CheckBox&>(field("TABLAND", "CHKLW")).isChecked());

    germany.click();
    EXPECT_EQ(field("TABLAND", "TXTWAEHRUNG").text(), "DM");
    EXPECT_TRUE(field("TABLAND", "SLEEURODM").isEnabled());
    // Back to Austria, so that the country stored below is the one read at the start and only the
    // display changes.
    austria.click();
    check("TABLAND", "CHKEURO", true);  // takes the national display away
    EXPECT_FALSE(static_cast<gui::CheckBox&>(field("TABLAND", "CHKLW")).isChecked());
    check("TABLAND", "CHKEURO", false);  // both unchecked: euro
    window->tabs().chooseTab("TABLAND");
    click("PSHSPEICHERN");
    fw::INIFILE ini = folder.waehrungIni();
    EXPECT_EQ(ini.GETSTRING("Land", "Country"), "Austria");
    EXPECT_EQ(ini.GETSTRING("Darstellung", "Anzeige"), "2");
    EXPECT_EQ(ini.GETSTRING("Kurs", "EuroDM"), "1.95583");
    EXPECT_EQ(ini.GETSTRING("Kurs", "EuroATS"), "13.7603");
    EXPECT_EQ(LANDNAME, "Österreich");
    EXPECT_EQ(WAEHRUNGSANZEIGE, "EURO");
    // Storing this page deletes the reminder table but leaves the index file beside it.
    EXPECT_FALSE(std::filesystem::exists(folder / "Memo.DBF"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Memo.NTX"));
    EXPECT_EQ(shellWindow.statusRefreshes, 1);

    window->tabs().selectTab("TABLAND");
    check("TABLAND", "CHKLW", true);
    click("PSHSPEICHERN");
    // With the national display chosen the name follows the country, here ATS for Austria.
    EXPECT_EQ(WAEHRUNGSANZEIGE, "ATS");
    EXPECT_EQ(folder.waehrungIni().GETSTRING("Darstellung", "Anzeige"), "1");
}

// The page showed 0.00000 where Waehrung.ini held no rate, and wrote that back on storing.
TEST_F(SettingsWindow, CurrencyPageShowsTheFixedRatesWhereNoneIsStored) {
    struct Case {
        const char* stored;  // nullptr: no entry
    };
    // The four ways of having no usable rate: no entry, an empty one, a zero and a text. Each must
    // lead to the same fixed rates, shown with a comma and stored with a point.
    for (const Case c : {Case{nullptr}, Case{""}, Case{"0.00000"}, Case{"kein Kurs"}}) {
        SCOPED_TRACE(c.stored ? c.stored : "no entry");
        // The previous round stored good rates, so the file must go before the next case is set
        // up.
        std::filesystem::remove(folder / "Waehrung.ini");
        if (c.stored != nullptr) {
            folder.waehrungIni().WRITESTRING("Kurs", "EuroDM", c.stored);
            folder.waehrungIni().WRITESTRING("Kurs", "EuroATS", c.stored);
        }
        open();
        EXPECT_EQ(field("TABLAND", "SLEEURODM").text(), "1,95583");
        EXPECT_EQ(field("TABLAND", "SLEEUROATS").text(), "13,7603");
        window->tabs().chooseTab("TABLAND");
        click("PSHSPEICHERN");
        EXPECT_EQ(folder.waehrungIni().GETSTRING("Kurs", "EuroDM"), "1.95583");
        EXPECT_EQ(folder.waehrungIni().GETSTRING("Kurs", "EuroATS"), "13.7603");
        // Closes this round's window before the file is removed for the next case.
        window.reset();
    }
}

TEST_F(SettingsWindow, CurrencyPageLeavesAReminderTableThatIsInUse) {
    // A real table this time and not a touched file, because it has to be opened below.
    ASSERT_TRUE(dbf::DbServer::create(folder / "Memo.DBF", {{"MEMOITEM", 'N', 2, 0}}));
    dbf::DbServer memo;
    // Stays open during the save, which is what keeps the page from deleting the file.
    ASSERT_TRUE(memo.open(folder / "Memo.DBF"));
    open();
    window->tabs().chooseTab("TABLAND");
    click("PSHSPEICHERN");
    EXPECT_TRUE(std::filesystem::exists(folder / "Memo.DBF"));
    // The table that could not be deleted does not stop the page's own settings from being stored.
    EXPECT_EQ(folder.waehrungIni().GETSTRING("Land", "Country"), "Germany");
    memo.close();
}

TEST_F(SettingsWindow, MemoPageStoresTheStartOptionAndOffersTheKindsWhenAvailable) {
    // Small letters again: only Ja counts as on, so the box below is unchecked.
    folder.tarvikIni().WRITESTRING("Memo", "Start", "ja");
    open();
    EXPECT_FALSE(static_cast<gui::CheckBox&>(field("TABMEMOOPTION", "CHKMEMOSTART")).isChecked());
    EXPECT_FALSE(field("TABMEMOOPTION", "PSHMEMO").isEnabled());  // no reminder engine yet
    check("TABMEMOOPTION", "CHKMEMOSTART", true);
    window->tabs().chooseTab("TABMEMOOPTION");
    click("PSHSPEICHERN");
    EXPECT_EQ(folder.tarvikIni().GETSTRING("Memo", "Start"), "Ja");

    int shown = 0;
    gui::Window* shownOwner = nullptr;
    shell::registerDialog("DLGMEMOAUSWAHL", [&](gui::Window* owner, const shell::Arguments&) {
        ++shown;
        shownOwner = owner;
        return 0;
    });
    // The button's state is decided when the window opens, so the window open since before the
    // registration has to be replaced.
    window.reset();
    open();
    auto& kinds = static_cast<gui::PushButton&>(field("TABMEMOOPTION", "PSHMEMO"));
    ASSERT_TRUE(kinds.isEnabled());
    window->tabs().chooseTab("TABMEMOOPTION");
    kinds.click();
    EXPECT_EQ(shown, 1);
    // The dialog belongs to the page that opened it, not to the settings window around it.
    EXPECT_EQ(shownOwner, &page("TABMEMOOPTION"));
}

}  // namespace
