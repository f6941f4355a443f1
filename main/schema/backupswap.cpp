// The weekday folder replaced whole by a complete new backup, and what a killed swap left.
#include "main/schema/backupswap.h"

#include <filesystem>

#include "main/schema/backupfiles.h"
#include "main/schema/backuppaths.h"
#include "main/schema/backuprestore.h"
#include "platform/dbf/fileio.h"
#include "platform/os/paths.h"

namespace schema::detail {

namespace {

std::string withoutClosingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string besideWeekday(const std::string& weekday, const char* ending) {
    const std::string folder = withoutClosingSlash(weekday);
    return os::joinOnDisk(os::parentFolder(folder), "." + os::fileName(folder) + ending);
}

// Makes the entries of every folder of the tree durable, deepest first, so that the renames of
// the swap never outlive the files they carry.
void syncTree(dbf::FileSystem& fs, const std::string& folder) {
    namespace stdfs = std::filesystem;
    std::vector<std::string> folders;
    std::error_code ec;
    for (stdfs::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_symlink(ec) && it->is_directory(ec)) folders.push_back(it->path().string());
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) fs.syncFolder(*it);
    fs.syncFolder(folder);
}

}  // namespace

std::string newWeekdayFolder(const std::string& weekday) {
    return besideWeekday(weekday, ".neu");
}

std::string oldWeekdayFolder(const std::string& weekday) {
    return besideWeekday(weekday, ".alt");
}

BackupFolderLock::BackupFolderLock(dbf::FileSystem& fs, const std::string& backupFolder) {
    try {
        file_ = fs.open(os::joinOnDisk(backupFolder, kBackupLockName), dbf::OpenMode::OpenOrCreate);
        state_ = file_->tryLock(0, 1, true) ? State::Held : State::Busy;
    } catch (const dbf::IoError&) {
        file_.reset();
        state_ = State::Unavailable;
    }
}

BackupFolderLock::~BackupFolderLock() = default;

void settleWeekdayFolders(dbf::FileSystem& fs, const std::string& backupFolder,
                          const std::vector<std::string>& untouchable) {
    for (std::string_view name : weekdayFolderNames()) {
        const std::string weekday = os::joinOnDisk(backupFolder, name);
        const std::string fresh = newWeekdayFolder(weekday);
        const std::string old = oldWeekdayFolder(weekday);
        if (folderOnDisk(old) && !folderOnDisk(weekday)) {
            try {
                fs.rename(old, weekday);
                fs.syncFolder(backupFolder);
            } catch (const dbf::IoError&) {
                continue;  // tried again next time; the work folder must not take its place
            }
        }
        removeTree(fs, old, untouchable);
        removeTree(fs, fresh, untouchable);
    }
}

bool swapWeekdayFolder(dbf::FileSystem& fs, const std::string& weekday,
                       const std::vector<std::string>& untouchable, std::string* failure) {
    const std::string fresh = newWeekdayFolder(weekday);
    const std::string old = oldWeekdayFolder(weekday);
    const std::string backupFolder = os::parentFolder(withoutClosingSlash(weekday));
    const auto fail = [failure](const std::string& folder, const dbf::IoError& error) {
        if (failure != nullptr) *failure = failureText(folder, error);
        return false;
    };
    try {
        syncTree(fs, fresh);
    } catch (const dbf::IoError& error) {
        return fail(fresh, error);
    }
    bool setAside = false;
    try {
        if (folderOnDisk(weekday)) {
            fs.rename(weekday, old);
            setAside = true;
            fs.syncFolder(backupFolder);
        }
        fs.rename(fresh, weekday);
    } catch (const dbf::IoError& error) {
        if (setAside && !folderOnDisk(weekday)) {
            try {
                fs.rename(old, weekday);
                fs.syncFolder(backupFolder);
            } catch (const dbf::IoError&) {
                // The next backup puts it back (settleWeekdayFolders).
            }
        }
        return fail(setAside ? fresh : weekday, error);
    }
    try {
        fs.syncFolder(backupFolder);
    } catch (const dbf::IoError&) {
        // The new backup is in place. Should the system lose the rename, the next backup finds
        // ".alt" without the weekday folder and puts the previous one back, whole.
        return true;
    }
    removeTree(fs, old, untouchable);
    return true;
}

}  // namespace schema::detail
