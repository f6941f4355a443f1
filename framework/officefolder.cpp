// The folders of the programs' file acts, reached as the table engine reaches its tables.
#include "framework/officefolder.h"

#include <unistd.h>

#include <cerrno>

#include <vector>

#include "platform/dbf/dbsettings.h"
#include "platform/folder/diskpath.h"

namespace fw {

namespace {

// The folder as an absolute path of plain steps ("/a/b"), "." steps and repeated slashes left
// out; "" when it holds a ".." step or the working folder cannot be named.
std::string plainFolderPath(std::string_view folder) {
    std::string absolute(folder);
    if (absolute.empty() || absolute.front() != '/') {
        char here[4096];
        if (::getcwd(here, sizeof here) == nullptr) return {};
        absolute = std::string(here) + "/" + absolute;
    }
    std::string out;
    for (const std::string& step : os::pathParts(absolute)) {
        if (step == "..") return {};
        if (step == ".") continue;
        out += '/';
        out += step;
    }
    return out.empty() ? std::string("/") : out;
}

// The nearest folder the office holds open that the path is or lies below, and the steps from
// there ("" for the folder itself); nothing for a path outside the office.
struct OfficePlace {
    const os::Folder* held = nullptr;
    std::string below;
};
std::optional<OfficePlace> officePlaceOf(const std::string& folder) {
    if (folder.empty()) return std::nullopt;
    std::optional<OfficePlace> nearest;
    std::size_t nearestLength = 0;
    for (const dbf::HeldFolder& one : dbf::dbSettings().officeFolders) {
        if (!one.folder) continue;
        const std::string root = plainFolderPath(one.path);
        if (root.empty()) continue;
        if (folder == root) return OfficePlace{one.folder.get(), {}};
        const std::size_t from = root == "/" ? 1 : root.size() + 1;
        if (folder.size() <= from || folder.compare(0, root.size(), root) != 0 ||
            (root != "/" && folder[root.size()] != '/') || root.size() <= nearestLength)
            continue;
        nearest = OfficePlace{one.folder.get(), folder.substr(from)};
        nearestLength = root.size();
    }
    return nearest;
}

std::optional<os::Folder> reach(std::string_view folderPath, bool make, std::string* why) {
    const std::string folder = plainFolderPath(folderPath);
    const std::optional<OfficePlace> place = officePlaceOf(folder);
    // Outside the office: a folder the clerk chose, as the system names it.
    if (!place) return os::Folder::openFollowing(std::string(folderPath), why);
    if (place->below.empty()) {
        std::optional<os::Folder> again = place->held->again();
        if (!again && why != nullptr)
            *why = "Der Ordner " + folder + " kann nicht geöffnet werden.";
        return again;
    }
    if (!make) return place->held->child(place->below, why);
    std::optional<os::Folder> at = place->held->again();
    for (const std::string& step : os::pathParts(place->below)) {
        if (!at) break;
        std::optional<os::Folder> next = at->childMade(step);
        if (!next) {
            if (why != nullptr) at->child(step, why);
            return std::nullopt;
        }
        at = std::move(next);
    }
    return at;
}

}  // namespace

std::optional<os::Folder> officeFolder(std::string_view folderPath, std::string* why) {
    return reach(folderPath, false, why);
}

std::optional<os::Folder> officeFolderMade(std::string_view folderPath, std::string* why) {
    return reach(folderPath, true, why);
}

std::optional<FolderEntry> entryAt(std::string_view path, std::string* why) {
    const std::size_t slash = path.rfind('/');
    const std::string folderPath = slash == std::string_view::npos ? std::string(".")
                                   : slash == 0                    ? std::string("/")
                                                : std::string(path.substr(0, slash));
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (!os::isPlainName(name)) {
        if (why != nullptr)
            *why = os::entryRefusal(os::EntryProblem::NotPlainName, 0, std::string(path));
        errno = EINVAL;
        return std::nullopt;
    }
    std::optional<os::Folder> folder = officeFolder(folderPath, why);
    if (!folder) return std::nullopt;
    return FolderEntry{std::move(*folder), std::move(name)};
}

std::optional<std::string> readFileAt(std::string_view path, std::size_t limit, std::string* why,
                                      bool* missing) {
    if (missing != nullptr) *missing = false;
    const std::optional<FolderEntry> at = entryAt(path, why);
    if (!at) {
        // No folder: nothing stands at the name either.
        if (missing != nullptr) *missing = errno == ENOENT;
        return std::nullopt;
    }
    os::ReadEntry read = at->folder.readAll(at->name, limit);
    if (!read) {
        if (missing != nullptr) *missing = read.problem == os::EntryProblem::Missing;
        if (why != nullptr)
            *why = os::entryRefusal(read.problem, read.error, at->folder.pathOf(at->name));
        return std::nullopt;
    }
    return std::move(read.bytes);
}

}  // namespace fw
