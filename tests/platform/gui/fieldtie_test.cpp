// The one rule for texts a window stores into table fields: controls its form ties to fields
// are held to their widths once the window opens the table, a text its field cannot take is
// refused naming the box and nothing of the window is put, and a control stored without ever
// being held to its width is reported as a fault of the program.
#include "platform/gui/fieldput.h"

#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/form.h"
#include "platform/gui/keyedchoice.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/scriptedmodaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"
#include "tests/platform/gui/guitest.h"
#include "tests/support/qtmessages.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/typing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using gui::ControlKind;

constexpr gui::ControlRow kFieldtieRows[] = {
    {.id = 100,
     .kind = ControlKind::FixedText,
     .text = "Vermittler:",
     .x = 5,
     .y = 7,
     .width = 40,
     .height = 8},
    {.id = 101,
     .kind = ControlKind::ComboBox,
     .name = "CMBVERMITTLER",
     .x = 50,
     .y = 5,
     .width = 80,
     .height = 12,
     .style = gui::style::Editable},
    {.id = 102,
     .kind = ControlKind::FixedText,
     .text = "Tarif:",
     .x = 5,
     .y = 22,
     .width = 40,
     .height = 8},
    {.id = 103,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLETARIF",
     .x = 50,
     .y = 20,
     .width = 80,
     .height = 12},
    {.id = 104,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLELOSE",
     .x = 50,
     .y = 35,
     .width = 80,
     .height = 12},
};
constexpr gui::FieldTie kFieldtieTies[] = {
    {"CMBVERMITTLER", "Vertrag.dbf", "VERMITTLER"},
    {"SLETARIF", "Vertrag.dbf", "TARIF"},
    {"SLETARIF", "Andere.dbf", "TARIF"},  // another table's tie is not this table's
};
constexpr gui::FormSpec kFieldtieForm{.name = "FIELDTIE",
                                      .width = 140,
                                      .height = 50,
                                      .controls = kFieldtieRows,
                                      .fields = kFieldtieTies};

class FieldTieTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder / "Vertrag.dbf";
        ASSERT_TRUE(dbf::DbServer::create(
            path, {{"VERMITTLER", 'C', 15, 0}, {"TARIF", 'C', 8, 0}, {"LOSE", 'C', 20, 0}}));
        ASSERT_TRUE(table.open(path));
        ASSERT_TRUE(table.append());
        ASSERT_TRUE(table.fieldPut("VERMITTLER", rt::Value("V100")));
        ASSERT_TRUE(table.fieldPut("TARIF", rt::Value("alt")));
        ASSERT_TRUE(table.commit());
        gui::buildForm(window, kFieldtieForm);
    }
    std::string stored(const char* field) const {
        dbf::DbServer t;
        if (!t.open(path) || !t.goTo(1)) return {};
        return rt::trim(t.fieldGet(field).asString());
    }

    testsupport::ScratchFolder folder{"fieldtie"};
    std::string path;
    dbf::DbServer table;
    gui::Window window;
};

TEST_F(FieldTieTest, TiedControlsAreHeldToTheirFieldsOnceTheTableIsOpen) {
    auto* broker = window.control<gui::ComboBox>("CMBVERMITTLER");
    auto* tariff = window.control<gui::SingleLineEdit>("SLETARIF");
    EXPECT_EQ(broker->maxLength(), 0) << "no table yet";
    gui::tieToFields(window, table);
    EXPECT_EQ(broker->maxLength(), 15);
    EXPECT_EQ(tariff->maxLength(), 8);
    EXPECT_EQ(window.control<gui::SingleLineEdit>("SLELOSE")->maxLength(), 0) << "not tied";
}

// A picture wider than the field (a form made for a wider version of the table) no longer sets
// how far the clerk types: the field's width does, said once when the clerk types past its
// end, naming the box (a key typed in the middle pushes no character past it); a picture no
// wider than the field stays the edit's own limit, and a key past it is told as well.
TEST_F(FieldTieTest, ATiedEditWhosePictureIsWiderThanItsFieldStopsAtTheField) {
    auto* tariff = window.control<gui::SingleLineEdit>("SLETARIF");
    tariff->setPicture("!XXXXXXXXXXX");
    gui::tieToFields(window, table);
    window.show();
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Das Feld „Tarif“ nimmt höchstens 8 Zeichen auf.");
        testsupport::typeInto(window, "SLETARIF", "komfortPlus");
    }
    EXPECT_EQ(rt::rtrim(tariff->text()), "KomfortP");
    testsupport::typeInto(window, "SLETARIF", "^H^RX");
    EXPECT_EQ(rt::rtrim(tariff->text()), "KomfortP") << "no character pushed past the field";
    EXPECT_TRUE(gui::putTiedTexts(window, table));
    ASSERT_TRUE(table.commit());
    EXPECT_EQ(stored("TARIF"), "KomfortP");

    auto* loss = window.control<gui::SingleLineEdit>("SLELOSE");
    loss->setPicture("99999");
    gui::limitToField(*loss, table, "LOSE");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "nimmt höchstens 5 Zeichen auf.");
        testsupport::typeInto(window, "SLELOSE", "1234567");
    }
    EXPECT_EQ(rt::rtrim(loss->text()), "12345");
}

