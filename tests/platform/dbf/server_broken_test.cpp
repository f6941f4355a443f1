// Damaged tables, indexes and memo files through the whole server: opening or reading goes to
// the error handler with a corruption error that names the file and says what is wrong, the
// default answer leaves the server in a safe state, and nothing crashes.

#include "forwardingfile.h"
#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablecheck.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/support/indexkeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

// A table with one field NAME C5 and the records "ANNA " and "BERT ".
const char* const kServerBrokenHeader =
    "03 7D 01 01  02 00 00 00  42 00  06 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 "
    "4E 41 4D 45 00 00 00 00 00 00 00  43  00 00 00 00  05  00  00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 "
    "0D 00";
const char* const kServerBrokenRecords = "20 41 4E 4E 41 20  20 42 45 52 54 20  1A";

class ServerBroken : public ::testing::Test {
protected:
    // The handler saw exactly one corruption error for the file, with a description.
    void expectCorruption(const std::string& file, const std::string& words) {
        ASSERT_EQ(handler_.seen.size(), 1u);
        const rt::ErrorObject& e = handler_.seen[0];
        EXPECT_EQ(e.genCode, rt::kGenCorruption);
        EXPECT_EQ(e.subSystem, "DBFNTX");
        EXPECT_NE(e.fileName.find(file), std::string::npos) << e.fileName;
        EXPECT_NE(e.description.find(words), std::string::npos) << e.description;
        EXPECT_TRUE(e.canDefault);
        handler_.seen.clear();
    }
    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
};

TEST_F(ServerBroken, DamagedTableHeadersAreRefusedWhenOpening) {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes good =
        storetest::hex(std::string(kServerBrokenHeader) + " " + kServerBrokenRecords);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* words;  // part of the description
    };
    const std::vector<Case> cases = {
        {"count beyond the records", [](Bytes& b) { b[4] = 3; }, "truncated"},
        {"header length beyond the file", [](Bytes& b) { b[9] = 0x10; }, "beyond the end"},
        {"header length between descriptors", [](Bytes& b) { b[8] = 0x50; }, "32 x fields"},
        {"record length not the fields' sum", [](Bytes& b) { b[10] = 7; }, "record length"},
        {"unknown field type", [](Bytes& b) { b[32 + 11] = 'X'; }, "unknown type"},
        {"cut inside the header", [](Bytes& b) { b.resize(20); }, "shorter than a table header"},
        {"not a table", [](Bytes& b) { b[0] = 0; }, "not a dBASE III table"},
    };
    // The good table opens and reads.
    storetest::writeBytes(dir_.file("gut.dbf"), good);
    dbf::DbServer s;
    ASSERT_TRUE(s.open(dir_.file("gut.dbf")));
    EXPECT_EQ(s.lastRec(), 2u);
    s.goBottom();
    EXPECT_EQ(s.fieldGet("NAME").asString(), "BERT ");
    s.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir_.file("kaputt.dbf");
        Bytes bytes = good;
        c.damage(bytes);
        storetest::writeBytes(path, bytes);
        EXPECT_FALSE(s.open(path));
        EXPECT_FALSE(s.used());
        expectCorruption("kaputt.dbf", c.words);
    }
}

