// DbfFile: round trips, pack and zap, shared appends from two open tables, what a record
// move costs, the header date, and the field lists a new table refuses.

#include "platform/dbf/dbffile.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/formaterror.h"
#include "platform/dbf/ntxfilemap.h"
#include "store_testutil.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace dbf {
namespace {

using storetest::TempDir;

// Each record is 30 bytes: the deletion flag at offset 0, then Name at 1, Betrag at 13, Datum at
// 21 and Aktiv at 29. Block counts, file sizes and cut positions in the tests below follow from
// that length, so a changed field moves their numbers too.
const std::vector<FieldSpec> kStoreDbffileFields = {
    {"Name", 'C', 12, 0}, {"Betrag", 'N', 8, 2}, {"Datum", 'D', 8, 0}, {"Aktiv", 'L', 1, 0}};

// A record of kStoreDbffileFields whose bytes tell its number: flag, name "Satz n", amount, date,
// logical.
std::string recordText(std::uint32_t n, bool deleted = false) {
    char amount[16];
    // Fills the N field of width 8 exactly as long as the amount stays below 100000. The largest
    // number used, 9999, gives 12498.75, which is already eight characters; a longer amount would
    // push the date and the logical out of place.
    std::snprintf(amount, sizeof amount, "%8.2f", n * 1.25);
    std::string name = "Satz " + std::to_string(n);
    name.resize(12, ' ');
    char date[16];
    // The month runs from 1 to 12 and the day from 1 to 28, so each number yields a date that
    // exists. Record 1 gets 20240202, record 33 gets 20241006.
    std::snprintf(date, sizeof date, "2024%02u%02u", n % 12 + 1, n % 28 + 1);
    return std::string(deleted ? "*" : " ") + name + amount + date + (n % 2 ? "T" : "F");
}

using storetest::bytesOf;

// Returns the whole record including its flag byte, so a comparison with recordText also checks
// the deletion mark. What readRecord throws passes through, which the tests of bad record numbers
// rely on.
std::string readText(DbfFile& table, std::uint32_t recno) {
    std::vector<std::uint8_t> buffer(table.recordLength());
    table.readRecord(recno, buffer.data());
    return storetest::asText(buffer);
}

// Fills a new table with records 1 to n, each holding recordText of its own number. The caller's
// durable setting is switched off only while filling and put back before the table is handed over.
std::unique_ptr<DbfFile> tableWith(FileSystem& fs, const std::string& path, std::uint32_t records,
                                   const TableOptions& options = {}) {
    TableOptions quick = options;
    quick.durable = false;  // a sync per filled record would only slow the tests
    auto table = DbfFile::create(fs, path, kStoreDbffileFields, quick);
    for (std::uint32_t i = 1; i <= records; ++i) {
        // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
        // so cannot be used in a function that returns one.
        EXPECT_EQ(table->append(bytesOf(recordText(i))), i);
    }
    table->setDurable(options.durable);
    return table;
}

TEST(DbfFileTest, RecordsRoundTripThroughWriteDeleteAndReopen) {
    TempDir dir;
    // The inner block destroys the first table before the file is opened again, so the later
    // checks see what reached the file and not what an open table still remembers.
    const std::string path = dir.file("Runde.dbf");
    {
        auto table = tableWith(realFileSystem(), path, 5);
        EXPECT_EQ(table->recordLength(), 1 + 12 + 8 + 8 + 1);
        EXPECT_EQ(table->fieldIndex("betrag"), 1);
        EXPECT_EQ(table->fieldIndex("BETRAG"), 1);
        // A prefix of a field name is not a match: the lookup ignores case but compares whole
        // names, and answers -1 when there is none.
        EXPECT_EQ(table->fieldIndex("Betra"), -1);
        // Datum follows the flag byte, 12 bytes of Name and 8 of Betrag: 1 + 12 + 8 = 21. Offsets
        // count from the start of the record, flag included.
        EXPECT_EQ(table->fields()[2].offset, 21u);
        table->writeRecord(3, bytesOf(recordText(33)));
        table->setDeleted(4, true);
        std::vector<std::uint8_t> blank(table->recordLength());
        table->blankRecord(blank.data());
        EXPECT_EQ(table->append(blank.data()), 6u);
    }
    auto table = DbfFile::open(realFileSystem(), path);
    ASSERT_EQ(table->recordCount(), 6u);
    EXPECT_EQ(readText(*table, 1), recordText(1));
    EXPECT_EQ(readText(*table, 3), recordText(33));
    EXPECT_EQ(readText(*table, 4), recordText(4, true));
    EXPECT_TRUE(table->isDeleted(4));
    EXPECT_FALSE(table->isDeleted(5));
    EXPECT_EQ(readText(*table, 6), std::string(table->recordLength(), ' '));
    table->setDeleted(4, false);
    EXPECT_EQ(readText(*table, 4), recordText(4));
    // Record numbers start at 1, so with six records both 0 and 7 lie outside.
    EXPECT_THROW(readText(*table, 0), std::out_of_range);
    EXPECT_THROW(readText(*table, 7), std::out_of_range);

    std::vector<std::uint8_t> file = storetest::readBytes(path);
    // The records are followed by exactly one byte, the end-of-file mark 0x1A; appends must move
    // it along and not leave old ones between the records.
    EXPECT_EQ(file.size(), table->headerLength() + 6u * table->recordLength() + 1);
    EXPECT_EQ(file.back(), 0x1A);
}

TEST(DbfFileTest, ExclusiveTableReadsInBlocksAndSeesItsOwnWrites) {
    TempDir dir;
    FaultyFileSystem fs;
    // The filling table is closed here, before the exclusive open and before the counters are
    // reset, so neither its lock nor its writes play a part in what follows.
    tableWith(fs, dir.file("Block.dbf"), 3000).reset();
    TableOptions exclusive;
    exclusive.access = Access::Exclusive;
    auto table = DbfFile::open(fs, dir.file("Block.dbf"), exclusive);
    // The reads made by opening the table are not to be counted, only those of the loop. 3000 × 30
    // = 90000 bytes is more than one block of 65536 and less than two, hence the limit of two
    // reads.
    fs.resetCounters();
    for (std::uint32_t i = 1; i <= 3000; ++i) ASSERT_EQ(readText(*table, i), recordText(i));
    // 3000 records of 30 bytes in blocks of 64 KiB.
    EXPECT_LE(fs.counters().reads, 2u);
    EXPECT_EQ(fs.counters().sizes, 0u);

    // The loop has left file contents in the table's block buffer. A change must show in the next
    // read even if the buffer covers the record, and records next to a changed or appended one
    // must stay intact.
    table->writeRecord(1500, bytesOf(recordText(9999)));
    table->setDeleted(1501, true);
    EXPECT_EQ(readText(*table, 1500), recordText(9999));
    EXPECT_TRUE(table->isDeleted(1501));
    EXPECT_EQ(table->append(bytesOf(recordText(3001))), 3001u);
    EXPECT_EQ(readText(*table, 3001), recordText(3001));
    EXPECT_EQ(readText(*table, 2999), recordText(2999));
}

TEST(DbfFileTest, SharedRecordMoveCostsOneReadAndTheCountIsReadAgainOnlyWhenNeeded) {
    TempDir dir;
    FaultyFileSystem fs;
    auto writer = tableWith(fs, dir.file("Geteilt.dbf"), 10);
    auto reader = DbfFile::open(fs, dir.file("Geteilt.dbf"));
    std::vector<std::uint8_t> buffer(reader->recordLength());

    fs.resetCounters();
    for (std::uint32_t i = 1; i <= 10; ++i) reader->readRecord(i, buffer.data());
    EXPECT_EQ(fs.counters().reads, 10u);
    // No size query either: within the count it already knows, the shared reader trusts that count
    // and goes straight to the record.
    EXPECT_EQ(fs.counters().sizes, 0u);

    ASSERT_EQ(writer->append(bytesOf(recordText(11))), 11u);
    // recordCount gives the remembered number without looking at the file, so the writer's
    // eleventh record is not noticed yet.
    EXPECT_EQ(reader->recordCount(), 10u);
    // Going past the known end reads the header once, then the record.
    fs.resetCounters();
    EXPECT_EQ(readText(*reader, 11), recordText(11));
    // The read past the end has also brought the remembered count up to date, without a call of
    // refreshCount.
    EXPECT_EQ(reader->recordCount(), 11u);
    EXPECT_EQ(fs.counters().reads, 2u);

    // refreshCount is the explicit way to learn of foreign appends, with no need to try a record
    // beyond the end first.
    ASSERT_EQ(writer->append(bytesOf(recordText(12))), 12u);
    EXPECT_EQ(reader->refreshCount(), 12u);
}

TEST(DbfFileTest, AppendsFromTwoOpenTablesInterleaveWithoutLosingRecords) {
    TempDir dir;
    const std::string path = dir.file("Zwei.dbf");
    auto a = tableWith(realFileSystem(), path, 0);
    auto b = DbfFile::open(realFileSystem(), path);
    // Each append reads the count anew under the append lock, so stale counts do not matter.
    for (std::uint32_t i = 1; i <= 40; ++i) {
        // Table b writes every third record. It still remembers the 0 records of its opening when
        // it appends number 3, and a remembers 2 when it goes on with number 4; a writer using its
        // own old count would overwrite the other's record.
        DbfFile& writer = (i % 3 == 0) ? *b : *a;
        ASSERT_EQ(writer.append(bytesOf(recordText(i))), i);
    }
    // Both tables must agree on all 40 records, whichever of them wrote a record; the fresh open
    // below then checks the count in the file.
    for (DbfFile* table : {a.get(), b.get()}) {
        ASSERT_EQ(table->refreshCount(), 40u);
        for (std::uint32_t i = 1; i <= 40; ++i) ASSERT_EQ(readText(*table, i), recordText(i));
    }
    auto c = DbfFile::open(realFileSystem(), path);
    EXPECT_EQ(c->recordCount(), 40u);
}

// A table that holds the append lock for a run knows the count from its own appends and reads
// no header for them; once it let the lock go, another table's appends in between are counted.
TEST(DbfFileTest, ARunHoldingTheAppendLockKnowsTheCountUntilItLetsGo) {
    TempDir dir;
    FaultyFileSystem fs;
    const std::string path = dir.file("Lauf.dbf");
    auto a = tableWith(fs, path, 2);
    auto b = DbfFile::open(fs, path);
    // The number the next append must return. Run 0 writes 3 to 8 through a and 9 through b, run 1
    // writes 10 to 15 and 16, so the loop ends with next at 17 and 16 records in the table.
    std::uint32_t next = 3;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(a->locks().lockAppend());
        // The first append after taking the lock may still read the header, because others could
        // have appended before. Only after it are the counters reset and the five following
        // appends required to do without reads.
        ASSERT_EQ(a->append(bytesOf(recordText(next))), next);
        ++next;
        fs.resetCounters();
        for (int i = 0; i < 5; ++i, ++next) {
            ASSERT_EQ(a->refreshCount(), next - 1);
            ASSERT_EQ(a->append(bytesOf(recordText(next))), next);
        }
        EXPECT_EQ(fs.counters().reads, 0u);
        EXPECT_EQ(fs.counters().sizes, 0u);
        // The lock has to go before b appends, since b takes the same lock for its own append. In
        // the second run a must then count b's record 9 and continue with 10; a count kept over
        // the unlock would overwrite it.
        a->locks().unlockAppend();
        ASSERT_EQ(b->append(bytesOf(recordText(next))), next);
        ++next;
    }
    auto c = DbfFile::open(realFileSystem(), path);
    ASSERT_EQ(c->recordCount(), next - 1);
    for (std::uint32_t i = 1; i < next; ++i) ASSERT_EQ(readText(*c, i), recordText(i));
}

