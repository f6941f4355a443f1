// Letters to insurers: the serial-letter data file read back (quoted fields, line ends, the
// Windows character set, the category and marks), the department salutations, a single letter
// filled into a file of its own, a missing agency row or template reported instead of an old
// letter, and a failed write reported with no success box.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "main/insurers/insurerletters.h"
#include "main/insurers/workinglist.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"
#include "tests/main/insurers/insurertest.h"
#include "tests/support/filesizelimit.h"

namespace {

using instest::InsurerTest;

// Reads in binary, so the CR and LF bytes arrive as they were written and "\r\n" can be compared.
// A file that can't be opened gives an empty string, not a failure.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every test starts with both tables open, the list and the agency table standing on the Elbtal KV
// record. Rows for other insurers or categories are reached by a seek of the test's own.
class LetterTest : public InsurerTest {
protected:
    void SetUp() override {
        InsurerTest::SetUp();
        // Must come before addAgency, which opens GesellA.dbf but does not create it.
        build(10);
        // The row for the quoting rules: a comma inside the firm name, quotation marks inside
        // VERTRIEB and an ß in the street. It is the only agency row with AUSW set, so a choice by
        // mark finds just this one.
        addAgency({{"GESELL", rt::Value("Elbtal")},
                   {"SPARTE", rt::Value("KV")},
                   {"VSFIRMA1", rt::Value("Elbtal Kranken, Filiale Nord")},
                   {"VSSTRASSE", rt::Value("Große Straße 1")},
                   {"VSPLZ", rt::Value("01067")},
                   {"VSORT", rt::Value("Dresden")},
                   {"VSANREDEB", rt::Value("Sehr geehrte Damen")},
                   {"ANRVER", rt::Value("Frau")},
                   {"VERTRIEB", rt::Value("Anna \"Ann\" Roth")},
                   {"AUSW", rt::Value(true)}});
        // Same insurer in another category, so a choice of KV has to leave it out. The B fields
        // feed the account manager's letter, and the country code A shows up in the place line.
        addAgency({{"GESELL", rt::Value("Elbtal")},
                   {"SPARTE", rt::Value("Sach")},
                   {"VSFIRMA1", rt::Value("Elbtal Sach")},
                   {"VSLKZ", rt::Value("A")},
                   {"VSPLZ", rt::Value("1010")},
                   {"VSORT", rt::Value("Wien")},
                   {"BLKZ", rt::Value("A")},
                   {"BPLZ", rt::Value("1010")},
                   {"BORT", rt::Value("Wien")},
                   {"BANREDE", rt::Value("Herr")},
                   {"BTITEL", rt::Value("Dr.")},
                   {"BNAME1", rt::Value("Jörg")},
                   {"BNAME2", rt::Value("Brandt")}});
        // A second KV agency with no street, postcode, town or salutation, to show what empty
        // fields look like in the data file.
        addAgency({{"GESELL", rt::Value("Nordstern")},
                   {"SPARTE", rt::Value("KV")},
                   {"VSFIRMA1", rt::Value("Nordstern KV")},
                   {"ANRVER", rt::Value("")},
                   {"VERTRIEB", rt::Value("Otto Kern")}});
        // Makes GesTemp.dbf and its index from the tables filled above; both are opened a few
        // lines further down.
        ASSERT_TRUE(insurers::EIGENEEINLESEN(folder_).ok);
        // The office letter's template, with the framed placeholders the fill-in replaces.
        std::filesystem::create_directories(folder_ + "Texte");
        // The stream is a temporary, so the template is flushed and closed at the end of this
        // statement, before any test reads it.
        std::ofstream(folder_ + "Texte/BGes_VS.rtf")
            << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 [FELD1]]\\par [ORT]]\\par}";
        ASSERT_TRUE(list.open(folder_ + "GesTemp.dbf"));
        list.setIndex(folder_ + "GesTemp.ntx");
        ASSERT_TRUE(agencies.open(folder_ + "GesellA.dbf"));
        agencies.setIndex(folder_ + "GesellA.ntx");
        // The index key is the name padded to 15 characters followed by the category.
        // GESELLAANLEGEN works from the list's current row, so this seek decides which agency
        // record the tests stand on.
        list.seek(rt::Value(rt::padR("Elbtal", 15) + "KV"));
        insurers::GESELLAANLEGEN(list, agencies);
    }
    // The tables are closed before the base class gives up the scratch folder they lie in.
    void TearDown() override {
        list.close();
        agencies.close();
        InsurerTest::TearDown();
    }
    // The file is in Windows-1252; converted to UTF-8 it can be compared directly with the
    // literals in this source.
    std::string dataFile() {
        return rt::toUtf8(readFile(folder_ + "Uber.txt"), rt::CodePage::Ansi1252);
    }

    dbf::DbServer list, agencies;
};

