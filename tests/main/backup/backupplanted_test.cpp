// Backup and restore over an office in which somebody planted something at a name they read or
// write: a symbolic link to a file or a folder outside, a second name of an outside file, a FIFO,
// a socket or a folder, at a table, a memo file, an index, the settings, a counter, a letter, an
// address table (GesellA: what stands at Adressen.dbf decides whether the folder is the address
// folder at all) and a commission table; and at the names in the restore's own set-aside folder
// while it runs. Each run ends (nothing waits on a FIFO), every file outside the office stays as
// it was byte for byte, nothing planted is read into a backup, and the clerk is told in German
// which name was left out or set aside.
//
// Besides: a file whose name differs from a table's only in case, or any other file named like a
// table that reads as none, is named and left out instead of making every backup "beschädigt".

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "backuptest_support.h"
#include "framework/restore/names.h"
#include "main/backup/backuprestore.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/fileio.h"
#include "platform/folder/folder.h"
#include "platform/gui/modalscript.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

enum class Planted { LinkToFile, LinkToFolder, SecondName, Fifo, Socket, Folder };

const char* nameOf(Planted kind) {
    switch (kind) {
        case Planted::LinkToFile:
            return "a link to an outside file";
        case Planted::LinkToFolder:
            return "a link to an outside folder";
        case Planted::SecondName:
            return "a second name of an outside file";
        case Planted::Fifo:
            return "a FIFO";
        case Planted::Socket:
            return "a socket";
        case Planted::Folder:
            return "a folder";
    }
    return "";
}

constexpr Planted kEveryKind[] = {Planted::LinkToFile, Planted::LinkToFolder, Planted::SecondName,
                                  Planted::Fifo,       Planted::Socket,       Planted::Folder};

