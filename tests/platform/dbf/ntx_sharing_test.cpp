// Two index objects on one file, as two programs that share an index: the page cache must
// follow the other's changes, and must spare the file system while nothing changed. On a real
// file the writers change pages through a shared view of the file instead of writes; readers
// that read the file see those changes as they see written ones.

#include "forwardingfile.h"
#include "ntx_testsupport.h"

#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxfilemap.h"
#include "platform/dbf/ntxindex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

std::string key(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "K%05d", i);
    return text;
}

// The keys key(0), key(step), key(2 * step), ... for records 1, 2, 3, ...
std::vector<dbf::NtxEntry> keyEntries(int count, int step = 1) {
    std::vector<dbf::NtxEntry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        entries.push_back({key(step * i), static_cast<std::uint32_t>(i + 1)});
    return entries;
}

struct Shared {
    explicit Shared(bool mappedReader) {
        storage = std::make_shared<ntxtest::MemoryStorage>();
        dbf::NtxKeyInfo info;
        info.expression = "KEY";
        info.keySize = 50;  // 16 keys a page: three levels for the keys below
        writer = dbf::NtxIndex::create(ntxtest::memoryFile(storage), info, keyEntries(1000, 2));
        reader = dbf::NtxIndex::open(ntxtest::memoryFile(storage, mappedReader));
    }
    std::shared_ptr<ntxtest::MemoryStorage> storage;
    std::unique_ptr<dbf::NtxIndex> writer;
    std::unique_ptr<dbf::NtxIndex> reader;
};

TEST(NtxSharing, ReaderSeesTheWritersChanges) {
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "mapped header" : "header read");
        Shared s(mapped);
        EXPECT_FALSE(s.reader->seek(key(7)));
        ASSERT_TRUE(s.writer->insert(key(7), 5000));
        EXPECT_TRUE(s.reader->seek(key(7)));
        EXPECT_EQ(s.reader->recno(), 5000u);
        EXPECT_EQ(s.reader->keyCount(), 1001u);

        ASSERT_TRUE(s.writer->remove(key(8), 5));
        EXPECT_FALSE(s.reader->seek(key(8)));
        EXPECT_EQ(s.reader->keyCount(), 1000u);

        s.writer->rebuild({{key(1), 1}, {key(3), 2}});  // counter back to 1, another root
        EXPECT_TRUE(s.reader->goTop());
        EXPECT_EQ(s.reader->key().substr(0, 6), key(1));
        EXPECT_EQ(s.reader->keyCount(), 2u);
        EXPECT_EQ(s.reader->validate(), "");
    }
}

// The other program takes out the entry our cursor stands on: we move on from where it was.
TEST(NtxSharing, CursorMovesOnFromAnEntryRemovedElsewhere) {
    Shared s(false);
    ASSERT_TRUE(s.reader->locate(key(500), 251));
    ASSERT_TRUE(s.writer->remove(key(500), 251));
    ASSERT_TRUE(s.reader->next());
    EXPECT_EQ(s.reader->recno(), 252u);

    ASSERT_TRUE(s.reader->locate(key(600), 301));
    ASSERT_TRUE(s.writer->remove(key(600), 301));
    ASSERT_TRUE(s.reader->prev());
    EXPECT_EQ(s.reader->recno(), 300u);

    ASSERT_TRUE(s.reader->locate(key(1998), 1000));  // the last entry
    ASSERT_TRUE(s.writer->remove(key(1998), 1000));
    EXPECT_FALSE(s.reader->next());
    EXPECT_TRUE(s.reader->eof());

    ASSERT_TRUE(s.reader->locate(key(700), 351));
    ASSERT_TRUE(s.writer->insert(key(699), 7000));  // a new neighbour, and the pages change
    EXPECT_EQ(s.reader->keyNo(), 350u);
    ASSERT_TRUE(s.reader->prev());
    EXPECT_EQ(s.reader->recno(), 7000u);
}

