// Text in the tables' code page 858: '€' is byte 0xD5 in a field, a memo and an index key, read
// back whatever the header's code-page mark says; any other character outside the code page is
// refused with a German message before anything is written; new tables carry the mark of 850.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/tabletext.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using servertest::TempDir;

class ServerCodePage : public ::testing::Test {
protected:
    // True when the file holds the bytes somewhere.
    static bool fileHolds(const std::string& path, const std::string& bytes) {
        const std::vector<std::uint8_t> all = storetest::readBytes(path);
        return std::string(all.begin(), all.end()).find(bytes) != std::string::npos;
    }

    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
};

TEST_F(ServerCodePage, EuroIsByteD5InFieldMemoAndIndexKey) {
    const std::string path = servertest::smallTable(dir_, "Preise.dbf", {{"Preis €", 1}});
    const std::string index = dir_.file("name.ntx");
    {
        dbf::DbServer w;
        ASSERT_TRUE(w.open(path));
        // Record 1 reaches the index through the bulk build, record 2 through the insert of an
        // append, record 1's new memo and record 2's name through a record write.
        ASSERT_TRUE(w.createIndex(index, "UPPER(NAME)"));
        ASSERT_TRUE(w.append());
        ASSERT_TRUE(w.fieldPut("NAME", rt::Value("Zuschlag")));
        ASSERT_TRUE(w.commit());
        ASSERT_TRUE(w.fieldPut("NAME", rt::Value("€-Zone")));
        ASSERT_TRUE(w.commit());
        ASSERT_TRUE(w.goTo(1));
        ASSERT_TRUE(w.fieldPut("NOTIZ", rt::Value("Prämie 12,50 €\r\nfällig")));
        ASSERT_TRUE(w.close());
    }
    EXPECT_TRUE(handler_.seen.empty());
    // What another reader finds in the files: code page 858.
    EXPECT_TRUE(fileHolds(path, std::string(" Preis \xD5   ", 11)));
    EXPECT_TRUE(fileHolds(path, std::string(" \xD5-Zone    ", 11)));
    EXPECT_TRUE(fileHolds(dir_.file("Preise.dbt"), "Pr\x84mie 12,50 \xD5\r\nf\x84llig\x1A\x1A"));
    EXPECT_TRUE(fileHolds(index, "PREIS \xD5   "));
    EXPECT_TRUE(fileHolds(index, "\xD5-ZONE    "));

    dbf::DbServer r;
    ASSERT_TRUE(r.open(path));
    ASSERT_TRUE(r.setIndex(index));
    struct Case {
        const char* key;
        std::uint32_t recno;
        const char* name;
    };
    const Case cases[] = {{"PREIS €", 1, "Preis €   "}, {"€-ZONE", 2, "€-Zone    "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(r.seek(rt::Value(c.key)));
        EXPECT_EQ(r.recNo(), c.recno);
        EXPECT_EQ(r.fieldGet("NAME").asString(), c.name);
    }
    ASSERT_TRUE(r.goTo(1));
    EXPECT_EQ(r.fieldGet("NOTIZ").asString(), "Prämie 12,50 €\r\nfällig");
}

TEST_F(ServerCodePage, CharacterOutsideTheCodePageIsRefusedAndNothingWritten) {
    const std::string path = servertest::smallTable(dir_, "Adressen.dbf", {{"Alt", 1}});
    const std::string index = dir_.file("adrname.ntx");
    {
        dbf::DbServer w;
        ASSERT_TRUE(w.open(path));
        ASSERT_TRUE(w.createIndex(index, "NAME"));
        ASSERT_TRUE(w.fieldPut("NOTIZ", rt::Value("alte Notiz")));
        ASSERT_TRUE(w.close());
    }
    const std::vector<std::string> files = {path, dir_.file("Adressen.dbt"), index};
    std::vector<std::vector<std::uint8_t>> before;
    before.reserve(files.size());
    for (const std::string& f : files) before.push_back(storetest::readBytes(f));

    struct Case {
        const char* field;
        std::string text;
        const char* named;  // how the message names the character
    };
    const Case cases[] = {
        {"NAME", "Haken ✓", "„✓“"},
        {"NAME", "Yıldız", "„ı“"},  // 850's letter at 0xD5, which the euro took
        {"NAME", "Fünf €\u200B", "„\u200B“ (U+200B)"},
        {"NOTIZ", "Zeile 1\r\n😀 Zeile 2", "„😀“"},
        {"NOTIZ", std::string(200, 'x') + "✗", "„✗“"},  // a memo has no length to cut at
    };
    dbf::DbServer w;
    ASSERT_TRUE(w.open(path));
    ASSERT_TRUE(w.setIndex(index));
    ASSERT_TRUE(w.goTo(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        handler_.seen.clear();
        EXPECT_FALSE(w.fieldPut(c.field, rt::Value(c.text)));
        ASSERT_EQ(handler_.seen.size(), 1u);
        const rt::ErrorObject& e = handler_.seen[0];
        EXPECT_EQ(e.genCode, rt::kGenDataType);
        EXPECT_EQ(e.subCode, dbf::kSubCodeUnstorableChar);
        EXPECT_EQ(e.fileName, path);
        EXPECT_EQ(e.description, std::string("Das Zeichen ") + c.named +
                                     " kann in der Tabelle Adressen.dbf nicht gespeichert "
                                     "werden. Bitte ersetzen Sie es.");
        // The record keeps what it held.
        EXPECT_EQ(w.fieldGet("NAME").asString(), "Alt       ");
        EXPECT_EQ(w.fieldGet("NOTIZ").asString(), "alte Notiz");
    }
    handler_.seen.clear();
    ASSERT_TRUE(w.commit());
    ASSERT_TRUE(w.close());
    EXPECT_TRUE(handler_.seen.empty());
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(storetest::readBytes(files[i]) == before[i]) << files[i] << " was written";

    // A character beyond the field's width is no part of a text stored whole: it is refused
    // as any other, and so is the text.
    ASSERT_TRUE(w.open(path));
    ASSERT_TRUE(w.goTo(1));
    EXPECT_FALSE(w.fieldPut("NAME", rt::Value("Zehn Zeich✓")));
    EXPECT_EQ(w.fieldGet("NAME").asString(), "Alt       ");
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].subCode, dbf::kSubCodeUnstorableChar);
}

