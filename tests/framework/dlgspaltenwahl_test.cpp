// The column chooser: the chosen columns in the order of their position text, the six-character
// values its operations write (add, remove, width, order, alignment, close), the mandatory
// columns per kind and record number, and its messages.

#include "framework/dlgspaltenwahl.h"

#include <filesystem>

#include "framework/horizontalslider.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/groupbox.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/singlelineedit.h"
#include "tests/framework/gframetest.h"
#include "tests/support/typing.h"

namespace {

const std::string kChooseFirst = "Bitte wählen Sie zuerst ein Feld.";
const std::string kNotAll = "Bitte nicht alle Felder abwählen!";
const std::string kMandatory =
    "Diese Spalte ist eine Pflichtspalte und kann nicht abgewählt werden!";

// The layout fields of the contract sets of these tests, in table order, and their values in
// every record: VERSNR first (" 1"), ADRESSNR second (" 2"), NNAME third ("10").
const std::vector<std::string> kContractFields{
    "ADRESSNR", "NNAME", "V_NR", "VERSSPARTE", "GESELL", "VERSNR", "NOTIZEN", "BEMERKUNG", "KURZ"};
const std::vector<std::string> kContractValues{"1 8 2 ", "112103", "010 31", "", "",
                                               "115 12", "",       "",       ""};

class DlgSpaltenWahlTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders.program = folder / "";
        std::vector<dbf::FieldSpec> data{
            {"ADRESSNR", 'C', 8, 0},    {"NNAME", 'C', 30, 0},      {"V_NR", 'C', 10, 0},
            {"VERSSPARTE", 'C', 25, 0}, {"GESELL", 'C', 30, 0},     {"VERSNR", 'C', 20, 0},
            {"NOTIZEN", 'M', 10, 0},    {"BEMERKUNG", 'C', 150, 0}, {"KURZ", 'C', 6, 0}};
        gframe::makeTable(folder / "Vertrag.dbf", data);
        makeLayout("Spalten.dbf", kContractFields, kContractValues, "Übersicht 1", 16);
    }

    // A layout table with the fields and Sp_bez, `records` records alike.
    void makeLayout(const std::string& file, const std::vector<std::string>& fields,
                    std::vector<std::string> values, const std::string& name, int records,
                    std::uint16_t nameWidth = 15) {
        std::vector<dbf::FieldSpec> specs = gframe::textFields(fields, 6);
        specs.push_back({"SP_BEZ", 'C', nameWidth, 0});
        values.push_back(name);
        gframe::makeTable(folder / file, specs,
                          std::vector<std::vector<std::string>>(std::size_t(records), values));
    }

    // The value of a column field of record `recno` as the file holds it.
    std::string value(const char* field, std::uint32_t recno = 1,
                      const std::string& file = "Spalten.dbf") const {
        return gframe::stored(folder / file, recno, field);
    }

    static std::vector<std::string> items(const gui::ListBox& list) {
        std::vector<std::string> out;
        out.reserve(static_cast<std::size_t>(list.itemCount()));
        for (int i = 0; i < list.itemCount(); ++i) out.push_back(list.itemText(i));
        return out;
    }
    static gui::ListBox& chosenList(fw::DLGSPALTENWAHL& d) {
        return *d.control<gui::ListBox>("LSTWAHL");
    }
    static gui::ListBox& allList(fw::DLGSPALTENWAHL& d) {
        return *d.control<gui::ListBox>("LSTALL");
    }
    static fw::HorizontalSlider& slider(fw::DLGSPALTENWAHL& d) {
        return *d.control<fw::HorizontalSlider>("HSLBREITE");
    }
    static std::string shownWidth(fw::DLGSPALTENWAHL& d) {
        return d.control<gui::FixedText>("TXTFELDLAENGE")->text();
    }
    static std::string checkedAlignment(fw::DLGSPALTENWAHL& d) {
        for (const char* name : {"RDB1", "RDB2", "RDB3"})
            if (d.control<gui::RadioButton>(name)->isChecked()) return name;
        return "none";
    }
    // Chooses the column in "aktuelle Spaltenwahl" as the user does.
    static void select(fw::DLGSPALTENWAHL& d, const std::string& field) {
        chosenList(d).chooseItem(chosenList(d).findItem(field));
    }
    static void selectField(fw::DLGSPALTENWAHL& d, const std::string& field) {
        allList(d).chooseItem(allList(d).findItem(field));
    }

    gframe::TableSettings settings;
    testsupport::ScratchFolder folder;
    fw::TableFolders folders;
};

