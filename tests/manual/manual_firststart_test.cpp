// The manual's "Der erste Start" against what the program does: it names what the real first
// start leaves in a fresh folder (the sample customer and broker by name and number, the
// insurer list by its count), says that the risk keys and the pick lists are empty there, and
// tells how the firm adds its own risk keys in the words of the real contract page and
// risk-key dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "main/contracts/dlgrisikoschluessel.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/shell/app.h"
#include "main/shell/helpfiles.h"
#include "main/shell/programclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/control.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"
#include "tests/main/shell/shelltest.h"
#include "tests/manual/manualcheck.h"

namespace {

namespace fs = std::filesystem;

// A count as the manual spells it.
std::string countWord(std::size_t n) {
    static constexpr std::array<const char*, 13> kWords = {
        "keine",  "eine", "zwei", "drei", "vier", "fünf", "sechs",
        "sieben", "acht", "neun", "zehn", "elf",  "zwölf"};
    return n < kWords.size() ? kWords[n] : std::to_string(n);
}

std::string text(dbf::DbServer& table, const char* field) {
    return rt::alltrim(table.fieldText(field));
}

// The tables of the folder and how many records each holds, by file name.
std::map<std::string, std::uint32_t> recordCounts(const fs::path& folder) {
    std::map<std::string, std::uint32_t> counts;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (rt::upper(entry.path().extension().string()) != ".DBF") continue;
        dbf::DbServer table;
        if (!table.open(entry.path().string(), /*shared=*/true)) continue;
        counts[entry.path().filename().string()] = table.lastRec();
    }
    return counts;
}

class FirstStartManualTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        chapters_ = manualcheck::chaptersOf(shell::builtInHelp(shell::kManualFile));
        chapter_ = manualcheck::chapterAnchored(chapters_, "erststart");
        ASSERT_NE(chapter_, nullptr);
    }
    void TearDown() override {
        app_.reset();
        processEvents();
        ShellTest::TearDown();
    }
    void expectSays(const std::string& words) const {
        EXPECT_NE(chapter_->text.find(words), std::string::npos)
            << "\"Der erste Start\" does not say: " << words;
    }

    std::vector<manualcheck::Chapter> chapters_;
    const manualcheck::Chapter* chapter_ = nullptr;
    std::unique_ptr<APP> app_;
};

// Each table the first start fills is named by what it holds, or is one of the program's own
// records that a user never sees as data; a table that comes to hold records in a fresh folder
// without a word in the chapter fails here. The risk keys and the pick lists are empty, and the
// chapter says so (it once promised them "mit ihrem Inhalt").
TEST_F(FirstStartManualTest, TheChapterSaysWhatAFreshFolderHolds) {
    shell::registerProgramClasses();
    app_ = std::make_unique<APP>(folder().string());
    ASSERT_TRUE(app_->startUp());
    app_->openMainWindow();
    processEvents();

    // The program's own control records, the selection's working copy of the customers and its
    // selection contexts.
    const std::vector<std::string> own = {"AdrTemp.dbf", "Selekt.dbf", "SteuB.dbf", "Steuer.dbf",
                                          "SteuerB.dbf"};
    const std::map<std::string, std::uint32_t> counts = recordCounts(folder());
    ASSERT_GT(counts.size(), 40u) << "the first start made the tables";
    for (const auto& [name, count] : counts) {
        SCOPED_TRACE(name);
        if (count == 0 || std::find(own.begin(), own.end(), name) != own.end()) continue;
        dbf::DbServer table;
        ASSERT_TRUE(table.open(file(name)));
        table.goTop();
        if (name == "Adressen.dbf") {
            expectSays("Beispielkunden, " + text(table, "VNAME") + " " + text(table, "NNAME") +
                       " mit der Nummer " + text(table, "ADRESSNR"));
            EXPECT_EQ(count, 1u);
        } else if (name == "Vermitt.dbf") {
            expectSays("Beispielvermittler, " + text(table, "VNAME") + " " + text(table, "NNAME") +
                       " mit der Nummer " + text(table, "VERMITTNR"));
            EXPECT_EQ(count, 1u);
        } else if (name == "Gesell.dbf") {
            std::size_t insurers = 0;
            for (; !table.eof(); table.skip(1))
                if (!text(table, "GESELL").empty()) ++insurers;
            expectSays("Liste der Gesellschaften mit " + countWord(insurers) +
                       " Beispielgesellschaften");
        } else if (rt::equalsPrefix(name, "Spalten")) {
            expectSays("die Spaltenzusammenstellungen der Listen");
        } else {
            ADD_FAILURE() << count << " records in a fresh folder, not named by the chapter";
        }
    }

    for (const char* keys : {"Risiko.dbf", "Risiko2.dbf"}) {
        ASSERT_EQ(counts.count(keys), 1u) << keys;
        EXPECT_EQ(counts.at(keys), 0u) << keys;
    }
    expectSays("keine Risikoschlüssel");
    int lists = 0;
    for (const auto& [name, count] : counts) {
        if (!rt::equalsPrefix(name, "Tab")) continue;
        ++lists;
        EXPECT_EQ(count, 0u) << name;
    }
    EXPECT_GE(lists, 8);
    expectSays("keine Einträge in den Auswahllisten");
}

// The steps to the firm's own risk keys name the real label and button of the contract page and
// the real captions and field widths of the risk-key dialog.
TEST_F(FirstStartManualTest, TheChapterTellsHowToAddOwnRiskKeysInTheWindowsOwnWords) {
    const std::string& html = chapter_->html;
    ASSERT_NE(html.find("name=\"risikoschluessel\""), std::string::npos);
    const std::string how = chapter_->text.substr(chapter_->text.find("Eigene Risikoschlüssel:"));
    const auto expectNamed = [&how](const std::string& words) {
        EXPECT_NE(how.find(words), std::string::npos) << "the steps do not name: " << words;
    };

    gui::Window host;
    const contracts::DLGVERTRAEGE1_VO page(&host);
    expectNamed(page.control("PSHRISIKOSCHLUESSEL")->text() + " rechts neben " +
                page.control("TXTRISIKO")->text());

    const contracts::DLGRISIKOSCHLUESSEL_VO dialog(&host);
    expectNamed(dialog.caption());
    for (const char* button : {"PSHNEU", "PSHBEARBEITEN", "PSHLOESCHEN", "PSHOK"}) {
        std::string caption = dialog.control(button)->text();
        std::erase(caption, '&');
        expectNamed(caption);
    }
    for (const char* label : {"TXT1", "TXT2"}) expectNamed(dialog.control(label)->text());
    const auto* number = dialog.control<gui::SingleLineEdit>("SLERISIKONR");
    const auto* description = dialog.control<gui::SingleLineEdit>("SLERISIKOBEZ");
    expectNamed("höchstens " + countWord(number->picture().size()) + "stellige Nummer");
    expectNamed("bis zu " + std::to_string(description->picture().size()) + " Zeichen");
}

}  // namespace
