// The journal of a restore beside another process: while one workstation restores, the start of
// the program on another finds its journal locked and touches nothing of it; once that restore
// has died, the next start clears what it left. The stored form keeps every name whole, and the
// start's index run names an index it cannot build instead of stopping.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "framework/maintables.h"
#include "framework/restore/finish.h"
#include "framework/restore/journal.h"
#include "framework/restore/lines.h"
#include "framework/restore/undo.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablecheck.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/error.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

TEST(RestoreJournal, AStartLeavesARunningRestoreAloneAndClearsADeadOne) {
    const testsupport::ScratchFolder folder("journal");
    const fs::path staging = folder.path() / fw::kRestoreStagingFolder;
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t restoring = ::fork();
    ASSERT_GE(restoring, 0);
    if (restoring == 0) {
        // A restore at work: its journal names the folder, whose staging folder it has made.
        const auto journal = fw::RestoreJournal::take(
            dbf::realFileSystem(), fw::officeFoldersWith(folder.string(), ""), true);
        if (!journal) ::_exit(2);
        journal->begin();
        journal->area(folder.string());
        fs::create_directory(staging);
        char go = 'r';
        if (::write(ready[1], &go, 1) != 1 || ::read(release[0], &go, 1) != 1) ::_exit(3);
        ::_exit(9);  // killed: the journal stays
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);

    gui::test::ModalScript quiet;
    EXPECT_TRUE(fw::finishInterruptedRestoreAtStart(fw::officeFoldersWith(folder.string(), "")));
    EXPECT_TRUE(fs::exists(staging)) << "the running restore's work went";
    bool busy = false;
    EXPECT_EQ(fw::RestoreJournal::take(dbf::realFileSystem(),
                                       fw::officeFoldersWith(folder.string(), ""), false, &busy),
              nullptr);
    EXPECT_TRUE(busy);

    const char go = 'g';
    ASSERT_EQ(::write(release[1], &go, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(restoring, &status, 0), restoring);
    EXPECT_EQ(WEXITSTATUS(status), 9);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);

    EXPECT_TRUE(fw::finishInterruptedRestoreAtStart(fw::officeFoldersWith(folder.string(), "")));
    // The dead restore's own folders go with its journal: nothing of it stays behind.
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_FALSE(fs::exists(folder.path() / fw::kRestoreSetAsideFolder));
    EXPECT_FALSE(fs::exists(folder.path() / fw::kRestoreJournalName));
}

}  // namespace

