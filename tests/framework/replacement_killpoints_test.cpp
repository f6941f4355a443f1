// Each moment at which a table replacement can be cut short, and the guard that keeps what
// another program or the next start finds whole: the held table while its own rename comes (not
// only the old indexes, which would refuse another program anyway), the work files synced before
// the first rename, an index whose rename fails rebuilt over the new table, a replacer killed
// between the table's rename and the memo file's (the memo file follows the table), and one
// killed between the memo file's rename and the first index's (the slot names the index, which
// the next start rebuilds rather than only clearing the slot). Each row fails when its guard is
// taken away.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/officefolders.h"
#include "framework/pendingreplacements.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/tablecheck.h"
#include "platform/dbf/tablereplace.h"
#include "platform/runtime/strings.h"
#include "tests/platform/dbf/forwardingfile.h"
#include "tests/support/killingfilesystem.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fsys = std::filesystem;

const std::vector<dbf::FieldSpec> kKillPointFields{{"NAME", 'C', 12, 0}, {"NOTIZ", 'M', 10, 0}};
const std::vector<std::string> kOldRows{"Alt1", "Alt2", "Alt3"};
const std::vector<std::string> kNewRows{"Neu1", "Neu2"};

// A table of the names, each with a note, and an index of the names; through fs (the real one
// when null).
void writeNamed(const std::string& table, const std::vector<std::string>& names,
                const std::string& index, dbf::FileSystem* fs = nullptr) {
    ASSERT_TRUE(dbf::DbServer::create(table, kKillPointFields, fs));
    dbf::DbServer server(fs);
    ASSERT_TRUE(server.open(table, /*shared=*/false));
    for (const std::string& name : names) {
        ASSERT_TRUE(server.append());
        server.fieldPut("NAME", rt::Value(name));
        server.fieldPut("NOTIZ", rt::Value("Notiz zu " + name));
    }
    if (!index.empty()) {
        ASSERT_TRUE(server.createIndex(index, "NAME"));
    }
    ASSERT_TRUE(server.close());
}

// The new table and its index at the replacement's work names.
void writeWork(dbf::TableReplacement& replacement, const std::string& index,
               dbf::FileSystem* fs = nullptr) {
    writeNamed(replacement.tableWork(), kNewRows, "", fs);
    dbf::DbServer work(fs);
    ASSERT_TRUE(work.open(replacement.tableWork(), /*shared=*/false));
    ASSERT_TRUE(work.createIndex(replacement.workOf(index), "NAME"));
    ASSERT_TRUE(work.close());
}

// What a reader finds afterwards, read-only: the rows with their notes, and the index's check.
std::string problemsOf(const std::string& table, const std::string& index,
                       const std::vector<std::string>& expected) {
    std::string problems;
    dbf::DbServer reader;
    if (!reader.open(table, /*shared=*/true, /*readOnly=*/true)) return "the table does not open";
    std::vector<std::string> names;
    for (reader.goTop(); !reader.eof(); reader.skip()) {
        names.push_back(reader.fieldTrimmed("NAME"));
        if (reader.fieldTrimmed("NOTIZ") != "Notiz zu " + names.back())
            problems +=
                "the note of " + names.back() + " is " + reader.fieldTrimmed("NOTIZ") + "\n";
    }
    reader.close();
    if (names != expected) problems += "the rows are not the ones expected\n";
    for (const std::string& p : dbf::validateTable(table, {index})) problems += p + "\n";
    return problems;
}

// The files beside the table that are none of its own, in sorted order.
std::string leftBesides(const fsys::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fsys::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "Kunden.dbf" && name != "Kunden.dbt" && name != "Kunden.ntx")
            names.insert(name);
    }
    std::string left;
    for (const std::string& name : names) left += name + " ";
    return left;
}

// A replacer that dies at its rename number `rename`; what it left beside the table must be
// `leftAtKill` (so the row kills where it says), then the next start settles it.
std::string killedAndSettled(const fsys::path& dir, const std::string& table,
                             const std::string& index, int rename, const std::string& leftAtKill) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        testsupport::KillingFileSystem killing;
        killing.renameToDieAt = rename;
        killing.realSyncs = false;
        dbf::TableReplacement replacement(table, {index}, &killing);
        if (replacement.begin() != dbf::ReplaceResult::Replaced) ::_exit(1);
        writeWork(replacement, index, &killing);
        replacement.commit();
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 9)
        return "the replacer did not die at rename " + std::to_string(rename);
    if (const std::string left = leftBesides(dir); left != leftAtKill)
        return "the replacer died elsewhere, leaving " + left;
    // The next start, then the index check.
    fw::settlePendingReplacements(fw::officeFolders(dir.string()));
    return problemsOf(table, index, kNewRows) + leftBesides(dir);
}

// Whether another xBase program (its own open and whole-file lock) would be refused the file.
bool refusedToAnotherProgram(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool refused = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return refused;
}