TEST(DbfFileTest, SharedReaderDoesNotCountARecordWhoseBytesAreMissing) {
    // Another program raised the count before writing the record: the reader leaves it out
    // until its bytes are there, and an append refuses to build on such a header.
    TempDir dir;
    const std::string path = dir.file("Vorlauf.dbf");
    auto table = tableWith(realFileSystem(), path, 2);
    // A second handle on the same file plays the other program and goes past DbfFile altogether.
    auto other = realFileSystem().open(path, OpenMode::ReadWrite);
    // The record count is a four-byte number at offset 4 of the header, lowest byte first. It now
    // says 3, while only the end-of-file byte follows record 2.
    std::uint8_t three[4] = {3, 0, 0, 0};
    other->writeAt(4, three, 4);
    EXPECT_EQ(table->refreshCount(), 2u);
    EXPECT_THROW(readText(*table, 3), std::out_of_range);
    EXPECT_THROW(table->append(bytesOf(recordText(3))), FormatError);

    std::string record = recordText(3);
    // Record 3 starts where two records end, over the old end-of-file byte. Its 30 bytes now back
    // the raised count, so the same read that threw before succeeds.
    other->writeAt(table->headerLength() + 2u * table->recordLength(), record.data(),
                   record.size());
    EXPECT_EQ(readText(*table, 3), recordText(3));
}