TEST_F(ServerBroken, TableCutShortWhileOpenStopsTheReadNotTheProgram) {
    std::vector<std::pair<std::string, double>> rows;
    for (int i = 0; i < 50; ++i) rows.emplace_back("N" + std::to_string(i), i);
    std::string path = servertest::smallTable(dir_, "t.dbf", rows);
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    std::filesystem::resize_file(path, 600);
    s.goTo(40);
    EXPECT_TRUE(s.eof());
    expectCorruption("t.dbf", "beyond the end");
    s.goTop();
    EXPECT_FALSE(s.eof());
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(ServerBroken, DamagedIndexPagesAreRefused) {
    std::vector<std::pair<std::string, double>> rows;
    for (int i = 0; i < 200; ++i) rows.emplace_back("N" + std::to_string(1000 + i), i);
    std::string path = servertest::smallTable(dir_, "t.dbf", rows);
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path));
        ASSERT_TRUE(s.createIndex(dir_.file("name.ntx"), "NAME"));
    }
    std::vector<std::uint8_t> good = storetest::readBytes(dir_.file("name.ntx"));
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(good[at]) | std::uint32_t(good[at + 1]) << 8 |
               std::uint32_t(good[at + 2]) << 16 | std::uint32_t(good[at + 3]) << 24;
    };
    const std::uint32_t root = u32(4);
    const std::size_t firstItem = root + (good[root + 2] | good[root + 3] << 8);
    ASSERT_NE(u32(firstItem), 0u) << "the tree needs a second level";

    // A root offset that is no page of the file: refused when the index is opened.
    std::vector<std::uint8_t> bytes = good;
    bytes[4] = 0x10;  // offset not a multiple of 1024
    storetest::writeBytes(dir_.file("wurzel.ntx"), bytes);
    // A child beyond the end of the file: found when the walk gets there.
    bytes = good;
    bytes[firstItem + 2] = 0x40;  // child at 4 MB
    storetest::writeBytes(dir_.file("kind.ntx"), bytes);

    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    EXPECT_FALSE(s.setIndex(dir_.file("wurzel.ntx")));
    expectCorruption("wurzel.ntx", "root page");
    // The refused index keeps its place (order 1, record order): the next one is order 2.
    EXPECT_EQ(s.orderCount(), 1);
    ASSERT_TRUE(s.setIndex(dir_.file("kind.ntx")));
    EXPECT_EQ(s.orderCount(), 2);
    EXPECT_TRUE(handler_.seen.empty());
    ASSERT_TRUE(s.setOrder(2));
    s.goTop();
    expectCorruption("kind.ntx", "beyond the end of the file");
    EXPECT_TRUE(s.eof());
    EXPECT_FALSE(s.seek(rt::Value("N1000")));
    expectCorruption("kind.ntx", "beyond the end of the file");
    // Other parts of the tree still serve, and record order is untouched.
    EXPECT_TRUE(s.seek(rt::Value("N1199")));
    s.clearOrder();
    s.goTop();
    EXPECT_EQ(s.recNo(), 1u);
    EXPECT_TRUE(handler_.seen.empty());
}

// An empty (0-byte) index among the declared ones: after its error is let pass, every other
// index keeps its order number, so that a caller choosing an order by number never sorts or
// seeks in another index's keys; the empty file is not written, and building it anew puts it
// back in its place.
TEST_F(ServerBroken, AnIndexThatCannotBeOpenedKeepsItsOrderNumber) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"C", 1}, {"A", 3}, {"B", 2}});
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path));
        ASSERT_TRUE(s.createIndex(dir_.file("nummer.ntx"), "NUMMER"));
        ASSERT_TRUE(s.createIndex(dir_.file("name.ntx"), "NAME"));
    }
    storetest::writeBytes(dir_.file("leer.ntx"), {});

    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    ASSERT_TRUE(s.setIndex(dir_.file("nummer.ntx")));
    EXPECT_FALSE(s.setIndex(dir_.file("leer.ntx")));
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_NE(handler_.seen[0].fileName.find("leer.ntx"), std::string::npos);
    handler_.seen.clear();
    ASSERT_TRUE(s.setIndex(dir_.file("name.ntx")));
    ASSERT_EQ(s.orderCount(), 3);
    EXPECT_EQ(s.orderInfo(dbf::OrderInfoKind::Name, 2).asString(), "leer");
    EXPECT_EQ(s.orderInfo(dbf::OrderInfoKind::Name, 3).asString(), "name");

    // Order 3 is still the names, order 1 the numbers.
    ASSERT_TRUE(s.setOrder(3));
    s.goTop();
    EXPECT_EQ(rt::trim(s.fieldGet("NAME").asString()), "A");
    ASSERT_TRUE(s.setOrder(1));
    EXPECT_TRUE(s.seek(rt::Value(2)));
    EXPECT_EQ(rt::trim(s.fieldGet("NAME").asString()), "B");
    // Order 2 is record order, and a seek in it finds nothing (quietly: its error was told).
    ASSERT_TRUE(s.setOrder(2));
    s.goTop();
    EXPECT_EQ(s.recNo(), 1u);
    EXPECT_FALSE(s.seek(rt::Value("A")));
    EXPECT_TRUE(s.eof());
    EXPECT_TRUE(handler_.seen.empty());

    // A new record reaches the open indexes; the empty file stays as it was.
    ASSERT_TRUE(s.append());
    s.fieldPut("NAME", rt::Value("D"));
    s.fieldPut("NUMMER", rt::Value(4));
    ASSERT_TRUE(s.commit());
    EXPECT_TRUE(storetest::readBytes(dir_.file("leer.ntx")).empty());
    ASSERT_TRUE(s.setOrder("name"));
    EXPECT_TRUE(s.seek(rt::Value("D")));

    // Built anew, the index takes its own place again.
    ASSERT_TRUE(s.createIndex(dir_.file("leer.ntx"), "NAME"));
    EXPECT_EQ(s.orderCount(), 3);
    EXPECT_EQ(s.order(), 2);
    EXPECT_TRUE(s.seek(rt::Value("C")));
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(ServerBroken, DamagedMemoFiles) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}, {"B", 2}});
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path));
        s.fieldPut("NOTIZ", rt::Value("eine Notiz"));
        s.skip(1);
        s.fieldPut("NOTIZ", rt::Value("noch eine"));
    }
    // Record 2's memo field names block 999, far beyond the end of the memo file.
    std::vector<std::uint8_t> table = storetest::readBytes(path);
    const std::size_t header = table[8] | table[9] << 8, length = table[10] | table[11] << 8;
    const std::size_t memoField = header + length + 1 + 10 + 8 + 8 + 1;
    const std::string block = "       999";
    std::copy(block.begin(), block.end(), table.begin() + static_cast<std::ptrdiff_t>(memoField));
    storetest::writeBytes(path, table);

    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.fieldGet("NOTIZ").asString(), "eine Notiz");
    s.goTo(2);
    EXPECT_EQ(s.fieldGet("NOTIZ").asString(), "");
    expectCorruption("t.dbt", "beyond the end");
    // A new text for that record goes to a new block instead of the damaged one.
    ASSERT_TRUE(s.fieldPut("NOTIZ", rt::Value("repariert")));
    ASSERT_TRUE(s.commit());
    EXPECT_EQ(s.fieldGet("NOTIZ").asString(), "repariert");
    s.close();

    // A memo file shorter than its header block, and a missing one.
    std::filesystem::resize_file(dir_.file("t.dbt"), 100);
    EXPECT_FALSE(s.open(path));
    expectCorruption("t.dbt", "shorter");
    std::filesystem::remove(dir_.file("t.dbt"));
    EXPECT_FALSE(s.open(path));
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenOpen);
    EXPECT_EQ(handler_.seen[0].osCode, rt::kOsFileNotFound);
}

