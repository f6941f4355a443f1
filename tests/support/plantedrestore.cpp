// Hand-written journals and undo lists planted in an office, and the run of a start over each.
#include "tests/support/plantedrestore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "framework/commissiontables.h"
#include "framework/maintables.h"
#include "framework/restorecheck.h"
#include "framework/restorejournal.h"
#include "framework/restorelines.h"
#include "framework/restoreundo.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/modalscript.h"

namespace plantedrestore {

namespace {

void plantText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string plantedBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string inodeOf(const fs::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 ? std::to_string(info.st_ino) : std::string("0");
}

// The table in its declared structure with three records, every text field filled.
void writeDeclared(const fs::path& path, const schema::TableDecl& declared) {
    std::vector<dbf::FieldSpec> specs;
    for (const schema::FieldDecl& f : declared.fields)
        specs.push_back({std::string(f.name), f.type, static_cast<std::uint16_t>(f.len),
                         static_cast<std::uint8_t>(f.dec)});
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(dbf::DbServer::create(path.string(), specs));
    dbf::DbServer table;
    ASSERT_TRUE(table.open(path.string(), /*shared=*/false));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(table.append());
        for (const schema::FieldDecl& f : declared.fields)
            if (f.type == 'C' || f.type == 'M')
                table.fieldPut(f.name, rt::Value("live " + std::to_string(i)));
    }
    ASSERT_TRUE(table.close());
}

fs::path sparseOf200Gigabytes(const fs::path& file) {
    fs::create_directories(file.parent_path());
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, 200LL * 1024 * 1024 * 1024), 0);
    ::close(fd);
    return file;
}

std::string lineOf(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields) text += (text.empty() ? "" : "\t") + field;
    return text + "\n";
}

}  // namespace

Office::Office(fs::path program, fs::path outside)
    : program_(std::move(program)), outside_(std::move(outside)) {}

void Office::write() const {
    for (const fs::path& folder : {program_, outside_})
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    writeDeclared(program_ / "Adressen.dbf", schema::declaredTable("Adressen.dbf"));
    writeDeclared(program_ / "Prov" / "ProvGB.dbf", schema::commissionTable("ProvGB.dbf"));
    plantText(outside_ / "victim.txt", "nicht anfassen");
    plantText(outside_ / "victim.dbf.1.tmp", "nicht anfassen");
    plantText(outside_ / "Adressen.dbf.1.tmp", "nicht anfassen");
}

fs::path Office::journal() const {
    return program_ / fw::kRestoreJournalName;
}

fs::path Office::undoList(const fs::path& folder) const {
    return folder / fw::kRestoreSetAsideFolder / "restore.undo";
}

std::string Office::journalHeader() const {
    return fw::restorelines::header(fw::restorelines::kJournalKind, program_.string());
}

std::string Office::undoHeader(const fs::path& folder) const {
    return fw::restorelines::header(fw::restorelines::kUndoKind, folder.string());
}

std::map<std::string, std::string> Office::untouchable() const {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(outside_);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        if (fs::is_symlink(fs::symlink_status(path))) {
            files[path.string()] = "-> " + fs::read_symlink(path).string();
        } else if (fs::is_regular_file(fs::symlink_status(path))) {
            files[path.string()] = plantedBytes(path);
        } else {
            files[path.string()] = "<folder>";
        }
    }
    for (const char* table :
         {"Adressen.dbf", "Adressen.dbt", "Prov/ProvGB.dbf", ".tarvik-restore/keep.txt"}) {
        if (fs::exists(program_ / table))
            files[(program_ / table).string()] = plantedBytes(program_ / table);
    }
    return files;
}

