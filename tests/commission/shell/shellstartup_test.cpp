// The start-up steps without a window: colours and tolerance of Selvane.ini, the data folder,
// the main-program check, the first user and rights tables, the shipped first-start table.

#include "commission/shell/shellstartup.h"

#include <filesystem>
#include <fstream>

#include "commission/shell/shellvariables.h"
#include "framework/brush.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "platform/gui/modalscript.h"
#include "platform/report/pdftarget.h"
#include "shelltest.h"

namespace {

using shelltest::CommissionShellTest;
namespace fs = std::filesystem;

class StartupTest : public CommissionShellTest {};

TEST(StartupColours, EntriesGiveTheColourAndAllZeroTheDefault) {
    struct Case {
        const char *r, *g, *b;
        gui::Color colour;
    };
    const Case cases[] = {
        {"0", "0", "0", {230, 240, 200}}, {"", "", "", {230, 240, 200}},
        {"0", "0", "5", {0, 0, 5}},       {" 1 2", "200", "7", {12, 200, 7}},
        {"300", "x", "-4", {255, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prov::colourOfEntries(c.r, c.g, c.b), c.colour)
            << c.r << "," << c.g << "," << c.b;
    EXPECT_DOUBLE_EQ(prov::toleranceOfText(" 0.50 "), 0.5);
    EXPECT_DOUBLE_EQ(prov::toleranceOfText(""), 0.0);
}

TEST_F(StartupTest, SettingsFileGivesBrushesAndTolerance) {
    writeFile(dataPath("Selvane.ini"),
              {"[SleColor]", "R=0", "G=0", "B=5", "[Buchungen]", "Differenz= 0.50 "});
    prov::readProgramSettings();
    EXPECT_EQ(GETGLOBAL("BRUSHFOCUS").asObject()->className(), "BRUSH");
    EXPECT_EQ(shell::colorOf(GETGLOBAL("BRUSHFOCUS"), {}), (gui::Color{0, 0, 5}));
    EXPECT_EQ(shell::colorOf(GETGLOBAL("BRUSHBB"), {}), (gui::Color{230, 240, 200}));
    EXPECT_DOUBLE_EQ(prov::BUCHUNGSDIFFERENZ, 0.5);

    // Without the file: the defaults.
    fs::remove(dataPath("Selvane.ini"));
    prov::readProgramSettings();
    EXPECT_EQ(shell::colorOf(GETGLOBAL("BRUSHFOCUS"), {}), (gui::Color{230, 240, 200}));
    EXPECT_DOUBLE_EQ(prov::BUCHUNGSDIFFERENZ, 0.0);
}

TEST_F(StartupTest, DataFolderIsMadeWhenMissing) {
    fs::remove_all(folder() / "Prov");
    const fw::HeldOffice office(fw::officeFolders(folder().string()));
    EXPECT_TRUE(prov::prepareDataFolder(office));
    EXPECT_TRUE(fs::is_directory(folder() / "Prov"));
    EXPECT_TRUE(prov::prepareDataFolder(office));
}

TEST_F(StartupTest, MissingMainProgramIsReported) {
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Brimsel.Exe konnte nicht");
        prov::warnWhenMainProgramMissing();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Hinweis");
        EXPECT_EQ(script.shown()[0].text,
                  "Brimsel.Exe konnte nicht im aktuellen Verzeichnis gefunden werden!\r\n"
                  "Bitte installieren Sie zuerst eine aktuelle Tarvik-Version und\r\n"
                  "stellen Sie sicher, dass Quessa im selben Ordner wie Ihre \r\n"
                  "Tarvik-Anwendung installiert wird!");
    }
    // The file in another case counts: no box.
    std::ofstream(programPath("brimsel.exe")) << "";
    gui::test::ModalScript quiet;
    EXPECT_TRUE(prov::mainProgramPresent());
    prov::warnWhenMainProgramMissing();
}

TEST_F(StartupTest, MainProgramBesideTheExecutableCounts) {
    // Installed apart from the data: the main program's executable lies beside this one's.
    fs::create_directories(folder() / "bin");
    std::ofstream(folder() / "bin" / "brimsel") << "";
    gui::test::ModalScript quiet;
    EXPECT_TRUE(prov::mainProgramPresent());
    prov::warnWhenMainProgramMissing();
}

TEST_F(StartupTest, OnlyAGenuineFirstRunCreatesTheUserTable) {
    // An empty data folder: the administrator and an empty rights table are made.
    {
        gui::test::ModalScript quiet;
        EXPECT_TRUE(prov::createUserTablesWhenMissing());
    }
    ASSERT_TRUE(fs::exists(dataPath("ProvUser.dbf")));
    ASSERT_TRUE(fs::exists(dataPath("ProvRech.dbf")));
    EXPECT_EQ(shelltest::fieldOf(dataPath("ProvUser.dbf"), "Username").asString().substr(0, 5),
              "ADMIN");
    // A user table present: nothing happens, whatever the rights table.
    const auto rightsWritten = fs::last_write_time(dataPath("ProvRech.dbf"));
    {
        gui::test::ModalScript quiet;
        EXPECT_TRUE(prov::createUserTablesWhenMissing());
    }
    EXPECT_EQ(fs::last_write_time(dataPath("ProvRech.dbf")), rightsWritten);

    // The user table lost from a folder with commission data: the rights stay, no new
    // administrator without password appears, and the start-up is told to stop.
    fs::remove(dataPath("ProvUser.dbf"));
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "fehlt die Anwendertabelle ProvUser.dbf");
    EXPECT_FALSE(prov::createUserTablesWhenMissing());
    EXPECT_FALSE(fs::exists(dataPath("ProvUser.dbf")));
    EXPECT_EQ(fs::last_write_time(dataPath("ProvRech.dbf")), rightsWritten);
    // Any commission table counts, a backup copy of a rebuild too.
    fs::remove(dataPath("ProvRech.dbf"));
    std::ofstream(dataPath("PROVSV1.DBF")) << "";
    script.expectBox(gui::BoxAnswer::Ok, "Das Programm wird jetzt beendet.");
    EXPECT_FALSE(prov::createUserTablesWhenMissing());
    EXPECT_FALSE(fs::exists(dataPath("ProvUser.dbf")));
}

TEST_F(StartupTest, FirstStartTableIsProvidedOnceWithStartZero) {
    prov::provideFirstStartTable();
    ASSERT_TRUE(fs::exists(programPath("SteuP.dbf")));
    EXPECT_EQ(shelltest::fieldOf(programPath("SteuP.dbf"), "START").asNumber(), 0);
    // An existing table keeps its flag.
    fs::remove(programPath("SteuP.dbf"));
    shelltest::makeTable(programPath("SteuP.dbf"), {{"START", 1}}, {{"START", 'N', 1, 0}});
    prov::provideFirstStartTable();
    EXPECT_EQ(shelltest::fieldOf(programPath("SteuP.dbf"), "START").asNumber(), 1);
}

// The commission program's PDF files name the firm of the main program's letterhead, from the
// address-data folder its Tarvik.ini names when that folder holds the addresses.
TEST_F(StartupTest, PdfFilesNameTheFirmOfTheMainProgramsLetterhead) {
    const auto firmTable = [](const fs::path& folder, const std::string& firm) {
        shelltest::makeTable((folder / "Steuer.dbf").string(), {{"ZEILE1", rt::Value(firm)}},
                             {{"ZEILE1", 'C', 40, 0}});
    };
    fs::create_directories(folder() / "Daten");
    fs::create_directories(folder() / "Leer");
    firmTable(folder(), "Kranz Versicherungsmakler");
    firmTable(folder() / "Daten", "Kranz & Partner");
    writeFile((folder() / "Daten" / "Adressen.dbf").string(), {""});

    prov::nameFirmAsDocumentAuthor();
    struct Reset {
        ~Reset() { report::setDocumentAuthorSource({}); }
    } reset;
    EXPECT_EQ(report::documentAuthor(), "Kranz Versicherungsmakler");
    // Read afresh for every file: a folder set later counts at once.
    writeFile(programPath("Tarvik.ini"),
              {"[Verzeichnisse]", "Orvath=" + (folder() / "Daten").string()});
    EXPECT_EQ(report::documentAuthor(), "Kranz & Partner");
    // A folder without the addresses is not the main program's data folder.
    writeFile(programPath("Tarvik.ini"),
              {"[Verzeichnisse]", "Orvath=" + (folder() / "Leer").string()});
    EXPECT_EQ(report::documentAuthor(), "Kranz Versicherungsmakler");
}

}  // namespace
