// The folders and table paths the builders work in, and the file system below the engine.
#include "framework/buildcontext.h"

#include <algorithm>

#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/os/paths.h"

namespace schema {

// Resolves where a builder's table lives, in steps that each lean on the one before: tablePath
// asks pathIn, which asks folder for the directory. An empty directory passes through as an empty
// path.
std::string BuildContext::folder(Folder which) const {
    switch (which) {
        case Folder::Program:
            return programFolder;
        case Folder::AddressData:
            return addressFolder.empty() ? programFolder : addressFolder;
        case Folder::MailTemplate:
            return mailFolder;
    }
    return programFolder;
}

std::string BuildContext::pathIn(Folder which, std::string_view fileName) const {
    const std::string base = folder(which);
    if (base.empty()) return {};
    return os::nativePath(os::joinPath(base, fileName));
}

std::string BuildContext::tablePath(const TableDecl& table) const {
    return pathIn(table.folder, table.fileName);
}

// The context's own file system wins over the engine-wide setting, which wins over the real one.
dbf::FileSystem& BuildContext::files() const {
    if (fileSystem != nullptr) return *fileSystem;
    if (dbf::dbSettings().fileSystem != nullptr) return *dbf::dbSettings().fileSystem;
    return dbf::realFileSystem();
}

bool BuildContext::keepsRecordsOf(std::string_view tableFile) const {
    // The match is an exact string comparison, so entries must be spelled as tablePath returns
    // them. An empty path matches nothing.
    return !tableFile.empty() &&
           std::find(recordsKept.begin(), recordsKept.end(), tableFile) != recordsKept.end();
}

}  // namespace schema
