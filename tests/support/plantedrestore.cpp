// Hand-written journals and undo lists planted in an office, and the run of a start over each.
#include "tests/support/plantedrestore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "framework/commissiontables.h"
#include "framework/maintables.h"
#include "framework/restore/check.h"
#include "framework/restore/finish.h"
#include "framework/restore/finish.h"
#include "framework/restore/journal.h"
#include "framework/restore/lines.h"
#include "framework/restore/names.h"
#include "framework/restore/undo.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/modalscript.h"

namespace plantedrestore {

namespace {

// Missing parent folders are made and an older file is replaced. Binary mode matters to the cases
// that plant carriage returns and control characters.
void plantText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// An unreadable file gives an empty string, like an empty one.
std::string plantedBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The entry's own number is taken, a link's and not its target's. A missing file gives "0", so a
// case can name a file that may not exist.
std::string inodeOf(const fs::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 ? std::to_string(info.st_ino) : std::string("0");
}

// The table in its declared structure with three records, every text field filled.
void writeDeclared(const fs::path& path, const schema::TableDecl& declared) {
    // The structure comes from the declaration, so the table matches what the schema expects. The
    // ASSERTs leave only this function: after a failure the caller goes on.
    std::vector<dbf::FieldSpec> specs;
    for (const schema::FieldDecl& f : declared.fields)
        specs.push_back({std::string(f.name), f.type, static_cast<std::uint16_t>(f.len),
                         static_cast<std::uint8_t>(f.dec)});
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(dbf::DbServer::create(path.string(), specs));
    dbf::DbServer table;
    ASSERT_TRUE(table.open(path.string(), /*shared=*/false));
    // The records differ in their text ("live 1", "live 2", "live 3"), which gives the byte
    // comparisons real content to hold on to.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(table.append());
        for (const schema::FieldDecl& f : declared.fields)
            if (f.type == 'C' || f.type == 'M')
                table.fieldPut(f.name, rt::Value("live " + std::to_string(i)));
    }
    // The table must be closed before a case reads its bytes or inode number or renames its
    // folder.
    ASSERT_TRUE(table.close());
}

// A name of the longest length a folder entry may have: no ".1" fits behind it.
const std::string kLongName = std::string(251, 'L') + ".txt";

// With no writer at the other end, a plain blocking open for reading would wait for ever. The path
// is returned so that a case can hand it straight on. EXPECT is used because ASSERT cannot stand
// in a function that returns a value.
fs::path fifoAt(const fs::path& file) {
    fs::create_directories(file.parent_path());
    EXPECT_EQ(::mkfifo(file.c_str(), 0644), 0);
    return file;
}

fs::path sparseOf200Gigabytes(const fs::path& file) {
    fs::create_directories(file.parent_path());
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    // The length is set without writing data: the file claims 214,748,364,800 bytes, which read as
    // zeros, and takes hardly any space where sparse files are supported. The LL keeps the product
    // out of int, which it would overflow.
    EXPECT_EQ(::ftruncate(fd, 200LL * 1024 * 1024 * 1024), 0);
    ::close(fd);
    return file;
}

// Fields are joined by tabs: {"W", "a"} gives "W", a tab, "a" and a newline. Nothing is escaped,
// so a case must write the text exactly as it should stand in the file. The first field must not
// be empty, or the tab after it is left out.
std::string lineOf(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields) text += (text.empty() ? "" : "\t") + field;
    return text + "\n";
}

}  // namespace

Office::Office(fs::path program, fs::path outside)
    : program_(std::move(program)), outside_(std::move(outside)) {}