// A shared table is read through a mapping of its file: another writer's change shows at once,
// and a file that another program cuts short while it is open (as no xBase program should) makes
// reading a record that is gone report the damage instead of ending the program with SIGBUS.
TEST(DbfFileTest, SharedReaderSeesOtherWritersAndSurvivesAFileCutShortUnderIt) {
    TempDir dir;
    const std::string path = dir.file("Gekappt.dbf");
    auto writer = tableWith(realFileSystem(), path, 1000);  // 30 KB: several memory pages
    auto reader = DbfFile::open(realFileSystem(), path);
    // Reading before the file changes makes sure the reader has already looked at both ends of the
    // file; the checks after the writes then show that it does not keep serving old contents.
    EXPECT_EQ(readText(*reader, 1000), recordText(1000));
    EXPECT_EQ(readText(*reader, 3), recordText(3));
    writer->writeRecord(3, bytesOf(recordText(333)));
    writer->setDeleted(4, true);
    EXPECT_EQ(readText(*reader, 3), recordText(333));
    EXPECT_TRUE(reader->isDeleted(4));

    // Cut inside record 11: its memory page still holds the records before it.
    std::filesystem::resize_file(path, reader->headerLength() + 10u * reader->recordLength() + 15);
    // Records 11 and 12 lie on the page that holds the new end of the file. Touching the rest of
    // such a page raises no signal and yields zeros, so the missing bytes must be noticed in
    // another way than by a fault.
    EXPECT_THROW(readText(*reader, 11), FormatError);
    EXPECT_THROW(readText(*reader, 12), FormatError);
    // This record's page lies wholly beyond the new end, so touching the mapping there raises
    // SIGBUS, which has to come out as a FormatError.
    EXPECT_THROW(readText(*reader, 1000), FormatError);
    EXPECT_THROW(reader->isDeleted(999), FormatError);
    // Record 10 ends exactly 300 bytes after the header, 15 bytes before the cut, and must stay
    // readable after the failures.
    EXPECT_EQ(readText(*reader, 10), recordText(10));
}

