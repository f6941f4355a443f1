// Damaged tables and memo files, as tiny byte arrays: each is refused with FormatError and a
// reason that names the damage, never read beyond its end.

#include "platform/dbf/dbffile.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/formaterror.h"
#include "store_testutil.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dbf {
namespace {

using storetest::hex;
using storetest::TempDir;
using Bytes = std::vector<std::uint8_t>;

// One field NAME C3, one record " abc", end-of-file byte: 71 bytes.
const Bytes kSmallTable =
    hex("03 7e 0c 0c  01 00 00 00  42 00  04 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
        "00 00 00 00"
        "4e 41 4d 45 00 00 00 00 00 00 00  43  00 00 00 00  03  00  00 00 00 00 00 00 00 00 00 00 "
        "00 00 00 00"
        "0d 00"
        "20 61 62 63"
        "1a");

struct BrokenTable {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* reason;  // part of FormatError::reason()
};

void PrintTo(const BrokenTable& c, std::ostream* os) {
    *os << c.name;
}

class BrokenTableTest : public ::testing::TestWithParam<BrokenTable> {};

TEST_P(BrokenTableTest, IsRefusedWithItsReason) {
    TempDir dir;
    Bytes bytes = kSmallTable;
    GetParam().damage(bytes);
    storetest::writeBytes(dir.file("Kaputt.dbf"), bytes);
    try {
        DbfFile::open(realFileSystem(), dir.file("Kaputt.dbf"));
        FAIL() << "opened";
    } catch (const FormatError& e) {
        EXPECT_NE(e.reason().find(GetParam().reason), std::string::npos) << e.reason();
        EXPECT_EQ(e.path(), dir.file("Kaputt.dbf"));
    }
}

void put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, BrokenTableTest,
    ::testing::Values(
        BrokenTable{"EmptyFile", [](Bytes& b) { b.clear(); }, "shorter than a table header"},
        BrokenTable{"CutInsideTheHeader", [](Bytes& b) { b.resize(20); },
                    "shorter than a table header"},
        BrokenTable{"NotADbaseIIITable", [](Bytes& b) { b[0] = 0x30; }, "not a dBASE III table"},
        BrokenTable{"EndsInsideTheLastRecord", [](Bytes& b) { b.erase(b.end() - 2, b.end()); },
                    "truncated"},
        BrokenTable{"CountFarBeyondTheData", [](Bytes& b) { b[4] = b[5] = b[6] = b[7] = 0xFF; },
                    "truncated"},
        BrokenTable{"HeaderLengthNotOfTheForm", [](Bytes& b) { put16(b, 8, 67); },
                    "header length 67"},
        BrokenTable{"HeaderLengthBeyondTheFile", [](Bytes& b) { put16(b, 8, 130); },
                    "beyond the end of the file"},
        BrokenTable{"NoFields",
                    [](Bytes& b) {
                        b =
                            hex("03 7e 0c 0c 00 00 00 00 22 00 01 00 00 00 00 00 00 00 00 00 00 00"
                                "00 00 00 00 00 00 00 00 00 00 0d 00 1a");
                    },
                    "no fields"},
        BrokenTable{"RecordLengthMismatch", [](Bytes& b) { put16(b, 10, 5); }, "record length 5"},
        BrokenTable{"UnknownFieldType", [](Bytes& b) { b[32 + 11] = 'X'; }, "unknown type 'X'"},
        BrokenTable{"NoTerminatorAfterTheFields", [](Bytes& b) { b[64] = ' '; }, "0x0D"},
        BrokenTable{"FieldWithoutName", [](Bytes& b) { b[32] = 0; }, "has no name"},
        BrokenTable{"DateFieldOfWrongLength", [](Bytes& b) { b[32 + 11] = 'D'; }, "instead of 8"},
        // Length byte 0 and a decimals byte: the record length fits only with the decimals
        // byte ignored, which would leave a field of no bytes.
        BrokenTable{"CharacterFieldOfLengthZeroWithADecimalsByte",
                    [](Bytes& b) {
                        b[32 + 16] = 0;
                        b[32 + 17] = 5;
                        put16(b, 10, 1);
                        b.erase(b.begin() + 67, b.begin() + 70);
                    },
                    "has length 0"},
        BrokenTable{"MoreDecimalsThanPlaces",
                    [](Bytes& b) {
                        b[32 + 11] = 'N';
                        b[32 + 17] = 3;
                    },
                    "decimals"}),
    [](const ::testing::TestParamInfo<BrokenTable>& c) { return std::string(c.param.name); });

