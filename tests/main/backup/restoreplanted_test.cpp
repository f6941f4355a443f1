// Backup and restore with somebody else at work in the office's folders and in the backup's: a
// symbolic link put at every name a run makes or renames into place, a folder of the restore
// exchanged for a link at any of its acts, a kept folder that is a plain file, and two names that
// differ only in case. No file outside the office changes, no file of the office becomes a link,
// nothing of either name is lost, and the next restore works.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "backuptest_support.h"
#include "framework/restore/check.h"
#include "framework/restore/finish.h"
#include "framework/restore/lines.h"
#include "framework/restore/names.h"
#include "main/backup/backuplog.h"
#include "main/backup/backuprestore.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/folder/folder.h"
#include "platform/gui/modalscript.h"
#include "tests/support/scratchfolder.h"

// Somebody putting a link at the name a live file is kept under in the restore's own set-aside
// folder, just after what stood there was set aside: while armed, each second name made at that
// name finds a link standing there first. (No file system of the table engine sees that act: it
// goes through the folder's descriptor, so the system's own call is where the link is put.)
namespace replant {
std::atomic<int> times{0};
std::string keptName;
std::string leadsTo;
}  // namespace replant

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    using Real = int (*)(int, const char*, int, const char*, int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "linkat"));
    if (replant::times.load() > 0 && replant::keptName == to) {
        char folder[PATH_MAX] = {};
        const std::string fd = "/proc/self/fd/" + std::to_string(toFolder);
        const ssize_t n = ::readlink(fd.c_str(), folder, sizeof folder - 1);
        if (n > 0 && std::string(folder, std::size_t(n)).ends_with(fw::kRestoreSetAsideFolder) &&
            replant::times.fetch_sub(1) > 0)
            ::symlinkat(replant::leadsTo.c_str(), toFolder, to);
    }
    return real(fromFolder, from, toFolder, to, flags);
}

namespace {

namespace fs = std::filesystem;

std::string plantedBytes(const fs::path& file) {
    return backuptest::rawBytes(file.string());
}

// The table engine's file system with a planter at work: before every file a run makes (opened
// to be made) or renames into place, a symbolic link to a file outside stands at its name; at
// the act numbered exchangeAt (0: none), each of the restore's own folders beside the act and
// above it has also been exchanged for a link to a folder outside, the real one moved beside it.
class Planter final : public dbf::FileSystem {
public:
    Planter(fs::path victim, fs::path outside, int exchangeAt = 0)
        : victim_(std::move(victim)), outside_(std::move(outside)), exchangeAt_(exchangeAt) {}

    int acts() const { return acts_; }

    std::unique_ptr<dbf::File> open(const std::string& path, dbf::OpenMode mode) override {
        if (makes(mode)) act(path);
        return real_.open(path, mode);
    }
    std::unique_ptr<dbf::File> openIn(const os::Folder& folder, std::string_view name,
                                      dbf::OpenMode mode) override {
        if (makes(mode)) act(folder.pathOf(name));
        return real_.openIn(folder, name, mode);
    }
    bool exists(const std::string& path) override { return real_.exists(path); }
    void remove(const std::string& path) override { real_.remove(path); }
    void rename(const std::string& from, const std::string& to) override {
        act(to);
        real_.rename(from, to);
    }
    void renameIn(const os::Folder& fromFolder, std::string_view from, const os::Folder& toFolder,
                  std::string_view to) override {
        act(toFolder.pathOf(to));
        real_.renameIn(fromFolder, from, toFolder, to);
    }
    void syncFolder(const std::string& folder) override { real_.syncFolder(folder); }
    void syncFolderIn(const os::Folder& folder) override { real_.syncFolderIn(folder); }
    std::string resolve(const std::string& path) override { return real_.resolve(path); }

private:
    static bool makes(dbf::OpenMode mode) {
        return mode == dbf::OpenMode::Create || mode == dbf::OpenMode::OpenOrCreate;
    }