// The handler that catches faults of such a read leaves every other SIGBUS alone.
TEST(DbfFileDeathTest, AFaultOutsideATableReadStillEndsTheProgram) {
    TempDir dir;
    const std::string path = dir.file("Fremd.dbf");
    auto table = tableWith(realFileSystem(), path, 1000);
    readText(*table, 1);  // installs the handler
    // A mapping made directly on a file of its own, outside any read by the table, so a fault in
    // it is not the table's to handle.
    auto file = realFileSystem().open(path, OpenMode::ReadOnly);
    // Mapping is an extra ability that a file object need not have; without it, or when the
    // mapping fails, there is nothing to test and the test is skipped.
    auto* mappable = dynamic_cast<MappableFile*>(file.get());
    const volatile unsigned char* view = mappable ? mappable->mapGrowing(0, 1u << 20) : nullptr;
    if (view == nullptr) GTEST_SKIP() << "no mapping on this file system";
    // The statement runs in a child process. Once the file has no bytes left, byte 20000 of the
    // view has nothing behind it and the access raises SIGBUS. If the handler swallowed the
    // signal, _Exit would end the child normally and the expectation would fail.
    EXPECT_EXIT(
        {
            std::filesystem::resize_file(path, 0);
            std::_Exit(view[20000]);
        },
        ::testing::KilledBySignal(SIGBUS), "");
}