TEST_F(DlgSpaltenWahlTest, ColumnsAreListedByPositionTextAndTheFirstIsShown) {
    fw::DLGSPALTENWAHL d(nullptr, 1, "VERTRAG", folders);
    EXPECT_EQ(d.caption(), "Spaltenwahl");
    EXPECT_EQ(items(chosenList(d)), (std::vector<std::string>{"VERSNR", "ADRESSNR", "NNAME"}))
        << "\" 1\" and \" 2\" come before \"10\"";
    EXPECT_EQ(items(allList(d)), kContractFields) << "every field but Sp_bez, in table order";
    EXPECT_EQ(chosenList(d).currentItem(), 0);
    EXPECT_EQ(slider(d).minimum(), 1);
    EXPECT_EQ(slider(d).maximum(), 20) << "the field's length in the data table";
    EXPECT_EQ(slider(d).position(), 15);
    EXPECT_EQ(shownWidth(d), "15");
    EXPECT_EQ(checkedAlignment(d), "RDB2");
    EXPECT_EQ(rt::rtrim(d.control<gui::SingleLineEdit>("SLENAME")->text()), "Übersicht 1");
    EXPECT_TRUE(d.control<gui::SingleLineEdit>("SLENAME")->isEnabled());

    select(d, "ADRESSNR");
    EXPECT_EQ(slider(d).maximum(), 8) << "ADRESSNR offers 8 whatever its length";
    EXPECT_EQ(shownWidth(d), "8");
    EXPECT_EQ(checkedAlignment(d), "RDB1") << "a blank alignment is left";
    select(d, "NNAME");
    EXPECT_EQ(slider(d).maximum(), 30);
    EXPECT_EQ(checkedAlignment(d), "RDB3");
}

TEST_F(DlgSpaltenWahlTest, AddingGivesANewColumnItsWidthAndPutsItFirst) {
    fw::DLGSPALTENWAHL d(nullptr, 15, "VERTRAG", folders);
    const struct {
        const char* field;
        const char* stored;
    } cases[] = {{"NOTIZEN", "199   "}, {"KURZ", "1 6   "}, {"BEMERKUNG", "199   "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        selectField(d, c.field);
        d.PSHLINKS();
        EXPECT_EQ(value(c.field, 15), c.stored);
        EXPECT_EQ(chosenList(d).text(), c.field) << "the added column is the selected one";
    }
    EXPECT_EQ(items(chosenList(d)), (std::vector<std::string>{"NOTIZEN", "BEMERKUNG", "KURZ",
                                                              "VERSNR", "ADRESSNR", "NNAME"}))
        << "without a position the new columns come first, in table order";
    EXPECT_EQ(value("KURZ", 1), "      ") << "only the set's own record changes";

    // A removed column keeps its width and comes back without position and alignment.
    select(d, "NNAME");
    d.PSHRECHTS();
    EXPECT_EQ(value("NNAME", 15), "012   ");
    EXPECT_EQ(chosenList(d).currentItem(), 0) << "the first column is selected after removing";
    selectField(d, "NNAME");
    d.PSHLINKS();
    EXPECT_EQ(value("NNAME", 15), "112   ");
    EXPECT_EQ(shownWidth(d), "12");
    EXPECT_EQ(checkedAlignment(d), "RDB1");
}

TEST_F(DlgSpaltenWahlTest, WithoutASelectionTheUserIsAskedToChooseAField) {
    fw::DLGSPALTENWAHL d(nullptr, 1, "VERTRAG", folders);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, kChooseFirst).expectBox(gui::BoxAnswer::Ok, kChooseFirst);
    d.PSHLINKS();
    chosenList(d).setCurrentItem(-1);
    d.PSHRECHTS();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].title, "QUENDOR");
    EXPECT_EQ(script.shown()[0].boxKind, gui::BoxKind::Information);
    EXPECT_EQ(items(chosenList(d)).size(), 3u);
}

