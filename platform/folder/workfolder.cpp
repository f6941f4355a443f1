// A folder the program makes for its own work, and its removal through its handle.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/folder/diskpath.h"
#include "platform/folder/folder.h"

namespace os {

namespace {

// How deep a work folder's removal goes: deeper than the program ever makes one, shallow enough
// that a planted nest cannot use up the descriptors (one is open for each level).
constexpr int kMostRemovalDepth = 64;
// How often a folder's entries are listed and removed again when something new came meanwhile.
constexpr int kRemovalPasses = 4;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::optional<Folder> Folder::createFolder(std::string_view name, mode_t mode,
                                           std::string* why) const {
    const std::string path = pathOf(name);
    auto fail = [&](const std::string& text, int error) -> std::optional<Folder> {
        if (why != nullptr) *why = text;
        errno = error;
        return std::nullopt;
    };
    if (!isPlainName(name))
        return fail(entryRefusal(EntryProblem::NotPlainName, EINVAL, path), EINVAL);
    const std::string entryName(name);
    if (::mkdirat(fd_, entryName.c_str(), mode) != 0) {
        const int error = errno;
        if (error == EEXIST)
            return fail("Unter dem Namen „" + path +
                            "“ steht schon etwas; dort wird kein Ordner "
                            "angelegt.",
                        error);
        return fail(
            "Der Ordner „" + path + "“ kann nicht angelegt werden (" + std::strerror(error) + ").",
            error);
    }
    const int fd =
        ::openat(fd_, entryName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return fail(
            "Der Ordner „" + path + "“ kann nicht geöffnet werden (" + std::strerror(error) + ").",
            error);
    }
    Folder made(fd, path);
    // Exchanged between the making and the opening: another's folder is no work folder of ours.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || !made.list().empty())
        return fail("Der Ordner „" + path + "“ wurde gleich nach dem Anlegen ausgetauscht.",
                    EEXIST);
    return made;
}

bool Folder::removeEntries(int depth, std::string* why) const {
    auto fail = [&](const std::string& text) {
        if (why != nullptr && why->empty()) *why = text;
        return false;
    };
    if (depth > kMostRemovalDepth)
        return fail("Der Ordner „" + path_ + "“ ist zu tief verschachtelt, um ihn zu entfernen.");
    for (int pass = 0; pass < kRemovalPasses; ++pass) {
        const std::vector<std::string> names = list();
        if (names.empty()) return true;
        for (const std::string& name : names) {
            struct stat there {};
            if (::fstatat(fd_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (!S_ISDIR(there.st_mode)) {
                // A link, a FIFO, a file: the entry itself goes, never what it leads to.
                ::unlinkat(fd_, name.c_str(), 0);
                continue;
            }
            const int fd =
                ::openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) continue;  // exchanged meanwhile: looked at again in the next pass
            const Folder below(fd, pathOf(name));
            if (!below.removeEntries(depth + 1, why)) return false;
            struct stat held {};
            if (::fstat(fd, &held) == 0 &&
                ::fstatat(fd_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
                sameFile(held, there))
                ::unlinkat(fd_, name.c_str(), AT_REMOVEDIR);
        }
    }
    const std::vector<std::string> left = list();
    if (left.empty()) return true;
    return fail("Im Ordner „" + path_ + "“ lässt sich „" + left.front() + "“ nicht entfernen.");
}

bool Folder::removeFolder(std::string_view name, const Folder& made, std::string* why) const {
    const std::string path = pathOf(name);
    auto fail = [&](const std::string& text) {
        if (why != nullptr) *why = text;
        return false;
    };
    if (!isPlainName(name)) return fail(entryRefusal(EntryProblem::NotPlainName, EINVAL, path));
    std::string inside;
    if (!made.removeEntries(0, &inside)) return fail(inside);
    const std::string entryName(name);
    struct stat held {
    }, there{};
    if (::fstat(made.fd_, &held) != 0 ||
        ::fstatat(fd_, entryName.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(there.st_mode) || !sameFile(held, there))
        return fail("„" + path +
                    "“ ist nicht mehr der Ordner, den das Programm angelegt hat; er "
                    "wird nicht entfernt.");
    if (::unlinkat(fd_, entryName.c_str(), AT_REMOVEDIR) != 0) {
        return fail("Der Ordner „" + path + "“ kann nicht entfernt werden (" +
                    std::strerror(errno) + ").");
    }
    return true;
}

}  // namespace os
