// The files a restore puts back, refused where the backup names a path out of its folders, the
// check of its tables, and the index run that follows.
#include "main/schema/restorelist.h"

#include <filesystem>

#include "framework/commissiontables.h"
#include "main/schema/backupcheck.h"
#include "main/schema/backupfiles.h"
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

std::string outOfFolder(const std::string& file) {
    return failureText(file,
                       "Der Name führt aus dem Datenverzeichnis hinaus; die Sicherung wird nicht "
                       "zurückgeschrieben.");
}

class ListBuilder {
public:
    ListBuilder(const BackupContext& ctx, std::string weekday)
        : ctx_(ctx), weekday_(std::move(weekday)) {}

    RestoreList build() {
        const std::string program = os::resolvePath(os::nativePath(ctx_.data.programFolder));
        folderFiles(weekday_, program);
        const std::string fromCommission =
            os::resolvePath(os::joinPath(weekday_, kCommissionSubfolder));
        if (holdsBackupFiles(fromCommission)) folderFiles(fromCommission, ctx_.commissionFolder());
        addressTables();
        // The texts folder file by file: a letter written since the backup stays.
        const std::string fromTexts = os::resolvePath(os::joinPath(weekday_, kTextsSubfolder));
        const std::string texts = os::joinPath(program, kTextsSubfolder);
        for (const std::string& file : filesBelow(fromTexts)) {
            const std::size_t slash = file.rfind('/');
            add(fromTexts, file,
                slash == std::string::npos ? texts : os::joinPath(texts, file.substr(0, slash)));
        }
        documents();
        return std::move(list_);
    }

private:
    // A file of the backup, by its path relative to the part of the backup it lies in (part),
    // into the live folder (or the live folder of its relative path's folder part).
    void add(const std::string& part, const std::string& relative, const std::string& live) {
        if (!list_.refusal.empty()) return;
        if (!staysInFolder(relative)) {
            // Named as it lies in the backup: the program's joining would read it as a path.
            list_.refusal = outOfFolder((std::filesystem::path(part) / relative).string());
            return;
        }
        list_.files.push_back(
            {os::joinPath(part, relative), os::resolvePath(live), os::fileName(relative)});
    }

    void folderFiles(const std::string& from, const std::string& live) {
        for (const std::string& name : backupFilesOf(from)) add(from, name, live);
    }

    // The address folder's tables, when it is a folder of its own. Backups made before the
    // address tables had a folder of their own hold Adressen among the program folder's tables
    // (GesellA and Steuer there are the program folder's own).
    void addressTables() {
        const std::string address = ctx_.separateAddressFolder();
        if (address.empty()) return;
        const std::string own = os::resolvePath(os::joinPath(weekday_, kAddressSubfolder));
        const bool oldLayout = !os::folderExists(own);
        const std::string from = oldLayout ? weekday_ : own;
        for (std::string_view table : kAddressTables) {
            if (oldLayout && table != "Adressen") continue;
            for (const char* extension : {".dbf", ".dbt"}) {
                const std::string source =
                    ctx_.data.files().resolve(os::joinPath(from, std::string(table) + extension));
                if (os::fileExists(source)) add(from, os::fileName(source), address);
            }
        }
    }

    // The documents filed outside the texts folder go back to where the register of the backup
    // finds them, and only those.
    void documents() {
        const std::string from = os::joinPath(weekday_, kDocumentsSubfolder);
        const std::vector<std::string> files = filesBelow(from);
        if (files.empty() || !list_.refusal.empty()) return;
        // The registers are read for the names: they must be sound tables first.
        for (std::string_view name : documentRegisters()) {
            const std::string table = ctx_.data.files().resolve(os::joinPath(weekday_, name));
            if (!os::fileExists(table)) continue;
            const std::string damage = backupTableDamage(
                ctx_.data.files(), table,
                declaredIn(ctx_, os::resolvePath(os::nativePath(ctx_.data.programFolder)), name));
            if (!damage.empty()) {
                list_.refusal = damage;
                return;
            }
        }
        const std::vector<std::string> registered = registeredDocuments(weekday_);
        for (const std::string& file : files) {
            if (!staysInFolder(file)) {
                list_.refusal = outOfFolder((std::filesystem::path(from) / file).string());
                return;
            }
            const std::string source = os::joinPath(from, file);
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
            add(from, file, os::parentFolder(document));
        }
    }

    const BackupContext& ctx_;
    std::string weekday_;
    RestoreList list_;
};

}  // namespace

bool staysInFolder(std::string_view relative) {
    if (relative.empty() || os::nativePath(relative) != relative) return false;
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
        const std::string live = os::joinPath(file.folder, file.name);
        for (const IndexDecl& index : table->indexes)
            plan.push_back(
                {live, os::joinPath(file.folder, index.fileName), std::string(index.key)});
    }
    return plan;
}

}  // namespace schema::detail