TEST_F(DlgSpaltenWahlTest, TheLastColumnAndMandatoryColumnsStay) {
    makeLayout("SpaltenS.dbf", {"ADRESSNR", "NNAME", "SCHADENNR"}, {"0 8   ", "112 1 ", "110 2 "},
               "Schäden", 8);
    gframe::makeTable(folder / "Schaden.dbf",
                      gframe::textFields({"ADRESSNR", "NNAME", "SCHADENNR"}, 12));
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, kMandatory)
        .expectBox(gui::BoxAnswer::Ok, kNotAll)
        .expectBox(gui::BoxAnswer::Ok, kMandatory);
    {
        fw::DLGSPALTENWAHL claims(nullptr, 2, "SCHADEN", folders);
        select(claims, "NNAME");
        claims.PSHRECHTS();
        EXPECT_EQ(value("NNAME", 2, "SpaltenS.dbf"), "112 1 ");
        select(claims, "SCHADENNR");
        claims.PSHRECHTS();
        EXPECT_EQ(value("SCHADENNR", 2, "SpaltenS.dbf"), "010   ");
        claims.PSHRECHTS();  // the one column left, NNAME: the last column stays first
    }
    {
        fw::DLGSPALTENWAHL contracts(nullptr, 7, "VERTRAG", folders);
        select(contracts, "NNAME");
        contracts.PSHRECHTS();
        EXPECT_EQ(value("NNAME", 7), "112103");
    }
    fw::DLGSPALTENWAHL contracts(nullptr, 3, "VERTRAG", folders);
    select(contracts, "NNAME");
    contracts.PSHRECHTS();
    EXPECT_EQ(value("NNAME", 3), "012   ");
}

TEST(DlgSpaltenWahlMandatory, DependsOnKindAndRecordNumber) {
    const struct {
        const char* kind;
        std::uint32_t recno;
        const char* field;
        bool mandatory;
    } cases[] = {
        {"SCHADEN", 1, "NNAME", true},       {"SCHADEN", 30, "SCHADZAHL", true},
        {"SCHADEN", 1, "SCHADENNR", false},  {"DOKUMENTE", 1, "DOKNR", true},
        {"DOKUMENTE", 2, "ADRESSNR", false}, {"VERTRAG", 3, "NNAME", false},
        {"VERTRAG", 4, "V_NR", true},        {"VERTRAG", 5, "NNAME", true},
        {"GESELL", 12, "ADRESSNR", true},    {"VERTRAG", 12, "BEGINN", false},
        {"VERTRAG", 13, "VERSNR", false},    {"DLGDRUCKVERTRAEGE", 15, "NNAME", false},
        {"vertrag", 7, "nname", false},  // names compare exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::DLGSPALTENWAHL::isMandatory(c.kind, c.recno, c.field), c.mandatory)
            << c.kind << " " << c.recno << " " << c.field;
}

TEST_F(DlgSpaltenWahlTest, TheSliderWritesTheWidth) {
    fw::DLGSPALTENWAHL d(nullptr, 1, "VERTRAG", folders);
    select(d, "ADRESSNR");
    slider(d).slideTo(5);
    EXPECT_EQ(value("ADRESSNR"), "1 5 2 ");
    EXPECT_EQ(shownWidth(d), "5");
    select(d, "NNAME");
    slider(d).slideTo(25);
    EXPECT_EQ(value("NNAME"), "125103");
}

TEST_F(DlgSpaltenWahlTest, ColumnsMoveUpAndDownByTheirPositions) {
    fw::DLGSPALTENWAHL d(nullptr, 1, "VERTRAG", folders);
    select(d, "VERSNR");
    d.PSHOBEN();
    select(d, "NNAME");
    d.PSHUNTEN();
    EXPECT_EQ(value("VERSNR"), "115 12") << "the first column does not move up";
    EXPECT_EQ(value("NNAME"), "112103") << "the last column does not move down";

    select(d, "ADRESSNR");
    d.PSHOBEN();
    EXPECT_EQ(value("ADRESSNR"), "1 8 1 ");
    EXPECT_EQ(value("VERSNR"), "115 22");
    EXPECT_EQ(items(chosenList(d)), (std::vector<std::string>{"ADRESSNR", "VERSNR", "NNAME"}));
    EXPECT_EQ(chosenList(d).currentItem(), 0);

    select(d, "VERSNR");
    d.PSHUNTEN();
    EXPECT_EQ(value("VERSNR"), "115 32");
    EXPECT_EQ(value("NNAME"), "112 23");
    EXPECT_EQ(items(chosenList(d)), (std::vector<std::string>{"ADRESSNR", "NNAME", "VERSNR"}));
    EXPECT_EQ(chosenList(d).currentItem(), 2);
}

TEST_F(DlgSpaltenWahlTest, TheRadioButtonsWriteTheAlignment) {
    fw::DLGSPALTENWAHL d(nullptr, 1, "VERTRAG", folders);
    select(d, "ADRESSNR");
    d.control<gui::RadioButton>("RDB3")->click();
    EXPECT_EQ(value("ADRESSNR"), "1 8 23");
    d.control<gui::RadioButton>("RDB2")->click();
    EXPECT_EQ(value("ADRESSNR"), "1 8 22");
    d.control<gui::RadioButton>("RDB1")->click();
    EXPECT_EQ(value("ADRESSNR"), "1 8 21");
}

TEST_F(DlgSpaltenWahlTest, ClosingRenumbersThePositionsAndStoresTheName) {
    fw::DLGSPALTENWAHL d(nullptr, 1, "VERTRAG", folders);
    selectField(d, "KURZ");
    d.PSHLINKS();
    select(d, "NNAME");
    d.control<gui::RadioButton>("RDB1")->click();
    d.control<gui::SingleLineEdit>("SLENAME")->setText("Meine Sicht");
    d.PSHOK();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(value("KURZ"), "1 6 1 ");
    EXPECT_EQ(value("VERSNR"), "115 22");
    EXPECT_EQ(value("ADRESSNR"), "1 8 3 ");
    EXPECT_EQ(value("NNAME"), "112 41");
    EXPECT_EQ(value("V_NR"), "010 31") << "not a column: left alone";
    EXPECT_EQ(rt::rtrim(value("SP_BEZ")), "Meine Sicht");
    EXPECT_EQ(rt::rtrim(value("SP_BEZ", 2)), "Übersicht 1");

    // The tables are closed: the layout table can be opened exclusively now.
    dbf::DbServer exclusive;
    EXPECT_TRUE(exclusive.open(folder / "Spalten.dbf", false));
}

// The set's name is held to the width of the layout table the dialog serves: a table of another
// version whose name is narrower than the edit's picture refuses a longer name the program put
// into the box in words (nothing stored, the dialog kept open) and stops the clerk's typing at
// its width; the name typed is stored whole.
TEST_F(DlgSpaltenWahlTest, TheNameIsHeldToTheWidthOfTheLayoutTable) {
    std::filesystem::remove(folder / "Spalten.dbf");
    makeLayout("Spalten.dbf", kContractFields, kContractValues, "Sicht", 2, 10);
    fw::DLGSPALTENWAHL d(nullptr, 1, "VERTRAG", folders);
    auto& name = *d.control<gui::SingleLineEdit>("SLENAME");
    EXPECT_EQ(name.maxLength(), 10);

    name.setText("Meine Sicht 2");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "ist zu lang");
        d.PSHOK();
    }
    EXPECT_FALSE(d.isEnded());
    EXPECT_EQ(rt::rtrim(value("SP_BEZ")), "Sicht");

    name.setText("");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "höchstens 10 Zeichen auf");
        testsupport::typeInto(d, "SLENAME", "Meine Sicht 2");
    }
    EXPECT_EQ(rt::rtrim(name.text()), "Meine Sich");
    d.PSHOK();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(rt::rtrim(value("SP_BEZ")), "Meine Sich");
}