// Ends the test program when a run waits longer than any of these runs takes.
class Watchdog {
public:
    Watchdog() { ::alarm(120); }
    ~Watchdog() { ::alarm(0); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

class BackupPlanted : public backuptest::Scene {
protected:
    BackupPlanted() {
        buildtest::writeBytes((outside_.path() / "victim.txt").string(), "nicht anfassen");
        buildtest::writeBytes((outside_.path() / "ordner" / "geheim.txt").string(), "geheim");
        prepareWeekdayFolders();
    }

    // The office with every file a backup carries at the names below, backed up clean.
    void writeOffice() {
        writeSmallData();
        buildtest::writeBytes(program("Tarvik.ini"), "[Start]\r\nAndererPfad=Nein\r\n");
        buildtest::writeBytes(program("DokVW.num"), "17");
        buildtest::writeBytes(program("Texte/Kunden/Brief.rtf"), "{\\rtf1 Brief}");
    }

    // Plants the kind at the path (its folder made when missing).
    void plant(Planted kind, const std::string& path) const {
        fs::create_directories(fs::path(path).parent_path());
        std::error_code ec;
        fs::remove_all(path, ec);
        switch (kind) {
            case Planted::LinkToFile:
                fs::create_symlink(outside_.path() / "victim.txt", path);
                break;
            case Planted::LinkToFolder:
                fs::create_directory_symlink(outside_.path() / "ordner", path);
                break;
            case Planted::SecondName:
                fs::create_hard_link(outside_.path() / "victim.txt", path);
                break;
            case Planted::Fifo:
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                break;
            case Planted::Socket: {
                // Bound where the name is short enough for a socket, then moved into place.
                const std::string at = (sockets_.path() / "s").string();
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                ASSERT_GE(fd, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                ASSERT_LT(at.size(), sizeof(address.sun_path));
                at.copy(address.sun_path, at.size());
                ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
                ::close(fd);
                fs::rename(at, path);
                break;
            }
            case Planted::Folder:
                buildtest::writeBytes(path + "/darin.txt", "im Ordner");
                break;
        }
    }

    std::map<std::string, std::string> outsideTree() const {
        return backuptest::treeOf(outside_.path().string());
    }

    // Every entry below the folder that is neither a folder nor a regular file of one name.
    static std::string oddEntriesIn(const std::string& folder) {
        std::string found;
        for (auto it = fs::recursive_directory_iterator(folder);
             it != fs::recursive_directory_iterator(); ++it) {
            const fs::file_status status = it->symlink_status();
            if (fs::is_directory(status)) continue;
            if (!fs::is_regular_file(status) || fs::hard_link_count(it->path()) > 1)
                found += it->path().string() + " ";
        }
        return found;
    }

    // The entries the programs set aside in the folder (its .tarvik-beiseitegelegt), by name.
    std::vector<std::string> setAsideIn(const std::string& folder) const {
        std::vector<std::string> names;
        const fs::path aside = fs::path(folder) / os::kSetAsideFolderName;
        if (!fs::is_directory(fs::symlink_status(aside))) return names;
        for (const auto& entry : fs::directory_iterator(aside))
            names.push_back(entry.path().filename().string());
        return names;
    }

    testsupport::ScratchFolder outside_{"planted-outside"};
    // Short enough for a socket's name, on the disk of the office.
    testsupport::ScratchFolder sockets_{"s"};
};

// Each name a backup reads and a restore writes, planted with each kind: the backup leaves it
// out and names it, the restore sets it aside and names where it went, puts the backup's file in
// its place, and neither touches anything outside.
TEST_F(BackupPlanted, EveryNameEveryKindIsLeftOutOrSetAsideAndNamed) {
    struct Name {
        std::string path;
        bool backedUp;  // the backup reads it (an index it does not)
    };
    writeOffice();
    const std::string contractIndex(schema::declaredTable("Vertrag.dbf").indexes.front().fileName);
    const std::vector<Name> names = {
        {program("Vertrag.dbf"), true},  {program("Schaden.dbt"), true},
        {program(contractIndex), false}, {program("Tarvik.ini"), true},
        {program("DokVW.num"), true},    {program("Texte/Kunden/Brief.rtf"), true},
        {address("GesellA.dbf"), true},  {commission("ProvAbr.dbf"), true},
    };
    ASSERT_TRUE(buildtest::fileThere(program("Schaden.dbt")));
    std::string told;
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder(), &told)) << told;
    const rt::Date monday = rt::today();
    const std::map<std::string, std::string> outside = outsideTree();
    for (const Name& name : names) {
        for (const Planted kind : kEveryKind) {
            SCOPED_TRACE(name.path + ": " + nameOf(kind));
            const Watchdog watchdog;
            writeOffice();
            plant(kind, name.path);
            // A folder among the letters is a folder of letters, which the backup carries.
            const bool letters = name.path.find("/Texte/") != std::string::npos;
            if (name.backedUp && !(letters && kind == Planted::Folder)) {
                setToday(2024, 3, 12);
                std::vector<std::string> notCarried;
                ASSERT_TRUE(
                    schema::DATENBACKUP(ctx(), &main_, log(), backupFolder(), &told, &notCarried))
                    << told;
                EXPECT_THAT(told, testing::HasSubstr("Datei: " + name.path + "\r\n"));
                EXPECT_THAT(told, testing::HasSubstr("nicht gesichert"));
                EXPECT_EQ(oddEntriesIn(weekday("2Dienstag")), "");
                EXPECT_EQ(backuptest::treeChanges(outside, outsideTree()), "");
                setToday(2024, 3, 11);
            }
            ASSERT_TRUE(schema::DATENRESTORE(ctx(), &main_, log(), backupFolder(), monday, &told))
                << told;
            EXPECT_THAT(told, testing::HasSubstr(name.path));
            EXPECT_THAT(told, testing::HasSubstr("beiseitegelegt nach"));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name.path)));
            EXPECT_EQ(fs::hard_link_count(name.path), 1u);
            EXPECT_THAT(setAsideIn(fs::path(name.path).parent_path().string()),
                        testing::Contains(fs::path(name.path).filename().string()));
            EXPECT_EQ(backuptest::treeChanges(outside, outsideTree()), "");
            fs::remove_all(fs::path(name.path).parent_path() / os::kSetAsideFolderName);
        }
    }
}

// Something put at a name in the restore's own set-aside folder while the restore runs (the
// kept table's or the undo list's): it goes into the folder's set-aside folder, named, and the
// restore goes on and succeeds; nothing outside changes.
TEST_F(BackupPlanted, ATakenNameInTheRestoresOwnFolderIsSetAsideAndTheRestoreGoesOn) {
    writeOffice();
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    const std::map<std::string, std::string> outside = outsideTree();
    // Plants when the first staged table goes to its work name: the set-aside folder is made.
    struct Planting final : dbf::FileSystem {
        dbf::FileSystem& real = dbf::realFileSystem();
        std::function<void()> atFirstWorkName;
        std::unique_ptr<dbf::File> open(const std::string& p, dbf::OpenMode m) override {
            return real.open(p, m);
        }
        bool exists(const std::string& p) override { return real.exists(p); }
        void remove(const std::string& p) override { real.remove(p); }
        void rename(const std::string& a, const std::string& b) override { real.rename(a, b); }
        void renameIn(const os::Folder& ff, std::string_view f, const os::Folder& tf,
                      std::string_view t) override {
            if (atFirstWorkName && t.ends_with(".tmp")) {
                atFirstWorkName();
                atFirstWorkName = nullptr;
            }
            real.renameIn(ff, f, tf, t);
        }
        void syncFolder(const std::string& f) override { real.syncFolder(f); }
        std::string resolve(const std::string& p) override { return real.resolve(p); }
    };
    const std::string aside = program(std::string(fw::kRestoreSetAsideFolder));
    for (const std::string& name :
         {std::string("Vertrag.dbf"), std::string(fw::kRestoreUndoListName)}) {
        const std::string planted = (fs::path(aside) / name).string();
        for (const Planted kind : kEveryKind) {
            SCOPED_TRACE(name + ": " + nameOf(kind));
            const Watchdog watchdog;
            Planting planting;
            planting.atFirstWorkName = [&] { plant(kind, planted); };
            ctx().data.fileSystem = &planting;
            std::string told;
            const bool restored =
                schema::DATENRESTORE(ctx(), &main_, log(), backupFolder(), rt::today(), &told);
            ctx().data.fileSystem = nullptr;
            ASSERT_TRUE(restored) << told;
            EXPECT_THAT(told, testing::HasSubstr("Datei: " + planted + "\r\n"));
            EXPECT_THAT(told, testing::HasSubstr("im eigenen Ordner der Datenwiederherstellung"));
            EXPECT_THAT(setAsideIn(programFolder()), testing::Contains(name));
            EXPECT_FALSE(fs::exists(fs::symlink_status(aside)));
            EXPECT_EQ(backuptest::treeChanges(outside, outsideTree()), "");
            fs::remove_all(program(std::string(os::kSetAsideFolderName)));
        }
    }
}

