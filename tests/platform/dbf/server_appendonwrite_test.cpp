// A record appended with its values in one step (appendOnWrite): it reaches the table only when
// its buffer is written, whole, with its final keys in every index and no blank key left behind;
// another process never sees it blank; a write that fails leaves nothing of it.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxindex.h"
#include "platform/runtime/error.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using servertest::TempDir;

const char* const kOnWriteIndexFiles[] = {"name.ntx", "nummer.ntx", "beides.ntx"};
const char* const kOnWriteIndexKeys[] = {"UPPER(NAME)", "NUMMER", "NAME+STR(NUMMER,8,2)"};

// Three rows and an index per key of kOnWriteIndexKeys.
std::string onWriteTable(const TempDir& dir) {
    std::string path =
        servertest::smallTable(dir, "neu.dbf", {{"Anna", 1}, {"Bert", 2}, {"Carl", 3}});
    dbf::DbServer s;
    EXPECT_TRUE(s.open(path));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(s.createIndex(dir.file(kOnWriteIndexFiles[i]), kOnWriteIndexKeys[i]));
    return path;
}

bool openOnWrite(dbf::DbServer& s, const TempDir& dir, bool shared = true) {
    if (!s.open(dir.file("neu.dbf"), shared)) return false;
    for (const char* index : kOnWriteIndexFiles)
        if (!s.setIndex(dir.file(index))) return false;
    return true;
}

// Every index is a sound tree holding exactly one key per record.
void expectOneKeyPerRecord(const TempDir& dir, std::uint32_t records) {
    for (const char* file : kOnWriteIndexFiles) {
        SCOPED_TRACE(file);
        auto index = dbf::NtxIndex::open(
            dbf::realFileSystem().open(dir.file(file), dbf::OpenMode::ReadOnly));
        EXPECT_EQ(index->validate(), "");
        EXPECT_EQ(index->keyCount(), records);
    }
}

// Each index finds the record under its final key, and none under a blank one.
void expectFoundUnderFinalKeys(dbf::DbServer& s, std::uint32_t recno) {
    s.setOrder(1);
    EXPECT_FALSE(s.seek(rt::Value(std::string(10, ' '))));
    const rt::Value keys[] = {rt::Value("DORA"), rt::Value(4.5), rt::Value("Dora          4.50")};
    for (int order = 1; order <= 3; ++order) {
        SCOPED_TRACE(kOnWriteIndexFiles[order - 1]);
        s.setOrder(order);
        ASSERT_TRUE(s.seek(keys[order - 1]));
        EXPECT_EQ(s.recNo(), recno);
    }
}

TEST(ServerAppendOnWrite, TheRecordGoesInWholeWithItsFinalKeysInEveryIndex) {
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        servertest::Settings settings;
        servertest::Handler handler;
        TempDir dir;
        onWriteTable(dir);
        {
            dbf::DbServer s;
            ASSERT_TRUE(openOnWrite(s, dir, shared));
            ASSERT_TRUE(s.appendOnWrite());
            EXPECT_FALSE(s.eof());
            EXPECT_EQ(s.recNo(), 0u);
            EXPECT_EQ(s.fieldTrimmed("NAME"), "");
            ASSERT_TRUE(s.fieldPut("NAME", rt::Value("Dora")));
            ASSERT_TRUE(s.fieldPut("NUMMER", rt::Value(4.5)));
            ASSERT_TRUE(s.fieldPut("NOTIZ", rt::Value("eine Notiz")));
            EXPECT_EQ(s.lastRec(), 3u);
            ASSERT_TRUE(s.commit());
            EXPECT_EQ(s.recNo(), 4u);
            EXPECT_EQ(s.lastRec(), 4u);
            EXPECT_TRUE(s.isLocked(4));
            EXPECT_EQ(s.fieldTrimmed("NAME"), "Dora");
            expectFoundUnderFinalKeys(s, 4);
        }
        expectOneKeyPerRecord(dir, 4);
        dbf::DbServer again;
        ASSERT_TRUE(openOnWrite(again, dir));
        expectFoundUnderFinalKeys(again, 4);
        EXPECT_EQ(again.fieldText("NOTIZ"), "eine Notiz");
        EXPECT_EQ(again.fieldGet("NUMMER").asNumber(), 4.5);
        EXPECT_TRUE(handler.seen.empty());
    }
}

