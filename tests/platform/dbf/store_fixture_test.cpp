// Tables and memo files written by another xBase tool: we read every record and memo exactly,
// and a table we create with the same fields has the same header layout.

#include "platform/dbf/dbffile.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/faultyfilesystem.h"
#include "store_testutil.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dbf {
namespace {

using storetest::TempDir;

// Names of the fixture in code page 850 (ü 0x81, ö 0x94, ä 0x84, Ü 0x9A, é 0x82, ß 0xE1).
const char* const kStoreFixtureNames[25] = {"M\x81ller",
                                            "Schmidt",
                                            "Schneider",
                                            "Fischer",
                                            "Weber",
                                            "Meyer",
                                            "Wagner",
                                            "Becker",
                                            "Sch\x94n",
                                            "Hoffmann",
                                            "Sch\x84"
                                            "fer",
                                            "Koch",
                                            "Bauer",
                                            "Richter",
                                            "Klein",
                                            "Wolf",
                                            "\x9Azt\x81rk",
                                            "Neumann",
                                            "Schwarz",
                                            "Zimmermann",
                                            "Stra\xE1"
                                            "er",
                                            "von Berg",
                                            "Kr\x81ger",
                                            "Hartmann",
                                            "Lange"};
// Bytes in code page 850 as well, since the records are compared without any conversion. Record i
// takes entry (i * 3) % 10, so record 1 gets "Klaus" and record 10 gets "Hans".
const char* const kStoreFixtureFirstNames[10] = {"Hans",  "Anna", "J\x94rg", "Klaus",   "Sabine",
                                                 "Petra", "Uwe",  "Birgit",  "Ren\x82", "Ute"};
const char* const kStoreFixtureTowns[5] = {"Berlin", "M\x81nchen", "K\x94ln", "Hamburg",
                                           "D\x81sseldorf"};

// Counts bytes, which are columns here because code page 850 has one byte per character. A text
// longer than n is cut to n, so the field width holds either way.
std::string padRight(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// Unlike padRight this does not cut: a text already n bytes or longer comes back whole and would
// shift whatever follows it in a record.
std::string padLeft(const std::string& s, std::size_t n) {
    return s.size() >= n ? s : std::string(n - s.size(), ' ') + s;
}

// Days since 1970-01-01 to "YYYYMMDD" (proleptic Gregorian calendar).
std::string dateText(long days) {
    // Moves the origin to 0000-03-01. With years starting in March the leap day is the last day of
    // its year, so month lengths do not depend on it. Example: -10958 becomes 708510, which gives
    // era 4, day 124122 of the era, year 339 in it and day 306 of that year, hence 19400101.
    days += 719468;
    // Division truncates toward zero, so negative days are lowered first to round down: -1 must
    // fall in era -1, not 0.
    long era = (days >= 0 ? days : days - 146096) / 146097;
    long doe = days - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters only on the final day
    // of an era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0; any five in a row from March or August have 153 days, which
    // lets integer division find the month and its first day.
    long mp = (5 * doy + 2) / 153;
    long d = doy - (153 * mp + 2) / 5 + 1;
    long m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    char text[64];
    std::snprintf(text, sizeof text, "%04ld%02ld%02ld", m <= 2 ? y + 1 : y, m, d);
    return text;
}

constexpr long kDays19400101 = -10958;  // 1940-01-01 counted from 1970-01-01

// The expected content of one fixture record. The record part is 114 bytes, deletion mark
// included; the 10-byte memo pointer is left out because a formula for the text does not give its
// block number.
struct Customer {
    std::string record;  // the raw record the fixture's formulas give, memo field aside
    std::string memo;    // the memo text, empty when there is none
};

// Computes record i, counted from 1, from its number alone, so the tests can check any record
// without a second data file. The widths must add up to the fixture's layout: 1 + 6 + 30 + 20 + 5
// + 25 + 8 + 12 + 6 + 1 = 114.
Customer customer(long i) {
    std::string nr = std::to_string(200000 + i);
    // Every 17th record has a blank date. The others lie 0 to 24999 days after 1940-01-01, that is
    // up to 2008-06-11.
    std::string date =
        i % 17 == 0 ? std::string(8, ' ') : dateText(kDays19400101 + (i * 5347) % 25000);
    std::string amount(12, ' ');
    if (i % 13 != 0) {
        char text[32];
        // The integer part is an amount in hundredths from -100000 to 100000. Record 1 gives 7727
        // - 100000 = -92273, written as -922.73 after five spaces.
        std::snprintf(text, sizeof text, "%12.2f",
                      static_cast<double>((i * 7727) % 200001 - 100000) / 100);
        amount = text;
    }
    // (i % 3) / 2 is an integer division, 1 only when the remainder is 2. So record 1 holds 31 and
    // record 2 holds 62 - 5000 = -4938.
    std::string count = padLeft(std::to_string((i * 31) % 10000 - 5000 * ((i % 3) / 2)), 6);
    Customer c;
    c.record =
        std::string(i % 50 == 0 ? "*" : " ") + nr + padRight(kStoreFixtureNames[(i * 7) % 25], 30) +
        padRight(kStoreFixtureFirstNames[(i * 3) % 10], 20) +
        std::to_string(10000 + (i * 7919) % 89999) + padRight(kStoreFixtureTowns[i % 5], 25) +
        date + amount + count + (i % 3 == 0 ? "T" : "F");
    // Only every tenth record has a memo, of 1 + i % 120 lines run together without line breaks.
    // Record 10 has 11 lines of 16 bytes after a 23-byte heading, 199 bytes in all; record 120 has
    // just one line.
    if (i % 10 == 0) {
        c.memo = "Notiz zu Kunde " + nr + "\r\n";
        // The fixture's lines hold the number right-aligned in 11 places ("Zeile" + Str(i, 11)).
        for (long k = 0; k < 1 + i % 120; ++k) c.memo += "Zeile" + padLeft(std::to_string(i), 11);
    }
    return c;
}

class KundenFixture : public ::testing::TestWithParam<Access> {};

TEST_P(KundenFixture, ReadsEveryRecordAndMemoAsTheFormulasSay) {
    TempDir dir;
    std::string dbfPath = storetest::copyFixture(dir, "kunden.dbf");
    storetest::copyFixture(dir, "kunden.dbt");
    TableOptions options;
    options.access = GetParam();
    // Opened by the name in other case: the name is resolved inside its folder.
    auto table = DbfFile::open(realFileSystem(), dir.file("KUNDEN.DBF"), options);
    auto memo = DbtFile::open(realFileSystem(), dir.file("Kunden.dbt"), options);
    // The path reported is the name found on disk, not the spelling asked for.
    EXPECT_EQ(table->path(), dbfPath);

    ASSERT_EQ(table->recordCount(), 2500u);
    EXPECT_EQ(table->signature(), 0x83);
    EXPECT_EQ(table->headerLength(), 354);
    EXPECT_EQ(table->recordLength(), 124);
    EXPECT_TRUE(table->hasMemo());
    EXPECT_EQ(table->lastUpdate(), (HeaderDate{2026, 12, 12}));

    const int notiz = table->fieldIndex("Notiz");
    ASSERT_EQ(notiz, 9);
    const Field& memoField = table->fields()[static_cast<std::size_t>(notiz)];
    std::vector<std::uint8_t> buffer(table->recordLength());
    int deleted = 0, memos = 0;
    for (std::uint32_t i = 1; i <= 2500; ++i) {
        table->readRecord(i, buffer.data());
        std::string raw(buffer.begin(), buffer.end());
        Customer expected = customer(i);
        // The memo field is the last one and its offset counts the deletion mark, so this compares
        // everything before the pointer. The assertion ends the test at the first wrong record
        // instead of reporting thousands.
        ASSERT_EQ(raw.substr(0, memoField.offset), expected.record) << "record " << i;
        ASSERT_EQ(table->isDeleted(i), i % 50 == 0) << "record " << i;
        deleted += table->isDeleted(i);

        std::string pointer = raw.substr(memoField.offset, memoField.length);
        // A record without a memo has ten blanks as its pointer. This case has to leave the loop
        // round here, because std::stoul throws on a text without digits.
        if (expected.memo.empty()) {
            ASSERT_EQ(pointer, std::string(10, ' ')) << "record " << i;
            continue;
        }
        std::uint32_t block = static_cast<std::uint32_t>(std::stoul(pointer));
        ASSERT_EQ(memo->read(block), expected.memo) << "record " << i;
        ++memos;
    }
    EXPECT_EQ(deleted, 50);
    EXPECT_EQ(memos, 250);
}

INSTANTIATE_TEST_SUITE_P(AllAccessModes, KundenFixture,
                         ::testing::Values(Access::Shared, Access::Exclusive, Access::ReadOnly),
                         [](const ::testing::TestParamInfo<Access>& c) {
                             // The names become part of the test names, so they must be unique and
                             // without spaces or punctuation.
                             return c.param == Access::Shared      ? "Shared"
                                    : c.param == Access::Exclusive ? "Exclusive"
                                                                   : "ReadOnly";
                         });

TEST(FixtureTables, VertragAndLeerOpenWithTheirFieldsAndMarks) {
    TempDir dir;
    auto vertrag = DbfFile::open(realFileSystem(), storetest::copyFixture(dir, "vertrag.dbf"));
    ASSERT_EQ(vertrag->recordCount(), 3000u);
    EXPECT_FALSE(vertrag->hasMemo());
    std::vector<std::string> names;
    for (const Field& f : vertrag->fields()) {
        // One text per field, so a mismatch shows the whole layout at once. Offsets start at 1,
        // after the deletion mark, and grow by the lengths: 1 + 8 = 9, 9 + 6 = 15.
        names.push_back(f.name + " " + f.type + std::to_string(f.length) + "." +
                        std::to_string(f.decimals) + "@" + std::to_string(f.offset));
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"V_NR C8.0@1", "ADRESSNR C6.0@9", "VERSSPARTE C20.0@15",
                                        "BEGINN D8.0@35", "BEITRAG N10.2@43"}));
    for (std::uint32_t i = 1; i <= 3000; ++i) {
        // Records 5, 16, 27 and so on are deleted. The test for i >= 5 must come first: i is
        // unsigned, and for i = 1 the difference wraps to 4294967292, which is divisible by 11.
        ASSERT_EQ(vertrag->isDeleted(i), i >= 5 && (i - 5) % 11 == 0) << "record " << i;
    }