const std::vector<PlantedCase>& plantedCases() {
    static const std::vector<PlantedCase> cases = {
        {"an absolute path out of the data folders",
         [](const Office& o) {
             plantText(o.outside() / "area" / fw::kRestoreStagingFolder / "keep.txt", "bleibt");
             plantText(o.journal(),
                       o.journalHeader() + lineOf({"A", (o.outside() / "area").string()}));
             return o.journal();
         },
         "führt aus den Datenverzeichnissen hinaus"},
        {"a path that leaves by ..",
         [](const Office& o) {
             const std::string out =
                 (o.outside() / "victim.dbf.1.tmp").lexically_relative(o.program()).string();
             plantText(o.journal(), o.journalHeader() + lineOf({"W", out}));
             return o.journal();
         },
         "führt aus den Datenverzeichnissen hinaus"},
        {"a relative name is read in the journal's folder, not in the working folder",
         [](const Office& o) {
             fs::current_path(o.outside());
             plantText(o.journal(), o.journalHeader() + lineOf({"W", "Adressen.dbf.1.tmp"}));
             return o.journal();
         },
         ""},
        {"a work line naming the customer table",
         [](const Office& o) {
             plantText(o.journal(), o.journalHeader() + lineOf({"W", "Adressen.dbf"}) +
                                        lineOf({"W", "Adressen.dbt"}));
             return o.journal();
         },
         "nennt keine Arbeitsdatei"},
        {"the lines of the former form, without a header",
         [](const Office& o) {
             plantText(o.journal(), lineOf({"W", (o.program() / "Adressen.dbf").string()}) +
                                        lineOf({"W", (o.outside() / "victim.txt").string()}));
             return o.journal();
         },
         "stammt nicht von der Datenwiederherstellung dieses Programms"},
        {"the journal is a symbolic link",
         [](const Office& o) {
             fs::create_symlink(o.outside() / "victim.txt", o.journal());
             return o.journal();
         },
         "Sie ist eine symbolische Verknüpfung"},
        {"the journal is a folder",
         [](const Office& o) {
             plantText(o.journal() / "x", "");
             return o.journal();
         },
         "keine gewöhnliche Datei"},
        {"a line's target is a symbolic link",
         [](const Office& o) {
             fs::create_symlink(o.outside() / "victim.txt", o.program() / "Adressen.dbf.7.tmp");
             plantText(o.journal(), o.journalHeader() + lineOf({"W", "Adressen.dbf.7.tmp"}));
             return o.journal();
         },
         "ist eine symbolische Verknüpfung"},
        {"a linked folder on the way",
         [](const Office& o) {
             plantText(o.outside() / "briefe" / "Brief.rtf", "{\\rtf1 nicht anfassen}");
             fs::create_directory_symlink(o.outside() / "briefe", o.program() / "Briefe");
             fs::path list = o.undoList(o.program());
             plantText(list, o.undoHeader(o.program()) +
                                 lineOf({"N", "Briefe/Brief.rtf",
                                         inodeOf(o.outside() / "briefe" / "Brief.rtf")}) +
                                 lineOf({"M", ".tarvik-restore-old/restore.undo"}));
             return list;
         },
         "führt über die symbolische Verknüpfung"},
        {"the set-aside folder is a symbolic link",
         [](const Office& o) {
             plantText(o.outside() / "aside" / "restore.undo",
                       o.undoHeader(o.program()) + lineOf({"N", "Prov/ProvGB.dbf", "1"}) +
                           lineOf({"M", ".tarvik-restore-old/restore.undo"}));
             fs::create_directory_symlink(o.outside() / "aside",
                                          o.program() / fw::kRestoreSetAsideFolder);
             return o.undoList(o.program());
         },
         "führt über die symbolische Verknüpfung"},
        {"a journal copied from another folder",
         [](const Office& o) {
             const fs::path original = o.outside() / "original";
             fs::create_directories(original);
             {
                 const auto journal =
                     fw::RestoreJournal::take(dbf::realFileSystem(), {original.string()}, true);
                 EXPECT_NE(journal, nullptr);
                 journal->begin();
                 journal->area(original.string());
                 journal->workFile((original / "Adressen.dbf.3.tmp").string());
             }
             plantText(original / fw::kRestoreStagingFolder / "keep.txt", "bleibt");
             plantText(o.program() / fw::kRestoreStagingFolder / "keep.txt", "bleibt");
             fs::copy_file(original / fw::kRestoreJournalName, o.journal());
             return o.journal();
         },
         "für einen anderen Ordner geschrieben"},
        {"a sparse journal of 200 GB",
         [](const Office& o) { return sparseOf200Gigabytes(o.journal()); }, "Bytes größer"},
        {"a sparse undo list of 200 GB",
         [](const Office& o) { return sparseOf200Gigabytes(o.undoList(o.program() / "Prov")); },
         "Bytes größer"},
        {"a line with a control character",
         [](const Office& o) {
             plantText(o.journal(), o.journalHeader() + lineOf({"W", "Adressen.dbf\x01.1.tmp"}));
             return o.journal();
         },
         "enthält ein Steuerzeichen"},
        {"a line ended by a carriage return",
         [](const Office& o) {
             plantText(o.journal(), o.journalHeader() + "W\tAdressen.dbf.1.tmp\r\n");
             return o.journal();
         },
         "enthält ein Steuerzeichen"},
        {"an index whose key does not compile",
         [](const Office& o) {
             plantText(o.journal(),
                       o.journalHeader() +
                           lineOf({"I", "Adressen.dbf", "Adressnr.ntx", "NOFIELD+(("}) +
                           lineOf({"P"}));
             return o.journal();
         },
         "die Tabellenvereinbarungen so nicht vorsehen"},
        {"an index of another table",
         [](const Office& o) {
             const std::string key(schema::declaredTable("Vertrag.dbf").indexes.front().key);
             plantText(o.journal(), o.journalHeader() +
                                        lineOf({"I", "Adressen.dbf", "Vertrag.ntx", key}) +
                                        lineOf({"P"}));
             return o.journal();
         },
         "die Tabellenvereinbarungen so nicht vorsehen"},
        {"an undo list that removes a live table",
         [](const Office& o) {
             fs::path list = o.undoList(o.program());
             plantText(list, o.undoHeader(o.program()) + lineOf({"N", "Prov/ProvGB.dbf", "1"}) +
                                 lineOf({"M", ".tarvik-restore-old/restore.undo"}));
             return list;
         },
         "nicht die Datei der Datenwiederherstellung"},
        {"an undo list without a journal naming a file outside",
         [](const Office& o) {
             const fs::path prov = o.program() / "Prov";
             fs::path list = o.undoList(prov);
             plantText(list, o.undoHeader(prov) +
                                 lineOf({"N", (o.outside() / "victim.txt").string(),
                                         inodeOf(o.outside() / "victim.txt")}) +
                                 lineOf({"M", ".tarvik-restore-old/restore.undo"}));
             return list;
         },
         "führt aus den Datenverzeichnissen hinaus"},
    };
    return cases;
}