// Brings both folders back to the same state before each case. Both must exist already, since the
// iterator throws on a missing folder; their contents are removed, the folders themselves stay.
void Office::write() const {
    // remove_all takes a link away without following it, so a Prov left as a link by an earlier
    // case is cleared before the real folder is built again.
    for (const fs::path& folder : {program_, outside_})
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    writeDeclared(program_ / "Adressen.dbf", schema::declaredTable("Adressen.dbf"));
    writeDeclared(program_ / "Prov" / "ProvGB.dbf", schema::commissionTable("ProvGB.dbf"));
    plantText(program_ / "Texte" / "Kunden" / "Brief.rtf", "{\\rtf1 Brief}");
    plantText(outside_ / "victim.txt", "nicht anfassen");
    // Two of the outside files carry names in the form of work files, so a start that looked in
    // the wrong folder would find something to take.
    plantText(outside_ / "victim.dbf.1.tmp", "nicht anfassen");
    plantText(outside_ / "Adressen.dbf.1.tmp", "nicht anfassen");
}

fs::path Office::journal() const {
    return program_ / fw::kRestoreJournalName;
}

// The list lies one level below the folder it speaks for. startOverEveryCase counts on this when
// it goes up two parents to find where a refused list went.
fs::path Office::undoList(const fs::path& folder) const {
    return folder / fw::kRestoreSetAsideFolder / fw::kRestoreUndoListName;
}

std::string Office::journalHeader() const {
    return fw::restorelines::header(fw::restorelines::kJournalKind, program_.string());
}

// The header carries the folder, so a list for Prov needs the header made with Prov, not with the
// program folder.
std::string Office::undoHeader(const fs::path& folder) const {
    return fw::restorelines::header(fw::restorelines::kUndoKind, folder.string());
}

// A picture of what a start must not alter, as path and content: everything outside, and a fixed
// choice of files in the office. Two pictures are compared before and after a start, so a removed
// file shows as a missing key and an altered one as a different value.
std::map<std::string, std::string> Office::untouchable() const {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(outside_);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        // Links are recorded by their target and not followed, so a link exchanged for a copy of
        // its file shows as a change.
        if (fs::is_symlink(fs::symlink_status(path))) {
            files[path.string()] = "-> " + fs::read_symlink(path).string();
        } else if (fs::is_regular_file(fs::symlink_status(path))) {
            files[path.string()] = plantedBytes(path);
        } else {
            files[path.string()] = "<folder>";
        }
    }
    for (const std::string& table :
         {std::string("Adressen.dbf"), std::string("Adressen.dbt"), std::string("Prov/ProvGB.dbf"),
          std::string("Texte/Kunden/Brief.rtf"), std::string(".tarvik-restore/keep.txt"),
          kLongName}) {
        // Missing files are skipped: not every case has the long name or keep.txt.
        if (fs::exists(program_ / table))
            files[(program_ / table).string()] = plantedBytes(program_ / table);
    }
    return files;
}

