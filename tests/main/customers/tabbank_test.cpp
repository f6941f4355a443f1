// The bank page: titles that follow the customer (private, partner of the other sex, firm),
// the sixteen fields written into the record, and input held to the field widths.

#include "main/customers/tabbank.h"

#include "platform/gui/modalscript.h"
#include "tests/main/customers/pagetest.h"

namespace {

using pagetest::Fields;

// Drives the bank page over customer rows and checks its titles, its typed input and what reaches
// the table. Each test first adds its rows, then opens the page through the host. From there it
// moves the record, changes a field or types, and compares the captions on screen through text().
// The tests that type call save() before reading the row back with stored(), by the record number
// that add() returned.
class TabBankTest : public pagetest::PageTest {};

TEST_F(TabBankTest, TitlesFollowTheSalutation) {
    struct Case {
        const char* anrede;
        const char* vname;
        const char* nname;
        const char* txt1;
        const char* txt2;
        const char* txt3;
        const char* txt4;
    };
    // The partner's titles turn the salutation round: "Herr" gives "Frau", while "Frau",
    // "Eheleute" and no salutation give "Herr". An empty salutation still leaves its separating
    // blank, hence " Kraus". For "Firma" and "An" the name comes from VNAME, and the same name
    // heads the first and third connection.
    const Case cases[] = {
        {"Herr", "Hans", "Meier", "Herr Meier     Privatbankverbindung", "Geschäftsbankverbindung",
         "Frau Meier     Privatbankverbindung", "Geschäftsbankverbindung"},
        {"Frau", "Eva", "Meier", "Frau Meier     Privatbankverbindung", "Geschäftsbankverbindung",
         "Herr Meier     Privatbankverbindung", "Geschäftsbankverbindung"},
        {"Eheleute", "", "Kraus", "Eheleute Kraus     Privatbankverbindung",
         "Geschäftsbankverbindung", "Herr Kraus     Privatbankverbindung",
         "Geschäftsbankverbindung"},
        {"", "", "Kraus", " Kraus     Privatbankverbindung", "Geschäftsbankverbindung",
         "Herr Kraus     Privatbankverbindung", "Geschäftsbankverbindung"},
        {"Firma", "Müller GmbH", "", "Firma Müller GmbH     Bankverbindung1", "Bankverbindung2",
         "Firma Müller GmbH     Bankverbindung3", "Bankverbindung4"},
        {"An", "Stadtwerke", "", "An Stadtwerke     Bankverbindung1", "Bankverbindung2",
         "An Stadtwerke     Bankverbindung3", "Bankverbindung4"},
    };
    // Record numbers in the order of the cases, so that index i below pairs a row with its
    // expected titles.
    std::vector<std::uint32_t> records;
    for (const Case& c : cases)
        records.push_back(add({{"ANREDE", rt::Value(c.anrede)},
                               {"VNAME", rt::Value(c.vname)},
                               {"NNAME", rt::Value(c.nname)}}));
    auto* bank = host->open<customers::TABBANK>("TABBANK", " Bank ");
    ASSERT_NE(bank, nullptr);
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(cases[i].anrede);
        // The page stays open during the whole walk, so the titles have to follow the move of the
        // record itself.
        ASSERT_TRUE(host->DB()->goTo(records[i]));
        EXPECT_EQ(text("TXT1"), cases[i].txt1);
        EXPECT_EQ(text("TXT2"), cases[i].txt2);
        EXPECT_EQ(text("TXT3"), cases[i].txt3);
        EXPECT_EQ(text("TXT4"), cases[i].txt4);
        // Nothing is disabled for any kind of customer.
        EXPECT_TRUE(bank->control("KONTONR")->isEnabled());
        EXPECT_TRUE(bank->control("BGKINH")->isEnabled());
    }
}

// No move and no save here: writing ANREDE alone must renew both titles. "Herr" to "Frau" swaps
// the two salutations, the customer's in TXT1 and the partner's in TXT3.
TEST_F(TabBankTest, TitlesFollowAChangedNameAtTheFieldChange) {
    add({{"ANREDE", rt::Value("Herr")}, {"NNAME", rt::Value("Meier")}});
    host->open<customers::TABBANK>("TABBANK");
    db.fieldPut("ANREDE", rt::Value("Frau"));
    EXPECT_EQ(text("TXT1"), "Frau Meier     Privatbankverbindung");
    EXPECT_EQ(text("TXT3"), "Herr Meier     Privatbankverbindung");
}

TEST_F(TabBankTest, TypedConnectionsAreSavedIntoTheRecord) {
    const auto rec = add({{"ANREDE", rt::Value("Herr")}, {"NNAME", rt::Value("Meier")}});
    host->open<customers::TABBANK>("TABBANK");
    // The typed text changes on its way into the record: the bank code is grouped 3-3-2, so
    // "90030000" becomes "900 300 00", and only the first letter of the bank's name is raised.
    typeInto("KONTONR", "123456");
    typeInto("BLZ", "90030000");
    typeInto("BANK", "sparkasse köln");
    typeInto("BGKINH", "Anna Meier");
    ASSERT_TRUE(page()->control("BLZ") != nullptr);
    ASSERT_TRUE(static_cast<gui::DataWindow*>(page())->save());
    // Compared without trimming to show the padding: six digits and four blanks fill the ten
    // places of KONTONR, and the ten characters of "Anna Meier" are filled up to twenty.
    EXPECT_EQ(stored(rec, "KONTONR").asString(), "123456    ");
    EXPECT_EQ(stored(rec, "BLZ").asString(), "900 300 00");
    EXPECT_EQ(rt::trim(stored(rec, "BANK").asString()), "Sparkasse köln");
    EXPECT_EQ(stored(rec, "BGKINH").asString(), "Anna Meier          ");
}

TEST_F(TabBankTest, AHolderLongerThanTheFieldIsRefusedNotCut) {
    const auto rec = add({{"NNAME", rt::Value("Meier")}});
    host->open<customers::TABBANK>("TABBANK");
    gui::test::ModalScript script;
    // Scripted before the typing, because the box comes up while the text is being entered.
    script.expectBox(gui::BoxAnswer::Ok, "höchstens 20 Zeichen");
    typeInto("KINH", "Bernhardine Oberhofer-Sch");  // 25 characters into C20
    // The first 20 of the 25 characters stay in the control, and the save then writes just these.
    EXPECT_EQ(text("KINH"), "Bernhardine Oberhofe");
    ASSERT_TRUE(static_cast<gui::DataWindow*>(page())->save());
    EXPECT_EQ(stored(rec, "KINH").asString(), "Bernhardine Oberhofe");
}

// The page over a customer's stored connection, as build/screenshots/ keeps it.
TEST_F(TabBankTest, TheStoredConnectionIsShown) {
    add({{"ANREDE", rt::Value("Herr")},
         {"NNAME", rt::Value("Meier")},
         {"KONTONR", rt::Value("123456")},
         {"BLZ", rt::Value("900 300 00")},
         {"BANK", rt::Value("Sparkasse Köln")}});
    host->open<customers::TABBANK>("TABBANK", " Bank ");
    EXPECT_EQ(text("TXT1"), "Herr Meier     Privatbankverbindung");
    // Trimmed because the field is wider than the number; the bank code fills its ten places and
    // is compared as it stands.
    EXPECT_EQ(rt::trim(text("KONTONR")), "123456");
    EXPECT_EQ(text("BLZ"), "900 300 00");
    EXPECT_EQ(rt::trim(text("BANK")), "Sparkasse Köln");
    screenshot("customer_page_bank");
}

}  // namespace