// Once its pages are cached, every cursor operation costs one header read (none with a mapped
// header), however many keys it passes.
TEST(NtxSharing, CachedOperationsReadOnlyTheHeader) {
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "mapped header" : "header read");
        Shared s(mapped);
        for (bool on = s.reader->goTop(); on; on = s.reader->next()) {
        }
        ASSERT_EQ(s.reader->keyCount(), 1000u);
        const std::uint64_t perOperation = mapped ? 0 : 1;

        struct Step {
            const char* what;
            std::function<void()> run;
        };
        const Step steps[] = {
            {"seek", [&] { EXPECT_TRUE(s.reader->seek(key(1234))); }},
            {"seek last", [&] { EXPECT_TRUE(s.reader->seek("K01", true)); }},
            {"skip 40", [&] { EXPECT_TRUE(s.reader->skip(-40)); }},
            {"next", [&] { EXPECT_TRUE(s.reader->next()); }},
            {"key number", [&] { EXPECT_GT(s.reader->keyNo(), 0u); }},
            {"go to key number", [&] { EXPECT_TRUE(s.reader->goKeyNo(777)); }},
            {"bottom", [&] { EXPECT_TRUE(s.reader->goBottom()); }},
        };
        for (const Step& step : steps) {
            std::uint64_t before = s.storage->reads;
            step.run();
            EXPECT_EQ(s.storage->reads - before, perOperation) << step.what;
        }

        ASSERT_TRUE(s.writer->insert(key(1235), 9999));
        std::uint64_t before = s.storage->reads;
        ASSERT_TRUE(s.reader->seek(key(1235)));
        EXPECT_EQ(s.reader->recno(), 9999u);
        EXPECT_GT(s.storage->reads - before, perOperation);  // the pages were read again
    }
}

// Two writers take turns on one real file (each through its own view; splits make the file
// grow under the other), and a reader that reads the file with plain reads follows both.
TEST(NtxSharing, WritersThroughViewsAndAReaderOfTheFileAgree) {
    ntxtest::TempDir dir;
    const std::string path = dir.file("geteilt.ntx");
    dbf::NtxKeyInfo info;
    info.expression = "KEY";
    info.keySize = 50;
    auto open = [&](dbf::OpenMode mode) {
        return dbf::NtxIndex::open(dbf::realFileSystem().open(path, mode));
    };
    std::unique_ptr<dbf::NtxIndex> writers[2];
    writers[0] =
        dbf::NtxIndex::create(dbf::realFileSystem().open(path, dbf::OpenMode::Create), info);
    writers[1] = open(dbf::OpenMode::ReadWrite);
    auto reader = open(dbf::OpenMode::ReadOnly);
    std::mt19937 rng(3);
    using Entries = std::vector<std::pair<std::string, std::uint32_t>>;
    std::set<std::pair<std::string, std::uint32_t>> model;
    std::uint32_t recno = 0;
    for (int round = 0; round < 40; ++round) {
        dbf::NtxIndex& w = *writers[round % 2];
        for (int i = 0; i < 50; ++i) {
            if (!model.empty() && rng() % 3 == 0) {
                auto it = std::next(model.begin(), static_cast<long>(rng() % model.size()));
                ASSERT_TRUE(w.remove(it->first, it->second));
                model.erase(it);
            } else {
                std::string k = key(static_cast<int>(rng() % 500));
                ASSERT_TRUE(w.insert(k, ++recno));
                k.resize(50, ' ');
                model.emplace(k, recno);
            }
        }
        for (dbf::NtxIndex* index : {writers[0].get(), writers[1].get(), reader.get()}) {
            Entries walked;
            for (bool on = index->goTop(); on; on = index->next()) {
                walked.emplace_back(index->key(), index->recno());
            }
            ASSERT_EQ(walked, Entries(model.begin(), model.end())) << "round " << round;
        }
    }
    EXPECT_EQ(reader->validate(), "");
}

