// The backup and restore tests' scene: three data folders, weekday folders, a fixed clock, the log.
#include "backuptest_support.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/commissiontables.h"
#include "main/backup/backuptarget.h"
#include "main/schema/builders.h"
#include "main/schema/tabledecl.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/date.h"

namespace backuptest {

namespace fs = std::filesystem;

// The count goes up before the test, so a failAt of 1 fails the first rename and 0 fails none. The
// throw comes before the inner call, so the file keeps its old name; later renames go through
// again.
void FailingRename::rename(const std::string& from, const std::string& to) {
    if (++renames_ == failAt_) throw dbf::IoError(EIO, "rename", from, "injected");
    inner_.rename(from, to);
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string rawBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first pass finds changed and missing entries, the second only new ones, so no entry is named
// twice: {a:1, b:2} against {a:1, b:3, c:4} gives "b c".
std::string treeChanges(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
    std::string out;
    const auto note = [&out](const std::string& entry) {
        // Only the last part of the path is compared, so the log's files are left out in whichever
        // subfolder they lie.
        const std::string name = fs::path(entry).filename().string();
        if (name == "Backup.dbf" || name == "Backup.ntx") return;
        out += (out.empty() ? "" : " ") + entry;
    };
    for (const auto& [entry, bytes] : before) {
        const auto it = after.find(entry);
        if (it == after.end() || it->second != bytes) note(entry);
    }
    for (const auto& [entry, bytes] : after)
        if (!before.contains(entry)) note(entry);
    return out;
}

// An error on opening or advancing the iterator ends the walk without throwing, so a missing
// folder gives the same empty map as an empty one.
std::map<std::string, std::string> treeOf(const std::string& folder) {
    std::map<std::string, std::string> tree;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string relative = fs::relative(it->path(), folder).string();
        // Links must be tested first: is_directory() follows them and would record a link to a
        // folder as a plain folder.
        if (it->is_symlink()) {
            tree[relative] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            // The entry makes even an empty folder count, and the slash tells it from a file of
            // the same name.
            tree[relative + "/"] = "";
        } else {
            tree[relative] = rawBytes(it->path().string());
        }
    }
    return tree;
}

Scene::Scene()
    : clock_(rt::Date::fromYmd(2024, 3, 11), {14, 5, 9, 0}),  // a Monday
      useClock_(clock_) {
    // The returned folder is kept for the destructor to put back.
    previousWindows_ = os::setWindowsFolder(windows_.string());
    ctx_.data = scratch_.context();
    ctx_.data.mailFolder.clear();
    // The lambda reads the member at each call, so setFreeKilobytes() still takes effect later.
    // The default of 1 << 30 kilobytes reports 2^40 bytes.
    ctx_.freeBytes = [this](const std::string&) -> std::optional<std::uint64_t> {
        return freeKilobytes_ * 1024;
    };
    fs::create_directory(scratch_.path() + "/Prov");
    // The clerk chose the backup folder here, in the backup dialog.
    schema::backupFolderChosen(ctx_, backupRoot_.path());
    ctx_.confirmedFolder.clear();
}

// The body runs before the members are destroyed, so the log is closed while the scratch folder
// object still exists. log_ is null when a test never called log().
Scene::~Scene() {
    if (log_) log_->close();
    os::setWindowsFolder(previousWindows_);
}

void Scene::prepareWeekdayFolders() {
    for (std::string_view day : schema::weekdayFolderNames())
        fs::create_directories(backupRoot_.path() + "/" + std::string(day) + "/Prov");
}

// The parent folder picks the declarations: "Prov/X.dbf" is looked up among the commission tables,
// any other path among the main program's. An undeclared name fails the test and writes nothing,
// but the assertion leaves only this function and the caller goes on.
void Scene::writeDeclared(const std::string& path, const std::vector<buildtest::Row>& rows) {
    const std::string name = fs::path(path).filename().string();
    const schema::TableDecl* table = fs::path(path).parent_path().filename() == "Prov"
                                         ? schema::findCommissionTable(name)
                                         : schema::findTable(name);
    ASSERT_NE(table, nullptr) << name;
    buildtest::writeTable(path, buildtest::specsOf(*table), rows);
}

void Scene::writeSmallData() {
    // Used for the tables written without a lookup of their declaration.
    const std::vector<dbf::FieldSpec> plain = {{"NAME", 'C', 20, 0}, {"BETRAG", 'N', 10, 2}};
    writeDeclared(program("Vertrag.dbf"), {{{{"Verssparte", "Hausrat"}, {"Beitrag", "120.50"}}},
                                           {{{"Verssparte", "Kfz"}, {"Beitrag", "399"}}}});
    writeDeclared(program("Steuer.dbf"), {{{{"Zeile1", "Programm"}}}});
    writeDeclared(program("Schaden.dbf"),
                  {{{{"Verssparte", "Glas"}, {"Hergang", "Scheibe gesprungen"}}}});
    writeDeclared(address("Adressen.dbf"), {{{{"Nname", "Huber"}, {"Memo", "Kunde seit 1998"}}}});
    writeDeclared(address("GesellA.dbf"), {{{{"Gesell", "Allgemeine"}}}});
    writeDeclared(address("Steuer.dbf"), {{{{"Zeile1", "Adressdaten"}}}});
    buildtest::writeTable(address("Fremd.dbf"), plain, {{{{"NAME", "andere Anwendung"}}}});
    buildtest::writeTable(commission("ProvAbr.dbf"), plain, {{{{"NAME", "Abrechnung"}}}});
    reorgtest::writeUserCounter(ctx_.data, "1");
    schema::BACKUPDBF(ctx_.data, "Voll");
}

// Opened on the first call and kept until the destructor, so later calls share one server and its
// record position. EXPECT is used because ASSERT cannot stand in a function that returns a value.
dbf::DbServer& Scene::log() {
    if (!log_) {
        if (!os::fileExists(program("Backup.dbf"))) schema::BACKUPDBF(ctx_.data, "Voll");
        log_ = std::make_unique<dbf::DbServer>();
        EXPECT_TRUE(log_->open(program("Backup.dbf")));
        EXPECT_TRUE(log_->setIndex(program("Backup.ntx")));
    }
    return *log_;
}

std::vector<std::string> Scene::logRecords() {
    std::vector<std::string> records;
    const std::string path = program("Backup.dbf");
    const std::uint32_t count = buildtest::physicalCount(path);
    // Record numbers start at 1, and the physical count takes in deleted records too.
    for (std::uint32_t r = 1; r <= count; ++r) {
        std::string line;
        for (const char* field : {"LfdNr", "Datum", "Zeit", "Zurueck", "Meldung", "Groesse"}) {
            if (!line.empty()) line += "|";
            line += buildtest::valueAt(path, r, field);
        }
        dbf::DbServer raw;
        raw.open(path, true, true);
        raw.goTo(r);
        records.push_back((raw.deleted() ? "*" : "") + line);
    }
    return records;
}

// The keys are full paths, so Steuer.dbf in the program folder and in the address folder stay
// separate entries.
std::map<std::string, std::string> Scene::tableFiles() const {
    std::map<std::string, std::string> files;
    for (const std::string& folder :
         {scratch_.path(), scratch_.path() + "/Prov", scratch_.path() + "/Orvath"}) {
        for (const char* mask : {"*.dbf", "*.dbt"}) {
            for (const std::string& name : os::listFiles(folder, mask)) {
                // Only the program folder's Backup.dbf is the log; a table of that name elsewhere
                // is still compared.
                if (folder == scratch_.path() && name == "Backup.dbf") continue;
                const std::string path = os::joinPath(folder, name);
                files[path] = buildtest::bytesOf(path);
            }
        }
    }
    return files;
}

// Works like treeChanges() but filters nothing, since tableFiles() has already left out the log.
std::string Scene::differences(const std::map<std::string, std::string>& a,
                               const std::map<std::string, std::string>& b) {
    std::string out;
    const auto note = [&out](const std::string& file) { out += (out.empty() ? "" : " ") + file; };
    for (const auto& [file, bytes] : a) {
        const auto it = b.find(file);
        if (it == b.end() || it->second != bytes) note(file);
    }
    for (const auto& [file, bytes] : b)
        if (a.find(file) == a.end()) note(file);
    return out;
}

}  // namespace backuptest