void startOverEveryCase(const Office& office, const std::function<void()>& prepare,
                        const std::function<void()>& start) {
    for (const PlantedCase& planted : plantedCases()) {
        SCOPED_TRACE(planted.name);
        office.write();
        prepare();
        const fs::path working = fs::current_path();
        const fs::path file = planted.plant(office);
        const std::map<std::string, std::string> before = office.untouchable();
        const bool refused = *planted.reason != '\0';
        {
            gui::test::ModalScript script;
            if (refused) script.expectBox(gui::BoxAnswer::Ok, planted.reason);
            start();
            if (refused && script.shown().size() == 1) {
                EXPECT_EQ(script.shown()[0].title, fw::kRefusedRestoreTitle);
                EXPECT_NE(script.shown()[0].text.find(file.string()), std::string::npos)
                    << script.shown()[0].text;
            }
        }
        fs::current_path(working);
        EXPECT_EQ(office.untouchable(), before);
        EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "still read by the next start";
        const bool journal = file.filename() == fw::kRestoreJournalName;
        const fs::path aside = journal
                                   ? file.parent_path() / fw::kIgnoredJournalName
                                   : file.parent_path().parent_path() / fw::kIgnoredUndoListName;
        EXPECT_EQ(fs::exists(fs::symlink_status(aside)), refused) << aside;

        gui::test::ModalScript quiet;
        start();
        EXPECT_EQ(office.untouchable(), before);
    }
}

}  // namespace plantedrestore
