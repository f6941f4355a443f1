// Opening a table while another program repairs it after a crash. A writer died in the middle of
// a change (its slot of the change marker is dirty, an index misses the change); then several
// programs open the table at the same moment, and one of them rebuilds the indexes in their
// files while the others open them too: no opener may see an index half rebuilt, and after all
// have written, every index agrees with the table. An index a server could not open, and whose
// error the user let pass, is rebuilt at the next open rather than left without the writes.

#include "server_testutil.h"

#include "platform/dbf/changejournal.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/tablecheck.h"
#include "platform/runtime/error.h"
#include "tests/support/indexkeys.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using servertest::TempDir;
namespace L = dbf::layout;

constexpr std::uint32_t kRepairRecords = 30000;
const char* const kRepairIndexes[] = {"name.ntx", "nummer.ntx", "ort.ntx"};

class RepairOpen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dbf::DbServer::create(
            path_, {{"NAME", 'C', 30, 0}, {"NUMMER", 'N', 8, 0}, {"ORT", 'C', 20, 0}}));
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path_, false));
        for (std::uint32_t r = 1; r <= kRepairRecords; ++r) {
            ASSERT_TRUE(s.append());
            s.fieldPut("NAME", rt::Value("Name " + std::to_string((r * 7919) % 10007)));
            s.fieldPut("NUMMER", rt::Value(static_cast<double>(r)));
            s.fieldPut("ORT", rt::Value("Ort " + std::to_string(r % 97)));
        }
        ASSERT_TRUE(s.createIndex(dir_.file("name.ntx"), "UPPER(NAME)"));
        ASSERT_TRUE(s.createIndex(dir_.file("nummer.ntx"), "NUMMER"));
        ASSERT_TRUE(s.createIndex(dir_.file("ort.ntx"), "ORT+NAME"));
    }

    std::vector<std::string> indexPaths() const {
        std::vector<std::string> paths;
        for (const char* name : kRepairIndexes) paths.push_back(dir_.file(name));
        return paths;
    }

    // What a writer killed in the middle of changing record 5 leaves: the record written, its
    // index entries not (written here by a server without the indexes), its slot dirty and
    // naming every index, its lock free.
    void crashMidChange(int round) {
        {
            dbf::DbServer other;
            ASSERT_TRUE(other.open(path_));
            other.goTo(5);
            other.fieldPut("NAME", rt::Value("Absturz " + std::to_string(round)));
            other.fieldPut("NUMMER", rt::Value(900000.0 + round));
        }
        std::vector<std::uint8_t> marker(2 * L::kJournalSlotSize, 0);
        std::uint8_t* slot = marker.data() + L::kJournalSlotSize;
        slot[L::kJournalOffState] = L::kJournalDirty;
        std::string list;
        for (const char* name : kRepairIndexes) list += std::string(name) + '\0';
        slot[L::kJournalOffListLength] = static_cast<std::uint8_t>(list.size());
        std::copy(list.begin(), list.end(), slot + L::kJournalOffList);
        storetest::writeBytes(dir_.file("t.dbj"), marker);
    }

    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
    const std::string path_ = dir_.file("t.dbf");
};

// One opener in a child process: waits for the start, opens the table with its indexes, reads
// through each, changes and appends records. Its exit code counts the errors it saw (0: none).
[[noreturn]] void opener(const std::string& table, const std::vector<std::string>& indexes,
                         int start, int seed) {
    dbf::dbSettings().lockWaitMilliseconds = 10000;
    int errors = 0;
    rt::setErrorHandler([&](rt::ErrorObject&) {
        ++errors;
        return rt::ErrorAnswer::byDefault();
    });
    char go = 0;
    if (::read(start, &go, 1) != 1) _exit(100);
    dbf::DbServer s;
    if (!s.open(table)) _exit(101);
    for (const std::string& index : indexes)
        if (!s.setIndex(index)) ++errors;
    for (int order = 1; order <= static_cast<int>(indexes.size()); ++order) {
        s.setOrder(order);
        s.goTop();
        for (int i = 0; i < 50 && !s.eof(); ++i) s.skip(1);
        s.goBottom();
    }
    for (int i = 0; i < 20; ++i) {
        const auto recno = static_cast<std::uint32_t>(100 + seed * 1000 + i);
        s.goTo(recno);
        if (!s.rlock()) continue;
        s.fieldPut("NAME",
                   rt::Value("Geaendert " + std::to_string(seed) + "/" + std::to_string(i)));
        if (!s.commit()) ++errors;
        s.unlock();
    }
    if (s.append()) {
        s.fieldPut("NAME", rt::Value("Neu " + std::to_string(seed)));
        s.fieldPut("NUMMER", rt::Value(800000.0 + seed));
        if (!s.commit()) ++errors;
        s.unlock();
    }
    s.close();
    _exit(errors > 99 ? 99 : errors);
}

