// The program's own text templates: written into the texts folder and registered on first use.
#include "main/documents/shippedtemplates.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "main/documents/register.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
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

// Creates the file with the bytes when it is not there yet; false when it was there (or could
// not be written, in which case nothing is left behind).
bool createExclusively(const std::string& path, const QByteArray& bytes) {
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* data = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t written = ::write(fd, data, left);
        ok = written > 0;
        if (ok) {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return ok;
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
        const std::string folder =
            os::resolvePath(os::joinPath(textsFolder(folders), subfolderOf(type)));
        // A new installation has no texts folder yet: start-up makes the folders below it
        // only where it is there.
        os::makeFolder(folder);
        const std::string path = os::joinPath(folder, shipped.fileName);
        // A file of the name in another case (copied from another system) is the same file.
        if (os::fileExists(path) || !createExclusively(path, builtIn.readAll())) continue;
        const std::optional<std::string> stored = storedDocumentPath(path, folders);
        if (!stored || !appendNumbered(templates, "VORNR", kTemplateNumberOrder)) {
            // Not registered: the file goes again, so that the next opening offers it again.
            std::error_code ec;
            std::filesystem::remove(path, ec);
            continue;
        }
        templates.fieldPut("VORTYP", rt::Value(std::string(type)));
        templates.fieldPut("TXTVLDATEI", rt::Value(std::string(shipped.fileName)));
        templates.fieldPut("TXTVLTITEL", rt::Value(std::string(shipped.title)));
        templates.fieldPut("DATUM", rt::Value(rt::today()));
        templates.fieldPut("ABLAGE", rt::Value(*stored));
        templates.commit();
        ++registered;
    }
    return registered;
}

}  // namespace documents
