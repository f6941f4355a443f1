// The rules of the settings files and the shared lists built at start-up.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "framework/inifile.h"
#include "main/schema/builders.h"
#include "framework/tablebuilder.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/settingsfiles.h"
#include "main/shell/sharedlists.h"
#include "main/shell/shippedtables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "shelltest.h"

namespace {

namespace fs = std::filesystem;
using shelltest::texts;

// The rows pin two habits of the settings text. Blanks around the country are dropped but case
// counts, so " Austria " gives Österreich while "austria" falls back to Deutschland, as an empty
// entry does. The national currency needs exactly "1"; "2", "x" and an empty entry all give EURO.
TEST(SettingsRules, CountryCurrencyAndInfoPanel) {
    struct Case {
        const char* country;
        const char* anzeige;
        const char* land;
        const char* currency;
    } cases[] = {
        {"Austria", "1", "Österreich", "ATS"},  {" Austria ", "1", "Österreich", "ATS"},
        {"Germany", "1", "Deutschland", "DM"},  {"", "1", "Deutschland", "DM"},
        {"austria", "1", "Deutschland", "DM"},  {"Austria", "2", "Österreich", "EURO"},
        {"Germany", "", "Deutschland", "EURO"}, {"Germany", "x", "Deutschland", "EURO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + "/" + c.anzeige);
        // The land name found here is also the input of the currency rule, so "1" gives ATS after
        // Österreich and DM after Deutschland.
        const std::string land = shell::landNameFor(c.country);
        EXPECT_EQ(land, c.land);
        EXPECT_EQ(shell::displayCurrencyFor(c.anzeige, land), c.currency);
    }
    // Hiding the panel takes the exact word "Nein", with or without blanks around it. Lower-case
    // "nein" and an empty entry leave it shown, so a missing setting does not hide it.
    EXPECT_FALSE(shell::infoPanelShown("Nein"));
    EXPECT_FALSE(shell::infoPanelShown(" Nein "));
    EXPECT_TRUE(shell::infoPanelShown("nein"));
    EXPECT_TRUE(shell::infoPanelShown(""));
}

TEST(SettingsRules, GridBackgroundAndStartLook) {
    // Three zeros count as not set and give the light grey, just as three empty texts do. Pure
    // black therefore cannot be chosen; 0, 0, 1 on the next check but one is already taken as a
    // colour.
    EXPECT_EQ(shell::gridBackgroundFor("0", "0", "0"), (gui::Color{210, 210, 210}));
    EXPECT_EQ(shell::gridBackgroundFor("", "", ""), (gui::Color{210, 210, 210}));
    EXPECT_EQ(shell::gridBackgroundFor("0", "0", "1"), (gui::Color{0, 0, 1}));
    // A leading blank is skipped and a text without a number counts as 0. The grey does not step
    // in here, because the other two parts are not zero.
    EXPECT_EQ(shell::gridBackgroundFor(" 12", "abc", "255"), (gui::Color{12, 0, 255}));

    // HIGH needs a "ja" in any case, trailing blank allowed, and a screen that is large enough.
    // 801 by 601 passes, while 1024 by 600 does not, so a wide screen does not make up for a low
    // one.
    EXPECT_EQ(shell::startDisplayMode("ja", 1024, 768), "HIGH");
    EXPECT_EQ(shell::startDisplayMode("JA ", 801, 601), "HIGH");
    EXPECT_EQ(shell::startDisplayMode("Ja", 800, 600), "LOW");
    EXPECT_EQ(shell::startDisplayMode("Ja", 1024, 600), "LOW");
    EXPECT_EQ(shell::startDisplayMode("", 1024, 768), "LOW");
    EXPECT_EQ(shell::startDisplayMode("Nein", 1920, 1080), "LOW");

    EXPECT_EQ(shell::lastAccessText(rt::makeDate(2024, 3, 5), {9, 5, 7, 0}),
              "05.03.2024 um 09:05:07");
}

class SettingsFilesTest : public shelltest::ShellTest {};

// Each value has a floor of its own, 512 and 32, which also stands in for a missing entry. In the
// second row 1000 stays and 10 becomes 32; in the third both lie above their floors and stay as
// they are.
TEST_F(SettingsFilesTest, FirstStartRaisesBrowseSettingsAndCopiesThemToWinIni) {
    struct Case {
        std::vector<std::string> tarvikIni;
        unsigned granularity;
        unsigned maximum;
    } cases[] = {
        {{}, 512, 32},
        {{"[System]", "BrowseGranularity=1000", "BrowseMaximum=10"}, 1000, 32},
        {{"[System]", "BrowseGranularity=600", "BrowseMaximum=64"}, 600, 64},
    };
    for (const auto& c : cases) {
        writeIni("Tarvik.ini", c.tarvikIni);
        // Opened after writeIni, so that it sees the entries of this row.
        fw::INIFILE ini(file("Tarvik.ini"));
        fw::WININIFILE win;
        shell::settleBrowseSettings(ini, win);
        EXPECT_EQ(ini.GETINT("System", "BrowseGranularity"), c.granularity);
        EXPECT_EQ(ini.GETINT("System", "BrowseMaximum"), c.maximum);
        EXPECT_EQ(win.GETINT(shell::kBrowserSection, "BrowseGranularity"), c.granularity);
        EXPECT_EQ(win.GETINT(shell::kBrowserSection, "BrowseMaximum"), c.maximum);
    }
}

TEST(Occupations, TableAndDerivedLists) {
    BERUFEEINLESEN();
    ASSERT_EQ(BERUFE.size(), 68u);
    // ASSERT stops the test here, because front() on an empty list is undefined.
    ASSERT_EQ(BERUFSGRUPPEN.size(), 15u);
    EXPECT_EQ(BERUFSGRUPPEN.front(), (std::pair<std::string, std::string>{" ", "_"}));
    EXPECT_EQ(BERUFSGRUPPENNAMEN.front(), " ");
    EXPECT_EQ(BERUFSGRUPPENNAMEN.back(), "Pensionist");
    // The seven sizes from here on add up to 46 against 68 rows in BERUFE, so a good part of the
    // table is in none of these lists.
    EXPECT_EQ(BERUFED.size(), 3u);
    EXPECT_EQ(BERUFEE.size(), 18u);
    EXPECT_EQ(BERUFEE.back(), "Bund");
    EXPECT_EQ(BERUFEG.size(), 10u);
    EXPECT_EQ(BERUFEH.size(), 4u);
    EXPECT_EQ(BERUFEJ.size(), 3u);
    EXPECT_EQ(BERUFEK.size(), 4u);
    EXPECT_EQ(BERUFEM.size(), 4u);
    // Professions carry the group name and no subgroup; they are in no derived list.
    for (const auto& row : BERUFE) {
        if (row.code == "DCG") {
            EXPECT_EQ(row.group, "Selbständiger");
            EXPECT_EQ(row.profession, "Programmierer");
            EXPECT_EQ(row.subgroup, "");
        }
        if (row.code == "KG") {
            EXPECT_EQ(row.group, "Schüler");
        }
    }
    // Rebuilding does not append twice.
    BERUFEEINLESEN();
    // The lists are program variables that outlive the call, so the second run has to replace
    // their content; appending would give 136 rows and 6 entries.
    EXPECT_EQ(BERUFE.size(), 68u);
    EXPECT_EQ(BERUFED.size(), 3u);
}

TEST(FixedPickLists, SizesAndEnds) {
    const auto sparten = texts(shell::versSparteList());
    ASSERT_EQ(sparten.size(), 25u);
    EXPECT_EQ(sparten.front(), "alle");
    EXPECT_EQ(sparten.back(), "Fremd = keine Vers.");
    EXPECT_EQ(texts(shell::versFenster2List()).size(), 15u);
    const auto states = texts(shell::vertragList());
    // Guards the access to states[7], the eighth entry counted from zero.
    ASSERT_EQ(states.size(), 16u);
    EXPECT_EQ(states[7], "nicht zustandegek.");
    EXPECT_EQ(states.back(), "Antrag an VN");
    EXPECT_EQ(texts(shell::versandartList()),
              (std::vector<std::string>{"alle", "Brief", "Fax", "E-Mail", "Einschreiben-Einwurf",
                                        "Einschreiben-Rückschein", "Serienbrief"}));
}

// Points the program variable and the build context at the same scratch folder, so that the tables
// the schema builders make are the ones the list readers, which take no argument, then find.
class SharedListsTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The closing "/" is needed because file names are appended directly, as in PROGRAMMPFAD +
        // "Gesell.dbf".
        PROGRAMMPFAD = folder().string() + "/";
        ctx_.programFolder = PROGRAMMPFAD;
    }
    // Appends a record with the table's indexes open, so that they stay up to date.
    void append(const std::string& table, const std::vector<std::string>& indexes,
                const schema::SeedRecord& record) {
        dbf::DbServer server;
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(server.open(file(table), true));
        for (const auto& index : indexes) ASSERT_TRUE(server.setIndex(file(index)));
        ASSERT_TRUE(schema::appendValues(server, record));
        server.close();
    }
    // The indexes to open when a broker is added; one left out here would not learn of the new
    // record.
    const std::vector<std::string> brokerIndexes_{"Vermitt.ntx", "Vermitt2.ntx", "Vermitt3.ntx"};
    const std::vector<std::string> ownIndexes_{"GesellEi.ntx"};
    schema::BuildContext ctx_;
};