    void act(const std::string& path) {
        const fs::path target(path);
        std::error_code ec;
        // Planted once at each name of the office (never through a link the planter put there).
        const bool office =
            !fs::weakly_canonical(target.parent_path(), ec).string().starts_with(outside_.string());
        if (office && planted_.insert(path).second && !fs::exists(fs::symlink_status(target, ec)))
            fs::create_symlink(victim_, target, ec);
        if (++acts_ != exchangeAt_) return;
        for (const fs::path& folder : {target.parent_path(), target.parent_path().parent_path()}) {
            for (const std::string_view own :
                 {fw::kRestoreStagingFolder, fw::kRestoreSetAsideFolder, fw::kRestoreKeptFolder}) {
                const fs::path real = folder / own;
                if (!fs::is_directory(fs::symlink_status(real, ec))) continue;
                fs::rename(real, folder / (".weg-" + std::to_string(acts_) + std::string(own)), ec);
                fs::create_directory_symlink(outside_, real, ec);
            }
        }
    }

    dbf::FileSystem& real_ = dbf::realFileSystem();
    fs::path victim_;
    fs::path outside_;
    int exchangeAt_;
    int acts_ = 0;
    std::set<std::string> planted_;
};

class RestorePlanted : public backuptest::Scene {
protected:
    RestorePlanted() {
        buildtest::writeBytes((outside_.path() / "victim.txt").string(), "nicht anfassen");
        buildtest::writeBytes((outside_.path() / "Vertrag.dbf").string(), "nicht anfassen");
        writeSmallData();
        buildtest::writeBytes(program("Texte/Kunden/Brief.rtf"), "{\\rtf1 gesichert}");
        prepareWeekdayFolders();
    }

    // The files outside the office, as they are now (a link as where it leads).
    std::map<std::string, std::string> outside() const {
        std::map<std::string, std::string> tree;
        for (auto it = fs::recursive_directory_iterator(outside_.path());
             it != fs::recursive_directory_iterator(); ++it) {
            const std::string relative = it->path().lexically_relative(outside_.path()).string();
            tree[relative] = it->is_symlink() ? "-> " + fs::read_symlink(it->path()).string()
                                              : plantedBytes(it->path());
        }
        return tree;
    }

    // Every entry below the folder that is no hidden one (nor lies in one) and is a link.
    static std::string linksIn(const std::string& folder) {
        std::string found;
        for (auto it = fs::recursive_directory_iterator(folder);
             it != fs::recursive_directory_iterator(); ++it) {
            if (it->path().filename().string().front() == '.') {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_symlink()) found += it->path().string() + " ";
        }
        return found;
    }

    void changeLiveData() {
        writeDeclared(program("Vertrag.dbf"), {{{{"Verssparte", "neu"}}}});
        writeDeclared(address("Adressen.dbf"), {{{{"Nname", "Meier"}}}});
        buildtest::writeBytes(program("Texte/Kunden/Brief.rtf"), "{\\rtf1 live}");
    }

    bool restore(std::string* told = nullptr) {
        return schema::DATENRESTORE(ctx(), &main_, log(), backupFolder(), rt::today(), told);
    }

    // Removes what the planter and the runs left in the office's hidden folders.
    void clearHidden() {
        for (const std::string& folder :
             {programFolder(), programFolder() + "/Prov", programFolder() + "/Orvath",
              programFolder() + "/Texte/Kunden"})
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().front() == '.') fs::remove_all(entry.path());
    }

    const fs::path victim() const { return outside_.path() / "victim.txt"; }

    testsupport::ScratchFolder outside_{"planted-outside"};
};

