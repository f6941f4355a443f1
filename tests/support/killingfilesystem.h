#pragma once
// The real file system for a child process that is to die at a chosen moment: the n-th rename
// or the n-th folder sync ends the process (exit code 9) before it happens, as a kill there
// would. Tests fork, let the child run an operation over it and look at what the kill left.

#include <unistd.h>

#include <memory>
#include <string>

#include "platform/dbf/fileio.h"

namespace testsupport {

class KillingFileSystem final : public dbf::FileSystem {
public:
    int renameToDieAt = 0;      // 0: never
    int folderSyncToDieAt = 0;  // 0: never

    std::unique_ptr<dbf::File> open(const std::string& path, dbf::OpenMode mode) override {
        return real_.open(path, mode);
    }
    bool exists(const std::string& path) override { return real_.exists(path); }
    void remove(const std::string& path) override { real_.remove(path); }
    void rename(const std::string& from, const std::string& to) override {
        if (++renames_ == renameToDieAt) ::_exit(9);
        real_.rename(from, to);
    }
    void syncFolder(const std::string& folder) override {
        if (++folderSyncs_ == folderSyncToDieAt) ::_exit(9);
        real_.syncFolder(folder);
    }
    std::string resolve(const std::string& path) override { return real_.resolve(path); }

private:
    dbf::FileSystem& real_ = dbf::realFileSystem();
    int renames_ = 0;
    int folderSyncs_ = 0;
};

}  // namespace testsupport