// Three openers in child processes, started at the same moment; each must end without an error
// (exit code 0).
void openAtOnce(const std::string& table, const std::vector<std::string>& indexes) {
    constexpr int kOpeners = 3;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kOpeners; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(start[1]);
            opener(table, indexes, start[0], i);
        }
        children.push_back(pid);
    }
    ::close(start[0]);
    // One byte for each: they start at once.
    ASSERT_EQ(::write(start[1], "GGG", kOpeners), kOpeners);
    ::close(start[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "errors seen by an opener (98: an index refused)";
    }
}

TEST_F(RepairOpen, OpenersAfterACrashAllWorkAndEveryIndexValidates) {
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        crashMidChange(round);
        ASSERT_FALSE(dbf::validateTable(path_, indexPaths()).empty());
        openAtOnce(path_, indexPaths());
        EXPECT_EQ(dbf::validateTable(path_, indexPaths()), std::vector<std::string>{});
    }
    EXPECT_TRUE(handler_.seen.empty());
}

// An index built on another key than the programs declare for it, and several programs opening
// the table at the same moment: one of them rebuilds it with the declared key, the others wait
// for that and open the rebuilt index; none refuses it, and it validates after all have written.
TEST_F(RepairOpen, OpenersAtOnceOfAnIndexWithAnotherKeyAllGetItRebuilt) {
    const std::string nummer = dir_.file("nummer.ntx");
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            dbf::DbServer s;
            ASSERT_TRUE(s.open(path_));
            ASSERT_TRUE(s.createIndex(nummer, "ORT"));
        }
        dbf::dbSettings().declaredKey = [nummer](const std::string& index) -> std::string {
            return index == nummer ? "NUMMER" : "";
        };
        // A refusal ends the opener with a code of its own.
        dbf::dbSettings().indexKeyNotice = [](const dbf::IndexKeyNotice& notice) {
            if (!notice.rebuilt) _exit(98);
        };
        openAtOnce(path_, indexPaths());
        dbf::dbSettings().declaredKey = nullptr;
        dbf::dbSettings().indexKeyNotice = nullptr;
        EXPECT_EQ(dbf::validateTable(path_, indexPaths()), std::vector<std::string>{});
        EXPECT_EQ(testsupport::storedIndexKey(nummer), "NUMMER");
    }
    EXPECT_TRUE(handler_.seen.empty());
}

// An index is held by another program (a rebuild that takes long) when the server opens it;
// the user lets the error pass and the server works on without it. Its changes are missing
// from that index: the slot stays dirty naming it, and the next open rebuilds it.
TEST_F(RepairOpen, AnIndexLeftOutOfTheWritesIsRebuiltAtTheNextOpen) {
    auto holder = dbf::realFileSystem().open(dir_.file("name.ntx"), dbf::OpenMode::ReadWrite);
    ASSERT_TRUE(holder->tryLock(L::kNtxLockOffset, L::kNtxLockLength, true));
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path_));
        EXPECT_FALSE(s.setIndex(dir_.file("name.ntx")));  // "Ignorieren"
        ASSERT_EQ(handler_.seen.size(), 1u);
        holder.reset();
        ASSERT_TRUE(s.setIndex(dir_.file("nummer.ntx")));
        s.goTo(7);
        ASSERT_TRUE(s.rlock());
        s.fieldPut("NAME", rt::Value("Ohne Index"));
        ASSERT_TRUE(s.commit());
        s.unlock();
        ASSERT_TRUE(s.append());
        s.fieldPut("NAME", rt::Value("Angefuegt"));
        ASSERT_TRUE(s.commit());
    }
    EXPECT_EQ(dbf::validateTable(path_, {dir_.file("nummer.ntx")}), std::vector<std::string>{});
    EXPECT_FALSE(dbf::validateTable(path_, {dir_.file("name.ntx")}).empty());

    dbf::DbServer s;
    ASSERT_TRUE(s.open(path_));
    EXPECT_EQ(dbf::validateTable(path_, {dir_.file("name.ntx"), dir_.file("nummer.ntx")}),
              std::vector<std::string>{});
    ASSERT_TRUE(s.setIndex(dir_.file("name.ntx")));
    EXPECT_TRUE(s.seek(rt::Value("OHNE INDEX")));
    EXPECT_EQ(s.recNo(), 7u);
    EXPECT_EQ(handler_.seen.size(), 1u);
}

}  // namespace
