// File and folder look-ups on stored paths: existence, masks, listings, disk space, folders made.
#include "platform/os/files.h"

#include "platform/folder/heldfolders.h"
#include "platform/os/oserror.h"
#include "platform/os/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace os {
namespace {

using detail::fail;
using detail::inQuotes;

// "*" and "?" over folded code points, with backtracking to the last "*".
bool globMatch(const std::u32string& name, const std::u32string& mask) {
    std::size_t n = 0;
    std::size_t m = 0;
    // Mask position of the last "*" met; npos until there is one. starName is where the name
    // continues after the run that star currently stands for.
    std::size_t starMask = std::u32string::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == U'*') {
            // The star first stands for nothing; the branch below lengthens its run only when a
            // later comparison fails.
            starMask = m++;
            starName = n;
        } else if (starMask != std::u32string::npos) {
            // Gives the last star one more character and retries the mask behind it. With "abcb"
            // and "*b", the first "b" leaves "cb" over, so the star grows until it covers "abc"
            // and the final "b" matches.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*') ++m;
    return m == mask.size();
}

}  // namespace

// False for every failure of stat, a denied folder included, and lastError() is left untouched.
bool fileExists(std::string_view path) {
    struct stat st;
    return ::stat(resolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folderExists(std::string_view path) {
    struct stat st;
    return ::stat(resolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool matchesMask(std::string_view name, std::string_view mask) {
    std::u32string n = foldedName(name);
    std::u32string m = foldedName(mask);
    if (globMatch(n, m)) return true;
    // "x.*" also matches "x", and "x." matches only "x": a name without a dot has an empty
    // extension.
    bool noDot = n.find(U'.') == std::u32string::npos;
    // "README" fails "*.*" above for want of a dot; without the last two characters the mask is
    // "*", which matches.
    if (noDot && m.size() >= 2 && m.compare(m.size() - 2, 2, U".*") == 0) {
        return globMatch(n, m.substr(0, m.size() - 2));
    }
    if (noDot && !m.empty() && m.back() == U'.') return globMatch(n, m.substr(0, m.size() - 1));
    return false;
}

std::vector<std::string> listFiles(std::string_view folder, std::string_view mask) {
    const std::string dirPath = resolvePath(folder);
    std::vector<std::string> names;
    // Read through the folder's handle: a link in its name is an entry, never a file elsewhere.
    const std::shared_ptr<const Folder> dir = folderAt(dirPath);
    if (dir == nullptr) {
        fail("Der Ordner " + inQuotes(dirPath) + " konnte nicht gelesen werden", errno);
        return names;
    }
    for (const std::string& name : dir->list()) {
        // The name tests come first, so that only matching names cost a look-up of their entry.
        if (name.front() == '.' || !matchesMask(name, mask)) continue;
        const std::optional<struct stat> entry = dir->entry(name);
        if (entry && S_ISREG(entry->st_mode)) names.push_back(name);
    }
    // Reached also when nothing matched, so an empty list with an empty lastError() means a
    // readable folder without matches.
    detail::clearError();
    return names;
}

std::optional<DiskSpace> diskSpace(std::string_view path) {
    std::string target = resolvePath(path);
    struct statvfs vfs;
    // statvfs fails on an empty path, so an empty one asks about the current folder.
    if (::statvfs(target.empty() ? "." : target.c_str(), &vfs) != 0) {
        fail("Der Speicherplatz von " + inQuotes(target) + " konnte nicht ermittelt werden", errno);
        return std::nullopt;
    }
    detail::clearError();
    DiskSpace space;
    // Block counts are in units of f_frsize; f_bsize stands in where a file system reports zero
    // there.
    std::uint64_t unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
    // f_bavail leaves out the blocks reserved for the superuser. Widening before the
    // multiplication keeps large disks from overflowing: 1000 blocks of 4096 bytes give 4096000.
    space.free = static_cast<std::uint64_t>(vfs.f_bavail) * unit;
    space.total = static_cast<std::uint64_t>(vfs.f_blocks) * unit;
    return space;
}

}  // namespace os
