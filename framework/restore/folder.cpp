// One folder of a restore held open: its lists read and its entries moved through the folder.
#include "framework/restore/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/os/diskpath.h"

namespace fw {

namespace {

// How much of a list is read at once.
constexpr std::size_t kListReadPiece = 64 * 1024;
// How many free names a move tries.
constexpr int kFreeNameTries = 10000;

std::string openRefusal(int error, const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return "Der Ordner " + path + " ist eine symbolische Verknüpfung.";
    if (error == ELOOP || error == ENOTDIR) return path + " ist kein Ordner.";
    if (error == ENOENT) return "Den Ordner " + path + " gibt es nicht.";
    return "Der Ordner " + path + " kann nicht geöffnet werden.";
}

int renameNoReplace(int fromFd, const char* from, int toFd, const char* to) {
    return static_cast<int>(::syscall(SYS_renameat2, fromFd, from, toFd, to, RENAME_NOREPLACE));
}

// Every call closes what it opened, whatever happens.
class ListFile {
public:
    explicit ListFile(int fd) : fd_(fd) {}
    ~ListFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<RestoreFolder> RestoreFolder::open(const std::string& path, std::string* why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (why != nullptr) *why = openRefusal(errno, path);
        return std::nullopt;
    }
    return RestoreFolder(fd, path);
}

std::optional<RestoreFolder> RestoreFolder::child(std::string_view name, std::string* why) const {
    const std::string path = pathOf(name);
    if (!os::isPlainName(name)) {
        if (why != nullptr) *why = "Der Name " + path + " ist kein einfacher Name.";
        return std::nullopt;
    }
    const int fd =
        ::openat(fd_, std::string(name).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (why != nullptr) *why = openRefusal(errno, path);
        return std::nullopt;
    }
    return RestoreFolder(fd, path);
}

std::optional<RestoreFolder> RestoreFolder::childMade(std::string_view name) const {
    if (!os::isPlainName(name)) return std::nullopt;
    ::mkdirat(fd_, std::string(name).c_str(), 0777);
    return child(name);
}

RestoreFolder::~RestoreFolder() {
    if (fd_ >= 0) ::close(fd_);
}

RestoreFolder::RestoreFolder(RestoreFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

RestoreFolder& RestoreFolder::operator=(RestoreFolder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

std::string RestoreFolder::pathOf(std::string_view name) const {
    return os::joinOnDisk(path_, name);
}

std::uint64_t RestoreFolder::inode() const {
    struct stat info {};
    return ::fstat(fd_, &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

std::uint64_t RestoreFolder::entries() const {
    const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return 0;
    }
    std::uint64_t count = 0;
    while (::readdir(dir) != nullptr) ++count;
    ::closedir(dir);
    return count;
}

std::optional<struct stat> RestoreFolder::entry(std::string_view name) const {
    if (!os::isPlainName(name)) return std::nullopt;
    struct stat info {};
    if (::fstatat(fd_, std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return info;
}

RestoreFolder::List RestoreFolder::readList(std::string_view name, std::uint64_t bound) const {
    List list;
    const std::optional<struct stat> there = entry(name);
    if (!there) return list;
    list.exists = true;
    if (S_ISLNK(there->st_mode)) {
        list.refusal = "Sie ist eine symbolische Verknüpfung.";
        return list;
    }
    if (!S_ISREG(there->st_mode)) {
        list.refusal = "Sie ist keine gewöhnliche Datei.";
        return list;
    }
    const ListFile file(
        ::openat(fd_, std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0) {
        list.refusal = "Sie kann nicht gelesen werden (" + std::string(std::strerror(errno)) + ").";
        return list;
    }
    if (!S_ISREG(info.st_mode)) {
        list.refusal = "Sie ist keine gewöhnliche Datei.";
        return list;
    }
    if (info.st_nlink != 1) {
        list.refusal = "Sie hat mehr als einen Namen (sie ist mit einer anderen Datei verknüpft).";
        return list;
    }
    list.inode = static_cast<std::uint64_t>(info.st_ino);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > bound) {
        list.refusal =
            "Sie ist mit " + std::to_string(size) +
            " Bytes größer, als eine Datenwiederherstellung dieses Ordners sie schreibt.";
        return list;
    }
    std::string piece(kListReadPiece, '\0');
    for (;;) {
        const ssize_t got = ::read(file.fd(), piece.data(), piece.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            list.refusal = "Sie kann nicht gelesen werden.";
            return list;
        }
        if (got == 0) break;
        if (list.text.size() + static_cast<std::size_t>(got) > bound) {
            list.refusal =
                "Sie ist größer, als eine Datenwiederherstellung dieses Ordners sie "
                "schreibt.";
            return list;
        }
        list.text.append(piece, 0, static_cast<std::size_t>(got));
    }
    return list;
}

bool RestoreFolder::renameTo(std::string_view from, const RestoreFolder& into,
                             std::string_view to) const {
    if (!os::isPlainName(from) || !os::isPlainName(to)) return false;
    return ::renameat(fd_, std::string(from).c_str(), into.fd_, std::string(to).c_str()) == 0;
}

std::string RestoreFolder::moveInto(std::string_view name, const RestoreFolder& into, bool keepHere,
                                    std::string_view as) const {
    if (!os::isPlainName(name) || (!as.empty() && !os::isPlainName(as))) return {};
    const std::string from(name);
    const std::string base(as.empty() ? name : as);
    for (int n = 0; n < kFreeNameTries; ++n) {
        std::string to = n == 0 ? base : base + "." + std::to_string(n);
        const int done = keepHere ? ::linkat(fd_, from.c_str(), into.fd_, to.c_str(), 0)
                                  : renameNoReplace(fd_, from.c_str(), into.fd_, to.c_str());
        if (done == 0) return to;
        if (errno != EEXIST) return {};
    }
    return {};
}

std::string RestoreFolder::freeName(std::string_view name) const {
    for (int n = 0; n < kFreeNameTries; ++n) {
        std::string to = n == 0 ? std::string(name) : std::string(name) + "." + std::to_string(n);
        if (!entry(to)) return to;
    }
    return {};
}

bool RestoreFolder::removeOwn(std::string_view name, std::uint64_t inode) const {
    const std::optional<struct stat> there = entry(name);
    if (!there || !S_ISREG(there->st_mode) || static_cast<std::uint64_t>(there->st_ino) != inode)
        return false;
    return ::unlinkat(fd_, std::string(name).c_str(), 0) == 0;
}

void RestoreFolder::sync() const {
    ::fsync(fd_);
}

}  // namespace fw
