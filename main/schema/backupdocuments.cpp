// The documents the registers file outside the texts folder, which a backup carries as well.
#include <algorithm>
#include <array>

#include "main/schema/backupfiles.h"
#include "main/schema/backuppaths.h"
#include "main/schema/backuprestore.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace schema::detail {

// Finds the documents that two register tables name by absolute path, so that a backup can carry
// those lying outside the texts folder. registeredDocuments reads the raw paths from the tables,
// documentsOutside reduces them to existing files without duplicates, and keptDocument gives the
// place of each below a weekday's backup folder.
const std::array<std::string_view, 2>& documentRegisters() {
    static const std::array<std::string_view, 2> registers = {"DokVW.dbf", "TextVor.dbf"};
    return registers;
}

bool isDocumentRegister(std::string_view name) {
    return std::any_of(
        documentRegisters().begin(), documentRegisters().end(),
        [name](std::string_view table) { return os::sameNameIgnoringCase(name, table); });
}

std::vector<std::string> registeredDocuments(const std::string& folder) {
    std::vector<std::string> files;
    for (std::string_view table : documentRegisters()) {
        const std::string path = os::resolvePath(os::joinPath(folder, table));
        if (!os::fileExists(path)) continue;
        dbf::DbServer registered;
        // A register that cannot be opened or has no ABLAGE field adds nothing, and the other one
        // is still read.
        if (!registered.open(path, true, true) || registered.fieldPos("ABLAGE") == 0) continue;
        for (registered.goTop(); !registered.eof(); registered.skip()) {
            // A relative ABLAGE lies in the texts folder, which travels whole.
            const std::string stored = os::nativePath(rt::alltrim(registered.fieldText("ABLAGE")));
            if (stored.empty() || stored.front() != '/') continue;
            files.push_back(stored);
        }
    }
    return files;
}

std::vector<std::string> documentsOutside(const std::string& programFolder,
                                          const std::string& textsFolder) {
    std::vector<std::string> files;
    for (const std::string& stored : registeredDocuments(programFolder)) {
        const std::string file = os::resolvePath(stored);
        // An absolute path can also point into the texts folder; such a file is left out here
        // because it already travels with that folder.
        if (!os::fileExists(file) || insideFolder(file, textsFolder)) continue;
        files.push_back(file);
    }
    // Several rows or both registers may name the same file. unique removes only neighbours, so
    // the sort has to come first.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

std::string keptDocument(const std::string& weekday, const std::string& document) {
    // The full path is rebuilt below the subfolder, so files of the same name from different
    // folders stay apart: /a/x.pdf becomes a/x.pdf there. The document must be an absolute path,
    // as substr(1) cuts its leading slash.
    return os::joinOnDisk(os::joinOnDisk(weekday, kDocumentsSubfolder), document.substr(1));
}

}  // namespace schema::detail
