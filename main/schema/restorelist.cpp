// The files a restore puts back, refused where the backup names a path out of its folders, the
// check of its tables, and the index run that follows.
#include "main/schema/restorelist.h"

#include <algorithm>
#include <cctype>

#include "framework/commissiontables.h"
#include "main/schema/backupcheck.h"
#include "main/schema/backupfiles.h"
#include "main/schema/backuppaths.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/fileio.h"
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

std::string outOfFolder(const std::string& file) {
    return failureText(file,
                       "Der Name führt aus dem Datenverzeichnis hinaus; die Sicherung wird nicht "
                       "zurückgeschrieben.");
}

std::string controlCharacterIn(const std::string& file) {
    return failureText(file,
                       "Der Name enthält ein Steuerzeichen (etwa ein Zeilenende oder einen "
                       "Tabulator); die Sicherung wird nicht zurückgeschrieben.");
}

std::string throughLink(const std::string& file, const std::string& link) {
    return failureText(file, "Der Weg dorthin führt über die symbolische Verknüpfung " +
                                 visibleName(link) +
                                 "; über sie wird nichts zurückgeschrieben, die Sicherung "
                                 "wird nicht zurückgeschrieben.");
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
          program_(os::resolvePath(os::nativePath(ctx.data.programFolder))) {}

    RestoreList build() {
        folderFiles(weekday_, program_);
        const std::string fromCommission = os::joinOnDisk(weekday_, kCommissionSubfolder);
        if (holdsBackupFiles(fromCommission)) folderFiles(fromCommission, ctx_.commissionFolder());
        addressTables();
        // The texts folder file by file: a letter written since the backup stays.
        const std::string fromTexts = os::joinOnDisk(weekday_, kTextsSubfolder);
        for (const std::string& file : filesBelow(fromTexts)) {
            const std::size_t slash = file.rfind('/');
            add(fromTexts, file, program_,
                slash == std::string::npos
                    ? std::string(kTextsSubfolder)
                    : os::joinOnDisk(kTextsSubfolder, file.substr(0, slash)));
        }
        documents();
        return std::move(list_);
    }

private:
    // A file of the backup, by its path relative to the part of the backup it lies in (part),
    // into the data folder base (or the folder below it that `below` names).
    void add(const std::string& part, const std::string& relative, const std::string& base,
             const std::string& below) {
        if (!list_.refusal.empty()) return;
        const std::string from = os::joinOnDisk(part, relative);
        if (holdsControlCharacter(relative)) {
            list_.refusal = controlCharacterIn(from);
            return;
        }
        if (!staysInFolder(relative)) {
            list_.refusal = outOfFolder(from);
            return;
        }
        const std::string folder = foundBelow(base, below);
        const std::string name = os::fileName(relative);
        if (const auto link = linkBelow(base, foundBelow(folder, name))) {
            list_.refusal = throughLink(from, *link);
            return;
        }
        list_.files.push_back({from, folder, name});
    }

    void folderFiles(const std::string& from, const std::string& live) {
        for (const std::string& name : backupFilesOf(from)) add(from, name, live, {});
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
        for (std::string_view table : kAddressTables) {
            if (oldLayout && table != "Adressen") continue;
            for (const char* extension : {".dbf", ".dbt"}) {
                const std::string source =
                    ctx_.data.files().resolve(os::joinOnDisk(from, std::string(table) + extension));
                if (fileOnDisk(source)) add(from, os::fileName(source), address, {});
            }
        }
    }

    // The documents filed outside the texts folder go back to where the register of the backup
    // finds them, and only those.
    void documents() {
        const std::string from = os::joinOnDisk(weekday_, kDocumentsSubfolder);
        const std::vector<std::string> files = filesBelow(from);
        if (files.empty() || !list_.refusal.empty()) return;
        // The registers are read for the names: they must be sound tables first.
        for (std::string_view name : documentRegisters()) {
            const std::string table = ctx_.data.files().resolve(os::joinOnDisk(weekday_, name));
            if (!fileOnDisk(table)) continue;
            const std::string damage =
                backupTableDamage(ctx_.data.files(), table, declaredIn(ctx_, program_, name));
            if (!damage.empty()) {
                list_.refusal = damage;
                return;
            }
        }
        const std::vector<std::string> registered = registeredDocuments(weekday_);
        // Where the office files its documents now, read before anything is replaced.
        for (const std::string& stored : registeredDocuments(program_)) {
            livePlaces_.push_back(stored);
            livePlaces_.push_back(os::resolvePath(stored));
        }
        for (const std::string& file : files) {
            const std::string source = os::joinOnDisk(from, file);
            if (holdsControlCharacter(file)) {
                list_.refusal = controlCharacterIn(source);
                return;
            }
            if (!staysInFolder(file)) {
                list_.refusal = outOfFolder(source);
                return;
            }
            const std::string document = "/" + file;
            bool named = false;
            for (const std::string& stored : registered)
                named = named || os::sameNameIgnoringCase(stored, document);
            if (!named) {
                list_.refusal = failureText(
                    source,
                    "Kein Register der Sicherung nennt dieses Dokument; die Sicherung wird nicht "
                    "zurückgeschrieben.");
                return;
            }
            place(source, document);
            if (!list_.refusal.empty()) return;
        }
    }

    // Where a document of the register goes: into a data folder (staged with the others), or
    // outside them.
    void place(const std::string& source, const std::string& document) {
        // The innermost data folder first: the commission and address folders may lie inside
        // the program folder.
        std::vector<std::string> data = ctx_.dataFolders();
        std::sort(data.begin(), data.end(), [](const std::string& a, const std::string& b) {
            return realPathOf(a).size() > realPathOf(b).size();
        });
        for (const std::string& folder : data) {
            if (writtenBelow(document, folder) || realInside(document, folder)) {
                placeInside(source, document, folder);
                return;
            }
        }
        if (realInside(document, os::parentFolder(weekday_))) {
            list_.refusal = failureText(source,
                                        "Das Register der Sicherung legt dieses Dokument "
                                        "im Sicherungsverzeichnis ab; die Sicherung wird "
                                        "nicht zurückgeschrieben.");
            return;
        }
        if (const auto link = linkOnTheWay(document)) {
            list_.leftOut.push_back(
                failureText(document, "Der Weg dorthin führt über die symbolische Verknüpfung " +
                                          visibleName(*link) +
                                          "; das Dokument wurde nicht zurückgeschrieben."));
            return;
        }
        const bool placedNow =
            std::find(livePlaces_.begin(), livePlaces_.end(), document) != livePlaces_.end();
        list_.outside.push_back({source, document, !placedNow});
    }

    // A document inside a data folder: only into a sub-folder of the office's documents, never
    // among the program's own files.
    void placeInside(const std::string& source, const std::string& document,
                     const std::string& folder) {
        // The way below the data folder as written: a document that reaches it only through a
        // link elsewhere is refused with the link.
        std::string base = folder;
        for (const std::string& form : {realPathOf(folder), folder})
            if (writtenBelow(document, form)) base = form;
        const bool below = writtenBelow(document, base);
        if (const auto link = below ? linkBelow(base, document) : linkOnTheWay(document)) {
            list_.refusal = throughLink(source, *link);
            return;
        }
        const std::vector<std::string> parts =
            below ? pathParts(std::string_view(document).substr(base.size()))
                  : std::vector<std::string>{};
        bool programs = parts.size() < 2 || programFileKind(parts.back());
        for (const std::string& part : parts) programs = programs || part.front() == '.';
        if (!parts.empty() && sameFolderAs(base, program_) &&
            os::sameNameIgnoringCase(parts.front(), kTextsSubfolder))
            programs = true;
        if (programs) {
            list_.refusal = failureText(
                source, "Das Register der Sicherung legt dieses Dokument nach " +
                            visibleName(document) +
                            " ab, zu den eigenen Dateien des Programms (Tabellen, Memodateien, "
                            "Indizes, Einstellungen, Texte); die Sicherung wird nicht "
                            "zurückgeschrieben.");
            return;
        }
        std::string relative;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i)
            relative = os::joinOnDisk(relative, parts[i]);
        list_.files.push_back({source, foundBelow(base, relative), parts.back()});
    }

    const BackupContext& ctx_;
    std::string weekday_;
    std::string program_;
    std::vector<std::string> livePlaces_;
    RestoreList list_;
};

}  // namespace

