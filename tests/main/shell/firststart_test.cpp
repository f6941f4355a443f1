// The first start on a fresh folder, as a new user meets it, over the real main window, the real
// settings window and the real reorganisation, with the program's own error handler installed:
// a fresh folder keeps its own address data and calendar, a named folder of the comparison
// program is taken, closing the settings offers a run only after the address choice changed,
// all without a single error dialog; a run while the settings window stays open
// replaces the tables its pages hold, and a table still held by a window refuses the run; the
// start window fits into the main window on the smallest supported screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "errortest.h"
#include "framework/changegroups.h"
#include "framework/inifile.h"
#include "framework/officefolders.h"
#include "platform/os/paths.h"
#include "framework/stddatawindow.h"
#include "main/schema/builders.h"
#include "main/shell/app.h"
#include "main/shell/errorreport.h"
#include "main/shell/globalstore.h"
#include "main/shell/programclasses.h"
#include "main/shell/programvariables.h"
#include "main/shell/settingspage.h"
#include "main/shell/tabeinstell.h"
#include "main/shell/tarvikerrorhandler.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/screen.h"
#include "platform/gui/statusbar.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/strings.h"
#include "shelltest.h"
#include "tests/support/scratchfolder.h"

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

// A fresh folder used to show "Die Adreßdaten vom Vergleichsprogramm Orvath verwenden ?" ticked
// with the program folder, so that the first run left out the calendar tables and "Termine"
// answered "Datermin.dbf fehlt"; closing the settings then offered a reorganisation although
// nothing that needs one had changed, and "Speichern" stepped on without a word.
TEST_F(FirstStartTest, AFreshFolderKeepsItsOwnAddressDataAndGetsItsCalendarAtOnce) {
    gui::test::ModalScript script;
    WINSHELL& main = start();
    ASSERT_TRUE(main.lastReorganisationCompleted());
    for (const char* calendar : {"Datermin.dbf", "Datodo.dbf", "Datwv.dbf"})
        EXPECT_TRUE(tableThere(calendar)) << calendar;
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Start", "AndererPfad"), "Nein");
    TABEINSTELL* settings = settingsWindow();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->tabs().selectedTab(), "TABPFADE");
    EXPECT_FALSE(settings->page("TABPFADE")->control<gui::CheckBox>("CHKANDERERPFAD")->isChecked());

    settings->control<gui::PushButton>("PSHSPEICHERN")->click();
    EXPECT_EQ(settings->control("TXTGESPEICHERT")->text(), "Die Seite „Pfade“ wurde gespeichert.");
    EXPECT_EQ(settings->tabs().selectedTab(), "TABPFADE") << "the page saved stays in front";
    settings->tabs().chooseTab("TABWERTE");
    settings->control<gui::PushButton>("PSHSPEICHERN")->click();
    EXPECT_EQ(settings->control("TXTGESPEICHERT")->text(), "Die Seite „Werte“ wurde gespeichert.");

    // Nothing that wants a run changed: the window closes without offering one (the script
    // would refuse the reorganisation's dialog).
    settings->control<gui::PushButton>("PSHOK")->click();
    processEvents();
    EXPECT_EQ(main.FINDCHILDCLASS("TABEINSTELL"), nullptr) << "the window closed";
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Start", "AndererPfad"), "Nein");

    // Every later index run goes through as well, and says so at its end.
    chooseMode(script, "Index");
    script.expectBox(gui::BoxAnswer::Ok, "Die Reorganisation der Daten ist abgeschlossen.");
    main.DATEIREORGANISATION();
    EXPECT_TRUE(main.lastReorganisationCompleted());
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown().back().title, "Reorganisation");
    EXPECT_EQ(script.shown().back().boxKind, gui::BoxKind::Information);
    expectNoErrorAsked();
}

