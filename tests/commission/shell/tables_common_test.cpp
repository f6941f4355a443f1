// The common functions and the scrambler of the commission program.

#include <gtest/gtest.h>

#include <string>

#include "commission/shell/tablescommon.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesscrambler.h"
#include "framework/globalstore.h"
#include "framework/scrambler.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/recordingdesktop.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tables_support.h"

namespace {

TEST(ProvFormNumeric, GivesTheGermanAmountText) {
    struct Case {
        double number;
        int decimals;
        bool currency;
        int position;
        const char* text;
    };
    const Case cases[] = {
        {1234.5, 2, false, 84, "1.234,50"},
        {1234567.891, 2, false, 84, "1.234.567,89"},
        {123456, 2, false, 84, "123.456,00"},
        {999, 2, false, 84, "999,00"},
        {-123.45, 2, false, 84, "-123,45"},
        {-1234.5, 2, false, 84, "-1.234,50"},
        {1234567890.12, 2, false, 84, "1.234.567.890,12"},
        {0, 2, false, 84, "0,00"},
        {0, 0, false, 84, "0"},
        {1234.99, 0, false, 84, "1.234"},  // decimals cut, not rounded
        {12.345, 3, false, 84, "12,35"},   // two decimals for any decimals above 0
        {0.004, 2, false, 84, "0,00"},     // not 0, but rounds to 0
        {-0.5, 2, false, 84, "-0,50"},
        {5, 2, true, 84, "EUR 5,00"},
        {5, 2, true, 1, "5,00 EUR"},
        {0, 0, true, 84, "EUR 0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prov::FORMNUMERIC(c.number, c.decimals, c.currency, c.position), c.text)
            << c.number << " " << c.decimals;
    }
}

TEST(ProvSortAbsBeleg, CountsDownFromTheTop) {
    EXPECT_EQ(prov::SORTABSBELEG(1), 9999998u);
    EXPECT_EQ(prov::SORTABSBELEG(0), 9999999u);
    EXPECT_EQ(prov::SORTABSBELEG(9999998), 1u);
    EXPECT_EQ(prov::SORTABSBELEG(9999999), 9999999u);
    EXPECT_EQ(prov::SORTABSBELEG(12345678), 9999999u);
}

TEST(ProvAnwenderInfo, StampsCreationAndChange) {
    tablestest::Scratch dir;
    shell::resetGlobalStores();
    SETGLOBAL("USERNAME", rt::Value(std::string("MEIER   ")));
    rt::FixedClock clock(rt::stod("20261212"), {});
    const rt::ScopedClock useClock(clock);
    prov::STAMMKONTO(dir.data(), "Voll");
    dbf::DbServer accounts;
    ASSERT_TRUE(accounts.open(dir.file("ProvKto.dbf")));
    accounts.append();
    prov::ANWENDERINFO(accounts, "NEU");
    EXPECT_EQ(accounts.fieldGet("UNameNeu").asString().substr(0, 6), "MEIER ");
    EXPECT_EQ(accounts.fieldGet("UNameAend").asString().substr(0, 5), "MEIER");
    EXPECT_EQ(rt::dtos(accounts.fieldGet("UDatumNeu").asDate()), "20261212");
    EXPECT_EQ(rt::dtos(accounts.fieldGet("UDatumAend").asDate()), "20261212");

    SETGLOBAL("USERNAME", rt::Value(std::string("SCHULZ")));
    clock.setToday(rt::stod("20270101"));
    prov::ANWENDERINFO(accounts, "AEND");
    EXPECT_EQ(rt::trim(accounts.fieldGet("UNameNeu").asString()), "MEIER");
    EXPECT_EQ(rt::dtos(accounts.fieldGet("UDatumNeu").asDate()), "20261212");
    EXPECT_EQ(rt::trim(accounts.fieldGet("UNameAend").asString()), "SCHULZ");
    EXPECT_EQ(rt::dtos(accounts.fieldGet("UDatumAend").asDate()), "20270101");

    prov::ANWENDERINFO(accounts, "neu");  // no such kind: nothing written
    EXPECT_EQ(rt::trim(accounts.fieldGet("UNameNeu").asString()), "MEIER");
    accounts.close();
    shell::resetGlobalStores();
}

TEST(ProvZugang, ReadsTheKindOfTheFirstEntryOfTheArea) {
    auto row = [](const char* area, bool fr, bool fw) {
        return rt::Value(std::make_shared<rt::Array>(
            rt::Array{rt::Value(rt::Symbol(area)), rt::Value(fr), rt::Value(fw), rt::Value(false),
                      rt::Value(false), rt::Value(true)}));
    };
    const rt::Value list(std::make_shared<rt::Array>(rt::Array{row("STAMMKONTO", true, false),
                                                               row("STAMMKONTO", false, true),
                                                               row("PROVGESELLPA", false, false)}));
    EXPECT_TRUE(prov::ZUGANG(list, "STAMMKONTO", "FR"));
    EXPECT_FALSE(prov::ZUGANG(list, "STAMMKONTO", "FW"));  // the first entry counts
    EXPECT_TRUE(prov::ZUGANG(list, "PROVGESELLPA", "FP"));
    EXPECT_FALSE(prov::ZUGANG(list, "STAMMAGENTUR", "FR"));
    EXPECT_FALSE(prov::ZUGANG(list, "STAMMKONTO", "FX"));
    EXPECT_FALSE(prov::ZUGANG(rt::Value(), "STAMMKONTO", "FR"));
}

TEST(ProvShowError, ShowsTheErrorsPartsUnderItsDescription) {
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "FuncSym: DBAPPEND");
    rt::ErrorObject e;
    e.subSystem = "DBFNTX";
    e.funcSym = "DBAPPEND";
    e.callFuncSym = "ANLEGEN";
    e.description = "Schreibfehler";
    prov::SHOWERROR(&e);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "Schreibfehler");
    EXPECT_EQ(script.shown()[0].text,
              "Subsys: DBFNTX MethodSelf: NIL FuncSym: DBAPPEND CallFuncSym: ANLEGEN");
    EXPECT_EQ(prov::SHOWERROR(nullptr), gui::BoxAnswer::Ok);  // nothing shown
}

