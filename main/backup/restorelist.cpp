// The files a restore puts back, refused where the backup names a path out of its folders, the
// check of its tables, and the index run that follows.
#include "main/backup/restorelist.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

#include "framework/commissiontables.h"
#include "main/backup/backupcheck.h"
#include "main/backup/backupfiles.h"
#include "main/backup/backupmessages.h"
#include "main/schema/backuppaths.h"
#include "framework/confirmedplaces.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/fileio.h"
#include "platform/folder/folder.h"
#include "platform/folder/heldfolders.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace schema::detail {

namespace {

bool sameFolderAs(const std::string& a, const std::string& b) {
    return insideFolder(a, b) && insideFolder(b, a);
}

bool isTableFile(std::string_view name) {
    return os::matchesMask(std::string(name), "*.DBF");
}

// The kinds of file the program keeps in its folders, which the table lists of a restore handle
// (or which the program makes itself): never a filed document's place.
bool programFileKind(std::string_view name) {
    for (const char* mask : {"*.DBF", "*.DBT", "*.NTX", "*.INI", "*.NUM", "*.DBJ"})
        if (os::matchesMask(std::string(name), mask)) return true;
    return false;
}

bool hiddenPart(const std::vector<std::string>& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [](const std::string& part) { return part.front() == '.'; });
}

constexpr std::string_view kNotRestored = "; die Sicherung wird nicht zurückgeschrieben.";

std::string outOfFolder(const std::string& file) {
    return failureText(
        file, "Der Name führt aus dem Datenverzeichnis hinaus" + std::string(kNotRestored));
}

std::string controlCharacterIn(const std::string& file) {
    return failureText(file,
                       "Der Name enthält ein Steuerzeichen (etwa ein Zeilenende oder einen "
                       "Tabulator)" +
                           std::string(kNotRestored));
}

std::string viaLink(const std::string& link) {
    return "Der Weg dorthin führt über die symbolische Verknüpfung " + visibleName(link);
}