// An append that was interrupted leaves bytes beyond the count, which another xBase program might
// count as records: the next append and an exclusive open cut them.
// Part of a record beyond the count is what an interrupted append leaves: it goes before the
// next append and at an exclusive open. Whole records there are hidden, never written over: an
// append is refused, an exclusive open keeps them, and taking them in makes them count.
TEST(DbfFileTest, BytesBeyondTheCountAreCutButWholeRecordsStay) {
    TempDir dir;
    const std::string path = dir.file("Rest.dbf");
    auto table = tableWith(realFileSystem(), path, 2);
    const std::uint32_t length = table->recordLength();
    const std::uint64_t end = table->headerLength() + 2u * length;
    // Writes through a short-lived handle that is closed at the end of the statement, leaving the
    // header's count as it is. The stray bytes start where the end-of-file byte stood.
    auto strayAfter = [&](std::uint64_t at, const std::string& stray) {
        realFileSystem().open(path, OpenMode::ReadWrite)->writeAt(at, stray.data(), stray.size());
    };
    const std::string half = recordText(8).substr(0, length / 2);
    strayAfter(end, half);
    // 15 of 30 bytes make no whole record, so nothing counts as hidden and the append may go
    // ahead.
    EXPECT_EQ(table->hiddenRecords(), 0u);
    EXPECT_EQ(table->append(bytesOf(recordText(3))), 3u);
    // Three records and the end-of-file byte: the half record has left no trace behind the new
    // one.
    EXPECT_EQ(storetest::readBytes(path).size(), end + length + 1);
    EXPECT_EQ(storetest::readBytes(path).back(), 0x1A);
    table.reset();

    // Two whole records and a half one now follow record 3, while the header still says 3.
    strayAfter(end + length, recordText(8) + recordText(9) + half);
    TableOptions exclusive;
    exclusive.access = Access::Exclusive;
    table = DbfFile::open(realFileSystem(), path, exclusive);
    EXPECT_EQ(table->recordCount(), 3u);
    // Only the half record was cut. Three records lie after the first two, number 3 and the two
    // hidden ones, followed by a single byte.
    EXPECT_EQ(storetest::readBytes(path).size(), end + 3u * length + 1);
    EXPECT_EQ(table->hiddenRecords(), 2u);
    EXPECT_THROW(table->append(bytesOf(recordText(4))), HiddenRecordsError);
    table.reset();
    // A shared open reports the hidden records and refuses the append just as the exclusive one
    // did, and the exception carries their number.
    table = DbfFile::open(realFileSystem(), path);
    EXPECT_EQ(table->hiddenRecords(), 2u);
    try {
        table->append(bytesOf(recordText(4)));
        ADD_FAILURE() << "an append wrote over hidden records";
    } catch (const HiddenRecordsError& refused) {
        EXPECT_EQ(refused.count(), 2u);
    }
    table.reset();

    table = DbfFile::open(realFileSystem(), path, exclusive);
    // Taking them in raises the count from 3 to 5, so the stray records 8 and 9 become numbers 4
    // and 5, and appending works again with number 6.
    EXPECT_EQ(table->takeInHiddenRecords(), 2u);
    EXPECT_EQ(table->recordCount(), 5u);
    EXPECT_EQ(readText(*table, 5), recordText(9));
    EXPECT_EQ(table->append(bytesOf(recordText(6))), 6u);
    table->flushAppends();
    EXPECT_EQ(readText(*table, 4), recordText(8));
}

TEST(DbfFileTest, TakingBackTheLastAppendLeavesTheTableAsBefore) {
    // The append is taken back once after going straight to a shared file and once while it may
    // still wait in the buffer of an exclusive table.
    for (bool buffered : {false, true}) {
        TempDir dir;
        const std::string path = dir.file("Zurueck.dbf");
        TableOptions options;
        options.access = buffered ? Access::Exclusive : Access::Shared;
        auto table = tableWith(realFileSystem(), path, 3, options);
        table->setBufferedAppends(buffered);
        const std::vector<std::uint8_t> before = storetest::readBytes(path);
        ASSERT_EQ(table->append(bytesOf(recordText(4))), 4u);
        // Only the last record can be taken back. Number 3 is refused while 4 is the last, and the
        // refusal must leave record 4 in place for the next call.
        EXPECT_THROW(table->takeBackAppend(3), std::logic_error);
        table->takeBackAppend(4);
        EXPECT_EQ(table->recordCount(), 3u);
        // Brings out whatever a buffered table still holds, so that the byte comparison covers
        // both modes. It includes the count in the header and the end-of-file byte.
        table->flushAppends();
        EXPECT_EQ(storetest::readBytes(path), before);
        EXPECT_EQ(table->append(bytesOf(recordText(5))), 4u);
    }
}

