// The serial-letter data files of the brokers read back: header and lines, quoting of fields
// that hold a comma or a quote, the Windows character set, 500 brokers a file, the closing
// message, and a folder that cannot be written reported instead of a success.

#include "main/brokers/serialletters.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/codepage.h"
#include "tests/main/brokers/brokertest.h"

namespace {

// Each test works on the broker table in folder_, runs the writer there and reads the resulting
// text files back. The helpers open the table with a server of their own and commit, so a test can
// change the brokers before it opens the table or while it holds it open.
class SerialLetterTest : public brokertest::BrokerTest {
protected:
    // Reads in binary mode so the \r\n line ends stay countable, then converts to UTF-8 so the
    // text compares with the literals here. A missing file reads as an empty string.
    std::string readBack(const std::string& name) {
        std::ifstream in(folder_ + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return rt::toUtf8(s.str(), rt::CodePage::Ansi1252);
    }
    // Clears whatever brokers the fixture supplied, so the expected counts cover just the records
    // a test adds. It returns void because ASSERT_TRUE leaves the function with a plain return.
    void emptyBrokers() {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file("Vermitt.dbf")));
        for (t.goTop(); !t.eof(); t.skip(1)) t.deleteRecord();
        t.commit();
    }
    // Numbers the brokers M0 to M(n-1) and commits once, after the last one.
    void addBrokers(int n) {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file("Vermitt.dbf")));
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(t.append());
            t.fieldPut("VERMITTNR", rt::Value("M" + std::to_string(i)));
            t.fieldPut("ANREDE", rt::Value("Herr"));
            t.fieldPut("NNAME", rt::Value("Muster"));
        }
        ASSERT_TRUE(t.commit());
    }
};

TEST_F(SerialLetterTest, LinesForEverySalutationWithQuotedFields) {
    emptyBrokers();
    append("Vermitt.dbf", {{"VERMITTNR", rt::Value("V7")},
                           {"ANREDE", rt::Value("Herr")},
                           {"TITEL", rt::Value("Dr.")},
                           {"VNAME", rt::Value("Jörg")},
                           {"NNAME", rt::Value("Weiß")},
                           {"STRASSE", rt::Value("Am Markt 1, Hinterhaus")},
                           {"LAND", rt::Value("D")},
                           {"PLZ", rt::Value("80331")},
                           {"ORT", rt::Value("München")}});
    // With "Firma" the salutation takes NNAME alone, "Sehr geehrte Firma GmbH", while the name
    // column joins VNAME and NNAME. LAND stays unset, so the town column starts with the postcode
    // and no blank.
    append("Vermitt.dbf", {{"VERMITTNR", rt::Value("FIRMA00001")},
                           {"ANREDE", rt::Value("Firma")},
                           {"VNAME", rt::Value("Kraus \"Versicherungen\"")},
                           {"NNAME", rt::Value("GmbH")},
                           {"STRASSE", rt::Value("Ring 2")},
                           {"PLZ", rt::Value("10115")},
                           {"ORT", rt::Value("Berlin")}});
    dbf::DbServer t;
    ASSERT_TRUE(t.open(file("Vermitt.dbf")));
    const brokers::SerialLetterRun run = brokers::writeSerialLetterFiles(t, folder_);
    EXPECT_EQ(run.files, 1);
    EXPECT_EQ(run.brokers, 2);
    EXPECT_TRUE(run.failedFile.empty());
    // V7 comes first because lines follow the order of appending, not the broker number. The
    // number keeps its field width, so "V7" is followed by eight blanks. "Herr" turns into "Herrn"
    // in the address but stays "Herr" in the salutation. A comma puts the field in quotes, and
    // quotes inside it are doubled.
    EXPECT_EQ(readBack("Uber1.txt"),
              "A,AdrNr,Anrede,Namen,Strasse,Ort,BAnrede,\r\n"
              " ,V7        ,Herrn,Dr. Jörg Weiß,\"Am Markt 1, Hinterhaus\",D 80331 München,"
              "Sehr geehrter Herr Dr. Weiß,\r\n"
              " ,FIRMA00001,Firma,\"Kraus \"\"Versicherungen\"\" GmbH\",Ring 2,10115 Berlin,"
              "Sehr geehrte Firma GmbH,\r\n");
    // Written in the Windows character set: "ö", "ü" and the two "ß" are one byte each.
    EXPECT_EQ(std::filesystem::file_size(folder_ + "Uber1.txt"), readBack("Uber1.txt").size() - 4);
    // The folder in the message is the one passed here, not the one written to. One file takes the
    // singular wording.
    EXPECT_EQ(brokers::serialLetterMessage(run, "/daten/"),
              "Übertrag erfolgreich beendet. Es wurde 1 Datei  'Uber1.txt' im Verzeichnis /daten/ "
              "erstellt - mit insgesamt 2 Datensätzen. Diese kann für den SerienDruck Ihrer "
              "Textverarbeitung verwendet werden.");
}

TEST_F(SerialLetterTest, FiveHundredBrokersAFile) {
    struct Case {
        int brokers;
        int files;
        int lastFileLines;
    };
    // 500 brokers just fill one file; the 501st opens a second that holds it alone.
    for (const Case& c : {Case{500, 1, 500}, Case{501, 2, 1}}) {
        emptyBrokers();
        // A second file left from an earlier run would be mistaken for a fresh one; remove()
        // accepts that there is none.
        std::filesystem::remove(folder_ + "Uber2.txt");
        addBrokers(c.brokers);
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file("Vermitt.dbf")));
        const brokers::SerialLetterRun run = brokers::writeSerialLetterFiles(t, folder_);
        EXPECT_EQ(run.files, c.files) << c.brokers;
        EXPECT_EQ(run.brokers, c.brokers);
        const std::string last = readBack("Uber" + std::to_string(c.files) + ".txt");
        // Every line ends in one \r and the header adds one: 501 for the full file, 2 for the file
        // with one broker.
        EXPECT_EQ(std::count(last.begin(), last.end(), '\r'), c.lastFileLines + 1) << c.brokers;
        EXPECT_FALSE(std::filesystem::exists(folder_ + "Uber3.txt"));
        if (c.files == 2) {
            EXPECT_NE(brokers::serialLetterMessage(run, folder_)
                          .find("Es wurden 2 Dateien  Uber1.txt  bis  Uber2.txt erstellt - mit "
                                "insgesamt " +
                                std::to_string(c.brokers) + " Datensätzen. Diese können"),
                      std::string::npos);
        }
    }
}

TEST_F(SerialLetterTest, NoBrokersWriteNoFileAndAFolderThatFailsIsReported) {
    emptyBrokers();
    dbf::DbServer t;
    ASSERT_TRUE(t.open(file("Vermitt.dbf")));
    brokers::SerialLetterRun run = brokers::writeSerialLetterFiles(t, folder_);
    EXPECT_EQ(run.files, 0);
    EXPECT_FALSE(std::filesystem::exists(folder_ + "Uber1.txt"));

    // The server opened above stays in use, so the second run must see brokers appended through
    // another one.
    addBrokers(2);
    // The subfolder is never created, so opening the first file in it fails.
    run = brokers::writeSerialLetterFiles(t, folder_ + "fehlt/");
    EXPECT_EQ(run.files, 0);
    // The failed file is named with its whole path, and it does not count in run.files.
    EXPECT_EQ(run.failedFile, folder_ + "fehlt/Uber1.txt");
}

}  // namespace