// Whether the path lies below the folder as both are written.
bool writtenBelow(const std::string& path, std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

class ListBuilder {
public:
    ListBuilder(const BackupContext& ctx, std::string weekday)
        : ctx_(ctx),
          weekday_(std::move(weekday)),
          office_(ctx.office()),
          program_(office_.program) {}

    RestoreList build() {
        list_.origin = readBackupOrigin(weekday_);
        folderFiles(weekday_, program_);
        const std::string fromCommission = os::joinOnDisk(weekday_, kCommissionSubfolder);
        if (holdsBackupFiles(fromCommission)) folderFiles(fromCommission, ctx_.commissionFolder());
        addressTables();
        // The texts folder file by file: a letter written since the backup stays.
        const std::string fromTexts = os::joinOnDisk(weekday_, kTextsSubfolder);
        const std::string texts = foundBelow(program_, kTextsSubfolder);
        for (const std::string& file : filesOfTheBackup(fromTexts))
            add(fromTexts, file, texts, true);
        documents();
        return std::move(list_);
    }

private:
    // What the backup holds at a name and is no file (which no backup writes): named and left
    // out.
    void leftOutOdd(const std::string& part, const std::vector<OddEntry>& odd) {
        for (const OddEntry& entry : odd)
            list_.leftOut.push_back(failureText(os::joinOnDisk(part, entry.name),
                                                "Die Sicherung enthält hier " +
                                                    fw::entryWords(entry.info) +
                                                    "; sie wurde nicht zurückgeschrieben."));
    }

    // The files below a part of the backup.
    std::vector<std::string> filesOfTheBackup(const std::string& part) {
        std::vector<OddEntry> odd;
        std::vector<std::string> files = filesBelow(part, &odd);
        leftOutOdd(part, odd);
        return files;
    }

    // The names of a folder (of the backup, or live), read once through the folder, each also
    // folded as names are compared ignoring case.
    struct Listing {
        std::set<std::string> names;
        std::map<std::u32string, std::vector<std::string>> folded;
    };
    const Listing& namesIn(const std::string& folder) {
        auto found = listed_.find(folder);
        if (found != listed_.end()) return found->second;
        Listing listing;
        // Through the folders held, as the name finder lists them.
        if (const std::shared_ptr<const os::Folder> opened = os::folderAt(folder)) {
            for (std::string& name : opened->list()) {
                listing.folded[os::foldedName(name)].push_back(name);
                listing.names.insert(std::move(name));
            }
        }
        return listed_.emplace(folder, std::move(listing)).first->second;
    }

    // The live entry a name of the backup's folder `from` goes to in the live folder `live`:
    // names are compared as the disk compares them. The entry of exactly that name; else, where
    // the backup holds no other name that differs from it only in case, the one live entry that
    // does (the table engine finds a table so); else the name itself.
    std::string liveName(const std::string& from, const std::string& live,
                         const std::string& name) {
        const Listing& there = namesIn(live);
        if (there.names.contains(name)) return name;
        const std::u32string key = os::foldedName(name);
        const Listing& backup = namesIn(from);
        if (const auto same = backup.folded.find(key);
            same != backup.folded.end() && same->second.size() > 1)
            return name;
        // Several live entries: none of them is it.
        const auto match = there.folded.find(key);
        return match != there.folded.end() && match->second.size() == 1 ? match->second.front()
                                                                        : name;
    }

    // A file of the backup, by its path relative to the part of the backup it lies in (part),
    // into the data folder base, or below it by the same relative folders (below).
    void add(const std::string& part, const std::string& relative, const std::string& base,
             bool below) {
        const std::string from = os::joinOnDisk(part, relative);
        if (holdsControlCharacter(relative)) {
            list_.refusals.push_back(controlCharacterIn(from));
            return;
        }
        if (!staysInFolder(relative)) {
            list_.refusals.push_back(outOfFolder(from));
            return;
        }
        std::string folder = base;
        std::string backupFolder = part;
        if (below) {
            const std::vector<std::string> parts = pathParts(relative);
            for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
                folder = os::joinOnDisk(folder, liveName(backupFolder, folder, parts[i]));
                backupFolder = os::joinOnDisk(backupFolder, parts[i]);
            }
        }
        const std::string name = liveName(backupFolder, folder, os::fileName(relative));
        // Through a link on the way nothing is written; whatever stands at the name itself is set
        // aside when the file takes its place (stagedrestore.h).
        if (const auto link = linkBelow(base, folder)) {
            list_.refusals.push_back(
                failureText(from, viaLink(*link) + "; über sie wird nichts zurückgeschrieben" +
                                      std::string(kNotRestored)));
            return;
        }
        list_.files.push_back({from, folder, name});
    }

    void folderFiles(const std::string& from, const std::string& live) {
        std::vector<OddEntry> odd;
        for (const std::string& name : backupFilesOf(from, &odd)) add(from, name, live, false);
        leftOutOdd(from, odd);
    }

    // The address folder's tables, when it is a folder of its own. Backups made before the
    // address tables had a folder of their own hold Adressen among the program folder's tables
    // (GesellA and Steuer there are the program folder's own).
    void addressTables() {
        const std::string address = ctx_.separateAddressFolder();
        if (address.empty()) return;
        const std::string own = os::resolvePath(os::joinOnDisk(weekday_, kAddressSubfolder));
        const bool oldLayout = !folderOnDisk(own);
        const std::string from = oldLayout ? weekday_ : own;
        std::vector<OddEntry> odd;
        for (std::string_view table : kAddressTables) {
            if (oldLayout && table != "Adressen") continue;
            for (const char* extension : {".dbf", ".dbt"})
                for (const std::string& name :
                     namesOnDisk(from, {std::string(table) + extension}, &odd))
                    add(from, name, address, false);
        }
        // In the old layout the program folder's files name them already.
        if (!oldLayout) leftOutOdd(from, odd);
    }

    // The documents filed outside the texts folder go back to where the register of the backup
    // finds them, and only those.
    void documents() {
        const std::string from = os::joinOnDisk(weekday_, kDocumentsSubfolder);
        const std::vector<std::string> files = filesOfTheBackup(from);
        if (files.empty()) return;
        // The registers are read for the names: they must be sound tables first.
        for (std::string_view name : documentRegisters()) {
            const std::string table = ctx_.data.files().resolve(os::joinOnDisk(weekday_, name));
            if (!fileOnDisk(table)) continue;
            const std::string damage =
                backupTableDamage(ctx_.data.files(), table, declaredIn(ctx_, program_, name));
            if (!damage.empty()) {
                list_.refusals.push_back(damage);
                return;
            }
        }
        // Each registered path once, folded as names are compared ignoring case.
        std::set<std::u32string> registered;
        for (const std::string& stored : registeredDocuments(weekday_))
            registered.insert(os::foldedName(collapsedPath(stored)));
        const fw::ConfirmedPlaces confirmed(ctx_.office().tableFolders());
        DocumentPlaces places(ctx_, os::parentFolder(weekday_));
        for (const std::string& file : files) {
            const std::string source = os::joinOnDisk(from, file);
            if (holdsControlCharacter(file)) {
                list_.refusals.push_back(controlCharacterIn(source));
                continue;
            }
            if (!staysInFolder(file)) {
                list_.refusals.push_back(outOfFolder(source));
                continue;
            }
            const std::string document = "/" + file;
            if (!registered.contains(os::foldedName(document))) {
                list_.refusals.push_back(
                    failureText(source, "Kein Register der Sicherung nennt dieses Dokument" +
                                            std::string(kNotRestored)));
                continue;
            }
            // A document of the folder the backup was made from goes to the same place of this
            // office.
            const std::optional<std::string> mapped =
                list_.origin ? restoredPath(document, *list_.origin, office_) : std::nullopt;
            const DocumentPlace place = places.place(mapped.value_or(document));
            switch (place.kind) {
                case DocumentPlace::Kind::Inside:
                    list_.files.push_back({source, place.folder, place.name});
                    break;
                case DocumentPlace::Kind::Outside:
                    list_.outside.push_back({source, place.path, !confirmed.contains(place.path)});
                    break;
                case DocumentPlace::Kind::Refused:
                    list_.refusals.push_back(
                        failureText(source, place.why + std::string(kNotRestored)));
                    break;
                case DocumentPlace::Kind::LeftOut:
                    list_.leftOut.push_back(failureText(document, place.why +
                                                                      "; das Dokument wurde nicht "
                                                                      "zurückgeschrieben."));
                    break;
            }
        }
    }

    const BackupContext& ctx_;
    std::string weekday_;
    fw::OfficeFolders office_;
    std::string program_;
    RestoreList list_;
    std::map<std::string, Listing> listed_;
};

}  // namespace