TEST_F(SharedListsTest, BrokerListsFollowVermitt) {
    // Without the table both keys stay absent.
    EINLESENVERMITTLER();
    // A key that was not set reads as nil, which differs from the list with one blank that an
    // empty table gives.
    EXPECT_TRUE(GETSETGLOBAL("VERMITTLER").isNil());

    schema::VERMITTDBF(ctx_, "Voll");  // creates the table with its sample broker 100001
    // 200002 is added before 000003, so record order would be 100001, 200002, 000003. The order
    // expected below can come only from the index.
    append("Vermitt.dbf", brokerIndexes_, {{{"VermittNr", "200002"}, {"Betreunr", "B7"}}});
    // The leading blank keeps " 9" out of BETREUER, yet its broker still appears in VERMITTLER:
    // one record can feed one list and not the other.
    append("Vermitt.dbf", brokerIndexes_, {{{"VermittNr", "000003"}, {"Betreunr", " 9"}}});
    EINLESENVERMITTLER();
    const auto brokers = texts(GETSETGLOBAL("VERMITTLER"));
    // The sample broker, the two added ones and the closing blank. The numbers are six digits
    // padded to ten characters, while the closing entry is a single blank added by the reader.
    ASSERT_EQ(brokers.size(), 4u);
    // Index order, names as stored (padded to the field), then one blank.
    EXPECT_EQ(brokers[0], "000003    ");
    EXPECT_EQ(brokers[1], "100001    ");
    EXPECT_EQ(brokers[2], "200002    ");
    EXPECT_EQ(brokers[3], " ");
    // A blank account manager and one whose first character is a blank are left out.
    EXPECT_EQ(texts(GETSETGLOBAL("BETREUER")), (std::vector<std::string>{"B7          ", " "}));
}

