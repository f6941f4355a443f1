// What the bytes beyond a table's count must hold to be whole records (hidden records): a
// deletion flag and in every field what its type can hold. Anything else there is no record,
// however it begins, and is neither named nor taken in.

#include "platform/dbf/dbffile.h"
#include "platform/dbf/hiddenrecords.h"
#include "store_testutil.h"

#include <random>
#include <string>
#include <vector>

namespace dbf {
namespace {

using storetest::TempDir;

const std::vector<FieldSpec> kHiddenTailFields = {{"Name", 'C', 12, 0},
                                                  {"Betrag", 'N', 8, 2},
                                                  {"Datum", 'D', 8, 0},
                                                  {"Aktiv", 'L', 1, 0},
                                                  {"Notiz", 'M', 10, 0}};

// One record's bytes in the fields of kHiddenTailFields, each given as it stands in the file.
std::string tailRecord(char flag, std::string name, std::string amount, std::string date,
                       std::string logical, std::string memo) {
    name.resize(12, ' ');
    amount.resize(8, ' ');
    date.resize(8, ' ');
    logical.resize(1, ' ');
    memo.resize(10, ' ');
    return std::string(1, flag) + name + amount + date + logical + memo;
}

std::string goodRecord(const std::string& name) {
    return tailRecord(' ', name, "   12.50", "20240311", "T", "        17");
}

// Bytes that begin with a blank by chance: the rest as random as a torn write leaves it.
std::string blankStartNoise(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(1, ' ');
    while (bytes.size() < length) bytes += char(random() % 256);
    return bytes;
}

TEST(HiddenTail, OnlyRecordsWhoseFieldsHoldTheirTypesCount) {
    const std::size_t length = goodRecord("").size();
    const std::string zeros(length - 1, '\0');
    struct Case {
        const char* name;
        std::string tail;
        std::uint32_t whole;
    };
    const Case cases[] = {
        {"oneGoodRecord", goodRecord("Huber"), 1},
        {"goodDeletedAndGood", goodRecord("Huber") + "*" + goodRecord("Abel").substr(1), 2},
        {"blankRecord", std::string(length, ' '), 1},
        {"zeroBytesAfterTheFlag", " " + zeros, 1},
        {"emptyAndZeroValues", tailRecord(' ', "", "", "00000000", "?", ""), 1},
        {"numberTooWideForItsField", tailRecord(' ', "X", "********", "", "F", ""), 1},
        {"negativeNumberAndOtherLogicals", tailRecord(' ', "X", "  -3", "", "n", ""), 1},
        {"blankStartRandomBytes", blankStartNoise(length, 7), 0},
        {"moreBlankStartRandomBytes", blankStartNoise(length, 1234), 0},
        {"numberWithLetters", tailRecord(' ', "X", "  12a.50", "20240311", "T", ""), 0},
        {"numberWithTwoPoints", tailRecord(' ', "X", " 1.2.3", "", "T", ""), 0},
        {"dateOfNoDay", tailRecord(' ', "X", "1", "20241345", "T", ""), 0},
        {"dateWithLetters", tailRecord(' ', "X", "1", "2024AB01", "T", ""), 0},
        {"logicalOfAnotherLetter", tailRecord(' ', "X", "1", "", "X", ""), 0},
        {"memoBlockOfLetters", tailRecord(' ', "X", "1", "", "T", "  abc"), 0},
        {"flagOfAnotherByte", "#" + goodRecord("Huber").substr(1), 0},
        {"goodThenNoise", goodRecord("Huber") + blankStartNoise(length, 7) + goodRecord("Abel"), 1},
        {"halfARecord", goodRecord("Huber").substr(0, length / 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("Schwanz.dbf");
        {
            auto table = DbfFile::create(realFileSystem(), path, kHiddenTailFields);
            ASSERT_EQ(table->recordLength(), length);
            ASSERT_EQ(table->append(storetest::bytesOf(goodRecord("Erster"))), 1u);
            const std::uint64_t end = table->headerLength() + std::uint64_t{length};
            realFileSystem()
                .open(path, OpenMode::ReadWrite)
                ->writeAt(end, c.tail.data(), c.tail.size());
        }
        EXPECT_EQ(hiddenRecordsOf(path), c.whole);
        TableOptions exclusive;
        exclusive.access = Access::Exclusive;
        auto table = DbfFile::open(realFileSystem(), path, exclusive);
        EXPECT_EQ(table->takeInHiddenRecords(), c.whole);
        EXPECT_EQ(table->recordCount(), 1u + c.whole);
    }
}

}  // namespace
}  // namespace dbf