// Customers another program appended without counting them (records beyond Adressen.dbf's
// count): the clerk who declines to take them in is told at the run's end that the table kept
// its records, and they are still there.
TEST_F(FirstStartTest, ARunThatKeepsHiddenRecordsSaysSoAtItsEnd) {
    gui::test::ModalScript script;
    WINSHELL& main = start();
    const std::string addresses = (folder() / "Adressen.dbf").string();
    {
        dbf::DbServer table;
        ASSERT_TRUE(table.open(addresses));
        const std::uint32_t counted = table.lastRec();
        for (const char* name : {"Huber", "Abel"}) {
            ASSERT_TRUE(table.append());
            table.fieldPut("NNAME", rt::Value(std::string(name)));
        }
        table.close();
        auto raw = dbf::realFileSystem().open(addresses, dbf::OpenMode::ReadWrite);
        const std::uint8_t count[4] = {static_cast<std::uint8_t>(counted), 0, 0, 0};
        raw->writeAt(4, count, sizeof count);
    }
    ASSERT_EQ(dbf::hiddenRecordsOf(addresses), 2u);
    chooseMode(script, "Index");
    script.expectBox(gui::BoxAnswer::No, "Sollen diese Datensätze jetzt in die Tabelle")
        .expectBox(gui::BoxAnswer::Ok, "Die Reorganisation der Daten ist abgeschlossen.");
    main.DATEIREORGANISATION();
    EXPECT_TRUE(main.lastReorganisationCompleted());
    ASSERT_FALSE(script.shown().empty());
    const std::string end = script.shown().back().text;
    EXPECT_NE(end.find("Adressen.dbf: 2 verborgene Datensätze"), std::string::npos) << end;
    EXPECT_EQ(dbf::hiddenRecordsOf(addresses), 2u);
    expectNoErrorAsked();
}

// A folder of the comparison program named before the first start, with its address table, is
// taken: the box shows ticked and the calendar is that program's.
TEST_F(FirstStartTest, AFirstStartTakesTheComparisonProgramsFolderThatHoldsItsAddresses) {
    const fs::path orvath = folder() / "orvath";
    fs::create_directories(orvath);
    {
        schema::BuildContext ctx;
        ctx.programFolder = folder().string();
        ctx.addressFolder = orvath.string();
        schema::ADRESSENDBF(ctx, "Voll");
    }
    ASSERT_TRUE(fs::exists(orvath / "Adressen.dbf"));
    writeIni("Tarvik.ini", {"[Verzeichnisse]", "Orvath=" + orvath.string() + "/"});
    gui::test::ModalScript script;
    WINSHELL& main = start();
    ASSERT_TRUE(main.lastReorganisationCompleted());
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Start", "AndererPfad"), "Ja");
    EXPECT_FALSE(tableThere("Datermin.dbf"));
    EXPECT_EQ(settingsWindow(), nullptr);  // the address data were found

    // The comparison program keeps its letterhead beside its addresses.
    for (const char* name : {"Steuer.dbf", "Steuer.DBF", "STEUER.DBF"}) {
        if (!fs::exists(folder() / name)) continue;
        fs::copy_file(folder() / name, orvath / "Steuer.dbf");
        break;
    }
    main.DATEIEINSTELLUNGEN();
    TABEINSTELL* settings = settingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->page("TABPFADE")->control<gui::CheckBox>("CHKANDERERPFAD")->isChecked());
    settings->control<gui::PushButton>("PSHOK")->click();
    processEvents();
    EXPECT_EQ(main.FINDCHILDCLASS("TABEINSTELL"), nullptr);
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Start", "AndererPfad"), "Ja");
    expectNoErrorAsked();
}

// Every file below the folder with its bytes (a link as itself), for the check that nothing
// there changed or came.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[name] = std::string(std::istreambuf_iterator<char>(in), {});
        } else {
            files[name] = "(folder)";
        }
    }
    return files;
}

