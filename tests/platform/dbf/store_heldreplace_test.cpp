// A table replaced while its replacer holds it: the new table, memo file and indexes are renamed
// over the old files the replacer holds, and only then are the old files let go. Another xBase
// program that tries to open the table's files at any of those renames is refused, or finds the
// new files all together, never the old table free or a mix of old and new files. The rename
// over a held file refuses a target that is not the held file or that another open file holds
// too, and a crash puts the held file back under its name.

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/tablecheck.h"
#include "platform/dbf/tablereplace.h"
#include "server_testutil.h"
#include "tests/platform/dbf/forwardingfile.h"
#include "tests/support/scratchfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

const std::vector<dbf::FieldSpec> kHeldFields{{"NAME", 'C', 12, 0}, {"NOTIZ", 'M', 10, 0}};

void writeRows(const std::string& table, const std::vector<std::string>& names,
               const std::vector<std::string>& indexes) {
    ASSERT_TRUE(dbf::DbServer::create(table, kHeldFields));
    dbf::DbServer server;
    ASSERT_TRUE(server.open(table, /*shared=*/false));
    for (const std::string& name : names) {
        ASSERT_TRUE(server.append());
        ASSERT_TRUE(server.fieldPut("NAME", rt::Value(name)));
        ASSERT_TRUE(server.fieldPut("NOTIZ", rt::Value("Notiz zu " + name)));
    }
    for (const std::string& index : indexes) ASSERT_TRUE(server.createIndex(index, "NAME"));
    ASSERT_TRUE(server.close());
}

std::uint64_t fileNumber(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? std::uint64_t(st.st_ino) : 0;
}

// What another xBase program meets when it opens the table's files one after the other, each
// with its whole-file lock: refused (a file it cannot lock), or the files it got.
struct Look {
    bool refused = false;
    std::vector<std::uint64_t> files;
};

Look lookAsAnotherProgram(const std::vector<std::string>& paths) {
    Look look;
    std::vector<int> open;
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            if (fd >= 0) ::close(fd);
            look.refused = true;
            break;
        }
        struct stat st {};
        ::fstat(fd, &st);
        look.files.push_back(std::uint64_t(st.st_ino));
        open.push_back(fd);
    }
    for (const int fd : open) ::close(fd);
    return look;
}

// Looks at the table's files before every rename, as another program would at that moment.
class LookingFileSystem final : public dbftest::ForwardingFileSystem {
public:
    std::vector<std::string> paths;
    std::vector<Look> looks;

    void rename(const std::string& from, const std::string& to) override {
        looks.push_back(lookAsAnotherProgram(paths));
        ForwardingFileSystem::rename(from, to);
    }
    void renameOverHeld(const std::string& from, const std::string& to, dbf::File& held) override {
        looks.push_back(lookAsAnotherProgram(paths));
        ForwardingFileSystem::renameOverHeld(from, to, held);
    }
};

TEST(HeldReplacement, NoOtherProgramMeetsTheOldTableFreeOrAMixAtAnyRename) {
    servertest::Handler handler;
    testsupport::ScratchFolder dir("heldreplace");
    const std::string table = dir / "Kunden.dbf";
    const std::vector<std::string> indexes{dir / "Kunden1.ntx", dir / "Kunden2.ntx"};
    writeRows(table, {"Alt1", "Alt2", "Alt3"}, indexes);
    if (lookAsAnotherProgram({table}).refused) GTEST_SKIP() << "no whole-file locks here";

    LookingFileSystem looking;
    looking.paths = {table, dir / "Kunden.dbt", indexes[0], indexes[1]};
    dbf::DbServer holder(&looking);
    ASSERT_TRUE(holder.open(table, /*shared=*/false));
    dbf::TableReplacement replacement(table, indexes, &looking, {.holder = &holder});
    ASSERT_EQ(replacement.begin(), dbf::ReplaceResult::Replaced);
    // While held, the old table is nobody else's, before anything is written too.
    EXPECT_TRUE(lookAsAnotherProgram(looking.paths).refused);
    writeRows(replacement.tableWork(), {"Neu1", "Neu2"}, {});
    {
        dbf::DbServer fresh;
        ASSERT_TRUE(fresh.open(replacement.tableWork(), /*shared=*/false));
        for (const std::string& index : indexes)
            ASSERT_TRUE(fresh.createIndex(replacement.workOf(index), "NAME"));
        ASSERT_TRUE(fresh.close());
    }
    std::string memoWork = replacement.tableWork();
    memoWork.replace(memoWork.size() - 4, 4, ".dbt");
    std::set<std::uint64_t> fresh{fileNumber(replacement.tableWork()), fileNumber(memoWork)};
    for (const std::string& index : indexes) fresh.insert(fileNumber(replacement.workOf(index)));
    fresh.erase(0);
    ASSERT_EQ(fresh.size(), 4u) << "the work files: " << replacement.tableWork();

    ASSERT_EQ(replacement.commit(), dbf::ReplaceResult::Replaced);
    EXPECT_FALSE(holder.used());  // let go with the renames done
    looking.looks.push_back(lookAsAnotherProgram(looking.paths));

    ASSERT_EQ(looking.looks.size(), 5u);  // table, memo file, two indexes, and after the last
    for (std::size_t n = 0; n + 1 < looking.looks.size(); ++n)
        EXPECT_TRUE(looking.looks[n].refused) << "before rename " << n + 1;
    const Look& after = looking.looks.back();
    ASSERT_FALSE(after.refused);
    EXPECT_EQ(std::set<std::uint64_t>(after.files.begin(), after.files.end()), fresh);

    EXPECT_EQ(dbf::validateTable(table, indexes), std::vector<std::string>{});
    dbf::DbServer reader;
    ASSERT_TRUE(reader.open(table, /*shared=*/true, /*readOnly=*/true));
    std::vector<std::string> rows;
    for (reader.goTop(); !reader.eof(); reader.skip())
        rows.push_back(reader.fieldTrimmed("NAME") + ": " + reader.fieldTrimmed("NOTIZ"));
    EXPECT_EQ(rows, (std::vector<std::string>{"Neu1: Notiz zu Neu1", "Neu2: Notiz zu Neu2"}));
    reader.close();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"Kunden.dbf", "Kunden.dbt", "Kunden1.ntx", "Kunden2.ntx"}));
    EXPECT_TRUE(handler.seen.empty());
}