TEST_F(SharedListsTest, EmptyBrokerTableGivesJustTheBlank) {
    schema::VERMITTDBF(ctx_, "Voll");
    dbf::DbServer server;
    // Opened unshared, since emptying a table with zap needs it exclusively. The zap is needed
    // because the builder has put its sample broker in.
    ASSERT_TRUE(server.open(file("Vermitt.dbf"), false));
    ASSERT_TRUE(server.zap());
    server.close();
    EINLESENVERMITTLER();
    EXPECT_EQ(texts(GETSETGLOBAL("VERMITTLER")), std::vector<std::string>{" "});
    EXPECT_EQ(texts(GETSETGLOBAL("BETREUER")), std::vector<std::string>{" "});
}

// A new installation's insurer list: its placeholder row first, then insurers that each carry
// a number of their own below the own insurers' 7000 and a short code for document names.
TEST_F(SharedListsTest, TheShippedInsurersCarryNumbersAndShortCodes) {
    ASSERT_TRUE(shell::createMissingShippedTables(PROGRAMMPFAD));
    dbf::DbServer list;
    ASSERT_TRUE(list.open(PROGRAMMPFAD + "Gesell.dbf", true, true));
    list.goTo(1);
    EXPECT_EQ(rt::trim(list.fieldGet("GESELL").asString()), "");
    std::set<std::string> numbers;
    for (list.goTop(); !list.eof(); list.skip(1)) {
        // The placeholder is no insurer, so the number and short-code checks do not apply to it.
        if (list.recNo() == 1) continue;
        const std::string number = rt::trim(list.fieldGet("GESNR").asString());
        SCOPED_TRACE(rt::trim(list.fieldGet("GESELL").asString()));
        // Four characters together with the range below mean numbers such as 0001 to 6999, leading
        // zeros included.
        EXPECT_EQ(number.size(), 4u);
        EXPECT_LT(rt::val(number), 7000);
        EXPECT_GT(rt::val(number), 0);
        // insert reports false in second when the number is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(numbers.insert(number).second) << number;
        EXPECT_EQ(rt::trim(list.fieldGet("GKURZ").asString()).size(), 3u);
    }
    // A lower bound leaves room for more shipped insurers, and it also fails if the loop met no
    // rows.
    EXPECT_GE(numbers.size(), 9u);
}