TEST_F(DlgSpaltenWahlTest, ShownModallyItEndsWithSchliessen) {
    fw::DLGSPALTENWAHL d(nullptr, 2, "VERTRAG", folders);
    gui::test::ModalScript script;
    script.expectDialog("DLGSPALTENWAHL", [](gui::DialogWindow& dialog) {
        auto& chooser = static_cast<fw::DLGSPALTENWAHL&>(dialog);
        chooser.control<gui::PushButton>("PSHOBEN")->click();  // the first column: no move
        EXPECT_EQ(chooser.control<gui::PushButton>("PSHOK")->text(), "&Schließen");
        chooser.control<gui::PushButton>("PSHOK")->click();
    });
    d.show();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(value("VERSNR", 2), "115 12");
    EXPECT_EQ(value("ADRESSNR", 2), "1 8 2 ");
    EXPECT_EQ(value("NNAME", 2), "112 33") << "renumbered from \"10\" to \" 3\"";
}

TEST_F(DlgSpaltenWahlTest, TheNameOfADocumentSetCannotBeEdited) {
    makeLayout("SpaltenD.dbf", {"DOKNR", "DATUM", "KUNDE"}, {"1 8 1 ", "111 2 ", ""}, "Dokumente",
               3);
    gframe::makeTable(folder / "DokVW.dbf",
                      {{"DOKNR", 'C', 10, 0}, {"DATUM", 'D', 8, 0}, {"KUNDE", 'C', 40, 0}});
    fw::DLGSPALTENWAHL d(nullptr, 2, "DOKUMENTE", folders);
    EXPECT_FALSE(d.control<gui::SingleLineEdit>("SLENAME")->isEnabled());
    EXPECT_FALSE(d.control<gui::GroupBox>("GRPNAME")->isEnabled());
    select(d, "DATUM");
    EXPECT_EQ(slider(d).maximum(), 11) << "DATUM offers 11";
    d.PSHOK();
    EXPECT_EQ(rt::rtrim(value("SP_BEZ", 2, "SpaltenD.dbf")), "Dokumente");
}

