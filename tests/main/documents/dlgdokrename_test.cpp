// The two rename dialogs: the entry found by its number through the caller's server, its title
// shown trimmed and replaced by the new one, trimmed, or refused when wider than its field; nothing
// else changes.

#include "main/documents/dlgdokrename.h"

#include "main/documents/register.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/strings.h"
#include "tests/main/documents/doctest.h"

namespace {

using documents::DLGDOKRENAME;
using documents::DLGVORLAGERENAME;

class RenameTest : public doctest::DocTest {};

TEST_F(RenameTest, RenamesTheDocumentOfTheNumber) {
    addDocument({{"DOKNR", rt::Value(3)}, {"DOKTITEL", rt::Value("  Alter Titel")}});
    addDocument({{"DOKNR", rt::Value(8)}, {"DOKTITEL", rt::Value("Anderer")}});
    dbf::DbServer table;
    ASSERT_TRUE(documents::openDocumentRegister(table, folders()));
    // A title wider than the register's 60 characters is refused in words and stays in the dialog,
    // never stored cut.
    struct Case {
        std::string typed;
        std::string stored;
        bool refused = false;
    };
    const Case cases[] = {{"  Neuer Titel  ", "Neuer Titel"},
                          {"", ""},
                          {std::string(70, 'x'), "", true},
                          {std::string(60, 'x'), std::string(60, 'x')}};
    for (const Case& c : cases) {
        DLGDOKRENAME dialog(nullptr, table, 3);
        EXPECT_FALSE(dialog.control("SLEDOKTITELALT")->isEnabled());
        dialog.control("SLEDOKTITELNEU")->setText(c.typed);
        gui::test::ModalScript script;
        if (c.refused) script.expectBox(gui::BoxAnswer::Ok, "höchstens 60 Zeichen");
        dialog.PSHOK();
        EXPECT_EQ(dialog.isEnded(), !c.refused);
        EXPECT_EQ(dialog.control("SLEDOKTITELNEU")->text(), c.typed);
        EXPECT_EQ(document(3).text.at("DOKTITEL"), c.stored) << c.typed;
    }
    EXPECT_EQ(document(8).text.at("DOKTITEL"), "Anderer");
    EXPECT_EQ(table.order(), 7);  // left on the number order

    DLGDOKRENAME shown(nullptr, table, 8);
    EXPECT_EQ(shown.control("SLEDOKTITELALT")->text(), "Anderer");
    shown.control("SLEDOKTITELNEU")->setText("Verworfen");
    shown.PSHABBRUCH();
    EXPECT_EQ(document(8).text.at("DOKTITEL"), "Anderer");
}

TEST_F(RenameTest, ANumberNotInTheRegisterChangesNothing) {
    addDocument({{"DOKNR", rt::Value(1)}, {"DOKTITEL", rt::Value("Eins")}});
    dbf::DbServer table;
    ASSERT_TRUE(documents::openDocumentRegister(table, folders()));
    DLGDOKRENAME dialog(nullptr, table, 0);
    EXPECT_EQ(dialog.control("SLEDOKTITELALT")->text(), "");
    dialog.control("SLEDOKTITELNEU")->setText("Neu");
    dialog.PSHOK();
    EXPECT_EQ(document(1).text.at("DOKTITEL"), "Eins");
}

TEST_F(RenameTest, RenamesATemplateTitleOnly) {
    dbf::DbServer templates;
    ASSERT_TRUE(documents::openTemplateRegister(templates, folders()));
    ASSERT_EQ(
        documents::appendNumbered(templates, "VORNR", documents::kTemplateNumberOrder, nullptr),
        1u);
    templates.fieldPut("TXTVLDATEI", rt::Value("Kuendigung.rtf"));
    templates.fieldPut("TXTVLTITEL", rt::Value("Kündigung"));
    ASSERT_TRUE(templates.commit());
    DLGVORLAGERENAME dialog(nullptr, templates, 1);
    EXPECT_EQ(dialog.caption(), "Umbennen Textvorlage ...");
    EXPECT_EQ(dialog.control("SLEVORLAGETITELALT")->text(), "Kündigung");
    dialog.control("SLEVORLAGETITELNEU")->setText("Kündigung zum Ablauf");
    dialog.PSHOK();
    templates.goTop();
    EXPECT_EQ(rt::trim(templates.fieldGet("TXTVLTITEL").asString()), "Kündigung zum Ablauf");
    EXPECT_EQ(rt::trim(templates.fieldGet("TXTVLDATEI").asString()), "Kuendigung.rtf");
}

// Two clerks rename one document, each in the dialog of a program of their own (a table server
// each): the second saves the entry while the first has the dialog open. What the second
// changed elsewhere stays with the first's title; a title both changed keeps what was saved
// first, and the first clerk is told in German what was not saved.
struct RenameTwoClerksCase {
    const char* secondField;
    const char* secondText;
    const char* lostLine;  // the message's line for the input not saved, or nullptr
};

class RenameTwoClerks : public RenameTest,
                        public ::testing::WithParamInterface<RenameTwoClerksCase> {};

TEST_P(RenameTwoClerks, BothChangesAreKeptAndATitleBothChangedIsTold) {
    const RenameTwoClerksCase& c = GetParam();
    addDocument({{"DOKNR", rt::Value(3)}, {"DOKTITEL", rt::Value("Alter Titel")}});
    dbf::DbServer table;
    ASSERT_TRUE(documents::openDocumentRegister(table, folders()));
    DLGDOKRENAME dialog(nullptr, table, 3);
    {
        dbf::DbServer other;
        ASSERT_TRUE(documents::openDocumentRegister(other, folders()));
        other.setOrder(table.order());
        ASSERT_TRUE(other.seek(rt::Value(3)));
        ASSERT_TRUE(other.fieldPut(c.secondField, rt::Value(std::string(c.secondText))));
        ASSERT_TRUE(other.commit());
        other.close();
    }
    gui::test::ModalScript script;
    if (c.lostLine != nullptr) script.expectBox(gui::BoxAnswer::Ok, "anderen Arbeitsplatz");
    dialog.control("SLEDOKTITELNEU")->setText("Neuer Titel hier");
    dialog.PSHOK();
    ASSERT_EQ(script.pending(), 0u);
    EXPECT_EQ(document(3).text.at(c.secondField), c.secondText);
    if (c.lostLine == nullptr) {
        EXPECT_EQ(document(3).text.at("DOKTITEL"), "Neuer Titel hier");
    } else {
        const std::string text = script.shown().back().text;
        EXPECT_NE(text.find(c.lostLine), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, RenameTwoClerks,
                         ::testing::Values(RenameTwoClerksCase{"ABLAGE", "Ordner 7", nullptr},
                                           RenameTwoClerksCase{
                                               "DOKTITEL", "Titel von dort",
                                               "Neuer Titel: \"Neuer Titel hier\""}));

}  // namespace