// A text is stored whole or not at all: one longer than its field is a fault of the program,
// told to the program's fault hook (the windows' layer names it in the log and fails the test
// that reaches it), else to the error handler as a data width error; the record keeps what it
// held. Trailing blanks are no part of the text, and each character counts once however many
// bytes of UTF-8 it takes, as the table stores one byte for it; bytes put as they are count one
// each.
TEST_F(ServerCodePage, ATextLongerThanItsFieldIsRefusedWholeAsAFaultOfTheProgram) {
    const std::string path = servertest::smallTable(dir_, "Namen.dbf", {{"Alt", 1}});
    dbf::DbServer w;
    ASSERT_TRUE(w.open(path));
    ASSERT_TRUE(w.goTo(1));
    struct Case {
        std::string text;
        bool taken;
        const char* stored;
        bool raw = false;  // put through fieldPutRaw
    };
    const Case cases[] = {
        {"Zehn Zeich", true, "Zehn Zeich"},
        {"Zehn Zeich      ", true, "Zehn Zeich"},  // padded: the blanks are the table's own
        {"Müßiggänge", true, "Müßiggänge"},        // ten characters of fourteen bytes
        {"€€€€€€€€€€", true, "€€€€€€€€€€"},
        {"Elf Zeichen", false, "Alt       "},
        {"Müßiggänger", false, "Alt       "},
        {" Zehn Zeich", false, "Alt       "},  // a leading blank is a character of the text
        // Bytes put as they are (a scrambled password, a record's copy): the same rule, each
        // byte counted; once they were cut to the field without a word.
        {"\x8A\x91\x7F\xE4\xE4\xE4\xE4\xE4\xE4\xE4", true,
         "\x8A\x91\x7F\xE4\xE4\xE4\xE4\xE4\xE4\xE4", true},
        {"Zehn Zeich  ", true, "Zehn Zeich", true},
        {"\x8A\x91\x7F\xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4", false, "Alt       ", true},
        {"Müßiggänge", false, "Alt       ", true},  // fourteen bytes
    };
    std::vector<std::string> faults;
    dbf::dbSettings().programFault = [&faults](const std::string& what) { faults.push_back(what); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(w.fieldPut("NAME", rt::Value(std::string("Alt"))));
        faults.clear();
        EXPECT_EQ(c.raw ? w.fieldPutRaw("NAME", c.text) : w.fieldPut("NAME", rt::Value(c.text)),
                  c.taken);
        EXPECT_EQ(rt::rtrim(c.raw ? w.fieldGetRaw("NAME") : w.fieldGet("NAME").asString()),
                  rt::rtrim(c.stored));
        if (c.taken) {
            EXPECT_TRUE(faults.empty());
        } else {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_NE(faults[0].find("field NAME"), std::string::npos) << faults[0];
            EXPECT_NE(faults[0].find("holds 10"), std::string::npos) << faults[0];
        }
    }
    EXPECT_TRUE(handler_.seen.empty());

    // Without the hook the error handler hears of it: a data width error naming the table.
    dbf::dbSettings().programFault = nullptr;
    EXPECT_FALSE(w.fieldPut("NAME", rt::Value("Elf Zeichen")));
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenDataWidth);
    EXPECT_EQ(handler_.seen[0].fileName, path);
    ASSERT_TRUE(w.commit());
    ASSERT_TRUE(w.close());
    dbf::DbServer r;
    ASSERT_TRUE(r.open(path));
    ASSERT_TRUE(r.goTo(1));
    EXPECT_EQ(r.fieldGet("NAME").asString(), "Alt       ");
}

