// The folders held for the run and the lookup of a path's folder through them.
#include "platform/folder/heldfolders.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/folder/diskpath.h"
#include "platform/folder/namecase.h"

namespace os {

namespace {

// A folder held, with its path made normal once (normalFolder), as every lookup compares it.
struct HeldRoot {
    std::string root;  // "" when the path cannot be made absolute
    HeldFolder held;
};

struct HeldList {
    std::mutex mutex;
    std::vector<HeldRoot> roots;
};

HeldList& heldList() {
    static HeldList list;
    return list;
}

// Whether the normal folder is the normal root or lies below it.
bool liesWithin(std::string_view folder, std::string_view root) {
    return folder == root ||
           (folder.size() > root.size() && folder.substr(0, root.size()) == root &&
            (root == "/" || folder[root.size()] == '/'));
}

bool withinAnyRoot(std::string_view folder, const std::vector<HeldRoot>& roots) {
    return std::any_of(roots.begin(), roots.end(), [folder](const HeldRoot& one) {
        return !one.root.empty() && liesWithin(folder, one.root);
    });
}

// The folder as an absolute path of plain steps ("/a/b"): "." steps and repeated slashes left
// out, a ".." step taking back the step before it as written (never what a link there leads
// to, so that no ".." leaves a folder held by way of a link); "" when the working folder cannot
// be named. With roots: a ".." that would take the path out of every folder held it was in
// climbs out of the office and is refused ("" and climbed set): "Texte/../Prov" stays in the
// office, "Texte/../../anderswo" does not.
std::string normalFolder(std::string_view folder, const std::vector<HeldRoot>* roots = nullptr,
                         bool* climbed = nullptr) {
    std::string absolute;
    if (folder.empty() || folder.front() != '/') {
        char here[4096];
        if (::getcwd(here, sizeof here) == nullptr) return {};
        absolute = here;
        absolute += '/';
    }
    absolute += folder;
    std::string out;
    out.reserve(absolute.size());
    std::size_t start = 0;
    while (start < absolute.size()) {
        std::size_t slash = absolute.find('/', start);
        if (slash == std::string::npos) slash = absolute.size();
        const std::string_view step(absolute.data() + start, slash - start);
        if (step == "..") {
            const std::size_t back = out.empty() ? 0 : out.rfind('/');
            const std::string_view here = out.empty() ? std::string_view("/") : out;
            const std::string_view above =
                back == 0 ? std::string_view("/") : std::string_view(out).substr(0, back);
            if (roots != nullptr && withinAnyRoot(here, *roots) && !withinAnyRoot(above, *roots)) {
                if (climbed != nullptr) *climbed = true;
                return {};
            }
            out.resize(back);
        } else if (!step.empty() && step != ".") {
            out += '/';
            out += step;
        }
        start = slash + 1;
    }
    return out.empty() ? std::string("/") : out;
}

// Whether the normal folder lies below the normal root (not the root itself).
bool liesBelow(std::string_view folder, std::string_view root) {
    return folder.size() > root.size() && folder.substr(0, root.size()) == root &&
           (root == "/" || folder[root.size()] == '/');
}

HeldRoot rootOf(HeldFolder held) {
    std::string root = normalFolder(held.path);
    return {std::move(root), std::move(held)};
}

std::shared_ptr<const Folder> shared(std::optional<Folder> folder) {
    if (!folder) return nullptr;
    return std::make_shared<const Folder>(std::move(*folder));
}

}  // namespace

std::vector<HeldFolder> holdFolders(std::vector<HeldFolder> folders) {
    std::vector<HeldRoot> roots;
    roots.reserve(folders.size());
    for (HeldFolder& one : folders)
        if (one.folder) roots.push_back(rootOf(std::move(one)));
    HeldList& list = heldList();
    std::vector<HeldRoot> previous;
    {
        const std::lock_guard lock(list.mutex);
        previous = std::exchange(list.roots, std::move(roots));
    }
    std::vector<HeldFolder> out;
    out.reserve(previous.size());
    for (HeldRoot& one : previous) out.push_back(std::move(one.held));
    return out;
}

void holdFolder(HeldFolder folder) {
    if (!folder.folder) return;
    HeldRoot added = rootOf(std::move(folder));
    HeldList& list = heldList();
    const std::lock_guard lock(list.mutex);
    for (HeldRoot& one : list.roots) {
        if (!added.root.empty() && one.root == added.root) {
            one = std::move(added);
            return;
        }
    }
    list.roots.push_back(std::move(added));
}

std::vector<HeldFolder> heldFolders() {
    HeldList& list = heldList();
    const std::lock_guard lock(list.mutex);
    std::vector<HeldFolder> out;
    out.reserve(list.roots.size());
    for (const HeldRoot& one : list.roots) out.push_back(one.held);
    return out;
}

HeldPlace heldPlaceOf(std::string_view folderPath) {
    HeldList& list = heldList();
    const std::lock_guard lock(list.mutex);
    HeldPlace place;
    if (list.roots.empty()) return place;
    const std::string folder = normalFolder(folderPath, &list.roots, &place.climbed);
    if (folder.empty()) return place;
    std::size_t nearestLength = 0;
    for (const HeldRoot& one : list.roots) {
        if (one.root.empty()) continue;
        if (folder == one.root) return {one.held.folder, {}};
        if (liesBelow(folder, one.root) && (!place.held || one.root.size() > nearestLength)) {
            place.held = one.held.folder;
            nearestLength = one.root.size();
        }
    }
    if (place.held) place.below = folder.substr(nearestLength == 1 ? 1 : nearestLength + 1);
    return place;
}

namespace {

std::shared_ptr<const Folder> outsideFolder(std::string_view folderPath, std::string* why) {
    const std::string path(folderPath.empty() ? std::string_view(".") : folderPath);
    return shared(Folder::openFollowing(path, why));
}

// A path whose ".." climbs out of the office: no folder, whatever lies there.
std::shared_ptr<const Folder> climbedOut(std::string_view folderPath, std::string* why) {
    if (why != nullptr)
        *why = "Der Pfad " + std::string(folderPath) +
               " führt mit „..“ aus den Ordnern des Büros hinaus.";
    errno = EACCES;
    return nullptr;
}

}  // namespace

std::shared_ptr<const Folder> folderAt(std::string_view folderPath, std::string* why) {
    HeldPlace place = heldPlaceOf(folderPath);
    if (place.climbed) return climbedOut(folderPath, why);
    if (!place.held) return outsideFolder(folderPath, why);
    if (place.below.empty()) return std::move(place.held);
    return shared(place.held->child(place.below, why));
}

std::shared_ptr<const Folder> folderMadeAt(std::string_view folderPath, std::string* why) {
    HeldPlace place = heldPlaceOf(folderPath);
    if (place.climbed) return climbedOut(folderPath, why);
    if (!place.held) return outsideFolder(folderPath, why);
    if (place.below.empty()) return std::move(place.held);
    std::shared_ptr<const Folder> at = std::move(place.held);
    std::size_t start = 0;
    while (start <= place.below.size()) {
        std::size_t slash = place.below.find('/', start);
        if (slash == std::string::npos) slash = place.below.size();
        const std::string_view step(place.below.data() + start, slash - start);
        std::optional<Folder> next = at->childMade(step);
        if (!next) {
            // Why in the words of the walk: a link or no folder at the step.
            const int error = errno;
            if (why != nullptr) at->child(step, why);
            errno = error;
            return nullptr;
        }
        at = shared(std::move(next));
        start = slash + 1;
    }
    return at;
}

FileInFolder fileAt(std::string_view path, std::string* why) {
    const std::size_t slash = path.rfind('/');
    FileInFolder at;
    at.name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (!isPlainName(at.name)) {
        if (why != nullptr) *why = entryRefusal(EntryProblem::NotPlainName, 0, std::string(path));
        errno = EINVAL;
        return at;
    }
    at.folder = folderAt(slash == std::string_view::npos ? std::string_view(".")
                         : slash == 0                    ? std::string_view("/")
                                                         : path.substr(0, slash),
                         why);
    return at;
}

std::string spelledIn(const Folder& folder, std::string_view name) {
    if (!isPlainName(name) || folder.entry(name)) return std::string(name);
    for (const std::string& entry : folder.list())
        if (sameNameIgnoringCase(entry, name)) return entry;
    return std::string(name);
}

}  // namespace os