// A link at every name a backup and a restore make or rename into place, the scratch name of
// each copy and every work name of the tables included: each is set aside or replaced as itself,
// both runs succeed, the restore brings back what the backup holds, no file of the office or of
// the backup is a link, and the file outside is as before.
TEST_F(RestorePlanted, ALinkAtEveryNameARunWritesIsNeverWrittenThrough) {
    const std::map<std::string, std::string> before = outside();
    Planter planter(victim(), outside_.path());
    ctx().data.fileSystem = &planter;
    std::string why;
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder(), &why)) << why;
    const std::map<std::string, std::string> backedUp = tableFiles();
    changeLiveData();
    ASSERT_TRUE(restore(&why)) << why;
    ctx().data.fileSystem = nullptr;
    EXPECT_GT(planter.acts(), 20);
    EXPECT_EQ(differences(tableFiles(), backedUp), "");
    EXPECT_EQ(backuptest::rawBytes(program("Texte/Kunden/Brief.rtf")), "{\\rtf1 gesichert}");
    EXPECT_EQ(linksIn(programFolder()), "");
    EXPECT_EQ(linksIn(weekday("1Montag")), "");
    EXPECT_EQ(backuptest::treeChanges(before, outside()), "");
}

// The restore's own folders exchanged for links to a folder outside at any one of its acts:
// whether it then succeeds or refuses, the file outside stays as it was, no file of the office
// is a link, and the tables are the live ones or the restored ones, whole.
TEST_F(RestorePlanted, AFolderOfTheRestoreExchangedAtAnyActLeadsNothingOutside) {
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    const std::map<std::string, std::string> backedUp = tableFiles();
    const std::map<std::string, std::string> before = outside();
    int acts = 0;
    {
        changeLiveData();
        Planter counting(victim(), outside_.path());
        ctx().data.fileSystem = &counting;
        ASSERT_TRUE(restore());
        ctx().data.fileSystem = nullptr;
        acts = counting.acts();
    }
    int refused = 0;
    // A dozen acts spread over the run: the copies, the tables' work names, the renames into
    // place and the index run.
    const int stride = std::max(1, acts / 12);
    for (int at = 2; at <= acts; at += stride) {
        SCOPED_TRACE("exchanged at act " + std::to_string(at));
        clearHidden();
        changeLiveData();
        const std::map<std::string, std::string> live = tableFiles();
        Planter planter(victim(), outside_.path(), at);
        ctx().data.fileSystem = &planter;
        gui::test::ModalScript anyBox;
        for (int box = 0; box < 3; ++box) anyBox.expectBox(gui::BoxAnswer::Ok);
        std::string why;
        const bool restored = restore(&why);
        ctx().data.fileSystem = nullptr;
        refused += restored ? 0 : 1;
        const std::map<std::string, std::string> now = tableFiles();
        EXPECT_TRUE(differences(now, live).empty() || differences(now, backedUp).empty())
            << "a mix: " << differences(now, backedUp) << "\n"
            << why;
        EXPECT_EQ(linksIn(programFolder()), "");
        ASSERT_EQ(backuptest::treeChanges(before, outside()), "");
        while (anyBox.pending() > 0) anyBox.messageBox(nullptr, {});
    }
    EXPECT_GT(refused, 0);
}

// A list found in the folder whose kept folder is a plain file: the restore moves the file out of
// the way, carries the list out, says so in one box, and works; the next restore shows nothing.
TEST_F(RestorePlanted, AKeptFolderThatIsAFileIsSetAsideOnceAndTheRestoreWorks) {
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    changeLiveData();
    buildtest::writeBytes(program("Notiz.txt"), "Notiz");
    buildtest::writeBytes(program(std::string(fw::kRestoreKeptFolder)), "steht im Weg");
    const fs::path list =
        fs::path(programFolder()) / fw::kRestoreSetAsideFolder / fw::kRestoreUndoListName;
    struct stat info {};
    ASSERT_EQ(::lstat(program("Notiz.txt").c_str(), &info), 0);
    buildtest::writeBytes(
        list.string(), fw::restorelines::header(fw::restorelines::kUndoKind, programFolder()) +
                           fw::restorelines::line('N', {"Notiz.txt", std::to_string(info.st_ino)}));
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Notiz.txt wurde beiseitegelegt als");
        std::string why;
        ASSERT_TRUE(restore(&why)) << why;
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_THAT(script.shown()[0].text, testing::HasSubstr("Auf ihr Wort"));
    }
    EXPECT_EQ(backuptest::rawBytes(program(std::string(fw::kRestoreKeptFolder) + "/Notiz.txt")),
              "Notiz");
    EXPECT_EQ(backuptest::rawBytes(program(std::string(os::kSetAsideFolderName) + "/" +
                                           std::string(fw::kRestoreKeptFolder))),
              "steht im Weg");
    gui::test::ModalScript quiet;
    EXPECT_TRUE(restore());
}