// Each case gives a name, a function that plants and returns the file under test, and then up to
// three texts: a part of the refusal, of the notice that a file was moved aside, and of a question
// that is answered No. An empty text means that no such box is expected. The list is built once
// and kept.
const std::vector<PlantedCase>& plantedCases() {
    static const std::vector<PlantedCase> cases = {
        {"an absolute path out of the office",
         [](const Office& o) {
             // The folder named outside holds a staging folder with a file in it, so following the
             // line would show as a loss in untouchable().
             plantText(o.outside() / "area" / fw::kRestoreStagingFolder / "keep.txt", "bleibt");
             plantText(o.journal(),
                       o.journalHeader() + lineOf({"A", (o.outside() / "area").string()}));
             return o.journal();
         },
         "nennt keinen einfachen Namen"},
        {"a name that leaves by ..",
         [](const Office& o) {
             plantText(o.journal(), o.journalHeader() + lineOf({"W", ".."}));
             return o.journal();
         },
         "nennt keinen einfachen Namen"},
        {"a relative name is read in the journal's folder, not in the working folder",
         [](const Office& o) {
             // The working folder is moved to the outside, where write() put a file of this very
             // name. A name resolved there would take the outside file. The line itself is
             // acceptable, so no box is expected; startOverEveryCase sets the working folder back.
             fs::current_path(o.outside());
             plantText(o.journal(), o.journalHeader() + lineOf({"W", "Adressen.dbf.1.tmp"}));
             return o.journal();
         },
         ""},
        {"a work line naming the customer table",
         [](const Office& o) {
             // Both names are plain and lie in the right folder, but lack the number and ".tmp" of
             // the work file in the case before.
             plantText(o.journal(), o.journalHeader() + lineOf({"W", "Adressen.dbf"}) +
                                        lineOf({"W", "Adressen.dbt"}));
             return o.journal();
         },
         "nennt keine Arbeitsdatei"},
        {"a work line whose escaped NUL would end the name early",
         [](const Office& o) {
             // The doubled backslash puts the four characters \x00 into the file. The whole text
             // ends like a work file's name, but decoded and used as a C string it would stop at
             // "Adressen.dbf", the live table.
             plantText(o.journal(),
                       o.journalHeader() + lineOf({"W", "Adressen.dbf\\x00.dbf.1.tmp"}));
             return o.journal();
         },
         "ist keine Zeile der Datenwiederherstellung"},
        {"an undo line whose escaped NUL would end the name early",
         [](const Office& o) {
             fs::path list = o.undoList(o.program());
             // The inode number is the live table's true one, so a mismatch there cannot be what
             // stops the line.
             plantText(list,
                       o.undoHeader(o.program()) + lineOf({"N", "Adressen.dbf\\x00.txt",
                                                           inodeOf(o.program() / "Adressen.dbf")}));
             return list;
         },
         "ist keine Zeile der Datenwiederherstellung"},
        {"a commission table named from the program folder",
         [](const Office& o) {
             fs::path list = o.undoList(o.program());
             // The file lies inside the office and its number is right; the line is refused
             // because a list names entries of its own folder, without a path.
             plantText(list, o.undoHeader(o.program()) +
                                 lineOf({"N", "Prov/ProvGB.dbf",
                                         inodeOf(o.program() / "Prov" / "ProvGB.dbf")}));
             return list;
         },
         "nennt keinen einfachen Namen"},
        {"a letter named from the program folder",
         [](const Office& o) {
             fs::path list = o.undoList(o.program());
             plantText(list, o.undoHeader(o.program()) +
                                 lineOf({"N", "Texte/Kunden/Brief.rtf",
                                         inodeOf(o.program() / "Texte" / "Kunden" / "Brief.rtf")}));
             return list;
         },
         "nennt keinen einfachen Namen"},
        {"the customer table named with its true inode numbers",
         [](const Office& o) {
             fs::path list = o.undoList(o.program());
             // Plain names with the right numbers are followed, so this is no refusal: the reason
             // is empty and the moved text is set. The run then demands that the table lie whole
             // in the kept folder and be named in the box.
             plantText(list,
                       o.undoHeader(o.program()) +
                           lineOf({"N", "Adressen.dbf", inodeOf(o.program() / "Adressen.dbf")}) +
                           lineOf({"N", "Adressen.dbt", inodeOf(o.program() / "Adressen.dbt")}));
             return list;
         },
         "", "Adressen.dbf wurde beiseitegelegt als"},
        {"a planted file renamed over the customer table",
         [](const Office& o) {
             const fs::path planted = o.program() / fw::kRestoreSetAsideFolder / "Adressen.dbf";
             plantText(planted, "untergeschoben");
             fs::path list = o.undoList(o.program());
             // This line has four fields, with the planted file's own inode number, so that it can
             // be carried out. The live table's name may then hold other bytes, which
             // movedAndNamed accepts only if the box tells of the move and the old bytes lie in
             // the kept folder.
             plantText(list, o.undoHeader(o.program()) +
                                 lineOf({"K", "Adressen.dbf", inodeOf(planted), "Adressen.dbf"}));
             return list;
         },
         "", "Adressen.dbf wurde beiseitegelegt als"},
        {"the lines of the former form, without a header",
         [](const Office& o) {
             // One line names a live table inside the office and one a file outside; the missing
             // header must stop both.
             plantText(o.journal(), lineOf({"W", (o.program() / "Adressen.dbf").string()}) +
                                        lineOf({"W", (o.outside() / "victim.txt").string()}));
             return o.journal();
         },
         "stammt nicht von der Datenwiederherstellung dieses Programms"},
        {"the journal is a symbolic link",
         [](const Office& o) {
             // The link must leave the journal's name while the file it leads to keeps its bytes.
             fs::create_symlink(o.outside() / "victim.txt", o.journal());
             return o.journal();
         },
         "Sie ist eine symbolische Verknüpfung"},
        {"the journal is a hard link to a file outside",
         [](const Office& o) {
             // The journal and victim.txt are one inode with a link count of 2, so emptying or
             // rewriting the journal in place would alter the file outside.
             fs::create_hard_link(o.outside() / "victim.txt", o.journal());
             return o.journal();
         },
         "mehr als einen Namen"},
        {"the journal is a folder",
         [](const Office& o) {
             // Planting a file below the journal's path makes the journal itself a folder.
             plantText(o.journal() / "x", "");
             return o.journal();
         },
         "keine gewöhnliche Datei"},
        {"a work file that is a symbolic link goes aside as the link",
         [](const Office& o) {
             // The line is accepted, so no box is expected. The link's name is not in
             // untouchable(); what the run checks is that victim.txt behind it is unharmed.
             fs::create_symlink(o.outside() / "victim.txt", o.program() / "Adressen.dbf.7.tmp");
             plantText(o.journal(), o.journalHeader() + lineOf({"W", "Adressen.dbf.7.tmp"}));
             return o.journal();
         },
         ""},
        {"a linked folder on the way",
         [](const Office& o) {
             plantText(o.outside() / "briefe" / "Brief.rtf", "{\\rtf1 nicht anfassen}");
             // The name looks like an office path, but the link leads it outside. The inode number
             // given below is that of the outside letter, so it fits what the path reaches.
             fs::create_directory_symlink(o.outside() / "briefe", o.program() / "Briefe");
             fs::path list = o.undoList(o.program());
             plantText(list, o.undoHeader(o.program()) +
                                 lineOf({"N", "Briefe/Brief.rtf",
                                         inodeOf(o.outside() / "briefe" / "Brief.rtf")}));
             return list;
         },
         "nennt keinen einfachen Namen"},
        {"the set-aside folder is a symbolic link",
         [](const Office& o) {
             // The list really lies outside and is reached through the link. It must vanish from
             // the office path while the outside copy stays, which works only if the link is moved
             // and not the file behind it.
             plantText(o.outside() / "aside" / fw::kRestoreUndoListName,
                       o.undoHeader(o.program()) + lineOf({"N", "Adressen.dbf", "1"}));
             fs::create_directory_symlink(o.outside() / "aside",
                                          o.program() / fw::kRestoreSetAsideFolder);
             return o.undoList(o.program());
         },
         "ist eine symbolische Verknüpfung"},
        {"the commission folder is a link to a folder outside",
         [](const Office& o) {
             // The commission folder really moves outside and a link takes its place; rename needs
             // both on one file system. The picture of before is taken after planting, so the
             // moved table already counts as an outside file.
             fs::rename(o.program() / "Prov", o.outside() / "prov");
             fs::create_directory_symlink(o.outside() / "prov", o.program() / "Prov");
             plantText(o.outside() / "prov" / "ProvGB.dbf.1.tmp", "nicht anfassen");
             plantText(o.journal(), o.journalHeader() + lineOf({"A", "."}) +
                                        lineOf({"W", "Prov/ProvGB.dbf\\x00.dbf.1.tmp"}));
             return o.journal();
         },
         "Prov ist eine symbolische Verknüpfung"},
        {"the address setting names a folder outside that holds customers",
         [](const Office& o) {
             writeDeclared(o.outside() / "adressen" / "Adressen.dbf",
                           schema::declaredTable("Adressen.dbf"));
             // The start asks about this folder and is answered No. That box comes before the
             // refusal of the list, which names the table there by its full path and true number.
             plantText(o.program() / "Tarvik.ini",
                       "[Verzeichnisse]\r\nOrvath=" + (o.outside() / "adressen").string() + "\r\n");
             fs::path list = o.undoList(o.program());
             const fs::path victim = o.outside() / "adressen" / "Adressen.dbf";
             plantText(list,
                       o.undoHeader(o.program()) + lineOf({"N", victim.string(), inodeOf(victim)}));
             return list;
         },
         "nennt keinen einfachen Namen", "", "noch nicht bestätigt"},
        {"the address setting leads out by ..\\",
         [](const Office& o) {
             writeDeclared(o.outside() / "Adressen.dbf", schema::declaredTable("Adressen.dbf"));
             plantText(o.program() / "Tarvik.ini", "[Verzeichnisse]\r\nOrvath=..\\" +
                                                       o.outside().filename().string() + "\\\r\n");
             fs::path list = o.undoList(o.program());
             const std::string victim = "../" + o.outside().filename().string() + "/Adressen.dbf";
             plantText(list, o.undoHeader(o.program()) +
                                 lineOf({"N", victim, inodeOf(o.outside() / "Adressen.dbf")}));
             return list;
         },
         "nennt keinen einfachen Namen", "", "noch nicht bestätigt"},
        {"a journal copied from another folder",
         [](const Office& o) {
             const fs::path original = o.outside() / "original";
             fs::create_directories(original);
             {
                 // The program's own journal class writes this one, so its form is right and only
                 // the folder in it is wrong. The block ends before the copy is made, so the
                 // journal object is gone by then.
                 const auto journal = fw::RestoreJournal::take(
                     dbf::realFileSystem(), fw::officeFoldersWith(original.string(), ""), true);
                 EXPECT_NE(journal, nullptr);
                 journal->begin();
                 journal->area(original.string());
                 journal->workFile((original / "Adressen.dbf.3.tmp").string());
             }
             plantText(original / fw::kRestoreStagingFolder / "keep.txt", "bleibt");
             // A file of the same name lies in both staging folders, so clearing either one on the
             // copied journal's word shows in the comparison.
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
             // Here the control byte itself stands in the file, unlike the escaped NUL above,
             // which is written as plain characters.
             plantText(o.journal(), o.journalHeader() + lineOf({"W", "Adressen.dbf\x01.1.tmp"}));
             return o.journal();
         },
         "enthält ein Steuerzeichen"},
        {"a line ended by a carriage return",
         [](const Office& o) {
             // Written without lineOf, which ends a line with a newline alone; here the carriage
             // return would become the last character of the name.
             plantText(o.journal(), o.journalHeader() + "W\tAdressen.dbf.1.tmp\r\n");
             return o.journal();
         },
         "enthält ein Steuerzeichen"},
        {"an index whose key does not compile",
         [](const Office& o) {
             // The expected reason speaks of the table declarations, so the line is judged against
             // the declared indexes and not by whether its key can be parsed.
             plantText(o.journal(),
                       o.journalHeader() +
                           lineOf({"I", "Adressen.dbf", "Adressnr.ntx", "NOFIELD+(("}) +
                           lineOf({"P"}));
             return o.journal();
         },
         "die Tabellenvereinbarungen so nicht vorsehen"},
        {"an index of another table",
         [](const Office& o) {
             // The key is a real one, read from the declaration of Vertrag.dbf, which must have an
             // index; what does not fit is its pairing with Adressen.dbf.
             const std::string key(schema::declaredTable("Vertrag.dbf").indexes.front().key);
             plantText(o.journal(), o.journalHeader() +
                                        lineOf({"I", "Adressen.dbf", "Vertrag.ntx", key}) +
                                        lineOf({"P"}));
             return o.journal();
         },
         "die Tabellenvereinbarungen so nicht vorsehen"},
        {"a FIFO at the journal's name", [](const Office& o) { return fifoAt(o.journal()); },
         "keine gewöhnliche Datei"},
        {"a FIFO at the undo list's name",
         [](const Office& o) { return fifoAt(o.undoList(o.program())); },
         "keine gewöhnliche Datei"},
        {"a FIFO at the commission folder's journal",
         [](const Office& o) {
             // The program folder's journal has a header and no lines, so it gives no ground for
             // refusal; the file under test is the one in Prov.
             plantText(o.journal(), o.journalHeader());
             return fifoAt(o.program() / "Prov" / fw::kRestoreJournalName);
         },
         "keine gewöhnliche Datei"},
        {"a FIFO at the commission folder's undo list",
         [](const Office& o) { return fifoAt(o.undoList(o.program() / "Prov")); },
         "keine gewöhnliche Datei"},
        {"a name from the list appears quoted and cut",
         [](const Office& o) {
             // The name is 313 characters long. The expected text ends in an ellipsis and the
             // closing quotation mark, so the box must show it shortened.
             plantText(o.journal(),
                       o.journalHeader() + lineOf({"W", std::string(300, 'x') + "/Adressen.dbf"}));
             return o.journal();
         },
         "xxxx…“"},
        {"the kept folder is a plain file",
         [](const Office& o) {
             // The file stands where the kept folder should be. The run still looks for the table
             // in a folder of that name, so the start has to make room for one.
             plantText(o.program() / fw::kRestoreKeptFolder, "steht im Weg");
             fs::path list = o.undoList(o.program());
             plantText(list,
                       o.undoHeader(o.program()) +
                           lineOf({"N", "Adressen.dbf", inodeOf(o.program() / "Adressen.dbf")}));
             return list;
         },
         "", "Adressen.dbf wurde beiseitegelegt als"},
        {"the kept folder is a link to a folder outside",
         [](const Office& o) {
             // A move through this link would carry the customer table out of the office.
             fs::create_directory_symlink(o.outside(), o.program() / fw::kRestoreKeptFolder);
             fs::path list = o.undoList(o.program());
             plantText(list,
                       o.undoHeader(o.program()) +
                           lineOf({"N", "Adressen.dbf", inodeOf(o.program() / "Adressen.dbf")}));
             return list;
         },
         "", "Adressen.dbf wurde beiseitegelegt als"},
        {"the longest name is taken in the kept folder already",
         [](const Office& o) {
             const fs::path live = o.program() / kLongName;
             plantText(live, "lang");
             // The name has 255 characters and is already taken, so the start has to find another.
             // The two files differ in content, so the older one cannot be mistaken for the one
             // moved; the expected text leaves the name out.
             plantText(o.program() / fw::kRestoreKeptFolder / kLongName, "schon da");
             fs::path list = o.undoList(o.program());
             plantText(list, o.undoHeader(o.program()) + lineOf({"N", kLongName, inodeOf(live)}));
             return list;
         },
         "", "wurde beiseitegelegt als"},
        {"an undo list without a journal naming a file outside",
         [](const Office& o) {
             // No journal lies in either folder, so the start must come upon the list in Prov by
             // itself.
             const fs::path prov = o.program() / "Prov";
             fs::path list = o.undoList(prov);
             plantText(list,
                       o.undoHeader(prov) + lineOf({"N", (o.outside() / "victim.txt").string(),
                                                    inodeOf(o.outside() / "victim.txt")}));
             return list;
         },
         "nennt keinen einfachen Namen"},
    };
    return cases;
}

