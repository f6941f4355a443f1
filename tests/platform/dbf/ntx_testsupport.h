#pragma once
// Helpers of the NTX index tests: an in-memory file that several File objects share (as
// programs share a file on disk), scratch folders, the fixture tables' key formulas and a
// small reader of the page layout that does not use the index code under test.

#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxfilemap.h"
#include "tests/support/scratchfolder.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace ntxtest {

// The bytes of one in-memory file and the calls made on it by all its open File objects.
// Bytes live in 1024-byte chunks that never move, so a mapped view stays valid.
struct MemoryStorage {
    std::vector<std::unique_ptr<std::array<unsigned char, 1024>>> chunks;
    std::uint64_t size = 0;
    std::uint64_t reads = 0;
    std::uint64_t writes = 0;
    // When 0, the next write fails with EIO and writes nothing; counts down while positive.
    int writesBeforeFailure = -1;
    // Whether only that one write fails (the writes after it succeed again).
    bool failsOnce = false;
    // Whether its files say they may be written from another thread (as files on disk do).
    bool writesFromAnyThread = false;

    MemoryStorage();
    std::vector<std::uint8_t> bytes() const;
    void assign(const std::vector<std::uint8_t>& bytes);
    void resize(std::uint64_t newSize);
};

// A dbf::File over a MemoryStorage. With `mappable` it also offers the read-only view that
// lets an index check its header without calling readAt.
class MemoryFile : public dbf::File, public dbf::MappableFile {
public:
    MemoryFile(std::shared_ptr<MemoryStorage> storage, std::string path, bool mappable);

    const std::string& path() const override { return path_; }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override;
    void writeAt(std::uint64_t offset, const void* data, std::size_t n) override;
    std::uint64_t size() override { return storage_->size; }
    void truncate(std::uint64_t newSize) override { storage_->resize(newSize); }
    void sync() override {}
    bool tryLock(std::uint64_t, std::uint64_t, bool) override { return true; }
    void unlock(std::uint64_t, std::uint64_t) override {}
    bool lockedElsewhere(std::uint64_t, std::uint64_t, bool) override { return false; }
    bool writesFromAnyThread() const override { return storage_->writesFromAnyThread; }
    const unsigned char* mapReadOnly(std::uint64_t offset, std::size_t length) override;

private:
    std::shared_ptr<MemoryStorage> storage_;
    std::string path_;
    bool mappable_;
};

std::shared_ptr<MemoryStorage> storageOf(const std::vector<std::uint8_t>& bytes);
std::unique_ptr<dbf::File> memoryFile(std::shared_ptr<MemoryStorage> storage,
                                      bool mappable = false);

// The scratch folder of a test, under the name the index tests know it by.
using TempDir = testsupport::ScratchFolder;

std::string fixturePath(const std::string& name);
std::vector<std::uint8_t> readFile(const std::string& path);
// Record numbers of a *.order.txt fixture, in index order.
std::vector<std::uint32_t> readOrder(const std::string& orderFile);

// Code page 850 bytes of a UTF-8 text, padded with blanks to `width`.
std::string cp850(const std::string& utf8, std::size_t width);
// The eight characters yyyymmdd of a date given as days after 1940-01-01.
std::string dateAfter1940(long days);

// One index of the fixture folder, with the key each record has (computed from the tables'
// formulas in README.md) and what its header holds.
struct FixtureIndex {
    std::string file;        // "kunden_name.ntx"
    std::string expression;  // as stored
    int keySize;
    int decimals;
    int maxKeys;
    int updateCounter;
    std::uint32_t records;
    std::function<std::string(std::uint32_t)> key;
};
const std::vector<FixtureIndex>& fixtureIndexes();
void PrintTo(const FixtureIndex& index, std::ostream* out);

// The page layout read directly from file bytes: key counts per page, level by level from
// the root down (the order of the pages within a level is the tree's order).
std::vector<std::vector<int>> treeShape(const std::vector<std::uint8_t>& file);

// Bytes of a small file: `size` zero bytes with the given hex texts ("06 00 01 00") written
// at their offsets.
std::vector<std::uint8_t> hexFile(std::size_t size,
                                  const std::vector<std::pair<std::size_t, std::string>>& parts);

// Little-endian 16- and 32-bit values of an index file's bytes.
inline unsigned u16At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes.at(at) | bytes.at(at + 1) << 8;
}
inline std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return u16At(bytes, at) | static_cast<std::uint32_t>(u16At(bytes, at + 2)) << 16;
}

}  // namespace ntxtest
