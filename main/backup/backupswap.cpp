// The weekday folder replaced whole by a complete new backup, and what a killed swap left.
#include "main/backup/backupswap.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "main/backup/backupfiles.h"
#include "main/schema/backuppaths.h"
#include "main/backup/backuprestore.h"
#include "platform/dbf/fileio.h"
#include "platform/folder/folder.h"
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
// the swap never outlive the files they carry: each folder entered from the one above it, no link
// followed, at most kDeepestFolder deep (no backup writes deeper). Throws dbf::IoError.
void syncTree(dbf::FileSystem& fs, const os::Folder& top) {
    struct Level {
        os::Folder folder;
        std::vector<std::string> entries;
        std::size_t next = 0;
    };
    std::vector<Level> levels;
    std::optional<os::Folder> first = top.again();
    if (!first) throw dbf::IoError(errno != 0 ? errno : EIO, "sync", top.path(), "open");
    levels.push_back({std::move(*first), {}, 0});
    levels.back().entries = levels.back().folder.list();
    while (!levels.empty()) {
        Level& at = levels.back();
        if (at.next < at.entries.size()) {
            const std::string name = at.entries[at.next++];
            const std::optional<struct stat> entry = at.folder.entry(name);
            if (!entry || !S_ISDIR(entry->st_mode) || levels.size() >= kDeepestFolder) continue;
            std::optional<os::Folder> inside = at.folder.child(name);
            if (!inside) continue;
            Level next{std::move(*inside), {}, 0};
            next.entries = next.folder.list();
            levels.push_back(std::move(next));
            continue;
        }
        fs.syncFolderIn(at.folder);
        levels.pop_back();
    }
}

// Renames the entry `from` of the backup folder to `to`, through the folder held open; what
// stands at `to` and is no folder (a link put there) is moved out of its way first.
void renameWeekday(dbf::FileSystem& fs, const os::Folder& held, const std::string& from,
                   const std::string& to) {
    try {
        fs.renameIn(held, from, held, to);
    } catch (const dbf::IoError&) {
        const std::optional<struct stat> there = held.entry(to);
        if (!there || S_ISDIR(there->st_mode) || held.setAside(to).empty()) throw;
        fs.renameIn(held, from, held, to);
    }
}

}  // namespace

std::string newWeekdayFolder(const std::string& weekday) {
    return besideWeekday(weekday, ".neu");
}

std::string oldWeekdayFolder(const std::string& weekday) {
    return besideWeekday(weekday, ".alt");
}

bool makeWeekdayFolders(const std::string& backupFolder) {
    const std::optional<os::Folder> held =
        os::Folder::openFollowing(withoutClosingSlash(os::nativePath(backupFolder)));
    if (!held) return false;
    for (std::string_view day : weekdayFolderNames())
        if (const std::optional<os::Folder> weekday = held->childMade(day))
            weekday->childMade(kCommissionSubfolder);
    return true;
}

BackupFolderLock::BackupFolderLock(dbf::FileSystem& fs, const std::string& backupFolder) {
    const std::optional<os::Folder> held =
        os::Folder::openFollowing(withoutClosingSlash(os::nativePath(backupFolder)));
    if (!held) return;
    // What stands at the lock's name and is no file of one name (a link, a FIFO) is no lock of
    // ours: it goes aside, so that the lock is never opened through it and still locks.
    const std::optional<struct stat> standing = held->entry(kBackupLockName);
    if (standing && (!S_ISREG(standing->st_mode) || standing->st_nlink > 1))
        held->setAside(kBackupLockName);
    try {
        file_ = fs.openIn(*held, kBackupLockName, dbf::OpenMode::OpenOrCreate);
        state_ = file_->tryLock(0, 1, true) ? State::Held : State::Busy;
    } catch (const dbf::IoError&) {
        file_.reset();
        state_ = State::Unavailable;
    }
}

BackupFolderLock::~BackupFolderLock() = default;

void settleWeekdayFolders(dbf::FileSystem& fs, const std::string& backupFolder,
                          const std::vector<std::string>& untouchable) {
    const std::optional<os::Folder> held = os::Folder::openFollowing(backupFolder);
    if (!held) return;
    for (std::string_view name : weekdayFolderNames()) {
        const std::string weekday = os::joinOnDisk(backupFolder, name);
        const std::string fresh = newWeekdayFolder(weekday);
        const std::string old = oldWeekdayFolder(weekday);
        const std::optional<struct stat> oldThere = held->entry(os::fileName(old));
        const std::optional<struct stat> weekdayThere = held->entry(name);
        if (oldThere && (S_ISDIR(oldThere->st_mode) || S_ISLNK(oldThere->st_mode)) &&
            (!weekdayThere || !S_ISDIR(weekdayThere->st_mode))) {
            try {
                renameWeekday(fs, *held, os::fileName(old), std::string(name));
                fs.syncFolderIn(*held);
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
    // The renames act on the entries of the backup folder held open.
    std::string why;
    const std::optional<os::Folder> held = os::Folder::openFollowing(backupFolder, &why);
    if (!held) {
        if (failure != nullptr) *failure = failureText(backupFolder, why);
        return false;
    }
    const std::string weekdayName = os::fileName(withoutClosingSlash(weekday));
    const std::string freshName = os::fileName(fresh);
    const std::string oldName = os::fileName(old);
    try {
        const std::optional<os::Folder> written = held->child(freshName, &why);
        if (!written) throw dbf::IoError(errno != 0 ? errno : ENOENT, "sync", fresh, why);
        syncTree(fs, *written);
    } catch (const dbf::IoError& error) {
        return fail(fresh, error);
    }
    bool setAside = false;
    try {
        if (const std::optional<struct stat> there = held->entry(weekdayName);
            there && (S_ISDIR(there->st_mode) || S_ISLNK(there->st_mode))) {
            renameWeekday(fs, *held, weekdayName, oldName);
            setAside = true;
            fs.syncFolderIn(*held);
        }
        renameWeekday(fs, *held, freshName, weekdayName);
    } catch (const dbf::IoError& error) {
        const std::optional<struct stat> there = held->entry(weekdayName);
        if (setAside && (!there || !S_ISDIR(there->st_mode))) {
            try {
                renameWeekday(fs, *held, oldName, weekdayName);
                fs.syncFolderIn(*held);
            } catch (const dbf::IoError&) {
                // The next backup puts it back (settleWeekdayFolders).
            }
        }
        return fail(setAside ? fresh : weekday, error);
    }
    try {
        fs.syncFolderIn(*held);
    } catch (const dbf::IoError&) {
        // The new backup is in place. Should the system lose the rename, the next backup finds
        // ".alt" without the weekday folder and puts the previous one back, whole.
        return true;
    }
    removeTree(fs, old, untouchable);
    return true;
}

}  // namespace schema::detail