    auto leer = DbfFile::open(realFileSystem(), storetest::copyFixture(dir, "leer.dbf"));
    EXPECT_EQ(leer->recordCount(), 0u);
    EXPECT_EQ(leer->headerLength(), 66);
    EXPECT_EQ(leer->recordLength(), 41);
}

TEST(FixtureTables, NewTableHasTheHeaderLayoutOfTheFixture) {
    TempDir dir;
    // The names as the table descriptions write them, in mixed case.
    std::vector<FieldSpec> fields = {{"Adressnr", 'C', 6, 0}, {"NName", 'C', 30, 0},
                                     {"VName", 'C', 20, 0},   {"Plz", 'C', 5, 0},
                                     {"Ort", 'C', 25, 0},     {"GebDat", 'D', 8, 0},
                                     {"Betrag", 'N', 12, 2},  {"Anzahl", 'N', 6, 0},
                                     {"Werbung", 'L', 1, 0},  {"Notiz", 'M', 10, 0}};
    TableOptions options;
    // A fixed date makes the header's date bytes predictable: 0x7c is 2024 - 1900, then month 2
    // and day 0x1d = 29.
    options.today = [] { return HeaderDate{2024, 2, 29}; };
    auto table = DbfFile::create(realFileSystem(), dir.file("Neu.dbf"), fields, options);
    auto memo = DbtFile::create(realFileSystem(), dir.file("Neu.dbt"));
    // Both files are closed before their bytes are read, so the comparison sees what a finished
    // program leaves behind.
    table.reset();
    memo.reset();

    std::vector<std::uint8_t> ours = storetest::readBytes(dir.file("Neu.dbf"));
    std::vector<std::uint8_t> theirs = storetest::readBytes(storetest::fixture("kunden.dbf"));
    ASSERT_EQ(ours.size(), 355u);  // header of 354 bytes and the end-of-file byte
    EXPECT_EQ(ours[0], theirs[0]);
    EXPECT_EQ(std::vector<std::uint8_t>(ours.begin() + 1, ours.begin() + 8),
              storetest::hex("7c 02 1d 00 00 00 00"));  // 2024-02-29, no records
    // Header and record length, the reserved bytes, every descriptor and the terminator; the
    // other tool left the code-page mark at 0, ours names code page 850.
    EXPECT_EQ(ours[29], 0x02);
    // With the one intended difference levelled, a single comparison covers bytes 8 to 353. It
    // also requires the mixed-case names above to be stored as the fixture spells them.
    ours[29] = theirs[29];
    EXPECT_EQ(std::vector<std::uint8_t>(ours.begin() + 8, ours.begin() + 354),
              std::vector<std::uint8_t>(theirs.begin() + 8, theirs.begin() + 354));
    EXPECT_EQ(ours[354], 0x1A);

    std::vector<std::uint8_t> dbt = storetest::readBytes(dir.file("Neu.dbt"));
    // An empty memo file is its header block alone. The first four bytes hold the next free block,
    // low byte first: 1, right behind the header.
    ASSERT_EQ(dbt.size(), 512u);
    EXPECT_EQ(std::vector<std::uint8_t>(dbt.begin(), dbt.begin() + 4),
              storetest::hex("01 00 00 00"));
}