TEST_F(DlgSpaltenWahlTest, TheAddressSetTakesItsDataTableFromTheAddressFolder) {
    const std::string addresses = folder / "Adressdaten";
    ASSERT_TRUE(std::filesystem::create_directory(addresses));
    folders.address = addresses;
    makeLayout("SpaltenA.dbf", {"NNAME", "ORT"}, {"130 1 ", ""}, "Kunden", 4);
    gframe::makeTable(addresses + "/Adressen.dbf", gframe::textFields({"NNAME", "ORT"}, 40));
    fw::DLGSPALTENWAHL d(nullptr, 4, "DLGDRUCKAUSWAHL1", folders);
    selectField(d, "ORT");
    d.PSHLINKS();
    EXPECT_EQ(value("ORT", 4, "SpaltenA.dbf"), "140   ");
}

// Two users on one column set: the first has the chooser open, the second (a table server of
// its own on the folder) saves a field of the set meanwhile, then the first changes a column or
// the name and closes. Both changes are kept; a field both changed keeps what was saved first,
// the first user is told in German what was not saved, and the chooser shows the set as stored.
struct ColumnSetTwoUsersCase {
    const char* secondField;
    const char* secondValue;
    const char* slideField;  // the column the first user gives width 5, or nullptr
    const char* name;        // the name the first user types, or nullptr
    const char* firstField;  // the first user's field and what it holds after
    const char* firstValue;
    const char* lostLine;  // the message's line for the input not saved, or nullptr
};

class ColumnSetTwoUsers : public DlgSpaltenWahlTest,
                          public ::testing::WithParamInterface<ColumnSetTwoUsersCase> {};

TEST_P(ColumnSetTwoUsers, BothChangesAreKeptAndAFieldBothChangedIsTold) {
    const ColumnSetTwoUsersCase& c = GetParam();
    fw::DLGSPALTENWAHL d(nullptr, 3, "VERTRAG", folders);
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(folder / "Spalten.dbf"));
        ASSERT_TRUE(other.goTo(3));
        ASSERT_TRUE(other.fieldPut(c.secondField, rt::Value(std::string(c.secondValue))));
        ASSERT_TRUE(other.commit());
        other.close();
    }
    gui::test::ModalScript script;
    if (c.lostLine != nullptr) script.expectBox(gui::BoxAnswer::Ok, "anderen Arbeitsplatz");
    if (c.slideField != nullptr) {
        select(d, c.slideField);
        slider(d).slideTo(5);
        if (c.lostLine != nullptr) {
            EXPECT_EQ(shownWidth(d), rt::alltrim(std::string(c.secondValue).substr(1, 2)))
                << "the set as stored";
        }
    }
    if (c.name != nullptr) d.control<gui::SingleLineEdit>("SLENAME")->setText(c.name);
    d.PSHOK();
    ASSERT_EQ(script.pending(), 0u);
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(rt::rtrim(value(c.secondField, 3)), c.secondValue);
    if (c.lostLine == nullptr) {
        EXPECT_EQ(rt::rtrim(value(c.firstField, 3)), c.firstValue);
    } else {
        const std::string message = script.shown().back().text;
        EXPECT_NE(message.find(c.lostLine), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ColumnSetTwoUsers,
    ::testing::Values(
        // Another column's alignment, and the same column's.
        ColumnSetTwoUsersCase{"ADRESSNR", "1 8 23", "NNAME", nullptr, "NNAME", "1 5 33", nullptr},
        ColumnSetTwoUsersCase{"ADRESSNR", "1 8 23", "ADRESSNR", nullptr, "", "",
                              "Feld ADRESSNR: \"Spalte, Breite 5, Position 2, links\""},
        // The set renamed elsewhere: a column changed here leaves the name, a name typed here
        // is told.
        ColumnSetTwoUsersCase{"SP_BEZ", "Team-Sicht", "NNAME", nullptr, "NNAME", "1 5 33", nullptr},
        ColumnSetTwoUsersCase{"SP_BEZ", "Team-Sicht", nullptr, "Meine Sicht", "", "",
                              "Name: \"Meine Sicht\""}));

}  // namespace