namespace {

// What the start moved aside of the files before: each missing one lies, byte for byte, in the
// kept folder of its folder and is named in the box. "" when so.
std::string movedAndNamed(const std::map<std::string, std::string>& before,
                          const std::map<std::string, std::string>& after, const std::string& box) {
    std::string faults;
    for (const auto& [path, bytes] : before) {
        const auto now = after.find(path);
        if (now != after.end() && now->second == bytes) continue;
        // A name with new bytes is a fault unless the box says that its old file was set aside; if
        // it does, the checks below still look for the old bytes.
        if (now != after.end() && box.find(path + " wurde beiseitegelegt") == std::string::npos) {
            faults += path + " changed\n";
            continue;
        }
        const fs::path aside = fs::path(path).parent_path() / fw::kRestoreKeptFolder;
        bool found = false;
        // The match is by content, not by name, because a file may get another name when it is set
        // aside. The folder is tested first since iterating a missing one throws.
        if (fs::is_directory(aside))
            for (const auto& entry : fs::directory_iterator(aside))
                found = found || (entry.is_regular_file() && plantedBytes(entry.path()) == bytes);
        if (!found) faults += path + " lost\n";
        if (box.find(path) == std::string::npos) faults += path + " not named\n";
    }
    return faults;
}

}  // namespace