// A table whose name order (record 1 first) and number order (record 2 first) differ from each
// other and from record order at the bottom; nummer.ntx is built on NAME, but the program
// declares NUMMER for it (a file copied over from another table, or written by another tool).
class ServerDeclaredKey : public ServerBroken {
protected:
    void SetUp() override {
        table_ = servertest::smallTable(dir_, "t.dbf", {{"ANNA", 3}, {"BERT", 1}, {"CARL", 2}});
        dbf::DbServer s;
        ASSERT_TRUE(s.open(table_));
        ASSERT_TRUE(s.createIndex(dir_.file("name.ntx"), "Upper( NAME )"));
        ASSERT_TRUE(s.createIndex(dir_.file("nummer.ntx"), "NAME"));
        s.close();
        dbf::dbSettings().declaredKey = [this](const std::string& index) -> std::string {
            if (index == dir_.file("name.ntx")) return "UPPER(NAME)";
            if (index == dir_.file("nummer.ntx")) return "NUMMER";
            return "";
        };
    }
    void tellNotices() {
        dbf::dbSettings().indexKeyNotice = [this](const dbf::IndexKeyNotice& n) {
            notices_.push_back(n);
        };
    }
    // The server's second order, from the top: the record numbers it gives.
    static std::vector<std::uint32_t> secondOrder(dbf::DbServer& s) {
        std::vector<std::uint32_t> records;
        s.setOrder(2);
        for (s.goTop(); !s.eof(); s.skip()) records.push_back(s.recNo());
        return records;
    }
    std::vector<std::uint32_t> byNumber_{2, 3, 1};
    std::vector<std::uint32_t> inRecordOrder_{1, 2, 3};
    std::string table_;
    std::vector<dbf::IndexKeyNotice> notices_;
};

// A server that can write and has the file to itself rebuilds the index with the declared key
// and says so; the same key written otherwise is the same key.
TEST_F(ServerDeclaredKey, AnIndexWithAnotherKeyIsRebuiltWithTheDeclaredOneAndTold) {
    tellNotices();
    dbf::DbServer s;
    ASSERT_TRUE(s.open(table_));
    EXPECT_TRUE(s.setIndex(dir_.file("name.ntx")));
    EXPECT_TRUE(s.setIndex(dir_.file("nummer.ntx")));
    EXPECT_TRUE(handler_.seen.empty());
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].table, table_);
    EXPECT_EQ(notices_[0].index, dir_.file("nummer.ntx"));
    EXPECT_EQ(notices_[0].found, "NAME");
    EXPECT_EQ(notices_[0].declared, "NUMMER");
    EXPECT_TRUE(notices_[0].rebuilt);
    EXPECT_EQ(secondOrder(s), byNumber_);
    // Kept up to date from here on.
    s.goTo(1);
    ASSERT_TRUE(s.fieldPut("NUMMER", rt::Value(0.5)));
    ASSERT_TRUE(s.commit());
    EXPECT_EQ(secondOrder(s), (std::vector<std::uint32_t>{1, 2, 3}));
    s.close();
    EXPECT_EQ(testsupport::storedIndexKey(dir_.file("nummer.ntx")), "NUMMER");
    EXPECT_EQ(testsupport::storedIndexKey(dir_.file("name.ntx")), "Upper( NAME )");
    EXPECT_TRUE(
        dbf::validateTable(table_, {dir_.file("name.ntx"), dir_.file("nummer.ntx")}).empty());
    // Once mended, nothing more to tell.
    ASSERT_TRUE(s.open(table_));
    EXPECT_TRUE(s.setIndex(dir_.file("nummer.ntx")));
    EXPECT_EQ(notices_.size(), 1u);
}

