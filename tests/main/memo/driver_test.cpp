// The generation driver: switches, progress steps, the INI files, and the shared reminder
// table held open by another workstation.

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "main/memo/memoclasses.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/window.h"
#include "tests/main/memo/memotest.h"

namespace {

using memotest::Row;

class ReminderDriver : public memotest::MemoTest {};

TEST_F(ReminderDriver, EveryKindOnPassesThirteenStepsWithTheMonthEnd) {
    switchOn({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    writeIni("Memo.ini", "Kalender", "Standard", "Ja");
    add("Datodo.dbf", {{"TAG", "20260331"}, {"TODO", "Monatsende"}});
    add("Datodo.dbf", {{"TAG", "20260401"}, {"TODO", "April"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_EQ(progress_, (std::vector<std::string>{
                             "1Memodaten werden eingelesen",
                             "2... Termine",
                             "3... Wiedervorlagen",
                             "4... To do's",
                             "5... Ablauf Deckungszusagen",
                             "6... Geburtstage",
                             "7... anstehende Kündigungen",
                             "8 ... Verträge",
                             "9 ... fehlende Makleraufträge",
                             "10 ... fehlende Protokolle",
                             "11 ... unerledigte Schadensfälle",
                             "12 ... Prämienrückstände",
                             "13... ungekündigte, nicht verlängerte Verträge",
                         }));
    EXPECT_EQ(rows(3, {"TODO"}), (std::vector<Row>{{{"TODO", "Monatsende"}}}));
    EXPECT_EQ(key("StandTag"), "17.03.2026");
    EXPECT_EQ(key("StandZeit"), "07:45:12");
    EXPECT_EQ(key("Aktuell"), "Ja");
    // The rows come kind by kind.
    const std::string order = kinds();
    EXPECT_FALSE(order.empty());
    int last = 0;
    for (std::size_t pos = 0; pos < order.size();) {
        const std::size_t comma = order.find(',', pos);
        const int kind = std::stoi(order.substr(pos, comma - pos));
        EXPECT_GE(kind, last) << order;
        last = kind;
        pos = comma == std::string::npos ? order.size() : comma + 1;
    }
}

TEST_F(ReminderDriver, KindsSwitchedOffKeepTheirCounts) {
    writeIni("Memo.ini", "Daten", "Schaden", "99");
    writeIni("Memo.ini", "Daten", "GebBis", "12");
    horizonDays(7);
    switchOn({3});
    writeIni("MemoAus.ini", "Katalog", "Top05", "J");
    writeIni("MemoAus.ini", "Katalog", "Top12", " ja ");
    add("Datodo.dbf", {{"TAG", "20260317"}, {"TODO", "heute"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_EQ(key("ToDoHeute"), "1");
    EXPECT_EQ(key("GebBis"), "12");
    // " ja " switches kind 12 on: the builders' open claims are counted anew.
    EXPECT_NE(key("Schaden"), "99");
    EXPECT_EQ(progress_.size(), 3u);
}

// The calendar tables of another program's address data may be missing: their kinds stay
// empty and the other kinds are built, without a runtime error.
TEST_F(ReminderDriver, WithoutTheCalendarTables) {
    horizonDays(7);
    switchOn({1, 2, 3, 12});
    for (const char* name : {"Datermin.dbf", "Datwv.dbf", "Datodo.dbf"})
        std::filesystem::remove(file(name));
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_EQ(key("ToDoHeute"), "0");
    EXPECT_EQ(key("Aktuell"), "Ja");
}

TEST_F(ReminderDriver, WithoutSettingsFiles) {
    add("Datodo.dbf", {{"TAG", "20260317"}, {"TODO", "heute"}});
    // No MemoAus.ini: every kind off, an empty table and the stand keys only.
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_EQ(kinds(), "");
    EXPECT_EQ(key("StandTag"), "17.03.2026");
    EXPECT_EQ(key("ToDoBis"), "");
    EXPECT_TRUE(std::filesystem::exists(file("Memo.ntx")));

    // No Memo.ini: the empty horizon; undated entries only, no birthdays.
    std::filesystem::remove(file("Memo.ini"));
    switchOn({1, 3, 4, 5});
    add("Datodo.dbf", {{"TAG", ""}, {"TODO", "ohne Datum"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_EQ(rows(3, {"TODO"}), (std::vector<Row>{{{"TODO", "ohne Datum"}}}));
    EXPECT_EQ(key("ToDoHeute"), "1");
    EXPECT_EQ(key("TermineBis"), "0");
    EXPECT_EQ(key("AblDeckBis"), "0");
    EXPECT_EQ(key("GebBis"), "0");
    EXPECT_EQ(key("Aktuell"), "Ja");
}

// Another workstation shows the reminders: the run keeps the old rows and counts, and the next
// run after it closed replaces them. No work folder is left behind.
TEST_F(ReminderDriver, SecondWorkstationHoldingTheTable) {
    switchOn({3});
    horizonDays(7);
    add("Datodo.dbf", {{"TAG", "20260317"}, {"TODO", "alt"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    writeIni("Memo.ini", "Daten", "StandTag", "16.03.2026");

    add("Datodo.dbf", {{"TAG", "20260318"}, {"TODO", "neu"}});
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(file("Memo.dbf")));
        ASSERT_TRUE(other.setIndex(file("Memo.ntx")));
        EXPECT_EQ(run().outcome, memo::Replacement::Busy);
        EXPECT_EQ(rows(3, {"TODO"}).size(), 1u);
        EXPECT_EQ(key("ToDoBis"), "1");
        EXPECT_EQ(key("StandTag"), "16.03.2026");
        EXPECT_EQ(other.orderKeyCount(), 1u);
    }
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_EQ(rows(3, {"TODO"}), (std::vector<Row>{{{"TODO", "alt"}}, {{"TODO", "neu"}}}));
    EXPECT_EQ(key("ToDoBis"), "2");
    EXPECT_EQ(key("StandTag"), "17.03.2026");
    dbf::DbServer indexed;
    ASSERT_TRUE(indexed.open(file("Memo.dbf")));
    ASSERT_TRUE(indexed.setIndex(file("Memo.ntx")));
    EXPECT_EQ(indexed.orderKeyCount(), 2u);
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".memoneu"), std::string::npos);
}

// A run removes its own work folder and nothing else: not the folder a dead run of this computer
// left, nor the folder of a run on another computer, however much their names look like its own.
TEST_F(ReminderDriver, ARunRemovesOnlyTheWorkFolderItMade) {
    char host[64] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string dead = file(".memoneu-" + std::string(host) + "-999999999");
    const std::string elsewhere = file(".memoneu-anderer-pc-1");
    for (const std::string& folder : {dead, elsewhere}) {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(file("Datodo.dbf"), folder + "/Memo.dbf");
    }
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_TRUE(std::filesystem::exists(dead + "/Memo.dbf"));
    EXPECT_TRUE(std::filesystem::exists(elsewhere + "/Memo.dbf"));
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".memoneu")) {
            EXPECT_TRUE(entry.path() == dead || entry.path() == elsewhere) << name;
        }
    }
}

// The real file system, except that renaming onto the shared Memo.dbf fails as when another
// workstation opened the table between the check and the swap.
class OpenedInBetween final : public dbf::FileSystem {
public:
    std::unique_ptr<dbf::File> open(const std::string& path, dbf::OpenMode mode) override {
        return real().open(path, mode);
    }
    bool exists(const std::string& path) override { return real().exists(path); }
    void remove(const std::string& path) override { real().remove(path); }
    void rename(const std::string& from, const std::string& to) override {
        if (to.ends_with("/Memo.dbf") && from.find(".memoneu") != std::string::npos)
            throw dbf::IoError(EBUSY, "rename", to, "in use");
        real().rename(from, to);
    }
    void syncFolder(const std::string& folder) override { real().syncFolder(folder); }
    std::string resolve(const std::string& path) override { return real().resolve(path); }

private:
    static dbf::FileSystem& real() { return dbf::realFileSystem(); }
};

TEST_F(ReminderDriver, ATableOpenedDuringTheSwapKeepsTheOldSetWhole) {
    switchOn({3});
    horizonDays(7);
    add("Datodo.dbf", {{"TAG", "20260317"}, {"TODO", "alt"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    add("Datodo.dbf", {{"TAG", "20260318"}, {"TODO", "neu"}});
    OpenedInBetween files;
    dbf::dbSettings().fileSystem = &files;
    const memo::ReplaceResult result = run();
    dbf::dbSettings().fileSystem = nullptr;
    EXPECT_EQ(result.outcome, memo::Replacement::Busy);
    EXPECT_EQ(key("ToDoBis"), "1");
    dbf::DbServer old;
    ASSERT_TRUE(old.open(file("Memo.dbf")));
    ASSERT_TRUE(old.setIndex(file("Memo.ntx")));
    EXPECT_EQ(old.orderKeyCount(), 1u);
    EXPECT_EQ(old.lastRec(), 1u);
}

// The routine of the shell's memo commands, registered by the memo classes, with the notice
// when the table is held elsewhere.
TEST_F(ReminderDriver, TheRegisteredRoutineRunsAndTellsWhenTheTableIsHeld) {
    memo::registerMemoClasses();
    ASSERT_TRUE(shell::hasRoutine("MEMODATENERZEUGEN"));
    PROGRAMMPFAD = folder_;
    DATENPFAD = folder_;
    switchOn({3});
    horizonDays(7);
    add("Datodo.dbf", {{"TAG", "20260317"}, {"TODO", "heute"}});
    gui::Window owner;
    EXPECT_TRUE(shell::runRoutine("MEMODATENERZEUGEN", owner));
    EXPECT_EQ(key("ToDoHeute"), "1");

    dbf::DbServer other;
    ASSERT_TRUE(other.open(file("Memo.dbf")));
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "anderen Arbeitsplatz");
        EXPECT_TRUE(shell::runRoutine("MEMODATENERZEUGEN", owner));
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "QUENDOR");
    }
    shell::clearServiceRegistry();
}

}  // namespace
