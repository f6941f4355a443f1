// The program's own text templates: written into the texts folder and registered on first use.
#include "main/documents/shippedtemplates.h"

#include <QFile>

#include <sys/stat.h>

#include <optional>

#include "framework/officefolder.h"
#include "main/documents/register.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"

namespace documents {

namespace {

constexpr ShippedTemplate kShippedTemplates[] = {
    {"K", "Terminbestaetigung.rtf", "Terminbestätigung"},
    {"K", "Unterlagen.rtf", "Bitte um Unterlagen"},
    {"K", "Vertragspruefung.rtf", "Überprüfung Ihrer Verträge"},
    {"B", "BetrUnterlagen.rtf", "Übersendung von Unterlagen"},
    {"B", "BetrRueckruf.rtf", "Bitte um Rückruf"},
};

// The folder below the texts folder that keeps the templates of the type.
std::string_view subfolderOf(std::string_view type) {
    return type == "B" ? "Vermitt/" : "Kunden/";
}

// What stands in the folder under the name in any case (a template copied from another system
// keeps its case there); nothing when no entry has that name.
std::optional<std::string> entryNamedLike(const os::Folder& folder, std::string_view name) {
    for (const std::string& entry : folder.list())
        if (os::sameNameIgnoringCase(entry, name)) return entry;
    return std::nullopt;
}

// Creates the file with the bytes when nothing stands at its name yet; false when something was
// there (or the file could not be written, in which case nothing is left behind).
bool createExclusively(const os::Folder& folder, std::string_view name, const QByteArray& bytes) {
    const os::OpenedEntry made = folder.create(name, 0644);
    if (!made) return false;
    struct stat mine {};
    ::fstat(made.file.get(), &mine);
    // The name is ours now: the template is written whole beside it and renamed over it.
    if (folder.replaceWith(name, std::string_view(bytes.constData(), std::size_t(bytes.size()))))
        return true;
    folder.removeOwn(name, mine.st_ino);
    return false;
}

}  // namespace

std::span<const ShippedTemplate> shippedTemplates() {
    return kShippedTemplates;
}

int offerShippedTemplates(dbf::DbServer& templates, std::string_view type,
                          const fw::TableFolders& folders) {
    if (!templates.used()) return 0;
    int registered = 0;
    for (const ShippedTemplate& shipped : kShippedTemplates) {
        if (shipped.type != type) continue;
        QFile builtIn(
            QStringLiteral(":/letters/") +
            QString::fromUtf8(shipped.fileName.data(), qsizetype(shipped.fileName.size())));
        if (!builtIn.open(QIODevice::ReadOnly)) continue;
        // A new installation has no texts folder yet: start-up makes the folders below it
        // only where it is there.
        const std::optional<os::Folder> folder = fw::officeFolderMade(
            os::resolvePath(os::joinPath(textsFolder(folders), subfolderOf(type))));
        if (!folder) continue;
        // A file of the name in another case (copied from another system) is the same file.
        // Anything else at the name was not written by the program: it is set aside and named,
        // and the template takes its place.
        if (const std::optional<std::string> there = entryNamedLike(*folder, shipped.fileName)) {
            const std::optional<struct stat> entry = folder->entry(*there);
            if (!entry || (S_ISREG(entry->st_mode) && entry->st_nlink == 1)) continue;
            if (folder->setAsideTold(*there).empty()) continue;
        }
        if (!createExclusively(*folder, shipped.fileName, builtIn.readAll())) continue;
        const std::string path = folder->pathOf(shipped.fileName);
        const std::optional<struct stat> written = folder->entry(shipped.fileName);
        const std::optional<std::string> stored = storedDocumentPath(path, folders);
        const auto fields = [&](dbf::DbServer& row) {
            return row.fieldPut("VORTYP", rt::Value(std::string(type))) &&
                   row.fieldPut("TXTVLDATEI", rt::Value(std::string(shipped.fileName))) &&
                   row.fieldPut("TXTVLTITEL", rt::Value(std::string(shipped.title))) &&
                   row.fieldPut("DATUM", rt::Value(rt::today())) &&
                   row.fieldPut("ABLAGE", rt::Value(*stored));
        };
        if (!stored || !appendNumbered(templates, "VORNR", kTemplateNumberOrder, fields)) {
            // Not registered: the file goes again, so that the next opening offers it again.
            if (written) folder->removeOwn(shipped.fileName, written->st_ino);
            continue;
        }
        ++registered;
    }
    return registered;
}

}  // namespace documents