// Tarvik.ini naming another office's address folder outside the program folder: the first start
// asks, naming the folder; on "Nein" nothing is created, rebuilt or replaced there (the first
// start builds its tables in the program folder and shows the settings), on "Ja" the folder is
// the office's and the next start asks no more.
TEST_F(FirstStartTest, AnAddressFolderOutsideIsUsedOnlyAfterTheClerkConfirmedIt) {
    const testsupport::ScratchFolder elsewhere("anderesbuero");
    const testsupport::ScratchFolder clerk("benutzer");
    os::setWindowsFolder(clerk.string());
    const fs::path other = elsewhere.path() / "adressen";
    fs::create_directories(other);
    {
        schema::BuildContext ctx;
        ctx.programFolder = elsewhere.string();
        ctx.addressFolder = other.string();
        schema::ADRESSENDBF(ctx, "Voll");
    }
    const std::map<std::string, std::string> before = filesBelow(elsewhere.path());
    writeIni("Tarvik.ini", {"[Verzeichnisse]", "Orvath=" + other.string() + "/"});
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, other.string());
        WINSHELL& main = start();
        ASSERT_TRUE(main.lastReorganisationCompleted());
        ASSERT_EQ(script.shown().size(), 1U);
        EXPECT_EQ(script.shown()[0].title, "Ordner der Adressdaten");
        EXPECT_EQ(DATENPFAD, PROGRAMMPFAD);
        EXPECT_TRUE(tableThere("Adressen.dbf"));
        TABEINSTELL* settings = settingsWindow();
        ASSERT_NE(settings, nullptr) << "the settings show where the folder is chosen";
        // Closed as shown, they leave the office's shared setting as it was: the other
        // workstations keep their address folder.
        settings->control<gui::PushButton>("PSHOK")->click();
        processEvents();
        EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Verzeichnisse", "Orvath"),
                  other.string() + "/");
        EXPECT_EQ(script.shown().size(), 1U) << "no run offered for a choice nobody changed";
        app_.reset();
        processEvents();
    }
    EXPECT_EQ(filesBelow(elsewhere.path()), before) << "nothing outside created or changed";

    shell::resetGlobalStores();
    shell::resetProgramVariables();
    writeIni("Tarvik.ini", {"[Verzeichnisse]", "Orvath=" + other.string() + "/"});
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Yes, other.string());
        start();
        EXPECT_EQ(DATENPFAD, other.string() + "/");
        app_.reset();
        processEvents();
    }
    shell::resetGlobalStores();
    shell::resetProgramVariables();
    {
        gui::test::ModalScript script;  // confirmed at this workstation: no question
        start();
        EXPECT_EQ(DATENPFAD, other.string() + "/");
        EXPECT_TRUE(script.shown().empty());
        app_.reset();
        processEvents();
    }
    expectNoErrorAsked();
}

// Tarvik.ini read once: Orvath changed from one folder to another while the start's question
// about the first is shown, the "Ja" makes the start work in the folder it named (the data path,
// the status bar, the folders a contract's save changes together), and the other one counts from
// the next start, which asks about it.
TEST_F(FirstStartTest, TheStartWorksInTheAddressFolderTheClerkConfirmed) {
    const testsupport::ScratchFolder elsewhere("anderesbuero");
    const testsupport::ScratchFolder clerk("benutzer");
    os::setWindowsFolder(clerk.string());
    const fs::path asked = elsewhere.path() / "gefragt";
    const fs::path swapped = elsewhere.path() / "untergeschoben";
    for (const fs::path& folder : {asked, swapped}) {
        fs::create_directories(folder);
        schema::BuildContext ctx;
        ctx.programFolder = elsewhere.string();
        ctx.addressFolder = folder.string();
        schema::ADRESSENDBF(ctx, "Voll");
    }
    writeIni("Tarvik.ini", {"[Verzeichnisse]", "Orvath=" + asked.string() + "/"});
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Yes, asked.string(), [&] {
            writeIni("Tarvik.ini", {"[Verzeichnisse]", "Orvath=" + swapped.string() + "/"});
        });
        WINSHELL& main = start();
        EXPECT_EQ(DATENPFAD, asked.string() + "/");
        ASSERT_NE(fw::heldOffice(), nullptr);
        EXPECT_EQ(fw::heldOffice()->paths().address, asked.string());
        EXPECT_EQ(main.statusBar()->itemText("DATEN"), "Daten: " + asked.string() + "/");
        EXPECT_EQ(fw::contractChanges(PROGRAMMPFAD).otherFolders,
                  std::vector<std::string>{asked.string()});
        app_.reset();
        processEvents();
    }
    shell::resetGlobalStores();
    shell::resetProgramVariables();
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, swapped.string());
        start();
        EXPECT_EQ(DATENPFAD, PROGRAMMPFAD);
        app_.reset();
        processEvents();
    }
    expectNoErrorAsked();
}