TEST_F(SharedListsTest, InsurerListsMergeShippedAndOwnInsurers) {
    ASSERT_TRUE(shell::createMissingShippedTables(PROGRAMMPFAD));
    // Without GesellEi.dbf: the shipped insurers only; "Hafenstadt" (no line) is everywhere.
    EINLESENGESELLSCHAFTEN();
    // Names come padded to the field's width. A blank entry would stay in the result as an empty
    // string and break the comparisons, so these also show that the placeholder row is left out.
    auto trimmed = [](const rt::Value& list) {
        std::vector<std::string> names;
        for (const auto& name : texts(list)) names.push_back(rt::trim(name));
        return names;
    };
    EXPECT_EQ(trimmed(GETSETGLOBAL("GESELLPKV")),
              (std::vector<std::string>{"Alpenland", "Hafenstadt", "Lindenhof"}));
    EXPECT_EQ(trimmed(GETSETGLOBAL("GESELLSACH")),
              (std::vector<std::string>{"Fichtelberg", "Hafenstadt", "Nordlicht"}));
    EXPECT_EQ(texts(GETSETGLOBAL("GESELLGKV")).size(), 11u);
    // Compared untrimmed, because the width of the blank first entry matters: three blanks here,
    // one in GESELLRENTE.
    EXPECT_EQ(texts(GETSETGLOBAL("GESELLGKV")).front(), "   ");
    EXPECT_EQ(texts(GETSETGLOBAL("GESELLRENTE")),
              (std::vector<std::string>{" ", "_BfA", "_LVA", "_Knappschaft", "_Betriebsrente",
                                        "_Versorg.werk"}));

    // Own insurers come after the shipped ones; one without a line is in no list, a blank name
    // never.
    schema::GESELLEIDBF(ctx_, "Voll");
    append("GesellEi.dbf", ownIndexes_,
           {{{"Gesell", "Eigene KV"}, {"Sparte", "KV"}, {"GesNr", "1"}}});
    // A blank line means the opposite in the two tables: the shipped "Hafenstadt" is in every
    // line's list, this own insurer in none.
    append("GesellEi.dbf", ownIndexes_,
           {{{"Gesell", "Ohne Sparte"}, {"Sparte", ""}, {"GesNr", "2"}}});
    // Has a valid line, so its blank name alone keeps it out of GESELLPKV.
    append("GesellEi.dbf", ownIndexes_, {{{"Gesell", ""}, {"Sparte", "KV"}, {"GesNr", "3"}}});
    append("GesellEi.dbf", ownIndexes_,
           {{{"Gesell", "Eigene Sach"}, {"Sparte", "Sach"}, {"GesNr", "4"}}});
    EINLESENGESELLSCHAFTEN();
    // "Eigene KV" stands last although the alphabet would put it before "Hafenstadt": own insurers
    // are appended, not sorted in. The shipped names appear once, so the second reading replaced
    // the first.
    EXPECT_EQ(trimmed(GETSETGLOBAL("GESELLPKV")),
              (std::vector<std::string>{"Alpenland", "Hafenstadt", "Lindenhof", "Eigene KV"}));
    EXPECT_EQ(trimmed(GETSETGLOBAL("GESELLSACH")),
              (std::vector<std::string>{"Fichtelberg", "Hafenstadt", "Nordlicht", "Eigene Sach"}));
    // No own insurer was given the line LV, so this list holds shipped names alone.
    EXPECT_EQ(trimmed(GETSETGLOBAL("GESELLLV")),
              (std::vector<std::string>{"Birkenau Leben", "Hafenstadt", "Rheinauen Leben"}));
}

}  // namespace
