#pragma once
// The scene of the backup and restore tests: a program folder (with the address data in a
// folder of its own and a commission folder), a backup folder with its weekday folders, a fixed
// clock, free space set by the test, the main window, and the log table opened as the program
// opens it.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/main/schema/buildtest_support.h"
#include "main/backup/backuprestore.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/runtime/clock.h"
#include "tests/main/schema/reorgtest_support.h"
#include "tests/support/scratchfolder.h"

namespace backuptest {

// Every file and link below the folder (hidden ones included) by its path relative to it, with
// its bytes as they are on disk (a link as "-> target"); folders as "path/" with no bytes.
std::map<std::string, std::string> treeOf(const std::string& folder);
// The entries that differ between two such trees (missing on one side included), joined by
// blanks; empty when they are equal. The log's files are left out (every run writes them).
std::string treeChanges(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after);
// The bytes of a file, its name taken as it is on disk (a backslash is part of it).
std::string rawBytes(const std::string& path);

// The table engine's file system with the n-th rename failing (EIO).
class FailingRename final : public dbf::FileSystem {
public:
    explicit FailingRename(int failAt) : failAt_(failAt) {}
    std::unique_ptr<dbf::File> open(const std::string& path, dbf::OpenMode mode) override {
        return inner_.open(path, mode);
    }
    bool exists(const std::string& path) override { return inner_.exists(path); }
    void remove(const std::string& path) override { inner_.remove(path); }
    void rename(const std::string& from, const std::string& to) override;
    void syncFolder(const std::string& folder) override { inner_.syncFolder(folder); }
    std::string resolve(const std::string& path) override { return inner_.resolve(path); }

private:
    dbf::FileSystem& inner_ = dbf::realFileSystem();
    int failAt_;
    int renames_ = 0;
};

class Scene : public ::testing::Test {
protected:
    Scene();
    ~Scene() override;

    schema::BackupContext& ctx() { return ctx_; }
    const std::string& programFolder() const { return scratch_.path(); }
    std::string program(const std::string& name) const { return scratch_.path() + "/" + name; }
    std::string address(const std::string& name) const {
        return scratch_.path() + "/Orvath/" + name;
    }
    std::string commission(const std::string& name) const {
        return scratch_.path() + "/Prov/" + name;
    }
    const std::string& backupFolder() const { return backupRoot_.path(); }
    std::string weekday(const std::string& day, const std::string& name = {}) const {
        return backupRoot_.path() + "/" + day + (name.empty() ? "" : "/" + name);
    }
    // Creates the seven weekday folders with their Prov sub-folders.
    void prepareWeekdayFolders();
    // A few small tables in all three folders (with memo files, in their declared structures
    // where the programs declare them), the user counter at 1, and the log.
    void writeSmallData();
    // Writes the table in the structure the main program declares for its file name (the
    // commission program's in the commission folder), with the rows.
    static void writeDeclared(const std::string& path, const std::vector<buildtest::Row>& rows);
    // Opens the log as the program does: Backup.dbf with Backup.ntx (created when missing).
    dbf::DbServer& log();
    // Log records as "LfdNr|Datum|Zeit|Zurueck|Meldung|Groesse", deleted ones included with a
    // leading "*", in record order.
    std::vector<std::string> logRecords();
    // The bytes of every table and memo file of the program, commission and address folders,
    // but the log's (every run writes into it).
    std::map<std::string, std::string> tableFiles() const;
    // The files that differ between two such snapshots (missing on one side included), joined
    // by blanks; empty when they are equal.
    static std::string differences(const std::map<std::string, std::string>& a,
                                   const std::map<std::string, std::string>& b);

    void setFreeKilobytes(std::uint64_t kb) { freeKilobytes_ = kb; }
    void setToday(int year, int month, int day) {
        clock_.setToday(rt::Date::fromYmd(year, month, day));
    }

    // The clerk's own settings folder (where the confirmed places are kept), fresh for each test.
    testsupport::ScratchFolder windows_{"windows"};
    std::string previousWindows_;
    buildtest::EngineSettings settings_;
    buildtest::Scratch scratch_;
    buildtest::Scratch backupRoot_;
    buildtest::Handler handler_;
    rt::FixedClock clock_;
    rt::ScopedClock useClock_;
    reorgtest::MainWindow main_;
    schema::BackupContext ctx_;
    std::uint64_t freeKilobytes_ = 1u << 30;
    std::unique_ptr<dbf::DbServer> log_;
};

}  // namespace backuptest