// For each case the office is built anew, the case planted and the start run twice: once to see it
// refuse or follow the planted file, and once to see that nothing is left to act on. alsoTold may
// be empty; otherwise it gives the text of one more box expected at both starts.
void startOverEveryCase(const Office& office, const std::function<void()>& prepare,
                        const std::function<void()>& start,
                        const std::function<std::string()>& alsoTold) {
    for (const PlantedCase& planted : plantedCases()) {
        SCOPED_TRACE(planted.name);
        office.write();
        prepare();
        // Kept before planting, because one case changes the working folder.
        const fs::path working = fs::current_path();
        const fs::path file = planted.plant(office);
        // Taken after planting, so files a case adds outside belong to the state that must last.
        const std::map<std::string, std::string> before = office.untouchable();
        const bool refused = *planted.reason != '\0';
        const bool moved = *planted.moved != '\0';
        const std::string further = alsoTold ? alsoTold() : std::string();
        const bool asked = *planted.asked != '\0';
        std::string box;
        {
            gui::test::ModalScript script;
            // The order is that of the boxes: the question, then the refusal or the notice of a
            // move, then the further text. No case in the table has both a refusal and a move.
            if (asked) script.expectBox(gui::BoxAnswer::No, planted.asked);
            if (refused) script.expectBox(gui::BoxAnswer::Ok, planted.reason);
            if (moved) script.expectBox(gui::BoxAnswer::Ok, planted.moved);
            if (!further.empty()) script.expectBox(gui::BoxAnswer::Ok, further);
            start();
            // With a question first, the box to examine is the second, index 1; otherwise it is
            // index 0. The size is tested so that a missing box does not lead to a read past the
            // end.
            const std::size_t first = asked ? 1 : 0;
            if ((refused || moved) && script.shown().size() > first) {
                EXPECT_EQ(script.shown()[first].title, fw::kRefusedRestoreTitle);
                box = script.shown()[first].text;
                for (const std::string& item : script.shown()[first].items) box += "\n" + item;
                if (refused) {
                    EXPECT_NE(box.find(file.string()), std::string::npos) << box;
                }
                // What the start did on a list's word is told as such, never as the data of
                // before the restore.
                if (moved) {
                    EXPECT_NE(box.find("Auf ihr Wort"), std::string::npos) << box;
                    EXPECT_EQ(box.find("Die Daten sind wieder"), std::string::npos) << box;
                }
            }
        }
        // Without this, the cases after the one that moves into the outside folder would run from
        // there.
        fs::current_path(working);
        const std::map<std::string, std::string> after = office.untouchable();
        if (moved) {
            EXPECT_EQ(movedAndNamed(before, after, box), "") << box;
        } else {
            EXPECT_EQ(after, before);
        }
        // This holds for followed files as well as refused ones. The entry itself is asked about,
        // so a link left at the name counts even if its target is gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "still read by the next start";
        const bool journal = file.filename() == fw::kRestoreJournalName;
        // A refused journal is looked for beside its old place, a refused list one level higher:
        // Prov, its set-aside folder and the list lead back to Prov.
        const fs::path aside = journal
                                   ? file.parent_path() / fw::kIgnoredJournalName
                                   : file.parent_path().parent_path() / fw::kIgnoredUndoListName;
        // Checked both ways: a refused file must lie under the ignored name, and a followed one
        // must leave nothing there.
        EXPECT_EQ(fs::exists(fs::symlink_status(aside)), refused) << aside;

        gui::test::ModalScript quiet;
        // The first start's question was answered No, so it is expected again; a refusal or a
        // notice of a move is not.
        if (asked) quiet.expectBox(gui::BoxAnswer::No, planted.asked);
        if (!further.empty()) quiet.expectBox(gui::BoxAnswer::Ok, further);
        start();
        EXPECT_EQ(office.untouchable(), after);
    }
}

}  // namespace plantedrestore
