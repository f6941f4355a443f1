// The mark of the lock protocol: a table that a build of another lock protocol has open (the
// former one, which holds our in-use byte without a mark and locks byte 999,999,999 of the table
// around its index changes, or a later one with a mark of its own) is refused in German words,
// never opened beside it; a build of the former protocol cannot change an index while we have the
// table open; other xBase programs and our own fellow openers are never refused.

#include "server_testutil.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/dbf/lockprotocol.h"
#include "platform/runtime/error.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;
namespace L = dbf::layout;

// A lock of an open file description, as a program that is not built on our engine takes it.
bool rawLock(int fd, short type, std::uint64_t offset) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Another program in a process of its own with the table open, holding what its kind holds.
struct Holder {
    const char* who;
    bool inUse;            // our in-use byte, shared (builds of ours take it)
    std::uint64_t mark;    // a protocol's mark, shared; 0: none
    bool formerIndexLock;  // byte 999,999,999 exclusively: changing an index now
    bool recordLock;       // a record's lock
    bool refused;          // what our open of the table must do
};

const Holder kHolders[] = {
    {"a build of the former protocol with the table open", true, 0, false, false, true},
    {"a build of the former protocol changing an index", true, 0, true, true, true},
    {"a build of a later protocol", true, L::kProtocolMarkBase + L::kLockProtocol + 1, false, false,
     true},
    {"a build of the last protocol number", true, L::kProtocolMarkBase + L::kProtocolMarkCount - 1,
     false, false, true},
    {"a build of an earlier protocol that marks", true, L::kProtocolMarkBase, false, false, true},
    // Caught between its mark and its in-use byte: the mark alone refuses the open.
    {"a build of a later protocol opening the table", false,
     L::kProtocolMarkBase + L::kLockProtocol + 1, false, false, true},
    {"a build of an earlier protocol that marks, opening the table", false, L::kProtocolMarkBase,
     false, false, true},
    {"another xBase program with the table open", false, 0, false, false, false},
    {"another xBase program locking a record", false, 0, false, true, false},
};

// Every program holds a whole-file lock beside the rest, as xBase programs on Linux do.
servertest::HeldInChild holding(const std::string& table, const Holder& h, int& fd) {
    return servertest::HeldInChild(
        [&table, &h, &fd] {
            fd = ::open(table.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_SH | LOCK_NB) != 0) return false;
            if (h.mark != 0 && !rawLock(fd, F_RDLCK, h.mark)) return false;
            if (h.inUse && !rawLock(fd, F_RDLCK, L::kInUseOffset)) return false;
            if (h.formerIndexLock && !rawLock(fd, F_WRLCK, L::kFormerIndexLockOffset)) return false;
            return !h.recordLock || rawLock(fd, F_WRLCK, L::kLockBase + 1);
        },
        [&fd] { ::close(fd); });
}

class LockProtocol : public ::testing::Test {
protected:
    void SetUp() override {
        table_ = servertest::smallTable(dir_, "kunden.dbf", {{"A", 1}, {"B", 2}});
    }
    servertest::Settings settings_;
    TempDir dir_;
    std::string table_;
};

TEST_F(LockProtocol, AnOpenBesideAnotherLockProtocolIsRefusedInWordsAndOthersAreNot) {
    for (const Holder& h : kHolders) {
        SCOPED_TRACE(h.who);
        int fd = -1;
        servertest::HeldInChild other = holding(table_, h, fd);
        ASSERT_TRUE(other.held());
        for (const bool readOnly : {false, true}) {
            servertest::Handler handler;
            dbf::DbServer s;
            EXPECT_EQ(s.open(table_, true, readOnly), !h.refused) << "read-only " << readOnly;
            if (!h.refused) {
                EXPECT_TRUE(handler.seen.empty());
                continue;
            }
            ASSERT_EQ(handler.seen.size(), 1u);
            const rt::ErrorObject& e = handler.seen[0];
            EXPECT_EQ(e.genCode, rt::kGenOpen);
            EXPECT_EQ(e.subCode, dbf::kSubCodeOtherProgramVersion);
            EXPECT_TRUE(dbf::isClerkNotice(e));
            EXPECT_EQ(e.description, dbf::otherProgramVersionText(table_));
            EXPECT_NE(e.description.find("Eine andere Programmversion arbeitet mit diesem "
                                         "Datenverzeichnis"),
                      std::string::npos);
            EXPECT_NE(e.description.find("„kunden.dbf“"), std::string::npos);
        }
        EXPECT_TRUE(other.finish());
        // Once it is gone, the table opens.
        servertest::Handler handler;
        dbf::DbServer s;
        EXPECT_TRUE(s.open(table_, true));
        EXPECT_TRUE(handler.seen.empty());
    }
}

// A build of the former protocol that opens the table after us (it looks at nothing) cannot
// change an index beside us: the byte it locks around index changes is held shared by every
// server of ours that has the table open, and is free again once the last one closed it.
TEST_F(LockProtocol, AFormerBuildCannotChangeAnIndexWhileWeHaveTheTableOpen) {
    auto formerWriterGetsItsLock = [this] {
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open(table_.c_str(), O_RDWR | O_CLOEXEC);
            const bool opened = fd >= 0 && rawLock(fd, F_RDLCK, L::kInUseOffset);
            ::_exit(!opened ? 2 : rawLock(fd, F_WRLCK, L::kFormerIndexLockOffset) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
    };
    servertest::Handler handler;
    for (const bool readOnly : {false, true}) {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(table_, true, readOnly));
        EXPECT_EQ(formerWriterGetsItsLock(), 1) << "read-only " << readOnly;
    }
    EXPECT_EQ(formerWriterGetsItsLock(), 0);
    EXPECT_TRUE(handler.seen.empty());
}

// Programs of ours open and close one table at once, many times: none takes another for a build
// of the former protocol (each holds its mark before its in-use byte).
TEST_F(LockProtocol, OurOwnOpenersNeverTakeEachOtherForAnotherVersion) {
    constexpr int kOpeners = 3;
    constexpr int kOpens = 300;
    std::vector<pid_t> children;
    for (int c = 0; c < kOpeners; ++c) {
        const pid_t child = ::fork();
        if (child == 0) {
            int refused = 0;
            rt::setErrorHandler([&refused](rt::ErrorObject& e) {
                if (e.subCode == dbf::kSubCodeOtherProgramVersion) ++refused;
                return e.canRetry && e.tries < 100 ? rt::ErrorAnswer::retry()
                                                   : rt::ErrorAnswer::byDefault();
            });
            for (int i = 0; i < kOpens; ++i) {
                dbf::DbServer s;
                s.open(table_, true, i % 2 == 1);
            }
            ::_exit(refused == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "an opener was refused as another version";
    }
}

}  // namespace
