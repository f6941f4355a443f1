// Faults under the engine: a write that fails, a full disk, a crash at any write. The table
// stays readable, its count never counts a record whose bytes are missing, and it takes the
// next append as if nothing had happened.

#include "platform/dbf/dbffile.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/formaterror.h"
#include "store_testutil.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dbf {
namespace {

using storetest::TempDir;

const std::vector<FieldSpec> kStoreFaultsFields = {{"Nr", 'N', 5, 0}, {"Text", 'C', 20, 0}};
constexpr std::uint16_t kStoreFaultsRecordLength = 26;

std::string faultRecordText(std::uint32_t n) {
    char text[64];
    std::snprintf(text, sizeof text, " %5u%-20s", n, ("Satz " + std::to_string(n)).c_str());
    return text;
}

using storetest::bytesOf;

// Opens the table as a fresh program would and checks that every counted record is whole.
std::uint32_t intactCount(const std::string& path) {
    auto table = DbfFile::open(realFileSystem(), path);
    std::vector<std::uint8_t> buffer(table->recordLength());
    for (std::uint32_t i = 1; i <= table->recordCount(); ++i) {
        table->readRecord(i, buffer.data());
        EXPECT_EQ(storetest::asText(buffer), faultRecordText(i)) << "record " << i;
    }
    return table->recordCount();
}

struct AppendFault {
    const char* name;
    std::function<void(FaultyFileSystem&)> arm;
};

void PrintTo(const AppendFault& c, std::ostream* os) {
    *os << c.name;
}

class AppendFaultTest : public ::testing::TestWithParam<AppendFault> {};

TEST_P(AppendFaultTest, FailedAppendLeavesTheOldCountInForce) {
    TempDir dir;
    const std::string path = dir.file("Fehler.dbf");
    FaultyFileSystem fs;
    auto table = DbfFile::create(fs, path, kStoreFaultsFields);
    for (std::uint32_t i = 1; i <= 3; ++i) ASSERT_EQ(table->append(bytesOf(faultRecordText(i))), i);
    const std::uint64_t dataEnd = table->headerLength() + 3u * kStoreFaultsRecordLength;

    GetParam().arm(fs);
    EXPECT_THROW(table->append(bytesOf(faultRecordText(4))), IoError);
    EXPECT_EQ(table->recordCount(), 3u);
    EXPECT_EQ(intactCount(path), 3u);
    // The record's bytes were taken back; only the end-of-file byte may be missing.
    std::uint64_t size = storetest::readBytes(path).size();
    EXPECT_TRUE(size == dataEnd || size == dataEnd + 1) << size;

    fs.clearFaults();
    EXPECT_EQ(table->append(bytesOf(faultRecordText(4))), 4u);
    EXPECT_EQ(intactCount(path), 4u);
    EXPECT_EQ(storetest::readBytes(path).size(), dataEnd + kStoreFaultsRecordLength + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AppendFaultTest,
    ::testing::Values(
        AppendFault{"RecordWriteFails", [](FaultyFileSystem& fs) { fs.failWriteNumber(1); }},
        AppendFault{"HeaderWriteFails", [](FaultyFileSystem& fs) { fs.failWriteNumber(2); }},
        AppendFault{"DiskFull", [](FaultyFileSystem& fs) { fs.limitGrowth(0); }},
        AppendFault{"DiskFullInsideTheRecord",
                    [](FaultyFileSystem& fs) { fs.limitGrowth(kStoreFaultsRecordLength / 2); }},
        // The record itself fits, the end-of-file byte after it does not.
        AppendFault{"DiskFullAtTheEndOfFileByte",
                    [](FaultyFileSystem& fs) { fs.limitGrowth(kStoreFaultsRecordLength - 1); }}),
    [](const ::testing::TestParamInfo<AppendFault>& c) { return std::string(c.param.name); });

// Appends three records with a crash after `crashAfter` writes; the unsynced changes chosen by
// keepMask survive the crash. Returns how many appends succeeded before the crash.
std::uint32_t appendThroughCrash(const std::string& path, bool durable, int crashAfter,
                                 unsigned keepMask) {
    FaultyFileSystem fs;
    TableOptions options;
    options.durable = durable;
    std::uint32_t done = 0;
    {
        auto table = DbfFile::create(fs, path, kStoreFaultsFields, options);
        fs.crashAfterWrites(crashAfter);
        try {
            for (std::uint32_t i = 1; i <= 3; ++i) {
                table->append(bytesOf(faultRecordText(i)));
                done = i;
            }
        } catch (const IoError&) {
        }
    }
    fs.recover([&](std::size_t i) { return i < 32 && (keepMask >> i & 1u); });
    return done;
}

TEST(CrashTest, DurableAppendsSurviveACrashAtEveryWriteConsistent) {
    for (int crashAfter = 0; crashAfter <= 7; ++crashAfter) {
        for (unsigned keepMask : {0u, 1u, 2u, 3u}) {
            TempDir dir;
            const std::string path = dir.file("Absturz.dbf");
            std::uint32_t done = appendThroughCrash(path, true, crashAfter, keepMask);
            SCOPED_TRACE("crash after " + std::to_string(crashAfter) + " writes, keep mask " +
                         std::to_string(keepMask));
            std::uint32_t count = 0;
            ASSERT_NO_THROW(count = intactCount(path));
            EXPECT_LE(count, done);
            // A record whose count was synced is never lost.
            EXPECT_GE(count + 1, done);
            auto table = DbfFile::open(realFileSystem(), path);
            // A record that reached the disk before its count is not written over by the next
            // append: the table server's repair cuts it, knowing its writer appended.
            if (table->hiddenRecords() > 0) {
                EXPECT_THROW(table->append(bytesOf(faultRecordText(count + 1))),
                             HiddenRecordsError);
                EXPECT_TRUE(table->cutBeyondCount());
            }
            EXPECT_EQ(table->append(bytesOf(faultRecordText(count + 1))), count + 1);
        }
    }
}

TEST(CrashTest, WithoutTheSyncACrashCanCountARecordThatIsNotThere) {
    // Why appends sync by default: the header's new count may reach the disk before the record.
    bool refused = false;
    for (int crashAfter = 0; crashAfter <= 7 && !refused; ++crashAfter) {
        for (unsigned keepMask = 0; keepMask < 16 && !refused; ++keepMask) {
            TempDir dir;
            const std::string path = dir.file("Absturz.dbf");
            appendThroughCrash(path, false, crashAfter, keepMask);
            try {
                DbfFile::open(realFileSystem(), path);
            } catch (const FormatError&) {
                refused = true;
            }
        }
    }
    EXPECT_TRUE(refused);
}

TEST(MemoFaultTest, FailedMemoWriteLeavesTheMemoFileAsItWas) {
    TempDir dir;
    const std::string path = dir.file("Notiz.dbt");
    FaultyFileSystem fs;
    auto memo = DbtFile::create(fs, path);
    ASSERT_EQ(memo->write(std::string(700, 'a')), 1u);
    const std::vector<std::uint8_t> before = storetest::readBytes(path);

    for (const auto& arm : std::vector<std::function<void()>>{[&] { fs.failWriteNumber(1); },
                                                              [&] { fs.failWriteNumber(2); },
                                                              [&] { fs.limitGrowth(100); }}) {
        arm();
        EXPECT_THROW(memo->write(std::string(300, 'b')), IoError);
        fs.clearFaults();
        EXPECT_EQ(storetest::readBytes(path), before);
    }
    EXPECT_EQ(memo->write(std::string(300, 'b')), 3u);
    EXPECT_EQ(memo->read(1), std::string(700, 'a'));
    EXPECT_EQ(memo->read(3), std::string(300, 'b'));
}

TEST(MemoFaultTest, CrashNeverLeavesANextFreeNumberBeforeAWrittenMemo) {
    for (int crashAfter = 0; crashAfter <= 6; ++crashAfter) {
        for (unsigned keepMask : {0u, 1u, 2u, 3u}) {
            TempDir dir;
            const std::string path = dir.file("Notiz.dbt");
            std::vector<std::pair<std::uint32_t, std::string>> written;
            {
                FaultyFileSystem fs;
                {
                    auto memo = DbtFile::create(fs, path);
                    fs.crashAfterWrites(crashAfter);
                    try {
                        for (int i = 0; i < 3; ++i) {
                            std::string text(600 + i * 10, static_cast<char>('a' + i));
                            written.emplace_back(*memo->write(text), text);
                        }
                    } catch (const IoError&) {
                    }
                }
                fs.recover([&](std::size_t i) { return i < 32 && (keepMask >> i & 1u); });
            }
            SCOPED_TRACE("crash after " + std::to_string(crashAfter) + ", keep " +
                         std::to_string(keepMask));
            auto memo = DbtFile::open(realFileSystem(), path);
            const std::uint32_t nextFree = memo->nextFreeBlock();
            for (const auto& [block, text] : written) {
                if (block < nextFree) {
                    EXPECT_EQ(memo->read(block), text);
                }
            }
            // The next memo goes after everything the file holds.
            std::optional<std::uint32_t> block = memo->write("danach");
            ASSERT_TRUE(block);
            EXPECT_GE(*block, nextFree);
            for (const auto& [old, text] : written) {
                if (old < nextFree) {
                    EXPECT_EQ(memo->read(old), text);
                }
            }
        }
    }
}

// A rename reaches the disk only with a sync of its folder: before that, a power loss may put the
// file back under its old name and the file it replaced back in place. The data written under
// the old name and synced under the new one stays.
TEST(CrashTest, RenameSurvivesAPowerLossOnlyOnceItsFolderIsSynced) {
    for (bool folderSynced : {false, true}) {
        TempDir dir;
        const std::string target = dir.file("Ziel.dat");
        const std::string temp = dir.file("Ziel.dat.0.tmp");
        storetest::writeBytes(target, {'a', 'l', 't'});
        FaultyFileSystem fs;
        fs.setRealSyncs(false);
        fs.open(temp, OpenMode::Create)->writeAt(0, "neu", 3);
        fs.rename(temp, target);
        fs.open(target, OpenMode::ReadWrite)->sync();
        if (folderSynced) fs.syncFolder(dir.path().string());
        fs.recover();
        SCOPED_TRACE(folderSynced ? "folder synced" : "folder not synced");
        EXPECT_EQ(storetest::asText(storetest::readBytes(target)), folderSynced ? "neu" : "alt");
        EXPECT_EQ(std::filesystem::exists(temp), !folderSynced);
        if (!folderSynced) {
            EXPECT_EQ(storetest::asText(storetest::readBytes(temp)), "neu");
        }
    }
}

}  // namespace
}  // namespace dbf
