// Paths of backup and restore as they are on disk: joining, looking up, links, control characters.
#include "main/schema/backuppaths.h"

#include <algorithm>
#include <filesystem>

#include "platform/folder/diskpath.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace schema::detail {

namespace {

namespace stdfs = std::filesystem;

// Walks the parts below start and returns the first one that is a link.
std::optional<std::string> firstLink(std::string at, std::string_view relative) {
    for (const std::string& part : pathParts(relative)) {
        at = os::joinOnDisk(at, part);
        std::error_code ec;
        const stdfs::file_status status = stdfs::symlink_status(at, ec);
        if (stdfs::is_symlink(status)) return at;
        if (!stdfs::exists(status)) return std::nullopt;  // the rest is made by the restore
    }
    return std::nullopt;
}

}  // namespace

std::string collapsedPath(std::string_view absolute) {
    std::string path;
    for (const std::string& part : pathParts(absolute)) path += "/" + part;
    return path.empty() ? std::string("/") : path;
}

bool fileOnDisk(const std::string& path) {
    std::error_code ec;
    return stdfs::is_regular_file(path, ec);
}

bool folderOnDisk(const std::string& path) {
    std::error_code ec;
    return stdfs::is_directory(path, ec);
}

std::uint64_t kilobytesOnDisk(const std::string& path) {
    std::error_code ec;
    if (!stdfs::is_regular_file(path, ec)) return 0;
    const std::uintmax_t bytes = stdfs::file_size(path, ec);
    return ec ? 0 : (std::uint64_t{bytes} + 1023) / 1024;
}

bool makeFoldersOnDisk(const std::string& path) {
    std::error_code ec;
    stdfs::create_directories(path, ec);
    return stdfs::is_directory(path, ec);
}

std::vector<std::string> namesOnDisk(const std::string& folder,
                                     const std::vector<std::string_view>& masks) {
    std::vector<std::string> names;
    std::error_code ec;
    for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.' || !it->is_regular_file(ec)) continue;
        for (std::string_view mask : masks) {
            if (!os::matchesMask(name, mask)) continue;
            names.push_back(name);
            break;
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string foundBelow(const std::string& folder, std::string_view relative) {
    std::string at = folder;
    bool searching = true;
    for (const std::string& part : pathParts(relative)) {
        const std::string exact = os::joinOnDisk(at, part);
        std::error_code ec;
        if (!searching || stdfs::exists(stdfs::symlink_status(exact, ec))) {
            at = exact;
            continue;
        }
        std::string match;
        for (stdfs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (os::sameNameIgnoringCase(name, part) && (match.empty() || name < match))
                match = name;
        }
        searching = !match.empty();
        at = os::joinOnDisk(at, searching ? match : part);
    }
    return at;
}

std::string realPathOf(const std::string& path) {
    std::error_code ec;
    const stdfs::path real = stdfs::weakly_canonical(path, ec);
    return ec || real.empty() ? path : real.string();
}

bool realInside(const std::string& path, const std::string& folder) {
    const std::string inner = realPathOf(path);
    std::string outer = realPathOf(folder);
    while (outer.size() > 1 && outer.back() == '/') outer.pop_back();
    if (inner == outer) return true;
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           (outer == "/" || inner[outer.size()] == '/');
}

std::optional<std::string> linkBelow(const std::string& folder, const std::string& path) {
    std::string base = folder;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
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