// While another program has the file open (it reads it by the key it found) or the table is
// open read-only, the index is refused and told, keeps its place in record order, and is
// rebuilt with the declared key by the repair at the next open after a write missed it.
TEST_F(ServerDeclaredKey, AnIndexThatCannotBeRebuiltNowIsRefusedToldAndRepairedLater) {
    {
        // Without a listener the refusal is a corruption error naming both keys.
        auto other = dbf::realFileSystem().open(dir_.file("nummer.ntx"), dbf::OpenMode::ReadOnly);
        dbf::DbServer s;
        ASSERT_TRUE(s.open(table_));
        EXPECT_FALSE(s.setIndex(dir_.file("nummer.ntx")));
        expectCorruption("nummer.ntx", "holds the key NAME, the table declares NUMMER");
    }
    tellNotices();
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(table_, std::nullopt, true));
        EXPECT_TRUE(s.setIndex(dir_.file("name.ntx")));
        EXPECT_FALSE(s.setIndex(dir_.file("nummer.ntx")));
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_FALSE(notices_[0].rebuilt);
        EXPECT_EQ(secondOrder(s), inRecordOrder_);
    }
    EXPECT_EQ(testsupport::storedIndexKey(dir_.file("nummer.ntx")), "NAME");
    notices_.clear();
    auto other = dbf::realFileSystem().open(dir_.file("nummer.ntx"), dbf::OpenMode::ReadOnly);
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(table_));
        EXPECT_TRUE(s.setIndex(dir_.file("name.ntx")));
        EXPECT_FALSE(s.setIndex(dir_.file("nummer.ntx")));
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_EQ(notices_[0].found, "NAME");
        EXPECT_FALSE(notices_[0].rebuilt);
        EXPECT_EQ(secondOrder(s), inRecordOrder_);
        EXPECT_TRUE(handler_.seen.empty());
        // A change the index misses.
        s.goTo(1);
        ASSERT_TRUE(s.fieldPut("NUMMER", rt::Value(0.5)));
        ASSERT_TRUE(s.commit());
    }
    other.reset();
    notices_.clear();
    // The repair at the next open rebuilds it, with the declared key, before any index is asked
    // for.
    dbf::DbServer s;
    ASSERT_TRUE(s.open(table_));
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_TRUE(notices_[0].rebuilt);
    EXPECT_EQ(testsupport::storedIndexKey(dir_.file("nummer.ntx")), "NUMMER");
    EXPECT_TRUE(s.setIndex(dir_.file("name.ntx")));
    EXPECT_TRUE(s.setIndex(dir_.file("nummer.ntx")));
    EXPECT_EQ(secondOrder(s), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(notices_.size(), 1u);
    s.close();
    EXPECT_TRUE(
        dbf::validateTable(table_, {dir_.file("name.ntx"), dir_.file("nummer.ntx")}).empty());
    EXPECT_TRUE(handler_.seen.empty());
}