// A forged list naming forty files, and the kept folder exchanged for a link to a folder outside
// before every file the start moves: the start moves each into the folder it held open, never
// outside, and says that it did so on the list's word.
TEST_F(RestorePlanted, TheStartMovesNothingThroughAnExchangedKeptFolder) {
    std::string lines = fw::restorelines::header(fw::restorelines::kUndoKind, programFolder());
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Brief-" + std::to_string(i) + ".txt";
        buildtest::writeBytes(program(name), "Brief " + std::to_string(i));
        buildtest::writeBytes((outside_.path() / name).string(), "draußen");
        struct stat info {};
        ASSERT_EQ(::lstat(program(name).c_str(), &info), 0);
        lines += fw::restorelines::line('N', {name, std::to_string(info.st_ino)});
    }
    buildtest::writeBytes(
        (fs::path(programFolder()) / fw::kRestoreSetAsideFolder / fw::kRestoreUndoListName)
            .string(),
        lines);
    fs::create_directories(program(std::string(fw::kRestoreKeptFolder)));
    const std::map<std::string, std::string> before = outside();
    std::vector<gui::ShownModal> shown;
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Brief-39.txt wurde beiseitegelegt als");
        Planter planter(victim(), outside_.path());
        int act = 0;
        // Every rename exchanges the kept folder anew.
        struct Exchanging : dbf::FileSystem {
            Planter& inner;
            std::string folder;
            fs::path outside;
            int& acts;
            Exchanging(Planter& i, std::string f, fs::path o, int& a)
                : inner(i), folder(std::move(f)), outside(std::move(o)), acts(a) {}
            std::unique_ptr<dbf::File> open(const std::string& p, dbf::OpenMode m) override {
                return inner.open(p, m);
            }
            bool exists(const std::string& p) override { return inner.exists(p); }
            void remove(const std::string& p) override { inner.remove(p); }
            void rename(const std::string& a, const std::string& b) override { inner.rename(a, b); }
            void renameIn(const os::Folder& ff, std::string_view f, const os::Folder& tf,
                          std::string_view t) override {
                const fs::path kept = fs::path(folder) / fw::kRestoreKeptFolder;
                std::error_code ec;
                fs::rename(kept, fs::path(folder) / (".weg-" + std::to_string(++acts)), ec);
                fs::create_directory_symlink(outside, kept, ec);
                inner.renameIn(ff, f, tf, t);
            }
            void syncFolder(const std::string& f) override { inner.syncFolder(f); }
            std::string resolve(const std::string& p) override { return inner.resolve(p); }
        } exchanging(planter, programFolder(), outside_.path(), act);
        fw::LeftRestore(exchanging, ctx().office(), nullptr).finish(nullptr);
        shown = script.shown();
        EXPECT_EQ(act, 40);
    }
    EXPECT_EQ(backuptest::treeChanges(before, outside()), "");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0].text, testing::HasSubstr("Auf ihr Wort"));
    EXPECT_EQ(shown[0].items.size(), 40u);
    // Each letter lies in the office, in a folder the start held, byte for byte.
    std::map<std::string, int> found;
    for (const auto& entry : fs::recursive_directory_iterator(programFolder()))
        if (entry.is_regular_file() && entry.path().filename().string().starts_with("Brief-"))
            ++found[plantedBytes(entry.path())];
    for (int i = 0; i < 40; ++i) EXPECT_EQ(found["Brief " + std::to_string(i)], 1) << i;
}