TEST(FixtureTables, AppendingToTheFixtureKeepsItsRecordsAndMemos) {
    TempDir dir;
    std::string dbfPath = storetest::copyFixture(dir, "kunden.dbf");
    std::string dbtPath = storetest::copyFixture(dir, "kunden.dbt");
    {
        auto table = DbfFile::open(realFileSystem(), dbfPath);
        auto memo = DbtFile::open(realFileSystem(), dbtPath);
        // The fixture's last memo ends inside block 583 without padding; 584 is the next free.
        ASSERT_EQ(memo->nextFreeBlock(), 584u);
        // The memo goes first because the record must carry its block number.
        std::optional<std::uint32_t> block = memo->write("Neue Notiz");
        ASSERT_EQ(block, 584u);
        Customer c = customer(2501);
        // By the formulas record 2501 has no memo, so the pointer is added here. append gets a
        // bare pointer without a length; the text must therefore fill the whole record, 114 + 10 =
        // 124 bytes.
        std::string record = c.record + padLeft(std::to_string(*block), 10);
        ASSERT_EQ(table->append(reinterpret_cast<const std::uint8_t*>(record.data())), 2501u);
    }
    // The objects that wrote are gone by now, so these checks read what reached the files.
    auto table = DbfFile::open(realFileSystem(), dbfPath);
    auto memo = DbtFile::open(realFileSystem(), dbtPath);
    ASSERT_EQ(table->recordCount(), 2501u);
    std::vector<std::uint8_t> buffer(table->recordLength());
    table->readRecord(2500, buffer.data());
    EXPECT_EQ(storetest::asText(buffer).substr(0, 114), customer(2500).record);
    table->readRecord(2501, buffer.data());
    EXPECT_EQ(storetest::asText(buffer).substr(114), "       584");
    EXPECT_EQ(memo->read(584), "Neue Notiz");
    // An older memo must still be found through its record. This one has 91 lines, 1479 bytes, and
    // so spans several 512-byte blocks.
    table->readRecord(2490, buffer.data());
    EXPECT_EQ(
        memo->read(static_cast<std::uint32_t>(std::stoul(storetest::asText(buffer).substr(114)))),
        customer(2490).memo);
    // "Neue Notiz" fits in one block, so the next free number moves on by just one.
    EXPECT_EQ(memo->nextFreeBlock(), 585u);
    EXPECT_EQ(storetest::readBytes(dbfPath).back(), 0x1A);
}

}  // namespace
}  // namespace dbf