namespace {

std::string journalBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeJournalText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A table in its declared structure with two records.
void writeDeclaredTable(const fs::path& path, const schema::TableDecl& declared) {
    std::vector<dbf::FieldSpec> specs;
    for (const schema::FieldDecl& f : declared.fields)
        specs.push_back({std::string(f.name), f.type, static_cast<std::uint16_t>(f.len),
                         static_cast<std::uint8_t>(f.dec)});
    ASSERT_TRUE(dbf::DbServer::create(path.string(), specs));
    dbf::DbServer table;
    ASSERT_TRUE(table.open(path.string(), false));
    for (const char* name : {"Zweite", "Erste"}) {
        ASSERT_TRUE(table.append());
        for (const schema::FieldDecl& f : declared.fields)
            if (f.type == 'C') table.fieldPut(f.name, rt::Value(rt::left(name, long(f.len))));
    }
    ASSERT_TRUE(table.close());
}

TEST(RestoreLines, EveryByteOfANameComesBackAndNothingElseIsReadAsAField) {
    std::string every;
    for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
    const std::string stored = fw::restorelines::escape(every);
    for (const char c : stored) EXPECT_FALSE(c == '\t' || c == '\n' || c == '\r') << int(c);
    EXPECT_EQ(fw::restorelines::unescape(stored), every);
    // What escape() never writes is none of ours.
    for (const char* foreign :
         {"a\tb", "a\x01", "a\\", "a\\q", "a\\x4", "a\\x41", "a\\x0a", "a\\x00.dbf"})
        EXPECT_EQ(fw::restorelines::unescape(foreign), std::nullopt) << foreign;
}

// A killed restore whose lists name files with line ends, tabs and control characters: no name
// became a line of its own, and since the restore writes no such name, the start follows
// neither list: both go aside, named, and every file stays where it was.
TEST(RestoreJournal, NamesWithLineEndsAndTabsNeitherEndALineNorAreFollowed) {
    const testsupport::ScratchFolder folder("journal-names");
    const fs::path& program = folder.path();
    const std::string customers = "Kunden-Bestand";
    writeJournalText(program / "Adressen.dbf", customers);
    const fs::path work = program / "Evil\nW\tAdressen.dbf\n.dbf.0.tmp";
    const fs::path added = program / "Neu\tN\tAdressen.dbf\r\x01.txt";
    const fs::path live = program / "Brief\n K\t.rtf";
    const fs::path aside = program / fw::kRestoreSetAsideFolder;
    writeJournalText(live, "neu");
    writeJournalText(aside / live.filename(), "alt");
    writeJournalText(program / fw::kRestoreStagingFolder / "staged.txt", "gesichert");
    {
        const auto journal = fw::RestoreJournal::take(
            dbf::realFileSystem(), fw::officeFoldersWith(program.string(), ""), true);
        ASSERT_NE(journal, nullptr);
        journal->begin();
        journal->area(program.string());
        journal->workFile(work.string());
        writeJournalText(work, "Arbeitsdatei");
        fw::RestoreUndoList undo;
        undo.kept((aside / live.filename()).string(), live.string());
        undo.added(added.string(), (program / fw::kRestoreStagingFolder / "staged.txt").string());
        undo.write(dbf::realFileSystem(),
                   fw::OfficeRoots(fw::officeFoldersWith(program.string(), ""), true),
                   {program.string()});
        fs::rename(program / fw::kRestoreStagingFolder / "staged.txt", added);
        // Killed here: the journal and the undo list stay.
        const std::string lines = journalBytes(program / fw::kRestoreJournalName);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
        EXPECT_EQ(lines.find("\nW\tAdressen"), std::string::npos);
        const std::string steps = journalBytes(aside / fw::kRestoreUndoListName);
        EXPECT_EQ(std::count(steps.begin(), steps.end(), '\n'), 3);
    }
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Steuerzeichen");
        EXPECT_TRUE(
            fw::finishInterruptedRestoreAtStart(fw::officeFoldersWith(program.string(), "")));
    }
    EXPECT_EQ(journalBytes(work), "Arbeitsdatei");
    EXPECT_EQ(journalBytes(added), "gesichert");
    EXPECT_EQ(journalBytes(live), "neu");
    EXPECT_EQ(journalBytes(program / "Adressen.dbf"), customers);
    EXPECT_FALSE(fs::exists(program / fw::kRestoreJournalName));
    EXPECT_TRUE(fs::exists(program / fw::kIgnoredJournalName));
    EXPECT_TRUE(fs::exists(program / fw::kIgnoredUndoListName));
}

// The index run of a start after a restore: a table that cannot be opened does not stop it and
// brings no technical window; the others are built, the user is told which index was not, and
// the journal goes.
TEST(RestoreJournal, AnIndexTheStartCannotBuildIsNamedAndTheOthersAreBuilt) {
    const testsupport::ScratchFolder folder("journal-index");
    const fs::path& program = folder.path();
    writeDeclaredTable(program / "Vertrag.dbf", schema::declaredTable("Vertrag.dbf"));
    writeJournalText(program / "Adressen.dbf", "kein Tabellenkopf");
    std::vector<fw::RestoredIndex> plan;
    for (const char* name : {"Adressen.dbf", "Vertrag.dbf"})
        for (const schema::IndexDecl& index : schema::declaredTable(name).indexes)
            plan.push_back({(program / name).string(), (program / index.fileName).string(),
                            std::string(index.key)});
    {
        const auto journal = fw::RestoreJournal::take(
            dbf::realFileSystem(), fw::officeFoldersWith(program.string(), ""), true);
        ASSERT_NE(journal, nullptr);
        journal->begin();
        journal->area(program.string());
        journal->plan(plan);
    }
    int errors = 0;
    const rt::ErrorHandler previous = rt::setErrorHandler([&errors](rt::ErrorObject&) {
        ++errors;
        return rt::ErrorAnswer::byDefault();
    });
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Adressnr.ntx der Tabelle Adressen.dbf");
        EXPECT_TRUE(
            fw::finishInterruptedRestoreAtStart(fw::officeFoldersWith(program.string(), "")));
    }
    rt::setErrorHandler(previous);
    EXPECT_EQ(errors, 0) << "the technical window";
    std::vector<std::string> built;
    for (const schema::IndexDecl& index : schema::declaredTable("Vertrag.dbf").indexes)
        built.push_back((program / index.fileName).string());
    EXPECT_EQ(dbf::validateTable((program / "Vertrag.dbf").string(), built),
              std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(program / fw::kRestoreJournalName)) << "tried at every start";
}

}  // namespace