struct PackCase {
    const char* name;
    // Element i - 1 belongs to record i, and the size of the vector is the number of records the
    // test creates.
    std::vector<bool> deleted;  // one per record
};

// Googletest finds this overload by its name and uses it to print the parameter as the case's name
// instead of a dump of its bytes.
void PrintTo(const PackCase& c, std::ostream* os) {
    *os << c.name;
}

class PackTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackTest, PackedCopyKeepsTheLiveRecordsInOrderAndTheHeader) {
    TempDir dir;
    const std::string path = dir.file("Pack.dbf");
    const std::vector<bool>& deleted = GetParam().deleted;
    auto table = tableWith(realFileSystem(), path, static_cast<std::uint32_t>(deleted.size()));
    std::vector<std::string> live;
    for (std::uint32_t i = 1; i <= deleted.size(); ++i) {
        if (deleted[i - 1]) {
            table->setDeleted(i, true);
        } else {
            live.push_back(recordText(i));
        }
    }
    // Serves two checks: that copying leaves the source as it was, and that the copy's header
    // agrees with it from byte 8 on. The eight bytes before that hold the signature, the date and
    // the record count, and the count may differ.
    const std::vector<std::uint8_t> before = storetest::readBytes(path);
    const std::string copyPath = dir.file("Pack.neu");
    // The second argument asks for the live records to be copied; the return value is their
    // number. The target handle lives only until the end of this statement, so the copy is closed
    // before it is opened as a table.
    EXPECT_EQ(table->writeCopy(*realFileSystem().open(copyPath, OpenMode::Create), true),
              live.size());
    EXPECT_EQ(storetest::readBytes(path), before);  // the table itself is not touched

    auto copy = DbfFile::open(realFileSystem(), copyPath);
    ASSERT_EQ(copy->recordCount(), live.size());
    for (std::uint32_t i = 1; i <= live.size(); ++i) EXPECT_EQ(readText(*copy, i), live[i - 1]);
    std::vector<std::uint8_t> file = storetest::readBytes(copyPath);
    EXPECT_EQ(file.size(), copy->headerLength() + live.size() * copy->recordLength() + 1);
    EXPECT_EQ(file.back(), 0x1A);
    // The header is the table's own (field descriptors byte for byte), the count aside.
    EXPECT_TRUE(
        std::equal(before.begin() + 8, before.begin() + table->headerLength(), file.begin() + 8));
}

// Marks the elements 0, step, 2 × step and so on; step must be at least 1 or the loop never ends.
// For 5000 and 7 that deletes records 1, 8, 15 up to 4999, 715 in all, leaving 4285. The 150000
// bytes take more than two reads of 64 KiB, so runs of live records cross the borders between
// reads.
std::vector<bool> every(std::size_t n, std::size_t step) {
    std::vector<bool> v(n);
    for (std::size_t i = 0; i < n; i += step) v[i] = true;
    return v;
}

// The last argument turns each case's name into part of the test's name, so these names must be
// unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PackTest,
    ::testing::Values(PackCase{"Empty", {}}, PackCase{"NoneDeleted", {false, false, false}},
                      PackCase{"AllDeleted", {true, true, true}},
                      PackCase{"FirstDeleted", {true, false, false, false}},
                      PackCase{"LastDeleted", {false, false, false, true}},
                      PackCase{"Alternating", {false, true, false, true, false}},
                      // More records than one read of 64 KiB holds, deleted ones spread out.
                      PackCase{"ManyChunks", every(5000, 7)}),
    [](const ::testing::TestParamInfo<PackCase>& c) { return std::string(c.param.name); });