TEST_F(FieldTieTest, ATextLongerThanItsFieldIsRefusedByItsLabelAndNothingIsPut) {
    gui::tieToFields(window, table);
    window.control("SLETARIF")->setText("neu");
    // A text the program put in stays whole in the box, for the save to refuse.
    window.control("CMBVERMITTLER")->setText("Vermittler Name Sehr Lang€");
    EXPECT_EQ(window.control("CMBVERMITTLER")->text(), "Vermittler Name Sehr Lang€");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok,
                         "Der Text im Feld „Vermittler“ ist zu lang: er hat 26 Zeichen.\r\nEs "
                         "sind höchstens 15 Zeichen möglich. Es wurde nichts gespeichert.");
        EXPECT_FALSE(gui::putTiedTexts(window, table));
    }
    ASSERT_TRUE(table.commit());
    EXPECT_EQ(stored("VERMITTLER"), "V100");
    EXPECT_EQ(stored("TARIF"), "alt") << "nothing of the window was put";

    window.control("CMBVERMITTLER")->setText("Vermittler €");
    EXPECT_TRUE(gui::putTiedTexts(window, table));
    ASSERT_TRUE(table.commit());
    EXPECT_EQ(stored("VERMITTLER"), "Vermittler €");
    EXPECT_EQ(stored("TARIF"), "neu");
}

// A box stored through the one put that was never held to its field's width could have taken
// any length while the clerk typed: a fault of the program, reported (a test fails on it).
TEST_F(FieldTieTest, AControlStoredWithoutItsWidthIsAFaultOfTheProgram) {
    std::vector<std::string> faults;
    gui::ScriptedModalDriver driver([&faults](const std::string& m) { faults.push_back(m); });
    const gui::ScopedModalDriver installed(driver);
    window.control("SLELOSE")->setText("kurz");
    EXPECT_TRUE(gui::putControlText(*window.control("SLELOSE"), table, "LOSE"));
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("SLELOSE is stored into LOSE (20 characters)"), std::string::npos)
        << faults[0];
    faults.clear();
    gui::tieToFields(window, table);
    EXPECT_TRUE(gui::putControlText(*window.control("CMBVERMITTLER"), table, "VERMITTLER"));
    EXPECT_TRUE(faults.empty()) << faults.front();
}

// A text the program itself puts into a field too narrow for it, past every window's rule, is
// refused by the table whole: a fault of the program that the modal driver hears of (so the test
// that reaches it fails) and that the desktop names in the program's log.
TEST_F(FieldTieTest, ATableRefusingATextTooLongReportsAFaultOfTheProgram) {
    std::vector<std::string> faults;
    {
        gui::ScriptedModalDriver driver([&faults](const std::string& m) { faults.push_back(m); });
        const gui::ScopedModalDriver installed(driver);
        EXPECT_FALSE(table.fieldPut("TARIF", rt::Value(std::string("Komfort plus"))));
    }
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("program fault: the text \"Komfort plus\" of 12 characters was put "
                             "into field TARIF"),
              std::string::npos)
        << faults[0];
    EXPECT_EQ(rt::trim(table.fieldGet("TARIF").asString()), "alt");

    tarvik_test::QtMessages messages;
    gui::desktopModalDriver().programFault("the text \"x\" was put into field TARIF");
    EXPECT_EQ(messages.texts("tarvik"),
              std::vector<std::string>{"Programmfehler: the text \"x\" was put into field TARIF"});
}

// An editable box whose stored value is a key names an entry by the entry as its list shows it
// (its padding read as one blank) or by the entry's key; an empty box names none; anything else
// names nothing, never the first characters of itself.
TEST(KeyedChoice, ATextNamesAnEntryByItsTextOrItsKeyOrNothing) {
    const std::vector<gui::KeyedEntry> entries = {
        {"Allgemeine Vers Hausrat 0042", "Allgemeine Vers"},
        {"BT07         Lorenz Ute", "BT07        "},
    };
    struct Case {
        const char* text;
        std::optional<std::string> key;
    } cases[] = {
        {"Allgemeine Vers Hausrat 0042", "Allgemeine Vers"},
        {"  Allgemeine Vers   Hausrat 0042 ", "Allgemeine Vers"},
        {"Allgemeine Vers", "Allgemeine Vers"},
        {"BT07 Lorenz Ute", "BT07        "},
        {"BT07", "BT07        "},
        {"   ", ""},
        {"Allgemeine Versicherungs-AG Koeln", std::nullopt},
        {"Allgemeine", std::nullopt},
        {"BT07 Lorenz", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(gui::keyOfText(c.text, entries), c.key) << c.text;
    EXPECT_EQ(gui::notInListNotice(" Allgemeine Versicherungs-AG Koeln", "Gesellschaft"),
              "„Allgemeine Versicherungs-AG Koeln“ steht nicht in der Liste des Feldes "
              "„Gesellschaft“.\r\nBitte wählen Sie einen Eintrag aus der Liste oder lassen Sie "
              "das Feld leer. Es wurde nichts gespeichert.");
}

}  // namespace