TEST(HeldReplacement, TheRenameOverAHeldFileRefusesWhatItDoesNotHoldAlone) {
    testsupport::ScratchFolder dir("heldrename");
    dbf::FileSystem& fs = dbf::realFileSystem();
    const auto make = [&](const std::string& name, const std::string& text) {
        auto file = fs.open(dir / name, dbf::OpenMode::Create);
        file->writeAt(0, text.data(), text.size());
    };
    const auto textOf = [&](const std::string& name) {
        auto file = fs.open(dir / name, dbf::OpenMode::ReadOnly);
        std::string text(file->size(), '\0');
        file->readAt(0, text.data(), text.size());
        return text;
    };
    const auto refused = [&](dbf::File& held, const std::string& target) {
        try {
            fs.renameOverHeld(dir / "neu", dir / target, held);
        } catch (const dbf::IoError& e) {
            return e.osCode() == EBUSY;
        }
        return false;
    };
    make("alt", "alt");
    make("anders", "anders");
    make("neu", "neu");
    {
        auto held = fs.open(dir / "alt", dbf::OpenMode::ReadWrite);
        ASSERT_TRUE(held->tryLock(dbf::layout::kInUseOffset, dbf::layout::kInUseLength, true));
        // Another file under the name than the one held.
        EXPECT_TRUE(refused(*held, "anders"));
        EXPECT_EQ(textOf("anders"), "anders");
    }
    {
        // Held shared only, and open elsewhere as well.
        auto held = fs.open(dir / "alt", dbf::OpenMode::ReadWrite);
        auto other = fs.open(dir / "alt", dbf::OpenMode::ReadOnly);
        EXPECT_TRUE(refused(*held, "alt"));
        EXPECT_EQ(textOf("alt"), "alt");
    }
    {
        auto held = fs.open(dir / "alt", dbf::OpenMode::ReadWrite);
        ASSERT_TRUE(held->tryLock(dbf::layout::kInUseOffset, dbf::layout::kInUseLength, true));
        fs.renameOverHeld(dir / "neu", dir / "alt", *held);
        // The hold stays on the old file, which no name leads to any more.
        std::string old(3, '\0');
        held->readAt(0, old.data(), old.size());
        EXPECT_EQ(old, "alt");
    }
    EXPECT_EQ(textOf("alt"), "neu");
    EXPECT_FALSE(std::filesystem::exists(dir / "neu"));
}

TEST(HeldReplacement, ACrashBeforeTheFolderIsSyncedPutsTheHeldFileBack) {
    testsupport::ScratchFolder dir("heldcrash");
    dbf::FaultyFileSystem faulty;
    faulty.setRealSyncs(false);
    {
        auto old = faulty.open(dir / "alt", dbf::OpenMode::Create);
        old->writeAt(0, "alt", 3);
        old->sync();
        auto fresh = faulty.open(dir / "neu", dbf::OpenMode::Create);
        fresh->writeAt(0, "neu", 3);
        fresh->sync();
    }
    faulty.syncFolder(dir.string());
    {
        auto held = faulty.open(dir / "alt", dbf::OpenMode::ReadWrite);
        ASSERT_TRUE(held->tryLock(dbf::layout::kInUseOffset, dbf::layout::kInUseLength, true));
        faulty.renameOverHeld(dir / "neu", dir / "alt", *held);
    }
    faulty.recover();
    const auto textOf = [&](const std::string& name) {
        auto file = dbf::realFileSystem().open(dir / name, dbf::OpenMode::ReadOnly);
        std::string text(file->size(), '\0');
        file->readAt(0, text.data(), text.size());
        return text;
    };
    EXPECT_EQ(textOf("alt"), "alt");
    EXPECT_EQ(textOf("neu"), "neu");
}

}  // namespace