// Whatever writes the buffer writes the record, which then is current, and sends Append; one
// the user filled nothing into goes in blank, as after append().
TEST(ServerAppendOnWrite, EveryWriteOfTheBufferAppendsTheRecord) {
    struct Case {
        const char* name;
        bool fill;
        std::function<bool(dbf::DbServer&)> write;
    };
    const Case cases[] = {
        {"commit", true, [](dbf::DbServer& s) { return s.commit(); }},
        {"unlock", true, [](dbf::DbServer& s) { return s.unlock(); }},
        {"move", true, [](dbf::DbServer& s) { return s.goTop(); }},
        {"close", true, [](dbf::DbServer& s) { return s.close(); }},
        {"nothing put", false, [](dbf::DbServer& s) { return s.commit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        servertest::Settings settings;
        servertest::Handler handler;
        TempDir dir;
        onWriteTable(dir);
        {
            dbf::DbServer s;
            ASSERT_TRUE(openOnWrite(s, dir));
            servertest::RecordingClient client;
            s.registerClient(&client);
            ASSERT_TRUE(s.appendOnWrite());
            if (c.fill) {
                s.fieldPut("NAME", rt::Value("Dora"));
                s.fieldPut("NUMMER", rt::Value(4.5));
            }
            const auto appends = [&client] {
                const std::vector<int> codes = client.codes();
                return std::count(codes.begin(), codes.end(),
                                  static_cast<int>(dbf::Notification::Append));
            };
            EXPECT_EQ(appends(), 0);
            ASSERT_TRUE(c.write(s));
            EXPECT_EQ(appends(), 1);
            if (s.used()) s.unregisterClient(&client);
        }
        expectOneKeyPerRecord(dir, 4);
        dbf::DbServer again;
        ASSERT_TRUE(openOnWrite(again, dir));
        if (c.fill) {
            expectFoundUnderFinalKeys(again, 4);
        } else {
            again.setOrder(0);
            again.goTo(4);
            EXPECT_EQ(again.fieldTrimmed("NAME"), "");
        }
        EXPECT_TRUE(handler.seen.empty());
    }
}

// Another process, between the puts and the commit, finds neither the record nor a key of it;
// after the commit it finds the record whole under its final keys.
TEST(ServerAppendOnWrite, AnotherProcessNeverSeesTheRecordBlank) {
    servertest::Settings settings;
    servertest::Handler handler;
    TempDir dir;
    onWriteTable(dir);
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        char go = 0;
        dbf::DbServer s;
        if (!openOnWrite(s, dir) || !s.appendOnWrite()) ::_exit(1);
        s.fieldPut("NAME", rt::Value("Dora"));
        s.fieldPut("NUMMER", rt::Value(4.5));
        if (::write(toParent[1], "p", 1) != 1 || ::read(toChild[0], &go, 1) != 1) ::_exit(2);
        if (!s.commit() || !s.unlock()) ::_exit(3);
        if (::write(toParent[1], "c", 1) != 1 || ::read(toChild[0], &go, 1) != 1) ::_exit(4);
        ::_exit(0);
    }
    char step = 0;
    dbf::DbServer reader;
    ASSERT_TRUE(openOnWrite(reader, dir));
    ASSERT_EQ(::read(toParent[0], &step, 1), 1);
    EXPECT_EQ(reader.lastRec(), 3u);
    reader.setOrder(1);
    EXPECT_FALSE(reader.seek(rt::Value(std::string(10, ' '))));
    EXPECT_FALSE(reader.seek(rt::Value("DORA")));
    ASSERT_EQ(::write(toChild[1], "g", 1), 1);
    ASSERT_EQ(::read(toParent[0], &step, 1), 1);
    EXPECT_EQ(reader.lastRec(), 4u);
    expectFoundUnderFinalKeys(reader, 4);
    EXPECT_EQ(reader.fieldTrimmed("NAME"), "Dora");
    ASSERT_EQ(::write(toChild[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    reader.close();
    expectOneKeyPerRecord(dir, 4);
}

// The table's append lock stays taken elsewhere: the commit reports it and fails, nothing of
// the record is in the table or its indexes, and the server stands at end of file. Once the
// lock is free the next record goes in.
TEST(ServerAppendOnWrite, AnAppendThatCannotBeMadeLeavesNothingOfTheRecord) {
    servertest::Settings settings;
    servertest::Handler handler;
    TempDir dir;
    onWriteTable(dir);
    dbf::DbServer other, s;
    ASSERT_TRUE(openOnWrite(other, dir));
    ASSERT_TRUE(openOnWrite(s, dir));
    ASSERT_TRUE(other.holdWriteLocks());
    ASSERT_TRUE(s.appendOnWrite());
    s.fieldPut("NAME", rt::Value("Dora"));
    s.fieldPut("NUMMER", rt::Value(4.5));
    EXPECT_FALSE(s.commit());
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].genCode, rt::kGenAppendLock);
    EXPECT_TRUE(s.eof());
    EXPECT_TRUE(s.commit());  // nothing is pending any more
    other.releaseWriteLocks();
    EXPECT_EQ(s.lastRec(), 3u);
    s.setOrder(1);
    EXPECT_FALSE(s.seek(rt::Value("DORA")));
    EXPECT_FALSE(s.seek(rt::Value(std::string(10, ' '))));

    ASSERT_TRUE(s.appendOnWrite());
    s.fieldPut("NAME", rt::Value("Dora"));
    s.fieldPut("NUMMER", rt::Value(4.5));
    ASSERT_TRUE(s.commit());
    expectFoundUnderFinalKeys(s, 4);
    s.close();
    other.close();
    expectOneKeyPerRecord(dir, 4);
}

// A writer killed in a run of such appends (a bulk run holding the write locks, as a long save
// is): the next open repairs the indexes, every record is whole, and the table takes appends.
TEST(ServerAppendOnWrite, AWriterKilledAmidItsAppendsLeavesATableTheNextOpenRepairs) {
    servertest::Settings settings;
    servertest::Handler handler;
    TempDir dir;
    onWriteTable(dir);
    ASSERT_TRUE(servertest::killWhenReady([&](const std::function<void()>& ready) {
        dbf::DbServer s;
        if (!openOnWrite(s, dir)) ::_exit(1);
        s.beginBulk();
        for (int i = 1;; ++i) {
            if (i % 50 == 1 && !s.holdWriteLocks()) ::_exit(2);
            if (!s.appendOnWrite()) ::_exit(3);
            s.fieldPut("NAME", rt::Value("W" + std::to_string(i)));
            s.fieldPut("NUMMER", rt::Value(double(i)));
            if (!s.commit() || !s.unlock()) ::_exit(4);
            if (i % 50 == 0) s.releaseWriteLocks();
            if (i == 300) ready();
        }
    }));

    std::uint32_t records = 0;
    {
        dbf::DbServer s;
        ASSERT_TRUE(openOnWrite(s, dir));
        ASSERT_TRUE(s.appendOnWrite());
        s.fieldPut("NAME", rt::Value("Dora"));
        s.fieldPut("NUMMER", rt::Value(4.5));
        ASSERT_TRUE(s.commit());
        s.setOrder(0);
        for (s.goTop(); !s.eof(); s.skip(1)) {
            ++records;
            const std::string name = s.fieldTrimmed("NAME");
            if (s.recNo() <= 3 || name == "Dora") continue;
            const auto number = static_cast<long>(s.fieldGet("NUMMER").asNumber());
            EXPECT_EQ(name, "W" + std::to_string(number)) << "record " << s.recNo();
        }
        expectFoundUnderFinalKeys(s, records);
    }
    EXPECT_GE(records, 304u);
    expectOneKeyPerRecord(dir, records);
}

// A record whose values a window refused is taken back before it is written: nothing of it
// reaches the table, whatever writes the buffer afterwards, and the server stands at end of
// file.
TEST(ServerAppendOnWrite, ARecordTakenBackBeforeItsWriteLeavesNothing) {
    servertest::Settings settings;
    servertest::Handler handler;
    TempDir dir;
    onWriteTable(dir);
    {
        dbf::DbServer s;
        ASSERT_TRUE(openOnWrite(s, dir));
        ASSERT_TRUE(s.appendOnWrite());
        s.fieldPut("NAME", rt::Value("Dora"));
        s.discardChanges();
        EXPECT_TRUE(s.eof());
        EXPECT_TRUE(s.commit());
        EXPECT_TRUE(s.unlock());
        EXPECT_EQ(s.lastRec(), 3u);
    }
    expectOneKeyPerRecord(dir, 3);
    EXPECT_TRUE(handler.seen.empty());
}

}  // namespace