TEST(ProvScrambler, RoundTripsAndKeepsTheLength) {
    for (const std::string text : {"STAMMKONTO", "Stammdaten [Bankverbindung]", "a", "x y",
                                   "Müller & Söhne", "1234567890"}) {
        const std::string scrambled = prov::ENCRYPTPROV(text);
        EXPECT_EQ(prov::DECRYPTPROV(scrambled), text);
        // Padded as a stored field.
        EXPECT_EQ(prov::DECRYPTPROV(scrambled + "     "), text);
        EXPECT_EQ(scrambled.find(' '), std::string::npos) << text;
    }
    EXPECT_EQ(prov::ENCRYPTPROV("ABCDEFGHIJ").size(), 10u);
    EXPECT_EQ(prov::ENCRYPTPROV(""), "");
    EXPECT_EQ(prov::DECRYPTPROV(""), "");
    // The key comes round again at the sixth character.
    const std::string s = prov::ENCRYPTPROV("AAAAAAA");
    EXPECT_EQ(s[0], s[5]);
    EXPECT_EQ(s[1], s[6]);
    EXPECT_NE(s[0], s[1]);
    // The same bytes as the main program's scrambler with the shared key.
    EXPECT_EQ(s, ENCRYPT("AAAAAAA", fw::kScramblerKey));
    // Blanks around the plain text go: a blank scrambles to a non-blank, so only the trimming of
    // DECRYPTPROV's result removes them.
    EXPECT_EQ(prov::DECRYPTPROV(prov::ENCRYPTPROV(" ab ")), "ab");
}

// The scrambled text is as long as the plain one. Five letters scramble to a blank under one
// letter of the key each; at the start that blank must stay, or every later character would be
// read under the wrong key letter. At the end it goes as the field's padding goes.
TEST(ProvScrambler, ALetterThatScramblesToABlankKeepsTheKeyInStep) {
    struct Case {
        std::string plain;
        std::size_t length;    // of the scrambled text
        std::string readBack;  // DECRYPTPROV of it
    };
    const Case cases[] = {
        {"Úlme", 4, "Úlme"},  {"xÚÚ", 3, "xÚÚ"},       {"Ñandú", 5, "Ñandú"},
        {"abcdÙ", 4, "abcd"}, {"Müller", 6, "Müller"}, {"STAMMKONTO", 10, "STAMMKONTO"},
    };
    for (const Case& c : cases) {
        const std::string scrambled = prov::ENCRYPTPROV(c.plain);
        EXPECT_EQ(scrambled.size(), c.length) << c.plain;
        EXPECT_EQ(prov::DECRYPTPROV(scrambled), c.readBack) << c.plain;
        // Stored in a padded field and read back.
        EXPECT_EQ(prov::DECRYPTPROV(scrambled + "      "), c.readBack) << c.plain;
    }
    EXPECT_EQ(prov::ENCRYPTPROV("Úlme").front(), ' ');
}

TEST(ProvMail, SubjectAndBodyArePercentEncoded) {
    os::RecordingDesktop desktop;
    const os::ScopedDesktop use(desktop);
    EXPECT_TRUE(prov::SENDEMAIL(" anna@firma.de ", " Abrechnung 3/2026 & Rest #2 ",
                                "Guten Tag,\r\nanbei 100 % für Jürgen?"));
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(desktop.calls()[0].target,
              "mailto:anna@firma.de?subject=Abrechnung%203%2F2026%20%26%20Rest%20%232"
              "&body=Guten%20Tag%2C%0D%0Aanbei%20100%20%25%20f%C3%BCr%20J%C3%BCrgen%3F");
}

TEST(ProvScrambler, RightsAreasAreFoundOnlyUnderTheUpperCaseOfTheirScrambledText) {
    tablestest::Scratch dir;
    prov::SYSTEMRECHTEDBF(dir.data(), "Voll");
    {
        dbf::DbServer rights;
        ASSERT_TRUE(rights.open(dir.file("ProvRech.dbf")));
        ASSERT_TRUE(rights.setIndex(dir.file("ProvR_1.ntx")));
        ASSERT_TRUE(rights.setIndex(dir.file("ProvR_2.ntx")));
        rights.append();
        rights.fieldPut("UserNr", rt::Value(std::string("00002")));
        ASSERT_TRUE(prov::scrambledFieldPut(rights, "Modul", "STAMMKONTO"));
        rights.commit();
    }
    dbf::DbServer rights;
    ASSERT_TRUE(rights.open(dir.file("ProvRech.dbf"), true, true));
    ASSERT_TRUE(rights.setIndex(dir.file("ProvR_2.ntx")));
    EXPECT_FALSE(rights.seek(rt::Value(std::string("STAMMKONTO"))));
    rights.goTop();
    EXPECT_EQ(prov::plainFieldGet(rights, "Modul"), "STAMMKONTO");
    // The key as the index holds it: the upper case of the stored (scrambled) text.
    const rt::Value stored = rights.fieldGet("Modul");
    EXPECT_TRUE(rights.seek(rt::Value(rt::upper(rt::trim(stored.asString())))));
}

}  // namespace