namespace {

// The office of a restore killed while it put its files in place, as the restore saw it: a
// journal in the program folder naming the folder below it that it worked in, and an undo list
// in each folder.
struct KilledRestore {
    fs::path program;

    // The restore adds each of `files` to `folder` (made first) and dies before its commit point.
    void addAndDie(const fw::OfficeFolders& office, const fs::path& folder,
                   const std::vector<std::string>& files) const {
        fs::create_directories(folder / fw::kRestoreSetAsideFolder);
        fs::create_directories(program / fw::kRestoreSetAsideFolder);
        const auto journal = fw::RestoreJournal::take(dbf::realFileSystem(), office, true);
        ASSERT_NE(journal, nullptr);
        journal->begin();
        journal->area(office.program);
        journal->area(folder.string());
        fw::RestoreUndoList undo;
        for (const std::string& name : files) {
            writeJournalText(folder / name, "gesichert");
            undo.added((folder / name).string(), (folder / name).string());
        }
        undo.write(dbf::realFileSystem(), fw::OfficeRoots(office, true),
                   {office.program, folder.string()});
        // Killed here: the journal and the undo lists stay.
    }
};

// The office's address setting differs in letter case from the folder on disk: the restore and
// the next start still agree on the folder, and the start undoes what the restore left there.
TEST(RestoreJournal, AnAddressSettingInAnotherCaseStillFindsTheKilledRestore) {
    const testsupport::ScratchFolder folder("journal-case");
    const fs::path& program = folder.path();
    const fs::path address = program / "Adressdaten";
    writeDeclaredTable(program / "Vertrag.dbf", schema::declaredTable("Vertrag.dbf"));
    fs::create_directories(address);
    writeDeclaredTable(address / "Adressen.dbf", schema::declaredTable("Adressen.dbf"));
    writeJournalText(program / "Tarvik.ini", "[Verzeichnisse]\r\nOrvath=.\\ADRESSDATEN\\\r\n");
    const fw::OfficeFolders office = fw::officeFolders(program.string());
    EXPECT_EQ(office.address, address.string());
    KilledRestore{program}.addAndDie(office, address, {"GesellA.dbf"});
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "GesellA.dbf wurde beiseitegelegt als");
        EXPECT_TRUE(fw::finishInterruptedRestoreAtStart(fw::officeFolders(program.string())));
    }
    EXPECT_FALSE(fs::exists(address / "GesellA.dbf"));
    EXPECT_TRUE(fs::exists(address / fw::kRestoreKeptFolder / "GesellA.dbf"));
    EXPECT_FALSE(fs::exists(program / fw::kRestoreJournalName));
    EXPECT_FALSE(fs::exists(address / fw::kRestoreJournalName));
    EXPECT_FALSE(fs::exists(address / fw::kIgnoredUndoListName));
}

// A restore that put tens of thousands of documents into one folder below the program folder
// writes an undo list of that size there; the next start reads it whole and undoes it.
TEST(RestoreJournal, AGenuineListOfManyDocumentsIsNeverRefusedForItsSize) {
    const testsupport::ScratchFolder folder("journal-many");
    const fs::path& program = folder.path();
    const fs::path scans = program / "Scans" / "2024";
    constexpr int kDocuments = 20000;
    std::vector<std::string> files;
    files.reserve(kDocuments);
    for (int i = 0; i < kDocuments; ++i) files.push_back("Scan-" + std::to_string(i) + ".pdf");
    const fw::OfficeFolders office = fw::officeFoldersWith(program.string(), "");
    KilledRestore{program}.addAndDie(office, scans, files);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Scan-19999.pdf wurde beiseitegelegt als");
        EXPECT_TRUE(fw::finishInterruptedRestoreAtStart(office));
    }
    EXPECT_FALSE(fs::exists(scans / "Scan-0.pdf"));
    EXPECT_TRUE(fs::exists(scans / fw::kRestoreKeptFolder / "Scan-19999.pdf"));
    EXPECT_FALSE(fs::exists(program / fw::kIgnoredJournalName));
    EXPECT_FALSE(fs::exists(scans / fw::kIgnoredUndoListName));
    EXPECT_FALSE(fs::exists(scans / fw::kRestoreJournalName));
}

}  // namespace
