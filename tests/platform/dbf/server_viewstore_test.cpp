// One process renames record after record, so that the new keys go one after another into the
// same leaf of the name index (which the writer then stores into its view of the file rather
// than writing it), while another process seeks each new name as soon as it is committed and
// checks that the old one is gone.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxindex.h"
#include "tests/support/childprocesses.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using servertest::TempDir;

constexpr int kViewStoreRecords = 600;
constexpr int kRenamed = 400;

std::string storedName(const char* prefix, int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%05d", prefix, i);
    return text;
}

// Exit codes name the step that failed; no test assertions in a child process.
int renameAll(const TempDir& dir, std::atomic<int>& committed) {
    dbf::DbServer s;
    if (!s.open(dir.file("v.dbf")) || !s.setIndex(dir.file("v_name.ntx"))) return 1;
    for (int i = 1; i <= kRenamed; ++i) {
        if (!s.goTo(static_cast<std::uint32_t>(i)) || !s.rlock()) return 2;
        s.fieldPut("NAME", rt::Value(storedName("NEU", i)));
        if (!s.unlock()) return 3;
        committed.store(i, std::memory_order_release);
    }
    return 0;
}

int seekEach(const TempDir& dir, const std::atomic<int>& committed) {
    dbf::DbServer s;
    if (!s.open(dir.file("v.dbf")) || !s.setIndex(dir.file("v_name.ntx"))) return 11;
    s.setOrder(1);
    int checked = 0;
    for (int spins = 0; checked < kRenamed; ++spins) {
        const int now = committed.load(std::memory_order_acquire);
        if (now == checked) {
            if (spins > 20000000) return 12;
            std::this_thread::yield();
            continue;
        }
        // Every record renamed by now is found under its new name and no more under its old.
        for (int i = checked + 1; i <= now; ++i) {
            if (!s.seek(rt::Value(storedName("NEU", i)))) return 13;
            if (s.recNo() != static_cast<std::uint32_t>(i)) return 14;
            if (s.seek(rt::Value(storedName("ALT", i)))) return 15;
        }
        checked = now;
    }
    return 0;
}

TEST(ServerViewStores, AnotherProcessFindsEveryKeyTheWriterStoredIntoTheView) {
    servertest::Settings settings;
    servertest::Handler handler;
    TempDir dir;
    const std::string path = dir.file("v.dbf");
    ASSERT_TRUE(dbf::DbServer::create(path, {{"NAME", 'C', 12, 0}, {"BETRAG", 'N', 8, 0}}));
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path));
        for (int i = 1; i <= kViewStoreRecords; ++i) {
            s.append();
            s.fieldPut("NAME", rt::Value(storedName("ALT", i)));
        }
        ASSERT_TRUE(s.createIndex(dir.file("v_name.ntx"), "NAME"));
    }
    void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* committed = new (shared) std::atomic<int>(0);

    testsupport::runSideBySide(
        {[&] { return renameAll(dir, *committed); }, [&] { return seekEach(dir, *committed); }});
    ::munmap(shared, sizeof(std::atomic<int>));

    auto index = dbf::NtxIndex::open(
        dbf::realFileSystem().open(dir.file("v_name.ntx"), dbf::OpenMode::ReadOnly));
    EXPECT_EQ(index->validate(), "");
    EXPECT_EQ(index->keyCount(), static_cast<std::uint32_t>(kViewStoreRecords));
    EXPECT_TRUE(handler.seen.empty());
}

}  // namespace