// Switching the address data to the program folder is what wants a run: closing offers it.
TEST_F(FirstStartTest, ClosingAfterTheAddressChoiceChangedOffersTheRun) {
    gui::test::ModalScript script;
    WINSHELL& main = start();
    TABEINSTELL* settings = settingsWindow();
    ASSERT_NE(settings, nullptr);
    // Stored once as another program's folder (the program folder holds Adressen.dbf) ...
    settings->page("TABPFADE")->control<gui::CheckBox>("CHKANDERERPFAD")->click();
    settings->control<gui::PushButton>("PSHSPEICHERN")->click();
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Start", "AndererPfad"), "Ja");
    // ... and back: the choice changed, the run is offered.
    settings->tabs().selectTab("TABPFADE");
    settings->page("TABPFADE")->control<gui::CheckBox>("CHKANDERERPFAD")->click();
    chooseMode(script, "Index");
    script.expectBox(gui::BoxAnswer::Ok, "Die Reorganisation der Daten ist abgeschlossen.");
    settings->control<gui::PushButton>("PSHOK")->click();
    processEvents();
    EXPECT_EQ(main.FINDCHILDCLASS("TABEINSTELL"), nullptr);
    EXPECT_TRUE(main.lastReorganisationCompleted());
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Start", "AndererPfad"), "Nein");
    expectNoErrorAsked();
}

TEST_F(FirstStartTest, ARunWhileTheSettingsWindowIsOpenReplacesItsTablesAndAHeldTableRefuses) {
    gui::test::ModalScript script;
    WINSHELL& main = start();
    TABEINSTELL* settings = settingsWindow();
    ASSERT_NE(settings, nullptr);
    settings->control<gui::PushButton>("PSHSPEICHERN")->click();  // stored, still open
    ASSERT_NE(settings->page("TABEXTRAS")->OSTEUER(), nullptr);

    // The full run from the menu rebuilds the firm settings table the pages hold; they hold it
    // again afterwards.
    chooseMode(script, "Voll");
    script.expectBox(gui::BoxAnswer::Ok, "Die Reorganisation der Daten ist abgeschlossen.");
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
    script.expectBox(gui::BoxAnswer::Ok, "Die Reorganisation der Daten ist abgeschlossen.");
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

// A copy of the whole folder (a test copy, a second firm, a backup restored elsewhere) used to
// read and write the original's customers: the first start wrote the absolute folder. The data
// folder is now kept relative when it is the program folder, and the status line names it;
// an absolute entry a firm stored is still read.
TEST_F(FirstStartTest, ACopiedFolderWorksOnItsOwnCustomersAndSaysWhichFolderItUses) {
    {
        gui::test::ModalScript script;
        WINSHELL& main = start();
        EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Verzeichnisse", "Orvath"), ".\\");
        EXPECT_EQ(main.statusBar()->itemText("DATEN"), "Daten: " + folder().string() + "/");
        app_->shutDown();
        app_.reset();
        processEvents();
    }
    const fs::path copy = folder().parent_path() / (folder().filename().string() + "_Kopie");
    fs::copy(folder(), copy, fs::copy_options::recursive);
    const auto startOn = [this](const fs::path& where) -> WINSHELL& {
        app_ = std::make_unique<APP>(where.string());
        app_->startUp();
        return app_->openMainWindow();
    };
    {
        gui::test::ModalScript script;
        WINSHELL& main = startOn(copy);
        EXPECT_EQ(DATENPFAD, copy.string() + "/");
        EXPECT_EQ(main.statusBar()->itemText("DATEN"), "Daten: " + copy.string() + "/");
        app_->shutDown();
        app_.reset();
        processEvents();
    }
    // An absolute entry (as firms have stored it) still names its folder once the clerk confirmed
    // it, and the status line shows that the copy works on the original's customers.
    fw::INIFILE((copy / "Tarvik.ini").string())
        .WRITESTRING("Verzeichnisse", "Orvath", folder().string() + "/");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Yes, folder().string());
        WINSHELL& main = startOn(copy);
        EXPECT_EQ(DATENPFAD, folder().string() + "/");
        EXPECT_EQ(main.statusBar()->itemText("DATEN"), "Daten: " + folder().string() + "/");
        app_->shutDown();
        app_.reset();
        processEvents();
    }
    fs::remove_all(copy);
    expectNoErrorAsked();
}

}  // namespace
