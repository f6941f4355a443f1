// Paths of backup and restore as they are on disk: joining, looking up, links, control characters.
#include "main/schema/backuppaths.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "platform/folder/diskpath.h"
#include "platform/folder/folder.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace schema::detail {

namespace {

// What stands at the path, a link as itself; nothing when nothing does.
std::optional<struct stat> entryAt(const std::string& path) {
    struct stat info {};
    // Any failure of lstat gives nothing, so an entry below a folder that may not be searched
    // looks the same as one that is missing.
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

// What the path leads to, a link followed.
std::optional<struct stat> targetOf(const std::string& path) {
    struct stat info {};
    // A link whose target is missing fails here, so it counts as nothing although entryAt still
    // sees it.
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

// Walks the parts below start and returns the first one that is a link.
std::optional<std::string> firstLink(std::string at, std::string_view relative) {
    for (const std::string& part : pathParts(relative)) {
        // Each part is looked at in turn, so a link in the middle of the path is found before
        // anything behind it. The start itself is not tested.
        at = os::joinOnDisk(at, part);
        const std::optional<struct stat> entry = entryAt(at);
        if (!entry) return std::nullopt;  // the rest is made by the restore
        if (S_ISLNK(entry->st_mode)) return at;
    }
    return std::nullopt;
}

// The path as realpath(3) gives it; nothing when a part of it does not exist.
std::optional<std::string> resolvedPath(const std::string& path) {
    // With a null buffer realpath allocates the result with malloc, so it must be released with
    // free, on the failing return as well.
    const std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

// The parts after "." and ".." are taken away as written, and each separator single.
std::vector<std::string> normalParts(const std::vector<std::string>& parts) {
    std::vector<std::string> normal;
    for (const std::string& part : parts) {
        if (part == ".") continue;
        if (part == "..") {
            // A ".." takes away the part before it. With nothing left to take it is kept, so any
            // that remain stand at the front: "a/../../b" becomes "../b".
            if (!normal.empty() && normal.back() != "..") {
                normal.pop_back();
            } else {
                normal.push_back(part);
            }
            continue;
        }
        normal.push_back(part);
    }
    return normal;
}

}  // namespace

std::string collapsedPath(std::string_view absolute) {
    std::string path;
    for (const std::string& part : pathParts(absolute)) path += "/" + part;
    // The root has no parts and would otherwise come out as an empty string.
    return path.empty() ? std::string("/") : path;
}

std::optional<struct stat> entryOnDisk(const std::string& path) {
    return entryAt(path);
}

bool fileOnDisk(const std::string& path) {
    const std::optional<struct stat> target = targetOf(path);
    return target && S_ISREG(target->st_mode);
}

bool folderOnDisk(const std::string& path) {
    const std::optional<struct stat> target = targetOf(path);
    return target && S_ISDIR(target->st_mode);
}

std::uint64_t kilobytesOnDisk(const std::string& path) {
    const std::optional<struct stat> target = targetOf(path);
    if (!target || !S_ISREG(target->st_mode)) return 0;
    // Adding 1023 before the division rounds up: 1 byte gives 1, 1024 bytes give 1 and 1025 give
    // 2. An empty file gives 0, the same as no file.
    return (static_cast<std::uint64_t>(target->st_size) + 1023) / 1024;
}

std::vector<std::string> namesOnDisk(const std::string& folder,
                                     const std::vector<std::string_view>& masks,
                                     std::vector<OddEntry>* odd) {
    std::vector<std::string> names;
    const std::optional<os::Folder> listed = os::Folder::openFollowing(folder);
    // A folder that cannot be opened gives the same empty list as one without matching files.
    if (!listed) return names;
    for (const std::string& name : listed->list()) {
        if (name.front() == '.') continue;
        // Without masks none_of is true for every name, so an empty mask list finds nothing.
        if (std::none_of(masks.begin(), masks.end(),
                         [&](std::string_view mask) { return os::matchesMask(name, mask); }))
            continue;
        // A name the folder cannot name as a plain entry (a line end in it) is listed: whoever
        // takes the names refuses it by name.
        if (!os::isPlainName(name)) {
            // Such a name is taken without looking at the entry, so it may also belong to a link
            // or a folder.
            names.push_back(name);
            continue;
        }
        const std::optional<struct stat> entry = listed->entry(name);
        // An entry deleted between the listing and this look is left out silently.
        if (!entry) continue;
        // A file with two hard links has a link count of 2 and goes to odd, under each of its
        // names that turns up here.
        if (S_ISREG(entry->st_mode) && entry->st_nlink == 1) {
            names.push_back(name);
        } else if (odd != nullptr) {
            odd->push_back({name, *entry});
        }
    }
    return names;
}

std::string foundBelow(const std::string& folder, std::string_view relative) {
    std::string at = folder;
    bool searching = true;
    for (const std::string& part : pathParts(relative)) {
        const std::string exact = os::joinOnDisk(at, part);
        // Once one part is missing nothing below it can exist, so the remaining parts are joined
        // without looking. With "Kunden" on disk, "kunden/Neu/x.rtf" becomes "Kunden/Neu/x.rtf"
        // when "Neu" does not exist.
        if (!searching || entryAt(exact)) {
            at = exact;
            continue;
        }
        std::string match;
        if (const std::optional<os::Folder> listed = os::Folder::openFollowing(at)) {
            for (const std::string& name : listed->list())
                if (os::sameNameIgnoringCase(name, part) && (match.empty() || name < match))
                    match = name;
        }
        searching = !match.empty();
        // A part without a match is joined as given, and the search ends with it.
        at = os::joinOnDisk(at, searching ? match : part);
    }
    return at;
}

std::string realPathOf(const std::string& path) {
    if (path.empty()) return path;
    const std::string absolute =
        os::isAbsolute(path) ? path : os::joinOnDisk(os::currentFolder(), path);
    // The longest part of the path that exists, as the system finds it, and the rest as written.
    const std::vector<std::string> parts = pathParts(absolute);
    // Tries the whole path first, then one part less each time, down to "/" when known is 0. For
    // three parts known runs 3, 2, 1, 0; the test comes before the decrement, so the unsigned
    // counter never wraps inside the loop.
    for (std::size_t known = parts.size() + 1; known-- > 0;) {
        std::string head = "/";
        for (std::size_t i = 0; i < known; ++i) head = os::joinOnDisk(head, parts[i]);
        const std::optional<std::string> real = resolvedPath(head);
        if (!real) continue;
        std::string answer = *real;
        std::vector<std::string> rest(parts.begin() + static_cast<std::ptrdiff_t>(known),
                                      parts.end());
        // The ".." parts still left climb from the resolved folder, not from the path as written.
        // If "/a/link" leads to "/x/y" and "neu" does not exist, "/a/link/neu/../../z" gives
        // "/x/z".
        for (const std::string& part : normalParts(rest)) {
            if (part == "..") {
                answer = os::parentFolder(answer);
                if (answer.empty()) answer = "/";
            } else {
                answer = os::joinOnDisk(answer, part);
            }
        }
        return answer;
    }
    // Reached when not even "/" could be resolved; a relative path is then returned still
    // relative.
    return path;
}

bool realInside(const std::string& path, const std::string& folder) {
    const std::string inner = realPathOf(path);
    std::string outer = realPathOf(folder);
    while (outer.size() > 1 && outer.back() == '/') outer.pop_back();
    if (inner == outer) return true;
    // The character after the common start must be a separator, or "/data/alt2" would count as
    // lying inside "/data/alt". The root already ends in its separator and needs no such test.
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           (outer == "/" || inner[outer.size()] == '/');
}

std::optional<std::string> linkBelow(const std::string& folder, const std::string& path) {
    std::string base = folder;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // The folder itself, or a path that does not begin with it, gives the same answer as a path
    // without a link. The comparison is by text, so both must be written the same way.
    if (path.size() <= base.size() || path.compare(0, base.size(), base) != 0) return std::nullopt;
    return firstLink(base, std::string_view(path).substr(base.size()));
}

std::optional<std::string> linkOnTheWay(const std::string& path) {
    return firstLink("/", path);
}

bool holdsControlCharacter(std::string_view name) {
    return os::holdsControlCharacter(name);
}

std::string visibleName(std::string_view name) {
    std::string shown;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!os::isControlCharacter(c)) {
            shown.push_back(c);
        } else if (c == '\n' || c == '\r') {
            // A CR LF pair is shown as two such words, one for each character.
            shown += "<Zeilenende>";
        } else if (c == '\t') {
            shown += "<Tabulator>";
        } else {
            shown += "<Zeichen " + std::to_string(u) + ">";
        }
    }
    return shown;
}

}  // namespace schema::detail
