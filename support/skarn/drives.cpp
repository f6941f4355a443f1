// Skarn, module Drives: folders, drives (the mounted file systems), disks, labels and
// temporary files.

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "support/skarn/skarn.h"
#include "support/skarn/skarn_detail.h"

// Answers questions about folders and mounted file systems through a C interface, and changes
// labels and files on them. A drive here is a mount: calls given a drive's path look up the mount
// that holds it and then work with its point, source or type. Texts go out through putText, which
// reports the full length, and failures come back as false, 0 or an empty text. Labels are changed
// by running the file system's own tool, while files are erased by walking down from the mount
// point one folder descriptor at a time.
extern char** environ;

namespace {

using skarn::detail::Mount;
using skarn::detail::putText;
using skarn::detail::textArg;
using skarn::detail::withSlashes;

// Puts exactly one slash between the two parts: "a" and "b", "a/" and "b", "a" and "/b", and "a/"
// and "/b" all give "a/b". An empty folder leaves the name alone, so a relative name does not
// become an absolute one.
std::string joinFolder(std::string folder, std::string name) {
    folder = withSlashes(folder);
    name = withSlashes(name);
    const bool folderEnds = !folder.empty() && folder.back() == '/';
    const bool nameBegins = !name.empty() && name.front() == '/';
    std::string joined;
    if (folderEnds && nameBegins) {
        joined = folder + name.substr(1);
    } else if (folderEnds != nameBegins || folder.empty()) {
        joined = folder + name;
    } else {
        joined = folder + "/" + name;
    }
    // A closing slash is dropped unless it is the whole path or follows a colon, because "/" and
    // "C:/" would change their meaning without it.
    if (joined.size() > 1 && joined.back() == '/' && joined[joined.size() - 2] != ':')
        joined.pop_back();
    return joined;
}

// Both space queries go through here, so a null or empty root and a failed query look the same to
// them: no value.
std::optional<struct statvfs> fileSystemOf(const char* root) {
    const std::string path = withSlashes(textArg(root));
    struct statvfs info {};
    if (path.empty() || ::statvfs(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

// An empty result stands for failure. Callers compare or test the text, so they must rule out
// empty before taking two results as the same device.
std::string realPathOf(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

// A name of /dev/disk/by-label with its "\xNN" escapes decoded.
std::string decodeLabel(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // All four characters of the escape must be present. In "MY\x20DISK" the digits "20" give
        // 32, a blank, and the index skips the three characters after the backslash; the loop adds
        // the last step.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            out.push_back(
                static_cast<char>(std::strtol(name.substr(i + 2, 2).c_str(), nullptr, 16)));
            i += 3;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

bool isOneOf(const std::string& value, std::initializer_list<const char*> list) {
    for (const char* item : list)
        if (value == item) return true;
    return false;
}

// Kernel and control file systems: they hold no files of a user.
bool isControlFileSystem(const std::string& type) {
    return isOneOf(type, {"proc",        "sysfs",           "devtmpfs",   "devpts",    "cgroup",
                          "cgroup2",     "securityfs",      "pstore",     "debugfs",   "tracefs",
                          "configfs",    "fusectl",         "mqueue",     "hugetlbfs", "bpf",
                          "binfmt_misc", "autofs",          "rpc_pipefs", "nsfs",      "efivarfs",
                          "selinuxfs",   "fuse.gvfsd-fuse", "fuse.portal"});
}

// Resolves links first, so that a name such as /dev/disk/by-label/X leads to the kernel's own
// device name, under which sysfs lists it. Without a readable flag the device counts as fixed.
bool blockDeviceIsRemovable(const std::string& device) {
    const std::string real = realPathOf(device);
    const std::size_t slash = real.rfind('/');
    if (real.empty() || slash == std::string::npos) return false;
    const std::string sys = "/sys/class/block/" + real.substr(slash + 1);
    // A partition has no flag of its own. Its sysfs folder lies inside that of its disk, so for
    // sdb1 the second path reads the flag of sdb.
    for (const std::string& flag : {sys + "/removable", realPathOf(sys) + "/../removable"}) {
        std::ifstream in(flag);
        int value = 0;
        if (in >> value) return value == 1;
    }
    return false;
}

int driveType(const Mount& m) {
    struct stat st {};
    // A mount point that can't be reached or is no folder is reported as having no root, whatever
    // its type says.
    if (::stat(m.point.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return SKARN_DRIVE_NO_ROOT;
    if (isOneOf(m.type,
                {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs",
                 "fuse.sshfs", "fuse.glusterfs", "9p", "davfs", "fuse.davfs2"}))
        return SKARN_DRIVE_REMOTE;
    if (isOneOf(m.type, {"iso9660", "udf"})) return SKARN_DRIVE_CDROM;
    if (isOneOf(m.type, {"tmpfs", "ramfs"})) return SKARN_DRIVE_RAMDISK;
    struct stat dev {};
    // Only a source that really is a block device can be told apart as fixed or removable; other
    // sources, such as the plain names that virtual file systems use, end as unknown.
    if (m.source.rfind("/dev/", 0) == 0 && ::stat(m.source.c_str(), &dev) == 0 &&
        S_ISBLK(dev.st_mode))
        return blockDeviceIsRemovable(m.source) ? SKARN_DRIVE_REMOVABLE : SKARN_DRIVE_FIXED;
    return SKARN_DRIVE_UNKNOWN;
}

// The labelling command of a file system, with the device (or mount point) and the label.
std::vector<std::string> labelCommand(const Mount& m, const std::string& label) {
    // An empty command means that the type has no known tool, and SetDiskLabel then fails without
    // starting anything.
    if (isOneOf(m.type, {"ext2", "ext3", "ext4"})) return {"e2label", m.source, label};
    if (isOneOf(m.type, {"vfat", "msdos", "fat"})) return {"fatlabel", m.source, label};
    if (m.type == "exfat") return {"exfatlabel", m.source, label};
    if (isOneOf(m.type, {"ntfs", "ntfs3", "fuseblk"})) return {"ntfslabel", m.source, label};
    // btrfs takes the mount point here, while the other tools are given the device.
    if (m.type == "btrfs") return {"btrfs", "filesystem", "label", m.point, label};
    // xfs_admin clears a label when given "--", so an empty label is translated to that.
    if (m.type == "xfs") return {"xfs_admin", "-L", label.empty() ? "--" : label, m.source};
    return {};
}

// Starts the program directly, without a shell, so blanks and quotes in a label reach it as one
// plain argument. The program is looked up in PATH, its input and output go to /dev/null, and the
// call waits for it to end.
bool runQuietly(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    // The pointers borrow the strings of command, which must stay unchanged until the spawn. The
    // const_cast is only there for the argument type of posix_spawnp.
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return false;
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR means waiting again;
    // giving up there would leave the child unreaped.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    // A child ended by a signal has no exit code and counts as failed, like a code other than 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A path named below a drive's root: separators and a drive letter in front are dropped.
std::string belowRoot(const std::string& root, std::string name) {
    name = withSlashes(name);
    // "C:\x\y" has become "C:/x/y" by now; without the letter and the leading slash it is "x/y",
    // which lands below the root like any relative name.
    if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
    while (!name.empty() && name.front() == '/') name.erase(0, 1);
    // The root "/" already ends in its slash; adding another would give "//".
    return root == "/" ? "/" + name : root + "/" + name;
}

// Erases the ordinary file at path below the root: each folder on the way entered without
// following a link, the file removed through its own folder's descriptor, and only while it is
// an ordinary file (a link there is no file of the drive's; it stays, as anything else does).
bool eraseBelow(const std::string& root, const std::string& path) {
    // The base ends in a slash, so a neighbour such as "/mnt/ab" does not pass as lying below
    // "/mnt/a".
    const std::string base = root == "/" ? std::string("/") : root + "/";
    if (path.compare(0, base.size(), base) != 0) return false;
    std::vector<std::string> parts;
    // The last part sets from to one past the length, which ends the loop; a path that ends in a
    // slash yields one empty part, which is dropped.
    for (std::size_t from = base.size(); from <= path.size();) {
        std::size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(from, slash - from);
        // ".." is refused outright, since following it could climb out of the root. Empty parts
        // and "." change nothing and are left out.
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts.push_back(part);
        from = slash + 1;
    }
    if (parts.empty()) return false;
    int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Stops before the last part, which is the file itself. Each folder is opened relative to the
    // one before, which is then closed, so just one descriptor is held between rounds; a failed
    // open leaves dir negative and ends the walk.
    for (std::size_t i = 0; dir >= 0 && i + 1 < parts.size(); ++i) {
        const int next =
            ::openat(dir, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(dir);
        dir = next;
    }
    if (dir < 0) return false;
    struct stat st {};
    const bool erased = ::fstatat(dir, parts.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISREG(st.st_mode) && ::unlinkat(dir, parts.back().c_str(), 0) == 0;
    ::close(dir);
    return erased;
}

// The first characters of a prefix, counted in UTF-8 characters.
std::string firstCharacters(const std::string& text, std::size_t count) {
    // Bytes of the form 10xxxxxx continue a character, so they are taken along with its first
    // byte. For "äbcd" and a count of 3 this gives "äbc", which is four bytes.
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(0, i);
}

}  // namespace

extern "C" {

// Takes the first of XDG_CONFIG_HOME, HOME and /tmp that is usable; a variable set to an empty
// text counts as unset. The folder is only named here, not created.
SKARN_API size_t GetWindowsDirAsString(char* out, size_t size) {
    std::string folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0') {
        folder = std::string(config) + "/tarvik";
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        folder = std::string(home) + "/.config/tarvik";
    } else {
        folder = "/tmp/tarvik";
    }
    return putText(folder, out, size);
}

SKARN_API size_t GetSystemDirAsString(char* out, size_t size) {
    return putText("/usr/lib", out, size);
}

SKARN_API size_t GetCurrentDirAsString(char* out, size_t size) {
    char buffer[PATH_MAX];
    // When the current folder can't be told, for instance because it was removed, the result is an
    // empty text of length 0.
    return putText(::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "", out, size);
}

SKARN_API size_t GetCurrentPathAsString(char* out, size_t size) {
    char buffer[PATH_MAX];
    const std::string current = ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
    // The root and the folder below it, which is the current folder again.
    const std::string below = current.empty() ? std::string() : current.substr(1);
    return putText(current.empty() ? std::string() : "/" + below, out, size);
}

SKARN_API size_t DirectoryFromUnix2Dos(const char* folder, const char* name, char* out,
                                       size_t size) {
    return putText(joinFolder(textArg(folder), textArg(name)), out, size);
}

// The mask is appended only to be cut off again at the last slash, which brings the folder to one
// form: "a" and "a/" both search "a", an empty name searches the current folder, and "/" stays the
// root. Any entry will do, "." included, so an empty folder still exists.
SKARN_API bool IsDirectoryExist(const char* folder) {
    const std::string pattern = joinFolder(textArg(folder), "*.*");
    const std::size_t slash = pattern.rfind('/');
    std::string search = slash == std::string::npos ? std::string(".") : pattern.substr(0, slash);
    if (search.empty()) search = "/";
    DIR* dir = ::opendir(search.c_str());
    if (dir == nullptr) return false;
    const bool found = ::readdir(dir) != nullptr;
    ::closedir(dir);
    return found;
}

SKARN_API uint64_t GetDiskCap(const char* root) {
    const auto info = fileSystemOf(root);
    // The block count is in units of f_frsize, not f_bsize. Both factors are widened first so that
    // the product can't overflow a narrower type.
    return info ? uint64_t(info->f_blocks) * uint64_t(info->f_frsize) : 0;
}

SKARN_API size_t GetFreeDiskSpace(const char* root, const char* unit, char* out, size_t size) {
    const auto info = fileSystemOf(root);
    if (!info) return putText("", out, size);
    // f_bavail counts what an ordinary user may still use; blocks reserved for the superuser are
    // left out.
    uint64_t free = uint64_t(info->f_bavail) * uint64_t(info->f_frsize);
    const std::string u = textArg(unit);
    // Setting bit 0x20 folds ASCII letters to small ones, so "mb" and "Mb" count as "MB". A unit
    // that matches neither name leaves the figure in bytes.
    const auto is = [&u](const char* name) {
        return u.size() == 2 && (u[0] | 0x20) == (name[0] | 0x20) &&
               (u[1] | 0x20) == (name[1] | 0x20);
    };
    if (is("MB")) {
        free /= 1024000;
    } else if (is("KB")) {
        free /= 1024;
    }
    char text[32];
    // The number is right-aligned in at least ten columns: 2048 bytes asked for in "KB" come out
    // as nine blanks and "2".
    std::snprintf(text, sizeof text, "%10llu", static_cast<unsigned long long>(free));
    return putText(text, out, size);
}

SKARN_API bool MakeATempFile(char* name, size_t size, const char* prefix, const char* folder) {
    std::string base = withSlashes(textArg(folder));
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    const std::string start = firstCharacters(textArg(prefix), 3);
    // A slash in the prefix would move the file into another folder.
    if (start.find('/') != std::string::npos || name == nullptr) return false;
    std::string pattern = base + (base.back() == '/' ? "" : "/") + start + "XXXXXX.tmp";
    // The buffer is checked, with room for the closing null, before anything is created; otherwise
    // a file could be left behind whose name the caller never learns.
    if (pattern.size() + 1 > size) return false;
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // The 4 is the length of ".tmp": mkstemps replaces the six X characters just before that
    // suffix and creates the file in the same step. The empty file stays, and removing it is up to
    // the caller.
    const int fd = ::mkstemps(buffer.data(), 4);
    if (fd < 0) return false;
    ::close(fd);
    putText(buffer.data(), name, size);
    return true;
}

SKARN_API bool IsDriveWriteable(const char* folder) {
    if (folder == nullptr || *folder == '\0') return false;
    // A file made fresh in the folder and removed through the same folder's descriptor, so that
    // nothing another puts at its name meanwhile is opened or removed.
    const int dir = ::open(withSlashes(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    bool writeable = false;
    for (int attempt = 0; attempt < 100 && !writeable; ++attempt) {
        const std::string name = ".skarn-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(attempt) + "-" + std::to_string(std::rand()) +
                                 ".tmp";
        const int fd =
            ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Only a name already taken is worth another try. Other errors, such as a read-only
            // file system or missing rights, would come back for each name.
            if (errno == EEXIST) continue;
            break;
        }
        ::close(fd);
        writeable = ::unlinkat(dir, name.c_str(), 0) == 0;
    }
    ::close(dir);
    return writeable;
}

SKARN_API bool GetDiskLabel(const char* drive, char* label, size_t size) {
    if (drive == nullptr || *drive == '\0') return false;
    const auto mount = skarn::detail::mountHolding(drive);
    if (!mount) return false;
    std::string found;
    // The links in by-label point to devices, so both sides are resolved and the real device paths
    // compared. A source without a real path has no label to look for.
    const std::string device = realPathOf(mount->source);
    if (!device.empty()) {
        if (DIR* dir = ::opendir("/dev/disk/by-label")) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string entryName = entry->d_name;
                if (entryName == "." || entryName == "..") continue;
                if (realPathOf("/dev/disk/by-label/" + entryName) == device) {
                    found = decodeLabel(entryName);
                    break;
                }
            }
            ::closedir(dir);
        }
    }
    // A drive without a label still succeeds, with an empty text; false means that no mount was
    // found.
    putText(found, label, size);
    return true;
}

SKARN_API bool SetDiskLabel(const char* drive, const char* label) {
    if (drive == nullptr || *drive == '\0') return false;
    const auto mount = skarn::detail::mountHolding(drive);
    if (!mount) return false;
    const std::vector<std::string> command = labelCommand(*mount, textArg(label));
    // A null label arrives here as an empty one. The result is true only if a tool is known for
    // the type and it ended with code 0.
    return !command.empty() && runQuietly(command);
}

// Collects the whole list first, because a later mount can still replace an earlier one at the
// same point. The count is returned with or without a sink.
SKARN_API size_t BuildArrayWithLogicalDrives(bool withType, SkarnDriveSink sink, void* context) {
    std::vector<Mount> drives;
    for (Mount& m : skarn::detail::mountTable()) {
        if (isControlFileSystem(m.type)) continue;
        bool replaced = false;
        for (Mount& seen : drives) {
            if (seen.point == m.point) {
                seen = m;  // mounted over: the later mount is what the folder shows
                replaced = true;
            }
        }
        if (!replaced) drives.push_back(std::move(m));
    }
    if (sink != nullptr) {
        for (const Mount& m : drives) {
            const int type = driveType(m);
            // The point and the type are lent only for the duration of the call, so a sink that
            // wants to keep them must copy them. Without withType the type pointer is null.
            sink(context, m.point.c_str(), withType ? &type : nullptr);
        }
    }
    return drives.size();
}

// Erases either by mask or by list, not both; with neither, the mask is "*.*". Names and masks are
// taken from the root of the mount that holds drive, even if drive names a folder deeper inside
// it.
SKARN_API bool DeleteAllFiles(const char* drive, const char* mask, const char* const* names,
                              size_t count) {
    if (drive == nullptr || *drive == '\0') return false;
    if (mask != nullptr && names != nullptr) return false;
    const auto mount = skarn::detail::mountHolding(drive);
    if (!mount) return false;
    std::vector<std::string> victims;
    if (names != nullptr) {
        for (size_t i = 0; i < count; ++i) {
            // A null entry ends the call while victims are still being collected, so nothing has
            // been erased by then.
            if (names[i] == nullptr) return false;
            victims.push_back(belowRoot(mount->point, names[i]));
        }
    } else {
        victims =
            skarn::detail::matchingFiles(belowRoot(mount->point, mask != nullptr ? mask : "*.*"));
    }
    for (const std::string& victim : victims) {
        // Stops at the first file that can't be erased; those before it are already gone. A mask
        // that matches nothing leaves an empty list and counts as success.
        if (!eraseBelow(mount->point, victim)) return false;
    }
    return true;
}

}  // extern "C"