// Two letters whose names differ only in case, and two address tables so: the backup carries
// four files and the restore brings back four, each with its own bytes. A name the backup's disk
// could not keep apart is named, and the backup is then not called successful, in the box nor in
// the status list.
TEST_F(RestorePlanted, TwoNamesThatDifferInCaseAreBackedUpAndRestoredAsTwo) {
    buildtest::writeBytes(program("Texte/Kunden/Brief.RTF"), "{\\rtf1 an Meier}");
    buildtest::writeBytes(program("Texte/Kunden/brief.rtf"), "{\\rtf1 an Schulz}");
    fs::copy_file(address("Adressen.dbf"), address("ADRESSEN.DBF"));
    {
        dbf::DbServer upper;
        ASSERT_TRUE(upper.open(address("ADRESSEN.DBF"), false));
        ASSERT_TRUE(upper.append());
        upper.fieldPut("Nname", rt::Value(std::string("Schulz")));
        ASSERT_TRUE(upper.close());
    }
    const std::map<std::string, std::string> backedUp = tableFiles();
    std::string told;
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder(), &told)) << told;
    EXPECT_EQ(told, "");
    EXPECT_EQ(backuptest::rawBytes(weekday("1Montag", "Texte/Kunden/Brief.RTF")),
              "{\\rtf1 an Meier}");
    EXPECT_EQ(backuptest::rawBytes(weekday("1Montag", "Texte/Kunden/brief.rtf")),
              "{\\rtf1 an Schulz}");
    EXPECT_EQ(backuptest::rawBytes(weekday("1Montag", "Adressdaten/ADRESSEN.DBF")),
              backuptest::rawBytes(address("ADRESSEN.DBF")));

    fs::remove(program("Texte/Kunden/brief.rtf"));
    buildtest::writeBytes(program("Texte/Kunden/Brief.RTF"), "{\\rtf1 geändert}");
    fs::remove(address("ADRESSEN.DBF"));
    ASSERT_TRUE(restore(&told)) << told;
    EXPECT_EQ(backuptest::rawBytes(program("Texte/Kunden/Brief.RTF")), "{\\rtf1 an Meier}");
    EXPECT_EQ(backuptest::rawBytes(program("Texte/Kunden/brief.rtf")), "{\\rtf1 an Schulz}");
    EXPECT_EQ(differences(tableFiles(), backedUp), "");

    // A disk that does not tell case apart: the second name stands already when it is written.
    struct CaseBlind : dbf::FileSystem {
        dbf::FileSystem& real = dbf::realFileSystem();
        std::unique_ptr<dbf::File> open(const std::string& p, dbf::OpenMode m) override {
            return real.open(p, m);
        }
        std::unique_ptr<dbf::File> openIn(const os::Folder& f, std::string_view n,
                                          dbf::OpenMode m) override {
            if (f.path().ends_with("Texte/Kunden") && !f.entry("brief.rtf"))
                buildtest::writeBytes(f.pathOf("brief.rtf"), "{\\rtf1 an Meier}");
            return real.openIn(f, n, m);
        }
        bool exists(const std::string& p) override { return real.exists(p); }
        void remove(const std::string& p) override { real.remove(p); }
        void rename(const std::string& a, const std::string& b) override { real.rename(a, b); }
        void syncFolder(const std::string& f) override { real.syncFolder(f); }
        std::string resolve(const std::string& p) override { return real.resolve(p); }
    } blind;
    setToday(2024, 3, 12);
    ctx().data.fileSystem = &blind;
    std::vector<std::string> notCarried;
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder(), &told, &notCarried));
    ctx().data.fileSystem = nullptr;
    ASSERT_EQ(notCarried.size(), 1u);
    EXPECT_THAT(notCarried[0], testing::HasSubstr("Texte/Kunden/brief.rtf"));
    EXPECT_THAT(told, testing::HasSubstr("Diese Dateien wurden nicht gesichert"));
    EXPECT_THAT(logRecords().back(),
                testing::HasSubstr(std::string(schema::detail::kBackupLogIncomplete)));
}