TEST(DbfFileTest, EmptyCopyIsATableThatTakesNewRecords) {
    TempDir dir;
    const std::string path = dir.file("Zap.dbf");
    auto table = tableWith(realFileSystem(), path, 20);
    const std::string copyPath = dir.file("Zap.neu");
    // With false no record is taken over, deleted or not; only the header and the end-of-file byte
    // remain.
    EXPECT_EQ(table->writeCopy(*realFileSystem().open(copyPath, OpenMode::Create), false), 0u);
    auto copy = DbfFile::open(realFileSystem(), copyPath);
    EXPECT_EQ(copy->recordCount(), 0u);
    EXPECT_EQ(storetest::readBytes(copyPath).size(), copy->headerLength() + 1u);
    EXPECT_EQ(copy->append(bytesOf(recordText(7))), 1u);
    // Opening the copy again shows that the first append also raised the count in the file, not
    // just in the open table.
    copy.reset();
    copy = DbfFile::open(realFileSystem(), copyPath);
    ASSERT_EQ(copy->recordCount(), 1u);
    EXPECT_EQ(readText(*copy, 1), recordText(7));
}

TEST(DbfFileTest, HeaderDateComesOnlyFromTheInjectedToday) {
    TempDir dir;
    const std::string path = dir.file("Datum.dbf");
    tableWith(realFileSystem(), path, 1).reset();  // created without a clock
    // Without a clock the header holds 1 January 1900, a fixed date, so files made by the tests do
    // not depend on the day they run.
    EXPECT_EQ(DbfFile::open(realFileSystem(), path)->lastUpdate(), (HeaderDate{1900, 1, 1}));

    {
        auto untouched = DbfFile::open(realFileSystem(), path);
        untouched->writeRecord(1, bytesOf(recordText(2)));
        EXPECT_EQ(untouched->append(bytesOf(recordText(3))), 2u);
    }
    EXPECT_EQ(DbfFile::open(realFileSystem(), path)->lastUpdate(), (HeaderDate{1900, 1, 1}));

    TableOptions dated;
    dated.today = [] { return HeaderDate{2031, 7, 9}; };
    {
        auto table = DbfFile::open(realFileSystem(), path, dated);
        EXPECT_EQ(table->lastUpdate(), (HeaderDate{1900, 1, 1}));  // reading changes nothing
        // Setting the flag writes to the table, and with a clock given that stamps the date as
        // well, both in the open table and in the file.
        table->setDeleted(1, true);
        EXPECT_EQ(table->lastUpdate(), (HeaderDate{2031, 7, 9}));
    }
    // The date takes bytes 1 to 3 as year since 1900, month and day: 2031 - 1900 = 131, which is
    // 0x83.
    std::vector<std::uint8_t> file = storetest::readBytes(path);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 1, file.begin() + 4),
              storetest::hex("83 07 09"));

    auto table = DbfFile::open(realFileSystem(), path);
    // A date can also be set directly on a table without a clock. 2155 is the last year the single
    // byte holds, 1900 + 255.
    table->writeHeaderDate(HeaderDate{2155, 12, 31});
    EXPECT_EQ(DbfFile::open(realFileSystem(), path)->lastUpdate(), (HeaderDate{2155, 12, 31}));
}

TEST(DbfFileTest, LongCharacterFieldKeepsItsHighLengthByteInTheDecimals) {
    TempDir dir;
    const std::string path = dir.file("Lang.dbf");
    auto table =
        DbfFile::create(realFileSystem(), path, {{"Text", 'C', 300, 0}, {"Nr", 'N', 3, 0}});
    EXPECT_EQ(table->recordLength(), 304);
    // The last of the 300 characters differs from the rest, so a field read with a wrong length
    // shows up in the comparison.
    std::string record = " " + std::string(299, 'x') + "y" + "  7";
    ASSERT_EQ(table->append(bytesOf(record)), 1u);
    table.reset();

    std::vector<std::uint8_t> file = storetest::readBytes(path);
    // 300 = 1 × 256 + 44: byte 16 of the field descriptor holds 44 and byte 17, otherwise the
    // decimals, holds 1. Reading the table back must give length 300 and 0 decimals, not 44 and 1.
    EXPECT_EQ(file[32 + 16], 300 % 256);
    EXPECT_EQ(file[32 + 17], 300 / 256);
    table = DbfFile::open(realFileSystem(), path);
    EXPECT_EQ(table->fields()[0].length, 300);
    EXPECT_EQ(table->fields()[0].decimals, 0);
    EXPECT_EQ(table->fields()[1].offset, 301u);
    EXPECT_EQ(readText(*table, 1), record);
}