TEST(BrokenTableTest, MissingEndOfFileByteOrAHeaderWithoutItsNulAreFine) {
    TempDir dir;
    Bytes noEof(kSmallTable.begin(), kSmallTable.end() - 1);
    // 32 + 32 + 1: the terminator without the NUL after it, as some tools write it.
    Bytes shortTrailer = kSmallTable;
    shortTrailer.erase(shortTrailer.begin() + 65);
    put16(shortTrailer, 8, 65);
    for (const Bytes& bytes : {noEof, shortTrailer}) {
        storetest::writeBytes(dir.file("Heil.dbf"), bytes);
        auto table = DbfFile::open(realFileSystem(), dir.file("Heil.dbf"));
        ASSERT_EQ(table->recordCount(), 1u);
        std::uint8_t record[4];
        table->readRecord(1, record);
        EXPECT_EQ(std::string(record, record + 4), " abc");
    }
}

TEST(BrokenMemoTest, DamagedMemoFilesAreRefused) {
    TempDir dir;
    const std::string path = dir.file("Kaputt.dbt");
    Bytes header(512, 0);
    header[0] = 2;  // next free block

    storetest::writeBytes(path, Bytes(100, 0));
    EXPECT_THROW(DbtFile::open(realFileSystem(), path), FormatError);

    // Block 1 does not exist.
    storetest::writeBytes(path, header);
    auto memo = DbtFile::open(realFileSystem(), path);
    EXPECT_THROW(memo->read(1), FormatError);
    EXPECT_THROW(memo->read(4000000000u), FormatError);
    // A new memo goes to the first block after the end of the file, not to the next free block
    // beyond it, and the next free number follows it.
    EXPECT_EQ(memo->write("neu"), 1u);
    EXPECT_EQ(memo->read(1), "neu");
    EXPECT_EQ(memo->nextFreeBlock(), 2u);
    memo.reset();

    // Block 1 holds text without its end mark, running to the end of the file.
    for (std::size_t size : {1024u, 700u, 512u * 20}) {
        Bytes noEnd = header;
        noEnd.resize(size, 'x');
        storetest::writeBytes(path, noEnd);
        memo = DbtFile::open(realFileSystem(), path);
        try {
            memo->read(1);
            ADD_FAILURE() << "read a memo without end mark, file of " << size;
        } catch (const FormatError& e) {
            EXPECT_NE(e.reason().find("no end mark"), std::string::npos) << e.reason();
        }
    }
}

// A next-free block far beyond the end of the file (412 GB in): the new memo goes to the end of
// the file instead, and the header gets a sound number again.
TEST(BrokenMemoTest, DamagedNextFreeBlockPlacesTheMemoAtTheEndOfTheFile) {
    TempDir dir;
    const std::string path = dir.file("Kaputt.dbt");
    Bytes bytes(1024, 0);
    bytes[3] = 0x30;  // next free block 0x30000000
    bytes[512] = 'a';
    bytes[513] = bytes[514] = 0x1A;
    storetest::writeBytes(path, bytes);
    auto memo = DbtFile::open(realFileSystem(), path);
    ASSERT_EQ(memo->write("neu"), 2u);
    EXPECT_EQ(memo->nextFreeBlock(), 3u);
    EXPECT_EQ(std::filesystem::file_size(path), 3u * 512);
    EXPECT_EQ(memo->read(1), "a");
    EXPECT_EQ(memo->read(2), "neu");
}

// A memo block in a long run of zeros (a sparse file, as a memo written far into the file
// leaves): the read stops after the longest memo there may be instead of reading and holding
// everything up to the end of the file.
TEST(BrokenMemoTest, MemoRunningIntoZerosStopsAtTheLongestMemo) {
    TempDir dir;
    const std::string path = dir.file("Loch.dbt");
    Bytes header(512, 0);
    header[0] = 2;
    storetest::writeBytes(path, header);
    std::filesystem::resize_file(path, std::uint64_t{64} * 1024 * 1024);
    auto memo = DbtFile::open(realFileSystem(), path);
    try {
        memo->read(1);
        FAIL() << "read a memo of zeros";
    } catch (const FormatError& e) {
        EXPECT_NE(e.reason().find("runs longer than 16777216 bytes"), std::string::npos)
            << e.reason();
    }
    // Nothing that long is written either.
    EXPECT_THROW(memo->write(std::string(16 * 1024 * 1024 + 1, 'x')), std::invalid_argument);
}

}  // namespace
}  // namespace dbf
