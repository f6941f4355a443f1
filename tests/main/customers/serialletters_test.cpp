// The serial-letter data files and the serial e-mail list, read back byte for byte: Windows-1252,
// CR LF after every line, fields quoted where a comma or semicolon would shift the columns, 500
// addresses a file, nothing written for no address, stale files of a longer export removed, and
// a failed write reported instead of success.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "main/customers/serialletters.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/folder/setaside.h"
#include "platform/runtime/value.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/scratchfolder.h"

namespace {

using Row = std::map<std::string, rt::Value>;

// Each test starts with an empty address table in its own scratch folder. Tests fill it with add
// or addPlain, run an export into the same folder and compare the raw bytes of the result.
class SerialLetterFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.withSlash();
        std::vector<dbf::FieldSpec> fields;
        for (const schema::FieldDecl& f : schema::declaredTable("Adressen.dbf").fields)
            fields.push_back({std::string(f.name), f.type, static_cast<std::uint16_t>(f.len),
                              static_cast<std::uint8_t>(f.dec)});
        // Kept so that a test can create the table afresh halfway through, when the open one has
        // been closed.
        structure_ = fields;
        ASSERT_TRUE(dbf::DbServer::create(folder_ + "Adressen.dbf", fields));
        ASSERT_TRUE(table_.open(folder_ + "Adressen.dbf"));
    }
    void TearDown() override { table_.close(); }
    // Fields not named in the row stay as append left them. A failed ASSERT leaves only this
    // helper, not the calling test.
    void add(const Row& row) {
        ASSERT_TRUE(table_.append());
        for (const auto& [name, value] : row) ASSERT_TRUE(table_.fieldPut(name, value)) << name;
        ASSERT_TRUE(table_.commit());
    }
    // The numbers have six digits, which fills the ADRESSNR column: n = 1001 gives 101001 without
    // the padding that a short number such as 4711 shows in the letter files.
    void addPlain(int n) {
        add({{"ADRESSNR", rt::Value(std::to_string(100000 + n))},
             {"ANREDE", rt::Value("Frau")},
             {"VNAME", rt::Value("Eva")},
             {"NNAME", rt::Value("Nr" + std::to_string(n))},
             {"STRASSE", rt::Value("Weg 1")},
             {"PLZ", rt::Value("10115")},
             {"ORT", rt::Value("Berlin")}});
    }
    // Binary mode keeps CR LF as two bytes on every platform. A file that is missing reads as an
    // empty string, so compare contents or test for existence rather than rely on an error here.
    std::string bytes(const std::string& name) const {
        std::ifstream in(folder_ + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Counts CR LF pairs only: a bare LF or a last line without its ending is not counted. A full
    // letter file gives 501, the header and 500 addresses.
    static int lines(const std::string& text) {
        int n = 0;
        for (std::size_t p = text.find("\r\n"); p != std::string::npos;
             p = text.find("\r\n", p + 2))
            ++n;
        return n;
    }

    // Declared first and therefore destroyed last, after the table whose files lie in it.
    testsupport::ScratchFolder scratch_{"serial"};
    std::string folder_;
    std::vector<dbf::FieldSpec> structure_;
    dbf::DbServer table_;
};

TEST_F(SerialLetterFiles, EveryColumnIsWrittenInWindows1252WithCrLfAndQuotedWhereNeeded) {
    add({{"ADRESSNR", rt::Value("4711")},
         {"ANREDE", rt::Value("Herr")},
         {"TITEL", rt::Value("Dr.")},
         {"VNAME", rt::Value("Jürgen")},
         {"NNAME", rt::Value("Groß")},
         {"STRASSE", rt::Value("Große Straße 5")},
         {"LAND", rt::Value("D")},
         {"PLZ", rt::Value("80331")},
         {"ORT", rt::Value("München")}});
    // The comma and the quotation marks force quoting, with inner quotes doubled. The missing
    // first name leaves its separating space in front of the name.
    add({{"ADRESSNR", rt::Value("4712")},
         {"ANREDE", rt::Value("Firma")},
         {"NNAME", rt::Value("Meier, Schulz & \"Co\"")},
         {"STRASSE", rt::Value("Ring 2")},
         {"PLZ", rt::Value("50667")},
         {"ORT", rt::Value("Köln")}});
    // With only a number and a surname, the joined fields show their bare separators: a lone space
    // for the town, and two spaces in the greeting where the salutation would stand.
    add({{"ADRESSNR", rt::Value("4713")}, {"NNAME", rt::Value("Ohne")}});

    const customers::ExportOutcome out = customers::writeSerialLetterFiles(table_, folder_);
    ASSERT_TRUE(out.written) << out.error;
    EXPECT_EQ(out.files, 1);
    EXPECT_EQ(out.rows, 3);
    // The number is padded to six characters, "Herr" becomes "Herrn" in the address and ß is
    // written as ss, while umlauts stay single Windows-1252 bytes. Header and rows all end in a
    // comma.
    const std::string expected =
        "A,AdrNr,Anrede,Namen,Strasse,Ort,BAnrede,\r\n"
        " ,4711  ,Herrn,Dr. J\xFCrgen Gross,Grosse Strasse 5,D 80331 M\xFCnchen,"
        "Sehr geehrter Herr Dr. Gross,\r\n"
        " ,4712  ,Firma,\" Meier, Schulz & \"\"Co\"\"\",Ring 2,50667 K\xF6ln,"
        "\"Sehr geehrte Firma Meier, Schulz & \"\"Co\"\"\",\r\n"
        " ,4713  ,, Ohne,, ,Sehr geehrte  Ohne,\r\n";
    EXPECT_EQ(bytes("Uber1.txt"), expected);
}

TEST_F(SerialLetterFiles, FiveHundredAddressesAFileAndStaleFilesOfALongerExportGo) {
    // The temporary stream closes at the end of its statement, so each stale file is on disk
    // before the export runs. There is no Uber5.txt, which leaves a gap before Uber6.txt.
    for (const char* stale : {"Uber3.txt", "Uber4.txt", "Uber6.txt"})
        std::ofstream(folder_ + stale) << "alt";
    // 1001 addresses split into 500, 500 and 1, so the third file holds a single row.
    for (int n = 1; n <= 1001; ++n) addPlain(n);
    const customers::ExportOutcome out = customers::writeSerialLetterFiles(table_, folder_);
    ASSERT_TRUE(out.written) << out.error;
    EXPECT_EQ(out.files, 3);
    EXPECT_EQ(out.rows, 1001);
    EXPECT_EQ(lines(bytes("Uber1.txt")), 501);
    EXPECT_EQ(lines(bytes("Uber2.txt")), 501);
    // Comparing the whole file shows that the old "alt" was replaced, and that later files repeat
    // the header.
    EXPECT_EQ(bytes("Uber3.txt"),
              std::string(customers::kSerialLetterHeader) +
                  "\r\n ,101001,Frau,Eva Nr1001,Weg 1,10115 Berlin,Sehr geehrte Frau Nr1001,\r\n");
    // Uber4.txt followed the new files directly and went; Uber6.txt is no neighbour of them.
    EXPECT_FALSE(std::filesystem::exists(folder_ + "Uber4.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder_ + "Uber6.txt"));
    // Uber4.txt was removed and is still not listed here, so this list does not name the files
    // cleared away.
    EXPECT_TRUE(out.staleFiles.empty());

    // Exactly 500: one file, and the two files of the export before go.
    table_.close();
    // Creating the table again under the same name drops the 1001 rows; it has to be closed before
    // and reopened after.
    ASSERT_TRUE(dbf::DbServer::create(folder_ + "Adressen.dbf", structure_));
    ASSERT_TRUE(table_.open(folder_ + "Adressen.dbf"));
    for (int n = 1; n <= 500; ++n) addPlain(n);
    // The boundary case: a file filled exactly to 500 must not start a second one holding only a
    // header.
    const customers::ExportOutcome five = customers::writeSerialLetterFiles(table_, folder_);
    EXPECT_EQ(five.files, 1);
    EXPECT_EQ(lines(bytes("Uber1.txt")), 501);
    EXPECT_FALSE(std::filesystem::exists(folder_ + "Uber2.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder_ + "Uber3.txt"));
}

TEST_F(SerialLetterFiles, NoAddressWritesNoFileAndAFailedWriteIsNoSuccess) {
    std::ofstream(folder_ + "Uber1.txt") << "vorher";
    // No address counts as success with zero files, and an existing Uber1.txt is left as it was.
    const customers::ExportOutcome none = customers::writeSerialLetterFiles(table_, folder_);
    EXPECT_TRUE(none.written);
    EXPECT_EQ(none.files, 0);
    EXPECT_EQ(none.rows, 0);
    EXPECT_EQ(bytes("Uber1.txt"), "vorher");

    addPlain(1);
    {
        // The address is stored before the limit exists, and the block ends the limit before the
        // file is read back.
        const testsupport::FileSizeLimit full(16);
        const customers::ExportOutcome out = customers::writeSerialLetterFiles(table_, folder_);
        EXPECT_FALSE(out.written);
        EXPECT_EQ(out.files, 0);
        EXPECT_NE(out.error.find("Uber1.txt"), std::string::npos) << out.error;
        EXPECT_EQ(out.failedFile, folder_ + "Uber1.txt");
    }
    EXPECT_EQ(bytes("Uber1.txt"), "vorher") << "the old file is not half replaced";
}

TEST_F(SerialLetterFiles, TheMailListTakesOnlyAddressesWithMailInWindows1252) {
    // TELEFOND supplies the e-mail address, trimmed of its blanks. WERBEMAIL true comes out as
    // "Nein"; the rows that leave it unset get "Ja".
    add({{"ADRESSNR", rt::Value("4711")},
         {"ANREDE", rt::Value("Herr")},
         {"TITEL", rt::Value("Dr.")},
         {"VNAME", rt::Value("Jürgen")},
         {"NNAME", rt::Value("Groß")},
         {"TELEFOND", rt::Value("  j.gross@example.de ")},
         {"WERBEMAIL", rt::Value(true)}});
    // A field of blanks counts as no mail, so four records give three rows.
    add({{"ADRESSNR", rt::Value("4712")},
         {"ANREDE", rt::Value("Frau")},
         {"NNAME", rt::Value("Lang")},
         {"TELEFOND", rt::Value("   ")}});
    add({{"ADRESSNR", rt::Value("4713")},
         {"ANREDE", rt::Value("Firma")},
         {"NNAME", rt::Value("Hof; Feld GmbH")},
         {"TELEFOND", rt::Value("info@hof.de")}});
    // Without a name the greeting ends after "Frau", with no trailing space.
    add({{"ADRESSNR", rt::Value("4714")},
         {"ANREDE", rt::Value("Frau")},
         {"TELEFOND", rt::Value("x@y.de")}});
    const customers::ExportOutcome out = customers::writeMailList(table_, folder_ + "EMail1.txt");
    ASSERT_TRUE(out.written) << out.error;
    EXPECT_EQ(out.rows, 3);
    // Unlike the letter files, the list keeps ß as one byte, does not pad the number and ends its
    // lines without a separator. A firm gets the general greeting without its name.
    EXPECT_EQ(bytes("EMail1.txt"),
              "Adressnr;Anrede;EMailanrede;Titel;Vorname;Nachname;EMail;Werbemail\r\n"
              "4711;Herr;Sehr geehrter Herr Dr. Gro\xDF;Dr.;J\xFCrgen;Gro\xDF;j.gross@example.de;"
              "Nein\r\n"
              "4713;Firma;Sehr geehrte Damen und Herren;;;\"Hof; Feld GmbH\";info@hof.de;Ja\r\n"
              "4714;Frau;Sehr geehrte Frau;;;;x@y.de;Ja\r\n");

    // A list without any address is the header alone.
    dbf::DbServer empty;
    ASSERT_TRUE(dbf::DbServer::create(folder_ + "Leer.dbf", table_.structure()));
    ASSERT_TRUE(empty.open(folder_ + "Leer.dbf"));
    const customers::ExportOutcome none = customers::writeMailList(empty, folder_ + "EMail2.txt");
    EXPECT_TRUE(none.written);
    EXPECT_EQ(none.rows, 0);
    EXPECT_EQ(bytes("EMail2.txt"), std::string(customers::kMailListHeader) + "\r\n");

    // A folder in the file's place is not the program's: set aside and named, the list written.
    std::filesystem::create_directories(folder_ + "EMail3.txt/drin");
    // The listener writes into this local vector, so it must not stay registered beyond the test.
    std::vector<os::SetAsideNotice> told;
    const os::SetAsideListener before =
        os::listenToSetAside([&](const os::SetAsideNotice& n) { told.push_back(n); });
    const customers::ExportOutcome aside = customers::writeMailList(table_, folder_ + "EMail3.txt");
    // The previous listener is put back before the assertions, since a failing ASSERT would leave
    // the test at once.
    os::listenToSetAside(before);
    EXPECT_TRUE(aside.written) << aside.error;
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].why, "ein Ordner");
    // The folder was moved with its contents, not deleted.
    EXPECT_TRUE(std::filesystem::is_directory(told[0].movedTo + "/drin"));
    // symlink_status does not follow links, so a link to a regular file would not pass.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(folder_ + "EMail3.txt")));

    // A disk that is full: reported, not claimed as written.
    {
        // The four records are still in the table, so there is something to write; EMail4.txt is a
        // new name with no earlier content.
        const testsupport::FileSizeLimit full(16);
        const customers::ExportOutcome failed =
            customers::writeMailList(table_, folder_ + "EMail4.txt");
        EXPECT_FALSE(failed.written);
        EXPECT_FALSE(failed.error.empty());
    }
}

}  // namespace