bool staysInFolder(std::string_view relative) {
    if (relative.empty()) return false;
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', from);
        const std::string_view part = relative.substr(
            from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        from = slash + 1;
    }
}

DocumentPlaces::DocumentPlaces(const BackupContext& ctx, const std::string& backupFolder)
    : office_(ctx.office()),
      backupFolder_(backupFolder.empty() ? std::string() : realPathOf(backupFolder)),
      mailReal_(realPathOf(office_.mail)) {
    // The innermost data folder first: the commission and address folders may lie inside the
    // program folder.
    const std::string programReal = realPathOf(office_.program);
    for (const std::string& folder : office_.dataFolders()) {
        const std::string real = realPathOf(folder);
        data_.push_back({folder, real, real == programReal});
    }
    std::stable_sort(data_.begin(), data_.end(), [](const DataFolder& a, const DataFolder& b) {
        return a.real.size() > b.real.size();
    });
}

DocumentPlace DocumentPlaces::place(const std::string& document) {
    const std::string real = finder_.real(document);
    for (const DataFolder& folder : data_)
        if (writtenBelow(document, folder.path) || realPathInside(real, folder.real))
            return inside(document, real, folder);
    DocumentPlace answer;
    if (!backupFolder_.empty() && realPathInside(real, backupFolder_)) {
        answer.why = "Das Dokumentenregister legt dieses Dokument im Sicherungsverzeichnis ab";
        return answer;
    }
    answer.kind = DocumentPlace::Kind::LeftOut;
    if (const auto link = finder_.linkOnTheWay(document)) {
        answer.why = viaLink(*link);
        return answer;
    }
    // Where it will be written: each part that exists in another case as the system names it.
    const std::string path = finder_.found(document);
    if (hiddenPart(pathParts(path)) || hiddenPart(pathParts(finder_.real(path)))) {
        answer.why =
            "Der Ort ist verborgen: ein Ordner oder die Datei selbst beginnt mit einem "
            "Punkt";
        return answer;
    }
    answer.kind = DocumentPlace::Kind::Outside;
    answer.path = path;
    return answer;
}