bool staysInFolder(std::string_view relative) {
    if (relative.empty() || relative.front() == '\\') return false;
    if (relative.size() >= 2 && relative[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(relative[0])))
        return false;
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', from);
        const std::string_view part = relative.substr(
            from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
        if (part.empty() || part == "." || part == "..") return false;
        // Between backslashes, as the program would read the name as a stored path.
        for (std::size_t at = 0;;) {
            const std::size_t back = part.find('\\', at);
            const std::string_view piece = part.substr(
                at, back == std::string_view::npos ? std::string_view::npos : back - at);
            if (piece == "." || piece == "..") return false;
            if (back == std::string_view::npos) break;
            at = back + 1;
        }
        if (slash == std::string_view::npos) return true;
        from = slash + 1;
    }
}

RestoreList restoreList(const BackupContext& ctx, const std::string& weekday) {
    return ListBuilder(ctx, weekday).build();
}

const TableDecl* declaredIn(const BackupContext& ctx, const std::string& folder,
                            std::string_view tableName) {
    if (sameFolderAs(folder, ctx.commissionFolder())) return findCommissionTable(tableName);
    const TableDecl* table = findTable(tableName);
    if (table == nullptr || table->folder == Folder::MailTemplate) return nullptr;
    return sameFolderAs(folder, os::nativePath(ctx.data.folder(table->folder))) ? table : nullptr;
}

std::string firstDamagedTable(const BackupContext& ctx, const RestoreList& list) {
    for (const RestoredFile& file : list.files) {
        if (!isTableFile(file.name)) continue;
        std::string damage =
            backupTableDamage(ctx.data.files(), file.from, declaredIn(ctx, file.folder, file.name));
        if (!damage.empty()) return damage;
    }
    return {};
}

std::vector<fw::RestoredIndex> restoreIndexPlan(const BackupContext& ctx, const RestoreList& list) {
    std::vector<fw::RestoredIndex> plan;
    for (const RestoredFile& file : list.files) {
        if (!isTableFile(file.name)) continue;
        const TableDecl* table = declaredIn(ctx, file.folder, file.name);
        if (table == nullptr) continue;
        const std::string live = os::joinOnDisk(file.folder, file.name);
        for (const IndexDecl& index : table->indexes)
            plan.push_back(
                {live, os::joinOnDisk(file.folder, index.fileName), std::string(index.key)});
    }
    return plan;
}

}  // namespace schema::detail