// A memo field that names no block as a number is damage, reported as a memo cut off is; blanks,
// zero bytes and a number between blanks are sound.
TEST_F(ServerBroken, AMemoFieldThatIsNotANumberIsDamage) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}});
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path));
        s.fieldPut("NOTIZ", rt::Value("eine Notiz"));
    }
    const std::vector<std::uint8_t> sound = storetest::readBytes(path);
    const std::size_t header = sound[8] | sound[9] << 8;
    const std::size_t memoField = header + 1 + 10 + 8 + 8 + 1;
    ASSERT_EQ(std::string(sound.begin() + memoField, sound.begin() + memoField + 10), "         1");
    struct Case {
        std::string field;
        const char* text;  // nullptr: damage
    };
    const Case cases[] = {
        {"         1", "eine Notiz"}, {"1         ", "eine Notiz"}, {"0000000001", "eine Notiz"},
        {"          ", ""},           {std::string(10, '\0'), ""},  {"       1x1", nullptr},
        {"      abc ", nullptr},      {"   1 1    ", nullptr},      {"  -1      ", nullptr},
        {"9999999999", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::vector<std::uint8_t> table = sound;
        std::copy(c.field.begin(), c.field.end(),
                  table.begin() + static_cast<std::ptrdiff_t>(memoField));
        storetest::writeBytes(path, table);
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path));
        EXPECT_EQ(s.fieldGet("NOTIZ").asString(), c.text != nullptr ? c.text : "");
        if (c.text == nullptr) {
            expectCorruption("t.dbf", "is not a number");
        } else {
            EXPECT_TRUE(handler_.seen.empty());
        }
        s.close();
        EXPECT_EQ(dbf::validateTable(path, {}).empty(), c.text != nullptr);
    }
}

// A file system whose memo files throw a chosen exception from every read while armed, as a
// shortage of memory or a fault of a library deep inside a read would.
class ThrowingFileSystem : public dbftest::ForwardingFileSystem {
public:
    std::function<void()> onMemoRead;

protected:
    std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) override {
        return std::make_unique<ThrowingFile>(std::move(file), *this);
    }

private:
    class ThrowingFile : public dbftest::ForwardingFile {
    public:
        ThrowingFile(std::unique_ptr<dbf::File> inner, ThrowingFileSystem& fs)
            : ForwardingFile(std::move(inner)), fs_(fs) {}
        std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
            if (fs_.onMemoRead && path().ends_with(".dbt")) fs_.onMemoRead();
            return ForwardingFile::readAt(offset, buffer, n);
        }

    private:
        ThrowingFileSystem& fs_;
    };
};

// A std::bad_alloc from a memo read (a damaged memo file once made one run through gigabytes)
// escaped commit(). Every exception but the handler's own abort becomes an error through the
// handler, in writes and reads alike.
TEST_F(ServerBroken, StandardExceptionsInsideAnOperationGoToTheHandler) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}});
    ThrowingFileSystem fs;
    dbf::DbServer s(&fs);
    ASSERT_TRUE(s.open(path));
    ASSERT_TRUE(s.fieldPut("NOTIZ", rt::Value("eine Notiz")));
    ASSERT_TRUE(s.commit());

    struct Case {
        const char* name;
        std::function<void()> fault;
        int genCode;
        const char* words;
    };
    const std::vector<Case> cases = {
        {"out of memory", [] { throw std::bad_alloc(); }, rt::kGenMemory, "not enough memory"},
        {"string too long", [] { throw std::length_error("basic_string::_M_create"); },
         rt::kGenWrite, "_M_create"},
    };
    dbf::DbServer reader(&fs);
    ASSERT_TRUE(reader.open(path));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs.onMemoRead = c.fault;
        ASSERT_TRUE(s.fieldPut("NOTIZ", rt::Value(std::string(2000, 'x'))));
        EXPECT_FALSE(s.commit());
        ASSERT_EQ(handler_.seen.size(), 1u);
        EXPECT_EQ(handler_.seen[0].genCode, c.genCode);
        EXPECT_EQ(handler_.seen[0].subSystem, "DBFNTX");
        EXPECT_NE(handler_.seen[0].description.find(c.words), std::string::npos);
        handler_.seen.clear();
        // The failed write keeps the edit for a retry.
        EXPECT_EQ(s.fieldGet("NOTIZ").asString(), std::string(2000, 'x'));
        EXPECT_TRUE(handler_.seen.empty());
        // A read of the memo from the file fails through the handler with the empty text.
        EXPECT_EQ(reader.fieldGet("NOTIZ").asString(), "");
        ASSERT_EQ(handler_.seen.size(), 1u);
        EXPECT_EQ(handler_.seen[0].operation, "memo read");
        handler_.seen.clear();
    }
    // The handler's abort still reaches the caller.
    fs.onMemoRead = [] {
        rt::ErrorObject e;
        throw rt::AbortError(e);
    };
    EXPECT_THROW(reader.fieldGet("NOTIZ"), rt::AbortError);
    EXPECT_TRUE(handler_.seen.empty());
    fs.onMemoRead = nullptr;
    EXPECT_EQ(reader.fieldGet("NOTIZ").asString(), "eine Notiz");
    // Once the fault is gone the kept edit goes out.
    EXPECT_TRUE(s.commit());
    reader.goTo(1);
    EXPECT_EQ(reader.fieldGet("NOTIZ").asString(), std::string(2000, 'x'));
}

}  // namespace