// A real file whose views are handed on and whose writes are counted by offset.
class CountedWrites : public dbftest::ForwardingFile, public dbf::MappableFile {
public:
    CountedWrites(std::unique_ptr<dbf::File> inner, std::vector<std::uint64_t>& written)
        : ForwardingFile(std::move(inner)), written_(written) {}
    void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
        written_.push_back(offset);
        ForwardingFile::writeAt(offset, data, n);
    }
    const unsigned char* mapReadOnly(std::uint64_t offset, std::size_t length) override {
        return mappable().mapReadOnly(offset, length);
    }
    unsigned char* mapReadWrite(std::uint64_t offset, std::size_t length) override {
        return mappable().mapReadWrite(offset, length);
    }

private:
    dbf::MappableFile& mappable() { return dynamic_cast<dbf::MappableFile&>(inner()); }
    std::vector<std::uint64_t>& written_;
};

// A real index file of K00000..K00999 (record i + 1, 16 keys a page), a writer whose writes
// are counted and a reader of the file.
struct CountedIndex {
    CountedIndex() {
        const std::vector<dbf::NtxEntry> entries = keyEntries(1000);
        const std::string path = dir.file("seiten.ntx");
        dbf::NtxIndex::create(dbf::realFileSystem().open(path, dbf::OpenMode::Create),
                              {"KEY", 50, 0, false, false, ""}, entries);
        writer = dbf::NtxIndex::open(std::make_unique<CountedWrites>(
            dbf::realFileSystem().open(path, dbf::OpenMode::ReadWrite), written));
        reader = dbf::NtxIndex::open(dbf::realFileSystem().open(path, dbf::OpenMode::ReadOnly));
    }
    ntxtest::TempDir dir;
    std::vector<std::uint64_t> written;
    std::unique_ptr<dbf::NtxIndex> writer;
    std::unique_ptr<dbf::NtxIndex> reader;
};

// A change writes a page it changes for the first time with a plain write (a first store into
// a page of a shared view costs a page fault, far more than the write) and stores the header
// into the view; a reader sees the change either way.
TEST(NtxSharing, AChangeWritesItsPagesAndStoresTheHeaderIntoTheView) {
    CountedIndex c;
    std::vector<std::uint64_t>& written = c.written;
    auto& writer = c.writer;
    auto& reader = c.reader;
    ASSERT_TRUE(reader->seek(key(500)));

    written.clear();
    ASSERT_TRUE(writer->remove(key(500), 501));  // a full leaf loses one key: one page changes
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NE(written[0], 0u);
    EXPECT_FALSE(reader->seek(key(500)));
    ASSERT_TRUE(writer->insert(key(500), 501));
    EXPECT_TRUE(reader->seek(key(500)));
    EXPECT_EQ(reader->recno(), 501u);
    EXPECT_EQ(reader->validate(), "");
}

// A page the index wrote before is stored into the view at its next change instead of written
// (a run of changes keeps putting keys into one leaf), until the index is synced: a sync takes
// the write permission back from the view's pages, and from then on every page is written. A
// reader of the file sees each change either way.
TEST(NtxSharing, APageWrittenBeforeIsStoredIntoTheViewUntilASync) {
    CountedIndex c;
    // Each step takes K00500 out of its full leaf or puts it back, so that no step splits the
    // leaf. The header always goes into the view; after the sync it is written, which is not
    // counted here.
    struct Step {
        const char* what;
        bool insert;
        bool syncBefore;
        std::size_t writes;
    };
    const Step steps[] = {
        {"first change of the leaf: written", false, false, 1},
        {"second change: stored", true, false, 0},
        {"third change: stored", false, false, 0},
        {"after a sync: written", true, true, 1},
        {"and written again", false, false, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.syncBefore) c.writer->sync();
        c.written.clear();
        ASSERT_TRUE(step.insert ? c.writer->insert(key(500), 501)
                                : c.writer->remove(key(500), 501));
        std::size_t pages = 0;
        for (std::uint64_t offset : c.written) pages += offset >= dbf::kNtxPageSize ? 1 : 0;
        EXPECT_EQ(pages, step.writes);
        EXPECT_EQ(c.reader->seek(key(500)), step.insert);
        EXPECT_TRUE(c.reader->seek(key(501)));
    }
    EXPECT_EQ(c.reader->validate(), "");
    EXPECT_EQ(c.reader->keyCount(), 999u);
}

