// The documents the registers file outside the texts folder, which a backup carries as well.
#include <algorithm>
#include <filesystem>

#include "main/schema/backupfiles.h"
#include "main/schema/backuprestore.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace schema::detail {

std::vector<std::string> documentsOutside(const std::string& programFolder,
                                          const std::string& textsFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path texts = fs::weakly_canonical(textsFolder, ec);
    std::vector<std::string> files;
    for (const char* table : {"DokVW.dbf", "TextVor.dbf"}) {
        const std::string path = os::resolvePath(os::joinPath(programFolder, table));
        if (!os::fileExists(path)) continue;
        dbf::DbServer registered;
        if (!registered.open(path, true, true) || registered.fieldPos("ABLAGE") == 0) continue;
        for (registered.goTop(); !registered.eof(); registered.skip()) {
            // A relative ABLAGE lies in the texts folder, which travels whole.
            const std::string stored = os::nativePath(rt::alltrim(registered.fieldText("ABLAGE")));
            if (stored.empty() || stored.front() != '/') continue;
            const std::string file = os::resolvePath(stored);
            if (!os::fileExists(file)) continue;
            const fs::path where = fs::weakly_canonical(file, ec);
            const auto [inTexts, rest] =
                std::mismatch(texts.begin(), texts.end(), where.begin(), where.end());
            if (inTexts == texts.end()) continue;
            files.push_back(file);
        }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

std::string keptDocument(const std::string& weekday, const std::string& document) {
    return os::joinPath(os::joinPath(weekday, kDocumentsSubfolder), document.substr(1));
}

}  // namespace schema::detail