TEST(DbfFileTest, FieldListsThatCannotBeStoredAreRefused) {
    TempDir dir;
    // The limits behind some cases: a name has ten characters at most, N with two decimals needs
    // at least four places for a digit, the point and the decimals, and the record length must fit
    // into 16 bits, which 1 + 40000 + 40000 does not.
    const std::vector<std::pair<const char*, std::vector<FieldSpec>>> cases = {
        {"no fields", {}},
        {"empty name", {{"", 'C', 5, 0}}},
        {"name of 11 characters", {{"Elfzeichen1", 'C', 5, 0}}},
        {"umlaut in the name",
         {{"Pr\xC3\xBC"
           "fung",
           'C', 5, 0}}},
        {"blank in the name", {{"Ort PLZ", 'C', 5, 0}}},
        {"same name twice", {{"Name", 'C', 5, 0}, {"NAME", 'C', 6, 0}}},
        {"C of length 0", {{"Name", 'C', 0, 0}}},
        {"N without room for its decimals", {{"Betrag", 'N', 3, 2}}},
        {"unknown type", {{"Bild", 'G', 10, 0}}},
        {"record longer than 65535", {{"A", 'C', 40000, 0}, {"B", 'C', 40000, 0}}},
    };
    for (const auto& [what, fields] : cases) {
        EXPECT_THROW(DbfFile::create(realFileSystem(), dir.file("X.dbf"), fields),
                     std::invalid_argument)
            << what;
    }
    // The types fix the lengths of D, L and M; lower-case letters are taken as capitals.
    auto table = DbfFile::create(realFileSystem(), dir.file("Y.dbf"),
                                 {{"d", 'd', 0, 0}, {"l", 'L', 5, 0}, {"m", 'M', 4, 0}});
    // The given lengths 0, 5 and 4 are ignored in favour of 8, 1 and 10.
    EXPECT_EQ(table->recordLength(), 1 + 8 + 1 + 10);
    EXPECT_EQ(table->fields()[0].name, "D");
    // 0x83 marks a dBASE III table with a memo field, here because of the M field.
    EXPECT_EQ(table->signature(), 0x83);
}

TEST(DbfFileTest, ReadOnlyTableRefusesEveryWrite) {
    TempDir dir;
    const std::string path = dir.file("Lesen.dbf");
    tableWith(realFileSystem(), path, 2).reset();
    TableOptions readOnly;
    readOnly.access = Access::ReadOnly;
    auto table = DbfFile::open(realFileSystem(), path, readOnly);
    std::string record = recordText(5);
    // Runs one operation and expects an IoError with EBADF, the code for writing to a file not
    // open for it. Any other exception leaves the lambda and fails the test.
    auto expectRefused = [](auto&& operation) {
        try {
            operation();
            ADD_FAILURE() << "write was not refused";
        } catch (const IoError& e) {
            EXPECT_EQ(e.osCode(), EBADF);
        }
    };
    expectRefused([&] { table->writeRecord(1, bytesOf(record)); });
    expectRefused([&] { table->setDeleted(1, true); });
    expectRefused([&] { table->append(bytesOf(record)); });
    // Record 2 is the last one, so the number itself is valid and the refusal comes from the
    // access mode.
    expectRefused([&] { table->takeBackAppend(2); });
    expectRefused([&] { table->cutBeyondCount(); });
    EXPECT_EQ(readText(*table, 2), recordText(2));
}

TEST(DbfFileTest, NamesResolveIgnoringCaseAndANewTableKeepsTheExistingName) {
    TempDir dir;
    tableWith(realFileSystem(), dir.file("Steuer.DBF"), 3).reset();
    EXPECT_EQ(DbfFile::open(realFileSystem(), dir.file("steuer.dbf"))->recordCount(), 3u);
    // Creating it again under another case replaces the file instead of adding a second one.
    auto table = DbfFile::create(realFileSystem(), dir.file("STEUER.dbf"), kStoreDbffileFields);
    // path() gives the name found on disk, not the one asked for.
    EXPECT_EQ(table->path(), dir.file("Steuer.DBF"));
    std::vector<std::string> names;
    // The listing covers the whole directory, so a second file under any spelling would show up.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"Steuer.DBF"});
    EXPECT_EQ(table->recordCount(), 0u);
}

}  // namespace
}  // namespace dbf