// Links to the outside at the names in the set-aside and kept folders where a restore moves what
// it finds, before it runs: what it moves goes under a free name beside them, the restore
// succeeds, and nothing outside changes; the next restore succeeds too.
TEST_F(BackupPlanted, LinksInTheSetAsideAndKeptFoldersBlockNoRestore) {
    writeOffice();
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    for (const std::string& folder :
         {std::string(os::kSetAsideFolderName), std::string(fw::kRestoreKeptFolder)})
        for (const char* name : {"Vertrag.dbf", "Datenwiederherstellung", "Tarvik.ini"})
            plant(Planted::LinkToFile, program(folder + "/" + name));
    const std::map<std::string, std::string> outside = outsideTree();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const Watchdog watchdog;
        plant(Planted::LinkToFolder, program("Vertrag.dbf"));
        std::string told;
        ASSERT_TRUE(schema::DATENRESTORE(ctx(), &main_, log(), backupFolder(), rt::today(), &told))
            << told;
        EXPECT_THAT(told, testing::HasSubstr("Datei: " + program("Vertrag.dbf") + "\r\n"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(program("Vertrag.dbf"))));
        EXPECT_EQ(backuptest::treeChanges(outside, outsideTree()), "");
    }
}

// A file named like a table that reads as none: beside the table whose name it shares but for
// the case (in the address folder and in the program folder, where that table is not kept), or
// under a name no table has. The backup names it and leaves it out, and is no "beschädigt" one;
// a readable stray of another structure is carried as a file of its own and comes back so.
TEST_F(BackupPlanted, AStrayTableIsNamedAndLeftOutInsteadOfSpoilingEveryBackup) {
    writeOffice();
    const std::vector<std::string> junk = {address("ADRESSEN.DBF"), program("ADRESSEN.DBF"),
                                           program("Notiz.dbf")};
    for (const std::string& path : junk) buildtest::writeBytes(path, "kein Tabellenkopf");
    // Written elsewhere: the table engine would write the contracts for a name in another case.
    const std::string written = (outside_.path() / "Anders.dbf").string();
    buildtest::writeTable(written, {{"ANDERS", 'C', 10, 0}}, {{{{"ANDERS", "eigene"}}}});
    fs::copy_file(written, program("VERTRAG.DBF"));
    std::string told;
    std::vector<std::string> notCarried;
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder(), &told, &notCarried))
        << told;
    ASSERT_EQ(notCarried.size(), junk.size()) << told;
    for (const std::string& path : junk)
        EXPECT_THAT(told, testing::HasSubstr("Datei: " + path + "\r\n"));
    EXPECT_THAT(told, testing::HasSubstr("nur in der Groß- und Kleinschreibung"));
    EXPECT_THAT(told, testing::Not(testing::HasSubstr("VERTRAG.DBF")));
    EXPECT_THAT(told, testing::Not(testing::HasSubstr("beschädigt")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(weekday("1Montag", "Adressdaten/ADRESSEN.DBF"))));
    EXPECT_EQ(backuptest::rawBytes(weekday("1Montag", "VERTRAG.DBF")),
              backuptest::rawBytes(program("VERTRAG.DBF")));

    const std::string stray = backuptest::rawBytes(program("VERTRAG.DBF"));
    fs::remove(program("VERTRAG.DBF"));
    ASSERT_TRUE(schema::DATENRESTORE(ctx(), &main_, log(), backupFolder(), rt::today(), &told))
        << told;
    EXPECT_EQ(backuptest::rawBytes(program("VERTRAG.DBF")), stray);
}

}  // namespace