// Before each rename, another program's try at the table file alone.
class LookingAtTheTable final : public dbftest::ForwardingFileSystem {
public:
    std::string table;
    std::vector<bool> refused;
    void rename(const std::string& from, const std::string& to) override {
        refused.push_back(refusedToAnotherProgram(table));
        ForwardingFileSystem::rename(from, to);
    }
    void renameOverHeld(const std::string& from, const std::string& to, dbf::File& held) override {
        refused.push_back(refusedToAnotherProgram(table));
        ForwardingFileSystem::renameOverHeld(from, to, held);
    }
};

// An index whose rename fails (the target refuses, as a file another user cannot let go).
class IndexRenameFails final : public dbftest::ForwardingFileSystem {
public:
    void rename(const std::string& from, const std::string& to) override {
        refuse(to);
        ForwardingFileSystem::rename(from, to);
    }
    void renameOverHeld(const std::string& from, const std::string& to, dbf::File& held) override {
        refuse(to);
        ForwardingFileSystem::renameOverHeld(from, to, held);
    }

private:
    static void refuse(const std::string& to) {
        if (to.ends_with(".ntx"))
            throw dbf::IoError(EACCES, "rename", to, "rename " + to + ": refused");
    }
};

struct KillPoint {
    const char* what;
    // Runs the replacement over the old table in dir and returns what is wrong afterwards.
    std::function<std::string(const fsys::path& dir, const std::string& table,
                              const std::string& index)>
        run;
};

const KillPoint kKillPoints[] = {
    {"the held table until its own rename",
     [](const fsys::path&, const std::string& table, const std::string& index) {
         LookingAtTheTable looking;
         looking.table = table;
         dbf::DbServer holder(&looking);
         if (!holder.open(table, /*shared=*/false)) return std::string("not held");
         dbf::TableReplacement replacement(table, {index}, &looking, {.holder = &holder});
         if (replacement.begin() != dbf::ReplaceResult::Replaced) return std::string("not begun");
         writeWork(replacement, index);
         if (replacement.commit() != dbf::ReplaceResult::Replaced) return replacement.reason();
         std::string problems;
         // Before the first rename, the table's own: no other program opens the old table then.
         if (looking.refused.empty() || !looking.refused.front())
             problems += "another program could open the old table before its rename\n";
         return problems + problemsOf(table, index, kNewRows);
     }},
    {"the work files synced before the renames",
     [](const fsys::path&, const std::string& table, const std::string& index) {
         dbf::FaultyFileSystem faulty;
         faulty.setRealSyncs(false);
         const bool durable = dbf::dbSettings().durable;
         // What the caller writes at the work names is not synced on its own.
         dbf::dbSettings().durable = false;
         dbf::TableReplacement replacement(table, {index}, &faulty);
         if (replacement.begin() != dbf::ReplaceResult::Replaced) return std::string("not begun");
         writeWork(replacement, index, &faulty);
         const dbf::ReplaceResult result = replacement.commit();
         dbf::dbSettings().durable = durable;
         if (result != dbf::ReplaceResult::Replaced) return replacement.reason();
         // A power loss right after the replacement: what was never synced is gone.
         faulty.recover();
         return problemsOf(table, index, kNewRows);
     }},
    {"an index whose rename fails, rebuilt over the new table",
     [](const fsys::path& dir, const std::string& table, const std::string& index) {
         IndexRenameFails failing;
         dbf::TableReplacement replacement(table, {index}, &failing, {.quiet = true});
         if (replacement.begin() != dbf::ReplaceResult::Replaced) return std::string("not begun");
         writeWork(replacement, index);
         replacement.commit();
         return problemsOf(table, index, kNewRows) + leftBesides(dir);
     }},
    {"a replacer killed between the table's rename and the memo file's, settled by the start",
     [](const fsys::path& dir, const std::string& table, const std::string& index) {
         return killedAndSettled(dir, table, index, 3,
                                 "Kunden.dbf.0.dbt Kunden.dbj Kunden.ntx.0.tmp ");
     }},
    {"a replacer killed before its first index's rename, its slot naming the index, settled by "
     "the start",
     [](const fsys::path& dir, const std::string& table, const std::string& index) {
         return killedAndSettled(dir, table, index, 4, "Kunden.dbj Kunden.ntx.0.tmp ");
     }},
};

TEST(ReplacementKillPoints, EveryMomentAReplacementCanBeCutShortLeavesItWhole) {
    for (const KillPoint& point : kKillPoints) {
        SCOPED_TRACE(point.what);
        testsupport::ScratchFolder dir("killpoint");
        const std::string table = dir / "Kunden.dbf";
        const std::string index = dir / "Kunden.ntx";
        writeNamed(table, kOldRows, index);
        EXPECT_EQ(point.run(dir.path(), table, index), "");
    }
}

}  // namespace
