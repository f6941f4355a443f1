// Exports an account manager's customers with their rows, his brokers and the insurers to a folder.
#include "main/documents/betreuerexport.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>

#include "framework/officefolder.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace documents {

namespace fs = std::filesystem;

namespace {

// Whether the folder held is the folder at path.
bool sameFolder(const os::Folder& held, const std::string& path) {
    // An empty path names no folder and so matches nothing; without this test it would be handed
    // on to the open call.
    if (path.empty()) return false;
    const std::optional<os::Folder> other = os::Folder::openFollowing(path);
    struct stat a {
    }, b{};
    // Device and inode together identify a folder, so another spelling of the path or a link to it
    // still counts as the same one. A path that cannot be opened counts as a different folder.
    return other && ::fstat(held.fd(), &a) == 0 && ::fstat(other->fd(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Both sides of a BETREUNR comparison go through this, so " ab1 " and "AB1" meet as "AB1".
std::string key(std::string_view text) {
    return rt::upper(rt::alltrim(text));
}

// A name part made of letters, digits, "-" and "_" only.
std::string safeName(std::string_view text) {
    std::string out;
    // Works byte by byte: "12/A b" becomes "12_A_b". The cast is needed because isalnum is
    // undefined for negative char values.
    for (char c : rt::alltrim(text))
        out += (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-') ? c : '_';
    // A blank number still yields a name part, so the folder name keeps its three parts.
    return out.empty() ? std::string("_") : out;
}

// The source of a table: the address-data folder for the customers, else the program folder.
std::string sourceOf(const fw::TableFolders& folders, const std::string& name) {
    const std::string file = name + ".DBF";
    // The comparison is exact, so the table must be spelled as in exportedTables().
    if (name == "Adressen") return os::resolvePath(folders.inAddress(file));
    return os::resolvePath(folders.inProgram(file));
}

// One export into an already created working folder. The steps of run() share customers_: the
// first copy fills it and the customer tables are then filtered by it.
class Exporter {
public:
    // Folders, working folder and progress are kept as references and must outlive the object;
    // only the account manager's number is copied, already normalised for comparing.
    Exporter(const fw::TableFolders& folders, const std::string& betreuer, const os::Folder& work,
             const ExportProgress& progress)
        : folders_(folders),
          betreuer_(key(betreuer)),
          workFolder_(work),
          work_(work.path()),
          progress_(progress) {}

    // Copies the rows `take` accepts into a new table of the source's structure.
    bool copyTable(const std::string& name, const std::function<bool(dbf::DbServer&)>& take,
                   const char* label) {
        const std::string sourcePath = sourceOf(folders_, name);
        // Answers true, so a missing table is left out of the export instead of failing it.
        if (!os::fileExists(sourcePath)) return true;  // a table the firm does not have
        dbf::DbServer source;
        if (!source.open(sourcePath, std::nullopt, true)) return false;
        const std::string targetPath = (work_ / (name + ".DBF")).string();
        if (!dbf::DbServer::create(targetPath, source.structure())) return false;
        dbf::DbServer target;
        if (!target.open(targetPath, false)) return false;
        const int fields = source.fCount();
        // Field numbers in the copy loop start at 1, so the 0 used for the other tables excludes
        // no field.
        const int pw = name == "Vermitt" ? source.fieldPos("PW") : 0;
        const std::uint32_t count = source.lastRec();
        for (source.goTop(); !source.eof(); source.skip()) {
            // Reported before the row is tested, so rejected rows move the percentage too: record
            // 50 of 200 gives 25.
            if (progress_)
                progress_(std::string("Exportiere ") + label + " bearbeite Satz: " +
                              std::to_string(source.recNo()) + "/" + std::to_string(count),
                          count == 0 ? 100 : static_cast<int>(100.0 * source.recNo() / count));
            if (!take(source)) continue;
            if (!target.append()) return false;
            // The target was created from the source's structure, so the same number means the
            // same field in both. PW is never put and stays as append() left it.
            for (int f = 1; f <= fields; ++f)
                if (f != pw && !target.fieldPut(f, source.fieldGet(f))) return false;
        }
        // Both results count: a table that cannot be committed or closed fails the whole export.
        return target.commit() && target.close();
    }

    bool run() {
        // Must come first, because its row test also collects the customer numbers that the later
        // tables are filtered by.
        if (!copyTable(
                "Adressen",
                [this](dbf::DbServer& row) {
                    if (key(row.fieldGet("BETREUNR").asString()) != betreuer_) return false;
                    // Stored trimmed, since the lookup below trims as well; a number occurring
                    // twice is held once.
                    customers_.insert(rt::trim(row.fieldGet("ADRESSNR").asString()));
                    return true;
                },
                "Adressen"))
            return false;
        // The index the exported customers keep beside them.
        {
            // The block ends the life of this table object before the next tables are copied.
            // Without an Adressen table there is nothing to index and the step is passed over.
            dbf::DbServer exported;
            const std::string path = (work_ / "Adressen.DBF").string();
            if (os::fileExists(path) &&
                (!exported.open(path, false) ||
                 !exported.createIndex((work_ / "Target.ntx").string(), "ADRESSNR")))
                return false;
        }
        // Brokers are chosen by their own BETREUNR, not by the collected customers.
        if (!copyTable(
                "Vermitt",
                [this](dbf::DbServer& row) {
                    return key(row.fieldGet("BETREUNR").asString()) == betreuer_;
                },
                "Betreuer"))
            return false;
        const std::vector<std::string>& tables = exportedTables();
        // Starts at 2 because the first two names, Adressen and Vermitt, were copied above with
        // tests of their own.
        for (std::size_t i = 2; i < tables.size(); ++i) {
            const std::string& name = tables[i];
            if (!copyTable(
                    name,
                    [this](dbf::DbServer& row) {
                        return customers_.count(rt::trim(row.fieldGet("ADRESSNR").asString())) > 0;
                    },
                    name.c_str()))
                return false;
        }
        for (const std::string& file : copiedInsurerFiles()) {
            // The address-data folder is tried first, then the program folder; a file found in
            // neither is skipped, but a failed copy ends the export.
            std::optional<fw::FolderEntry> from =
                fw::entryAt(os::resolvePath(folders_.inAddress(file)));
            if (!from || !from->folder.entry(from->name))
                from = fw::entryAt(os::resolvePath(folders_.inProgram(file)));
            if (!from || !from->folder.entry(from->name)) continue;
            // Through the folders' handles: a link or a second name at the source is not read.
            if (!from->folder.copy(from->name, workFolder_, file)) return false;
        }
        return true;
    }

    // Counts distinct customer numbers, not copied rows, and is meaningful only after run().
    int customers() const { return static_cast<int>(customers_.size()); }

private:
    const fw::TableFolders& folders_;
    std::string betreuer_;
    const os::Folder& workFolder_;
    fs::path work_;
    const ExportProgress& progress_;
    std::set<std::string> customers_;
};

}  // namespace

const std::vector<std::string>& exportedTables() {
    // Adressen and Vermitt must stay the first two entries, as run() handles them by name and
    // loops over the rest from index 2. A table added behind them needs an ADRESSNR field.
    static const std::vector<std::string> tables = {
        "Adressen", "Vermitt",  "AdressG", "Vertrag", "Schaden", "VBausp",
        "VBUSelb",  "VertragO", "VFonds",  "VHausr",  "VKFZ",    "VKranken",
        "VLV",      "VPHV",     "VRenteG", "VRS",     "VUnfall", "VWohn"};
    return tables;
}

const std::vector<std::string>& copiedInsurerFiles() {
    static const std::vector<std::string> files = {"Gesell.DBF", "GesellA.DBF", "GesellA.DBT",
                                                   "GesellEi.DBF"};
    return files;
}

ExportOutcome exportBetreuer(const fw::TableFolders& folders, const std::string& betreuer,
                             const std::string& targetFolder, const ExportProgress& progress) {
    ExportOutcome outcome;
    std::error_code ec;
    const std::string typed = rt::alltrim(targetFolder);
    const fs::path target = typed.empty() ? fs::path() : fs::absolute(os::nativePath(typed), ec);
    // The folder the clerk chose, opened once as the system names it; everything of the export
    // is made and renamed through its handle.
    const std::optional<os::Folder> chosen =
        typed.empty() || ec ? std::nullopt : os::Folder::openFollowing(target.string());
    // Reached with blank input, with a path that could not be made absolute, or with a folder that
    // could not be opened.
    if (!chosen) {
        outcome.message = "Das angegebene Verzeichnis existiert nicht!";
        return outcome;
    }
    // Compared by identity rather than by text, so neither live folder can be chosen through
    // another spelling or a link.
    if (sameFolder(*chosen, folders.programFolder()) ||
        sameFolder(*chosen, folders.addressFolder())) {
        outcome.message =
            "In das Programmverzeichnis oder das Verzeichnis der Adressdaten kann nicht "
            "exportiert werden.\r\nBitte wählen Sie ein anderes Verzeichnis.";
        return outcome;
    }
    const std::string base = "Export " + safeName(betreuer) + " " + rt::dtos(rt::today());
    std::string fresh;
    std::optional<os::Folder> work;
    // The first try uses the bare name, the next " (2)", then " (3)", up to 9999. Both the final
    // and the working name must be free, so an earlier export is not mixed with this one.
    for (int n = 1; !work && n < 10000; ++n) {
        fresh = n == 1 ? base : base + " (" + std::to_string(n) + ")";
        if (chosen->entry(fresh) || chosen->entry(fresh + ".tmp")) continue;
        work = chosen->createFolder(fresh + ".tmp", 0777);
        // EEXIST means the name was taken between the check and the creation, so the next number
        // is tried. Another error would meet every number alike and ends the search.
        if (!work && errno != EEXIST) break;
    }
    if (!work) {
        outcome.message = "Das Exportverzeichnis konnte nicht angelegt werden:\r\n" +
                          chosen->pathOf(fresh + ".tmp");
        return outcome;
    }
    Exporter exporter(folders, betreuer, *work, progress);
    // The rename runs only after a complete run() and does not replace an existing folder; if the
    // final name has been taken meanwhile, the export counts as failed and the working folder is
    // removed.
    if (!exporter.run() || !chosen->renameNoReplace(fresh + ".tmp", *chosen, fresh)) {
        chosen->removeFolder(fresh + ".tmp", *work);
        outcome.message =
            "Der Export konnte nicht vollständig geschrieben werden; es wurde "
            "nichts exportiert.";
        return outcome;
    }
    // Set only after the rename, so a caller seeing done can rely on the folder bearing its final
    // name.
    outcome.done = true;
    outcome.folder = chosen->pathOf(fresh);
    outcome.customers = exporter.customers();
    return outcome;
}

}  // namespace documents