// A link put at the name the live address table is kept under in the restore's own set-aside
// folder, again after what stood there was set aside: put there once, it goes aside too, named,
// and the restore works; put there again and again, the restore stops, naming that name in its
// own folder (once it named the live Adressen.dbf, which nothing was wrong with), and the data
// are as before. Nothing outside changes, nothing of the office becomes a link.
TEST_F(RestorePlanted, ALinkPutAgainAtAKeptNameIsSetAsideOrNamedNeverTheLiveFile) {
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    const std::map<std::string, std::string> backedUp = tableFiles();
    const std::map<std::string, std::string> before = outside();
    const std::string kept = address(std::string(fw::kRestoreSetAsideFolder) + "/Adressen.dbf");
    struct Case {
        const char* what;
        int times;
        bool restored;
    };
    for (const Case& c : {Case{"once", 1, true}, Case{"again and again", 1000, false}}) {
        SCOPED_TRACE(c.what);
        clearHidden();
        changeLiveData();
        const std::map<std::string, std::string> live = tableFiles();
        replant::keptName = "Adressen.dbf";
        replant::leadsTo = victim().string();
        replant::times = c.times;
        std::string told;
        const bool restored = restore(&told);
        replant::times = 0;
        EXPECT_EQ(restored, c.restored) << told;
        EXPECT_THAT(told, testing::HasSubstr(kept));
        if (c.restored) {
            EXPECT_THAT(told, testing::HasSubstr("symbolische Verknüpfung im eigenen Ordner"));
            EXPECT_EQ(differences(tableFiles(), backedUp), "");
        } else {
            EXPECT_THAT(told, testing::HasSubstr("im eigenen Ordner der Datenwiederherstellung, "
                                                 "stand etwas"));
            EXPECT_THAT(told, testing::Not(testing::HasSubstr("Datei: " + address("Adressen.dbf") +
                                                              "\r\n")));
            EXPECT_EQ(differences(tableFiles(), live), "");
        }
        EXPECT_EQ(linksIn(programFolder()), "");
        EXPECT_EQ(backuptest::treeChanges(before, outside()), "");
    }
}

// A link where a folder of the data belongs (the texts folder, a folder below it): the restore
// refuses before anything is replaced and names the link, no longer only that the folder "cannot
// be written".
TEST_F(RestorePlanted, ALinkWhereAFolderOfTheDataBelongsIsNamedAsSuch) {
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    testsupport::ScratchFolder elsewhere("texte-woanders");
    fs::create_directories(elsewhere.path() / "Texte" / "Kunden");
    const std::map<std::string, std::string> before = backuptest::treeOf(elsewhere.string());
    for (const char* folder : {"Texte", "Texte/Kunden"}) {
        SCOPED_TRACE(folder);
        changeLiveData();
        const fs::path real = fs::path(program(folder)).parent_path() / ".echt";
        fs::rename(program(folder), real);
        fs::create_directory_symlink(elsewhere.path() / folder, program(folder));
        const std::map<std::string, std::string> live = tableFiles();
        std::string told;
        EXPECT_FALSE(restore(&told));
        EXPECT_THAT(told, testing::HasSubstr(program(folder)));
        EXPECT_THAT(told, testing::HasSubstr("symbolische Verknüpfung"));
        EXPECT_THAT(told, testing::Not(testing::HasSubstr("kann nicht beschrieben werden")));
        EXPECT_EQ(differences(tableFiles(), live), "");
        EXPECT_EQ(backuptest::treeChanges(before, backuptest::treeOf(elsewhere.string())), "");
        fs::remove(program(folder));
        fs::rename(real, program(folder));
    }
}

}  // namespace