// What the program composes for a field too narrow for it is shortened where it is seen to be:
// its first characters and "...", as wide as the field.
TEST(TableText, ShortenedToFieldShowsItGoesOn) {
    struct Case {
        const char* text;
        std::size_t width;
        const char* shortened;
    };
    const Case cases[] = {
        {"Brief Mustermann wegen Hausrat Anpassung 2024.rtf", 40,
         "Brief Mustermann wegen Hausrat Anpass..."},
        {"Kurz", 40, "Kurz"},
        {"Kurz   ", 4, "Kurz"},
        {"Überweisungsträger", 10, "Überwei..."},
        {"Zwölf Zeichen ab", 9, "Zwölf..."},  // no blank before the mark
        {"Einmalbeitrag", 3, "Ein"},          // no room for the mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string got = dbf::shortenedToField(c.text, c.width);
        EXPECT_EQ(got, c.shortened);
        EXPECT_TRUE(dbf::fitsField(got, c.width));
    }
}

TEST_F(ServerCodePage, NewTablesAreMarkedCopiesKeepTheirMarkAndReadingIgnoresIt) {
    const std::string fresh = servertest::smallTable(dir_, "neu.dbf", {{"5 €", 1}});
    EXPECT_EQ(storetest::readBytes(fresh)[29], 0x02);  // code page 850
    // Another tool's table marked for Windows ANSI (0x57) or not at all: read as 858 all the
    // same, and a pack, a zap and a copy keep the mark.
    for (const std::uint8_t mark : {std::uint8_t{0x57}, std::uint8_t{0x00}}) {
        SCOPED_TRACE(int(mark));
        const std::string name = "fremd" + std::to_string(mark);
        const std::string path = servertest::smallTable(dir_, name + ".dbf", {{"5 €", 1}});
        const std::string copy = dir_.file(name + "kopie.dbf");
        std::vector<std::uint8_t> bytes = storetest::readBytes(path);
        bytes[29] = mark;
        storetest::writeBytes(path, bytes);
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path, false));
        ASSERT_TRUE(s.goTo(1));
        EXPECT_EQ(s.fieldGet("NAME").asString(), "5 €       ");
        ASSERT_TRUE(s.copyTo(copy));
        ASSERT_TRUE(s.pack());
        EXPECT_EQ(storetest::readBytes(path)[29], mark);
        ASSERT_TRUE(s.zap());
        EXPECT_EQ(storetest::readBytes(path)[29], mark);
        ASSERT_TRUE(s.close());
        EXPECT_EQ(storetest::readBytes(copy)[29], mark);
        ASSERT_TRUE(s.open(copy));
        ASSERT_TRUE(s.goTo(1));
        EXPECT_EQ(s.fieldGet("NAME").asString(), "5 €       ");
    }
    EXPECT_TRUE(handler_.seen.empty());
}

}  // namespace
