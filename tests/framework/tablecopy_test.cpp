// The builders' table copy (the backup copy before a rebuild, the table put back after a failed
// one): a process killed in the middle leaves the old target or the new one, never half of
// either, and what it left beside the target goes at the target's next open; a failure says
// why it failed.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/buildfiles.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/fileio.h"
#include "platform/runtime/error.h"
#include "tests/support/killingfilesystem.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fsys = std::filesystem;

// Answers every error with Default, noting it when asked to.
class QuietHandler {
public:
    explicit QuietHandler(std::vector<rt::ErrorObject>* seen = nullptr) {
        previous_ = rt::setErrorHandler([seen](rt::ErrorObject& e) {
            if (seen != nullptr) seen->push_back(e);
            return rt::ErrorAnswer::byDefault();
        });
    }
    ~QuietHandler() { rt::setErrorHandler(std::move(previous_)); }
    QuietHandler(const QuietHandler&) = delete;
    QuietHandler& operator=(const QuietHandler&) = delete;

private:
    rt::ErrorHandler previous_;
};

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fsys::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A table with a memo field holding one record whose texts say which table it is.
void writeMemoTable(const std::string& path, const std::string& text) {
    ASSERT_TRUE(dbf::DbServer::create(path, {{"NAME", 'C', 20, 0}, {"NOTIZ", 'M', 10, 0}}));
    dbf::DbServer table;
    ASSERT_TRUE(table.open(path, false));
    ASSERT_TRUE(table.append());
    ASSERT_TRUE(table.fieldPut(1, rt::Value(text)));
    ASSERT_TRUE(table.fieldPut(2, rt::Value("Notiz " + text)));
    ASSERT_TRUE(table.close());
}

struct CopyFolder {
    testsupport::ScratchFolder dir{"tablecopy"};
    std::string source = dir.string() + "/Vertrag.dbf";
    std::string target = dir.string() + "/Vertr1.dbf";
    std::string sourceMemo = dir.string() + "/Vertrag.dbt";
    std::string targetMemo = dir.string() + "/Vertr1.dbt";
};

enum class Target { Missing, Sound, Damaged };

// The copy runs in a child process that dies at the given rename or folder sync (0: not).
void copyAndDie(CopyFolder& f, int renameToDieAt, int folderSyncToDieAt) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        testsupport::KillingFileSystem killing;
        killing.renameToDieAt = renameToDieAt;
        killing.folderSyncToDieAt = folderSyncToDieAt;
        rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
        ::_exit(schema::detail::copyTableChecked(killing, f.source, f.target) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9) << "the copy was to die before it ended";
}

TEST(TableCopy, AKilledCopyLeavesTheOldOrTheNewTableAndItsLeftoversGoAtTheNextOpen) {
    struct Case {
        const char* what;
        Target target;
        int renameToDieAt;
        int folderSyncToDieAt;
        bool newInPlace;
    };
    for (const Case& c : {
             Case{"sound target, killed before the table's rename", Target::Sound, 1, 0, false},
             Case{"sound target, killed after every rename", Target::Sound, 0, 1, true},
             Case{"missing target, killed before the rename", Target::Missing, 1, 0, false},
             Case{"missing target, killed after every rename", Target::Missing, 0, 1, true},
             Case{"damaged target, killed before the rename", Target::Damaged, 1, 0, false},
             Case{"damaged target, killed after every rename", Target::Damaged, 0, 1, true},
         }) {
        SCOPED_TRACE(c.what);
        CopyFolder f;
        writeMemoTable(f.source, "neu");
        if (c.target != Target::Missing) writeMemoTable(f.target, "alt");
        if (c.target == Target::Damaged) writeBytes(f.target, "\x03 kaputt");
        const std::string oldTarget = bytesOf(f.target);
        const std::string oldMemo = bytesOf(f.targetMemo);
        const std::set<std::string> before = namesIn(f.dir.string());

        copyAndDie(f, c.renameToDieAt, c.folderSyncToDieAt);

        if (c.newInPlace) {
            EXPECT_EQ(bytesOf(f.target), bytesOf(f.source));
            EXPECT_EQ(bytesOf(f.targetMemo), bytesOf(f.sourceMemo));
        } else {
            EXPECT_EQ(fsys::exists(f.target), c.target != Target::Missing);
            EXPECT_EQ(bytesOf(f.target), oldTarget);
            EXPECT_EQ(bytesOf(f.targetMemo), oldMemo);
        }

        // The next open of a readable target removes what the killed copy left; over a missing
        // or damaged one, the next copy does.
        {
            QuietHandler quiet;
            dbf::DbServer next;
            if (c.newInPlace || c.target == Target::Sound) {
                ASSERT_TRUE(next.open(f.target, true));
                EXPECT_EQ(next.fieldGet(1).asString().substr(0, 3), c.newInPlace ? "neu" : "alt");
                ASSERT_TRUE(next.close());
            } else {
                ASSERT_TRUE(
                    schema::detail::copyTableChecked(dbf::realFileSystem(), f.source, f.target));
            }
        }
        std::set<std::string> expected = before;
        expected.insert({"Vertr1.dbf", "Vertr1.dbt"});
        EXPECT_EQ(namesIn(f.dir.string()), expected);
    }
}

// A failed copy leaves the target as it was and says why: the table in use elsewhere is a
// sharing violation, a full disk is a full disk.
TEST(TableCopy, AFailedCopyLeavesTheTargetAndNamesItsReason) {
    struct Case {
        const char* what;
        bool targetOpenElsewhere;
        int osCode;
        const char* inDescription;
    };
    for (const Case& c :
         {Case{"target open elsewhere", true, rt::kOsSharingViolation, "open elsewhere"},
          Case{"disk full", false, 0, "disk full"}}) {
        SCOPED_TRACE(c.what);
        CopyFolder f;
        writeMemoTable(f.source, "neu");
        writeMemoTable(f.target, "alt");
        const std::string oldTarget = bytesOf(f.target);
        const std::set<std::string> before = namesIn(f.dir.string());

        dbf::FaultyFileSystem faulty;
        dbf::DbServer window;
        if (c.targetOpenElsewhere) {
            ASSERT_TRUE(window.open(f.target, true));
        } else {
            faulty.limitGrowth(100);
        }
        std::vector<rt::ErrorObject> seen;
        bool copied = true;
        {
            QuietHandler record(&seen);
            copied = schema::detail::copyTableChecked(faulty, f.source, f.target);
        }
        window.close();
        faulty.clearFaults();

        EXPECT_FALSE(copied);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].operation, "copy");
        if (c.osCode != 0) {
            EXPECT_EQ(seen[0].osCode, c.osCode);
        }
        EXPECT_NE(seen[0].description.find(c.inDescription), std::string::npos)
            << seen[0].description;
        EXPECT_EQ(bytesOf(f.target), oldTarget);
        EXPECT_EQ(namesIn(f.dir.string()), before);
    }
}

}  // namespace