TEST_F(LetterTest, SerialDataForAllOfTheCategoryIsQuotedAndWrittenBeforeTheBox) {
    gui::test::ModalScript script;
    // Boxes are modal, so the answer has to be lined up before the call that shows one.
    script.expectBox(gui::BoxAnswer::Ok, "Steuerdatei 'Uber.txt'");
    insurers::LetterChoice choice;
    choice.all = true;
    choice.category = "KV";
    // The output covers two agencies, yet the table must afterwards stand on the row it stood on
    // before.
    const std::uint32_t row = agencies.recNo();
    const auto letter =
        insurers::runLetterChoice(nullptr, insurers::LetterPage::Office, choice, list, agencies);
    EXPECT_FALSE(letter);
    EXPECT_EQ(agencies.recNo(), row);
    // The header is unquoted, the values are quoted, and each line ends with a comma before CR LF.
    // Postcode and town are joined by a blank: "01067" and "Dresden" give "01067 Dresden", while
    // Nordstern, with neither, keeps the lone blank " ". Elbtal Sach is absent because of its
    // category.
    EXPECT_EQ(dataFile(),
              "A,Firma1,Firma2,Strasse,Ort,Briefanrede,\r\n"
              "\" \",\"Elbtal Kranken, Filiale Nord\",\"\",\"Große Straße 1\",\"01067 Dresden\","
              "\"Sehr geehrte Damen\",\r\n"
              "\" \",\"Nordstern KV\",\"\",\"\",\" \",\"\",\r\n");
    // Umlauts in the Windows character set.
    EXPECT_NE(readFile(folder_ + "Uber.txt")
                  .find("Gro\xDF"
                        "e"),
              std::string::npos);
}

TEST_F(LetterTest, DepartmentSalutationsAndMarkedRows) {
    struct Case {
        const char* department;
        const char* expected;
    };
    // "kein" takes VSANREDEB as stored. "Vertrieb" puts ANRVER and VERTRIEB together, here "Frau"
    // and the name. For "Schaden" the setup stores no person, and the blanks left after "geehrte"
    // are part of the expected text.
    const Case cases[] = {{"kein", "Sehr geehrte Damen"},
                          {"Vertrieb", "Sehr geehrte Frau Anna \"Ann\" Roth"},
                          {"Schaden", "Sehr geehrte      "}};
    for (const Case& c : cases)
        EXPECT_EQ(insurers::officeSalutation(agencies, c.department), c.expected) << c.department;

    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Steuerdatei");
    insurers::LetterChoice choice;
    choice.marked = true;
    choice.department = "Vertrieb";
    insurers::runLetterChoice(nullptr, insurers::LetterPage::Office, choice, list, agencies);
    const std::string text = dataFile();
    // Quotation marks inside a value are doubled in the file, so "Ann" is written as ""Ann""
    // within the quoted field.
    EXPECT_NE(text.find("\"Sehr geehrte Frau Anna \"\"Ann\"\" Roth\""), std::string::npos) << text;
    EXPECT_EQ(text.find("Nordstern"), std::string::npos);
}

TEST_F(LetterTest, AccountManagerLineAndPlaceWithCountry) {
    // Moves the agency table alone; managerFields is given no list and reads the record the agency
    // table stands on.
    agencies.seek(rt::Value(rt::padR("Elbtal", 15) + "Sach"));
    // "Herr" becomes "Herrn" in the address but stays "Herr" in the salutation, which also drops
    // the first name. The empty third entry is the street, which this row lacks.
    EXPECT_EQ(insurers::managerFields(agencies),
              (std::vector<std::string>{"Herrn", "Dr. Jörg Brandt", "", "A 1010 Wien",
                                        "Sehr geehrter Herr Dr. Brandt"}));
    EXPECT_EQ(insurers::dataHeader(insurers::LetterPage::Manager),
              "A,Anrede,Namen,Strasse,Ort,Briefanrede,");
}

TEST_F(LetterTest, ASingleLetterGoesIntoAFileOfItsOwnOrSaysWhyNot) {
    insurers::LetterChoice choice;
    choice.current = true;
    choice.category = "KV";
    {
        gui::test::ModalScript script;
        const auto letter = insurers::runLetterChoice(nullptr, insurers::LetterPage::Office, choice,
                                                      list, agencies);
        ASSERT_TRUE(letter);
        // The letter must not land in the shared name Temp.rtf.
        EXPECT_NE(*letter, folder_ + "Texte/Temp.rtf");
        const std::string rtf = readFile(*letter);
        // The template holds no town, so "Dresden" can only have come from a filled placeholder.
        EXPECT_NE(rtf.find("Dresden"), std::string::npos);
        EXPECT_EQ(script.shown().size(), 0u);  // no box for a single letter
        const std::string data = dataFile();
        EXPECT_EQ(std::count(data.begin(), data.end(), '\r'), 2);  // header and one line
    }
    // Standing on no agency record: no letter, and the user is told.
    agencies.goBottom();
    // One step past the last row puts the table at end of file, where there is no current record.
    agencies.skip(1);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Der Brief konnte nicht erstellt werden");
    EXPECT_FALSE(
        insurers::runLetterChoice(nullptr, insurers::LetterPage::Office, choice, list, agencies));
}

TEST_F(LetterTest, AFailedWriteIsReportedAndNoSuccessBoxShown) {
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "konnte nicht geschrieben werden");
    // Sixteen bytes are fewer than the header line alone, so the write can't complete. The limit
    // starts only here, after SetUp has written its tables in full.
    const testsupport::FileSizeLimit full(16);
    insurers::LetterChoice choice;
    choice.all = true;
    insurers::runLetterChoice(nullptr, insurers::LetterPage::Office, choice, list, agencies);
    EXPECT_EQ(script.shown().size(), 1u);
    // A partly written file must not stay behind either.
    EXPECT_FALSE(std::filesystem::exists(folder_ + "Uber.txt"));
}

}  // namespace