DocumentPlace DocumentPlaces::inside(const std::string& document, const std::string& real,
                                     const DataFolder& folder) {
    DocumentPlace answer;
    // The way below the data folder as written: a document that reaches it only through a link
    // elsewhere is refused with the link.
    std::string base = folder.path;
    for (const std::string& form : {folder.real, folder.path})
        if (writtenBelow(document, form)) base = form;
    const bool below = writtenBelow(document, base);
    if (const auto link =
            below ? linkBelow(base, os::parentFolder(document)) : linkOnTheWay(document)) {
        answer.why = viaLink(*link);
        return answer;
    }
    const std::vector<std::string> parts =
        below ? pathParts(std::string_view(document).substr(base.size()))
              : std::vector<std::string>{};
    bool programs = parts.size() < 2 || programFileKind(parts.back()) || hiddenPart(parts);
    if (!parts.empty() && folder.program) {
        // The folders the program keeps its texts and mail templates in.
        for (std::string_view own : {kTextsSubfolder, fw::kMailFolderName})
            programs = programs || os::sameNameIgnoringCase(parts.front(), own);
    }
    programs = programs || writtenBelow(document, office_.mail) || realPathInside(real, mailReal_);
    if (programs) {
        answer.why = "Das Dokumentenregister legt dieses Dokument nach " + visibleName(document) +
                     " ab, zu den eigenen Dateien des Programms (Tabellen, Memodateien, Indizes, "
                     "Einstellungen, Texte, Mailvorlagen)";
        return answer;
    }
    std::string relative = base;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        relative = os::joinOnDisk(relative, parts[i]);
    answer.kind = DocumentPlace::Kind::Inside;
    answer.folder = finder_.found(relative);
    answer.name = parts.back();
    return answer;
}

DocumentPlace documentPlace(const BackupContext& ctx, const std::string& backupFolder,
                            const std::string& document) {
    return DocumentPlaces(ctx, backupFolder).place(document);
}

RestoreList restoreList(const BackupContext& ctx, const std::string& weekday) {
    return ListBuilder(ctx, weekday).build();
}

const TableDecl* declaredIn(const BackupContext& ctx, const std::string& folder,
                            std::string_view tableName, const std::set<std::string>& beside) {
    const TableDecl* table = nullptr;
    if (sameFolderAs(folder, ctx.commissionFolder())) {
        table = findCommissionTable(tableName);
    } else {
        table = findTable(tableName);
        if (table == nullptr || table->folder == Folder::MailTemplate ||
            !sameFolderAs(folder, os::nativePath(ctx.data.folder(table->folder))))
            return nullptr;
    }
    // Of two names that differ only in case, the table engine opens the declared one: the other
    // is a file of its own.
    if (table != nullptr && tableName != table->fileName &&
        beside.contains(std::string(table->fileName)))
        return nullptr;
    return table;
}

namespace {

// The names the list puts into each live folder.
std::map<std::string, std::set<std::string>> namesByFolder(const RestoreList& list) {
    std::map<std::string, std::set<std::string>> names;
    for (const RestoredFile& file : list.files) names[file.folder].insert(file.name);
    return names;
}

}  // namespace

std::vector<std::string> restoreRefusals(const BackupContext& ctx, const std::string& weekday,
                                         const RestoreList& list) {
    std::vector<std::string> refusals = list.refusals;
    if (!holdsBackupFiles(weekday))
        refusals.push_back(failureText(weekday, "Das Verzeichnis enthält keine Tabellen."));
    const std::map<std::string, std::set<std::string>> names = namesByFolder(list);
    for (const RestoredFile& file : list.files) {
        if (!isTableFile(file.name)) continue;
        std::string damage =
            backupTableDamage(ctx.data.files(), file.from,
                              declaredIn(ctx, file.folder, file.name, names.at(file.folder)));
        if (!damage.empty())
            refusals.push_back(std::string(backuptext::kBackupDamagedText) + "\r\n" + damage);
    }
    return refusals;
}

std::vector<fw::RestoredIndex> restoreIndexPlan(const BackupContext& ctx, const RestoreList& list) {
    std::vector<fw::RestoredIndex> plan;
    const std::map<std::string, std::set<std::string>> names = namesByFolder(list);
    for (const RestoredFile& file : list.files) {
        if (!isTableFile(file.name)) continue;
        // Of two tables whose names differ only in case, the indexes are the one's the table
        // engine opens by the declared name: the one of exactly that name.
        const TableDecl* table = declaredIn(ctx, file.folder, file.name, names.at(file.folder));
        if (table == nullptr) continue;
        const std::string live = os::joinOnDisk(file.folder, file.name);
        for (const IndexDecl& index : table->indexes)
            plan.push_back(
                {live, os::joinOnDisk(file.folder, index.fileName), std::string(index.key)});
    }
    return plan;
}

}  // namespace schema::detail
