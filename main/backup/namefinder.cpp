// Paths looked up as the disk names them, each folder read once.
#include "main/backup/namefinder.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "main/schema/backuppaths.h"
#include "platform/folder/diskpath.h"
#include "platform/folder/folder.h"
#include "platform/folder/heldfolders.h"
#include "platform/os/paths.h"

namespace schema::detail {

const NameFinder::Listing& NameFinder::listingOf(const std::string& folder) {
    const auto known = listings_.find(folder);
    if (known != listings_.end()) return known->second;
    Listing listing;
    // The folder through the folders held: one of the office's as held, one below it without a
    // link on the way, one outside the office as the system names it. A lookup, nothing written.
    if (const std::shared_ptr<const os::Folder> opened = os::folderAt(folder)) {
        for (std::string& name : opened->list()) {
            const std::u32string key = os::foldedName(name);
            const auto [at, added] = listing.folded.emplace(key, name);
            if (!added && name < at->second) at->second = name;
            listing.names.insert(std::move(name));
        }
    }
    return listings_.emplace(folder, std::move(listing)).first->second;
}

std::string NameFinder::found(const std::string& absolute) {
    std::string at = "/";
    bool searching = true;
    for (const std::string& part : os::pathParts(absolute)) {
        if (searching) {
            const Listing& listing = listingOf(at);
            if (!listing.names.contains(part)) {
                const auto match = listing.folded.find(os::foldedName(part));
                searching = match != listing.folded.end();
                at = os::joinOnDisk(at, searching ? match->second : part);
                continue;
            }
        }
        at = os::joinOnDisk(at, part);
    }
    return at;
}

std::string NameFinder::real(const std::string& absolute) {
    const std::vector<std::string> parts = os::pathParts(absolute);
    const bool plain =
        !parts.empty() && std::none_of(parts.begin(), parts.end(), [](const std::string& part) {
            return part == "." || part == "..";
        });
    if (!plain) return realPathOf(absolute);
    const std::optional<struct stat> entry = entryOnDisk(absolute);
    if (entry && S_ISLNK(entry->st_mode)) return realPathOf(absolute);
    const std::string folder = os::parentFolder(collapsedPath(absolute));
    auto known = realFolders_.find(folder);
    if (known == realFolders_.end()) known = realFolders_.emplace(folder, realPathOf(folder)).first;
    return os::joinOnDisk(known->second, parts.back());
}

std::optional<std::string> NameFinder::linkOnTheWay(const std::string& absolute) {
    const std::string path = collapsedPath(absolute);
    if (path == "/") return std::nullopt;
    const std::string folder = os::parentFolder(path);
    auto known = linkedFolders_.find(folder);
    if (known == linkedFolders_.end())
        known = linkedFolders_.emplace(folder, detail::linkOnTheWay(folder)).first;
    if (known->second) return known->second;
    // The folder's way holds none; the path itself may be one, or missing (the rest made later).
    const std::optional<struct stat> entry = entryOnDisk(path);
    if (entry && S_ISLNK(entry->st_mode)) return path;
    return std::nullopt;
}

bool realPathInside(const std::string& real, std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (real == folder) return true;
    return real.size() > folder.size() && real.compare(0, folder.size(), folder) == 0 &&
           (folder == "/" || real[folder.size()] == '/');
}

}  // namespace schema::detail