// A real file without views, whose reads are counted in bytes.
class CountedReads : public dbftest::ForwardingFile {
public:
    CountedReads(std::unique_ptr<dbf::File> inner, std::uint64_t& bytes)
        : ForwardingFile(std::move(inner)), bytes_(bytes) {}
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
        bytes_ += n;
        return ForwardingFile::readAt(offset, buffer, n);
    }

private:
    std::uint64_t& bytes_;
};

// A read of a cold index that fits the cache reads runs of pages, while a write reads only the
// pages it changes: a run of scattered changes would otherwise fill memory with pages read on
// speculation.
TEST(NtxSharing, AWriteReadsOnlyThePagesOnItsWay) {
    CountedIndex c;
    const std::string path = c.dir.file("seiten.ntx");
    struct Case {
        const char* what;
        std::function<void(dbf::NtxIndex&)> run;
        bool writes;
    };
    const Case cases[] = {
        {"remove", [](dbf::NtxIndex& index) { ASSERT_TRUE(index.remove(key(500), 501)); }, true},
        {"insert", [](dbf::NtxIndex& index) { ASSERT_TRUE(index.insert(key(500), 501)); }, true},
        {"seek", [](dbf::NtxIndex& index) { ASSERT_TRUE(index.seek(key(700))); }, false},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        std::uint64_t bytes = 0;
        auto index = dbf::NtxIndex::open(std::make_unique<CountedReads>(
            dbf::realFileSystem().open(path, dbf::OpenMode::ReadWrite), bytes));
        bytes = 0;
        one.run(*index);
        // The way from the root to a leaf is three pages (and the header).
        if (one.writes) {
            EXPECT_LE(bytes, 4 * dbf::kNtxPageSize);
        } else {
            EXPECT_GE(bytes, 8 * dbf::kNtxPageSize);
        }
        EXPECT_EQ(index->validate(), "");
    }
}

// In an index larger than 16 MB a leaf read for one change alone is let go after it is written,
// so that scattered changes do not fill memory; a change that reads it again keeps it, so that
// a run of changes to one leaf reads it twice and then no more. A smaller index keeps them all.
TEST(NtxSharing, ALeafReadForAChangeIsKeptOnlyWhenTheNextChangeMeetsItAgain) {
    ntxtest::TempDir dir;
    // 16 keys to a page, as in the small index: 340,000 keys fill some 21 MB.
    const std::vector<dbf::NtxEntry> entries = keyEntries(340000);
    const std::string large = dir.file("gross.ntx");
    dbf::NtxIndex::create(dbf::realFileSystem().open(large, dbf::OpenMode::Create),
                          {"KEY", 50, 0, false, false, ""}, entries);
    CountedIndex small;
    struct Step {
        const char* what;
        bool insert;
        bool readsTheLeaf;       // in the large index
        bool readsTheLeafSmall;  // in the small one
    };
    const Step steps[] = {
        {"first change reads its way", false, true, true},
        {"the leaf was let go", true, true, false},
        {"the leaf was kept", false, false, false},
        {"and stays", true, false, false},
    };
    for (bool isLarge : {true, false}) {
        SCOPED_TRACE(isLarge ? "large" : "small");
        std::uint64_t bytes = 0;
        auto index = dbf::NtxIndex::open(std::make_unique<CountedReads>(
            dbf::realFileSystem().open(isLarge ? large : small.dir.file("seiten.ntx"),
                                       dbf::OpenMode::ReadWrite),
            bytes));
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            bytes = 0;
            ASSERT_TRUE(step.insert ? index->insert(key(500), 501) : index->remove(key(500), 501));
            EXPECT_EQ(bytes >= dbf::kNtxPageSize,
                      isLarge ? step.readsTheLeaf : step.readsTheLeafSmall);
        }
        EXPECT_EQ(index->validate(), "");
    }
}

}  // namespace
