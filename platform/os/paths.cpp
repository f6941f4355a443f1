// Stored paths with backslashes and drive letters made native and found ignoring case.
#include "platform/os/paths.h"
#include "platform/folder/diskpath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace os {
namespace {

// Translates stored paths to native ones and finds them on disk whatever their case. nativePath()
// changes only the text, using the drive folders kept here; joinPath() passes both its parts
// through it, and resolvePath() then walks the result component by component, reading a folder
// only where the exact name is missing. The drive folders and the Windows folder are shared by all
// threads under one mutex, which is not recursive and so is held only for the short accesses to
// them.
struct PathSettings {
    std::mutex mutex;
    std::array<std::string, 26> driveRoots;
    std::string windowsFolder;
};

// Built on first use, so it is ready even for code that runs during static initialisation.
PathSettings& settings() {
    static PathSettings s;
    return s;
}

// lstat does not follow links, so a link whose target is gone still counts as an existing name.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Gives a copy taken under the lock, empty for an unmapped letter or anything outside A to Z; "c"
// and "C" both give index 2.
std::string driveRootOf(char letter) {
    int idx = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    if (idx < 0 || idx >= 26) return {};
    std::lock_guard lock(settings().mutex);
    return settings().driveRoots[idx];
}

// The entry of folder whose name equals name ignoring case; empty when there is none.
std::string findIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return {};
    std::string best;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view candidate(entry->d_name);
        if (candidate == "." || candidate == "..") continue;
        // readdir returns entries in no fixed order, so the smallest name in byte order is kept:
        // "DATEN" wins over "Daten" on every run.
        if (sameNameIgnoringCase(candidate, name) && (best.empty() || candidate < best)) {
            best = std::string(candidate);
        }
    }
    ::closedir(dir);
    return best;
}

}  // namespace

std::string nativePath(std::string_view stored) {
    std::string s(stored);
    for (char& c : s) {
        if (c == '\\') c = '/';
    }
    bool hasDrive = s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
    if (!hasDrive) return s;
    // The lock is already released here; joinPath() below calls nativePath() again, which may need
    // it for another drive letter.
    std::string root = driveRootOf(s[0]);
    std::string rest = s.substr(2);
    if (root.empty()) return rest.empty() ? std::string("/") : rest;
    // With "/srv/c" set for C, "C:\Daten\x.dbf" becomes "/srv/c/Daten/x.dbf". The root is
    // absolute, so it is not taken for a drive path itself.
    return rest.empty() ? root : joinPath(root, rest);
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string f = nativePath(folder);
    std::string n = nativePath(name);
    if (f.empty()) return n;
    if (n.empty()) return f;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    std::size_t start = n.find_first_not_of('/');
    // A name of slashes only adds nothing but the separator: "/a" and "/" give "/a/".
    if (start == std::string::npos) start = n.size();
    // The root already is the separator; the general line would give "//x".
    if (f == "/") return "/" + n.substr(start);
    return f + "/" + n.substr(start);
}

// Only "/" separates here, so stored paths must go through nativePath() first. A trailing slash
// counts: "/a/b/" gives "/a/b", and fileName() gives an empty name.
std::string parentFolder(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string fileName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool isAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string resolvePath(std::string_view path) {
    std::string native = nativePath(path);
    // An exact hit saves the walk and wins over other spellings of the same name.
    if (native.empty() || exists(native)) return native;

    std::string done = isAbsolute(native) ? "/" : "";
    bool searching = true;
    for (const std::string& part : pathParts(native)) {
        std::string next = done.empty() ? part : joinPath(done, part);
        // "." and ".." are taken as they are, since findIgnoringCase() skips those entries.
        if (searching && part != "." && part != ".." && !exists(next)) {
            std::string match = findIgnoringCase(done, part);
            if (match.empty()) {
                searching = false;  // the rest does not exist; keep it as given
            } else {
                next = done.empty() ? match : joinPath(done, match);
            }
        }
        done = std::move(next);
    }
    // The joins leave no slash after the last component, so one given by the caller is put back.
    if (native.back() == '/' && !done.empty() && done.back() != '/') done += '/';
    return done;
}

std::string setDriveRoot(char driveLetter, std::string folder) {
    int idx = std::toupper(static_cast<unsigned char>(driveLetter)) - 'A';
    if (idx < 0 || idx >= 26) return {};
    std::lock_guard lock(settings().mutex);
    // A refused folder returns the mapping still in force, so restoring the returned value changes
    // nothing.
    if (!folder.empty() && !isAbsolute(folder)) return settings().driveRoots[idx];
    std::swap(settings().driveRoots[idx], folder);
    return folder;
}

std::string currentFolder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Only a too small buffer is worth another try. It doubles from 4096 bytes, and the last
        // attempt is made with 2 MiB.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

std::string windowsFolder() {
    {
        // The lock covers only the look at the setting and ends before the disk is touched.
        std::lock_guard lock(settings().mutex);
        if (!settings().windowsFolder.empty()) return settings().windowsFolder;
    }
    std::string folder;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // An unset or relative variable is passed over, so the folder does not depend on where the
    // program was started unless both are unusable.
    if (config != nullptr && isAbsolute(config)) {
        folder = joinPath(config, "tarvik");
    } else if (home != nullptr && isAbsolute(home)) {
        folder = joinPath(joinPath(home, ".config"), "tarvik");
    } else {
        folder = joinPath(currentFolder(), ".tarvik");
    }
    // Best effort and without touching lastError(): a write to a missing folder fails on its own.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

// Trailing slashes go, but a lone "/" stays. After the swap, folder holds the previous setting,
// which is returned.
std::string setWindowsFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::lock_guard lock(settings().mutex);
    std::swap(settings().windowsFolder, folder);
    return folder;
}

}  // namespace os
