// The office's folders reached from its data folders, and the restore's own folders removed.
#include "framework/restore/folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "framework/restore/undo.h"
#include "platform/folder/diskpath.h"
#include "platform/runtime/number.h"

namespace fw {

namespace {

// How deep below a restore's folder a removal or a count goes; a tree deeper than this is none
// the restore made, and stays (named with what it holds above that depth).
constexpr std::size_t kDeepestStep = 64;

// True only for a path strictly below the folder, with at least one character after the slash. The
// slash test keeps a sibling with the same beginning out: "/srv/prov22" starts with "/srv/prov"
// but has "2" where the slash must stand.
bool below(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

// Walks the tree below the entry `name`, deepest entries first: `leaf` for every entry that is
// no folder (a link included), `emptied` for every folder once its entries were walked (with
// whether all of them went), `tooDeep` for a folder below the deepest step, which is not entered.
struct TreeWalk {
    // Answers whether the entry went; one that did not keeps every folder above it from counting
    // as whole.
    std::function<bool(const RestoreFolder& in, const std::string& name, const struct stat&)> leaf;
    std::function<bool(const RestoreFolder& in, const std::string& name)> emptied;
    // Folders by identity that the walk neither enters nor hands to emptied; each makes the walk
    // answer false.
    std::vector<FolderId> spared;
};

// Device and inode together, since inode numbers are unique only within one device.
bool spare(const TreeWalk& walk, const struct stat& info) {
    const FolderId id{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
    return std::find(walk.spared.begin(), walk.spared.end(), id) != walk.spared.end();
}

// Returns whether everything went, by the callbacks' own answers. The levels stand in a vector
// instead of a recursion, so that at most kDeepestStep of them hold a folder at once.
bool walkTree(const RestoreFolder& folder, std::string_view name, const TreeWalk& walk) {
    const std::optional<struct stat> top = folder.entry(name);
    // Nothing at the name counts as gone, so removing a tree a second time succeeds.
    if (!top) return true;
    if (!S_ISDIR(top->st_mode)) return walk.leaf(folder, std::string(name), *top);
    if (spare(walk, *top)) return false;
    struct Level {
        RestoreFolder dir;
        std::string name;
        std::vector<std::string> entries;
        std::size_t next = 0;
        // Stays true while each entry walked so far went.
        bool whole = true;
    };
    std::vector<Level> levels;
    std::optional<RestoreFolder> first = folder.child(name);
    if (!first) return false;
    levels.push_back({std::move(*first), std::string(name), {}, 0, true});
    levels.back().entries = levels.back().dir.list();
    bool whole = true;
    while (!levels.empty()) {
        // This reference dies with the next push_back or pop_back on levels; what is needed after
        // either is copied out or built before it.
        Level& at = levels.back();
        if (at.next < at.entries.size()) {
            const std::string entry = at.entries[at.next++];
            const std::optional<struct stat> info = at.dir.entry(entry);
            // An entry that vanished since the folder was listed is no failure.
            if (!info) continue;
            if (!S_ISDIR(info->st_mode)) {
                // The callback stands left of the && so that it still runs for the remaining
                // entries after one has stayed.
                at.whole = walk.leaf(at.dir, entry, *info) && at.whole;
                continue;
            }
            // With 64 levels open a further folder is not entered; nor is a spared one, or one
            // that child cannot open.
            std::optional<RestoreFolder> inside =
                levels.size() < kDeepestStep && !spare(walk, *info) ? at.dir.child(entry)
                                                                    : std::nullopt;
            if (!inside) {
                at.whole = false;
                continue;
            }
            Level next{std::move(*inside), entry, {}, 0, true};
            next.entries = next.dir.list();
            levels.push_back(std::move(next));
            continue;
        }
        // Both are copied because pop_back destroys the level that at refers to.
        const bool all = at.whole;
        const std::string done = at.name;
        levels.pop_back();
        // The folder just walked is an entry of the level above, or of the caller's folder once
        // the last level is gone.
        const RestoreFolder& parent = levels.empty() ? folder : levels.back().dir;
        // Asked even when something below stayed; the folder counts as gone only if both hold.
        const bool gone = walk.emptied(parent, done) && all;
        if (levels.empty()) {
            whole = gone;
        } else {
            levels.back().whole = gone && levels.back().whole;
        }
    }
    return whole;
}

}  // namespace

// Goes down step by step, each step opened from the folder before it, never by the whole path. The
// first step that fails ends the way with nullopt and its reason in why.
std::optional<RestoreFolder> folderBelow(const RestoreFolder& root, std::string_view relative,
                                         bool make, std::string* why) {
    std::optional<RestoreFolder> at = root.again();
    for (const std::string& step : os::pathParts(relative)) {
        if (!at) break;
        if (make) {
            // Both the path and what stands there are taken first: a failed childMade leaves at
            // empty, and the message needs them.
            const std::string path = at->pathOf(step);
            // What stands at the name and is no folder (a link among them) is named as it is.
            const std::optional<struct stat> standing = at->entry(step);
            at = at->childMade(step);
            if (!at && why != nullptr) {
                *why = standing && !S_ISDIR(standing->st_mode)
                           ? "An der Stelle des Ordners " + path + " steht " +
                                 entryWords(*standing) +
                                 "; dorthin schreibt die Datenwiederherstellung nicht. Bitte "
                                 "ersetzen Sie es durch einen Ordner und wiederholen Sie die "
                                 "Datenwiederherstellung."
                           : "Der Ordner " + path + " kann nicht angelegt werden.";
            }
        } else {
            at = at->child(step, why);
        }
    }
    return at;
}

// The order matters: after links, pipes, sockets and folders, whatever is no regular file can only
// be a device, and the link count is looked at for regular files alone.
std::string entryWords(const struct stat& entry) {
    if (S_ISLNK(entry.st_mode)) return "eine symbolische Verknüpfung";
    if (S_ISFIFO(entry.st_mode)) return "eine benannte Pipe (FIFO)";
    if (S_ISSOCK(entry.st_mode)) return "ein Socket";
    if (S_ISDIR(entry.st_mode)) return "ein Ordner";
    if (!S_ISREG(entry.st_mode)) return "ein Gerät";
    if (entry.st_nlink > 1) return "ein zweiter Name einer anderen Datei (ein harter Link)";
    return "eine Datei";
}

std::string setAsideWords(const struct stat& entry) {
    if (S_ISREG(entry.st_mode) && entry.st_nlink == 1)
        return "Dort stand eine Datei, die das Programm nicht angelegt hat";
    return "Dort stand " + entryWords(entry);
}

// Returns the full path the entry now has, or an empty text when it could not be moved into the
// set-aside folder.
std::string setAsideFromOwnFolder(const RestoreFolder& own, std::string_view name,
                                  const RestoreFolder& folder) {
    const std::optional<struct stat> standing = folder.entry(os::kSetAsideFolderName);
    std::optional<RestoreFolder> aside;
    // Something other than a folder at that name is left as it is; the entry is then set aside
    // through its own folder.
    if (!standing || S_ISDIR(standing->st_mode)) aside = folder.childMade(os::kSetAsideFolderName);
    if (!aside) return own.setAside(name);
    const std::string got = own.moveInto(name, *aside, false, roomyName(std::string(name)));
    aside->sync();
    return got.empty() ? std::string() : aside->pathOf(got);
}

// stat follows links, so a linked path yields the identity of the folder it leads to.
std::optional<FolderId> folderIdOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FolderId{static_cast<std::uint64_t>(info.st_dev),
                    static_cast<std::uint64_t>(info.st_ino)};
}

OfficeRoots::OfficeRoots(const OfficeFolders& office, bool followLinkedData) {
    std::vector<std::string> data = office.dataFolders();
    // Longest path first, so that reach meets the innermost root first: "/srv/office/prov/x"
    // belongs to "/srv/office/prov", not to "/srv/office".
    std::sort(data.begin(), data.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::optional<RestoreFolder> program;
    std::string programWhy;
    program = followLinkedData ? RestoreFolder::openFollowing(office.program, &programWhy)
                               : RestoreFolder::open(office.program, &programWhy);
    for (const std::string& path : data) {
        Root root{path, std::nullopt, {}};
        if (path == office.program) {
            if (program) root.folder = program->again();
            root.why = programWhy;
        } else if (followLinkedData) {
            root.folder = RestoreFolder::openFollowing(path, &root.why);
        } else if (below(path, office.program)) {
            if (program) {
                // Reached from the open program folder by the rest of the path: with "/srv/office"
                // as program, "/srv/office/prov" leaves "prov".
                root.folder = program->child(path.substr(office.program.size() + 1), &root.why);
            } else {
                root.why = programWhy;
            }
        } else {
            root.folder = RestoreFolder::open(path, &root.why);
        }
        if (root.folder) root.why.clear();
        // A folder that could not be opened is kept too, with its reason, for reach to report.
        roots_.push_back(std::move(root));
    }
}

std::optional<RestoreFolder> OfficeRoots::reach(const std::string& path, bool make,
                                                std::string* why) const {
    std::string normal = path;
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    for (const Root& root : roots_) {
        if (normal != root.path && !below(normal, root.path)) continue;
        // The search ends here. Going on to a shorter root could enter, by way of the program
        // folder, a data folder that was refused as a root.
        if (!root.folder) {
            if (why != nullptr) *why = root.why;
            return std::nullopt;
        }
        // The rest is empty for the root itself, otherwise it begins with the slash, as in
        // "/akten/2020".
        return folderBelow(*root.folder, std::string_view(normal).substr(root.path.size()), make,
                           why);
    }
    if (why != nullptr) *why = "Der Ordner " + normal + " gehört zu keinem Datenverzeichnis.";
    return std::nullopt;
}

std::optional<RestoreFolder> OfficeRoots::open(const std::string& path, std::string* why) const {
    return reach(path, false, why);
}

// Makes missing folders below a root, but not the root itself: one that could not be opened is
// answered with its reason.
std::optional<RestoreFolder> OfficeRoots::made(const std::string& path, std::string* why) const {
    return reach(path, true, why);
}

// True when nothing is left at the name. Either counter may be null; they are added to, not reset,
// and count files and links but no folders.
bool removeRestoreTree(const RestoreFolder& folder, std::string_view name, RestoreTreeSize* removed,
                       RestoreTreeSize* left, const std::vector<FolderId>& spared) {
    TreeWalk walk;
    walk.spared = spared;
    walk.leaf = [&](const RestoreFolder& in, const std::string& entry, const struct stat& info) {
        // The size comes from the stat taken before the removal; anything but a regular file
        // counts no bytes.
        const std::uint64_t bytes = S_ISREG(info.st_mode) ? std::uint64_t(info.st_size) : 0;
        const bool gone = in.remove(entry);
        RestoreTreeSize* count = gone ? removed : left;
        if (count != nullptr) {
            ++count->files;
            count->bytes += bytes;
        }
        return gone;
    };
    walk.emptied = [](const RestoreFolder& in, const std::string& entry) {
        return in.removeEmptyFolder(entry);
    };
    const bool gone = walkTree(folder, name, walk);
    // What stayed below a folder the walk did not enter is counted as it stands.
    if (!gone && left != nullptr) {
        // This count knows no spared folders and so sees into them. The larger value is taken, not
        // the sum, because files that failed to go are in both: 2 that failed and 5 in a spared
        // folder give 2 and 7, hence 7.
        const RestoreTreeSize rest = restoreTreeSize(folder, name);
        left->files = std::max(left->files, rest.files);
        left->bytes = std::max(left->bytes, rest.bytes);
    }
    return gone;
}

// Uses the removal's walk with callbacks that change nothing. What lies in a folder the walk
// cannot enter is missing from the result; a missing name gives zero.
RestoreTreeSize restoreTreeSize(const RestoreFolder& folder, std::string_view name) {
    RestoreTreeSize size;
    TreeWalk walk;
    walk.leaf = [&](const RestoreFolder&, const std::string&, const struct stat& info) {
        ++size.files;
        if (S_ISREG(info.st_mode)) size.bytes += std::uint64_t(info.st_size);
        return true;
    };
    walk.emptied = [](const RestoreFolder&, const std::string&) { return true; };
    walkTree(folder, name, walk);
    return size;
}

std::string groupedNumber(std::uint64_t number) {
    // A double holds whole numbers exactly up to 2^53, far above the counts and sizes shown here.
    return rt::germanNumber(static_cast<double>(number), 0, /*thousands=*/true);
}

std::string restoreTreeSizeText(const RestoreTreeSize& size) {
    const std::string files =
        size.files == 1 ? std::string("1 Datei") : groupedNumber(size.files) + " Dateien";
    constexpr std::uint64_t kMegabyte = 1024 * 1024;
    // Megabytes are rounded to the nearest, so 1572864 bytes (one and a half) show as 2 MB. Below
    // one megabyte kilobytes are rounded up, so a single byte shows as 1 KB and only an empty tree
    // as 0 KB.
    const std::string bytes = size.bytes >= kMegabyte
                                  ? groupedNumber((size.bytes + kMegabyte / 2) / kMegabyte) + " MB"
                                  : groupedNumber((size.bytes + 1023) / 1024) + " KB";
    return files + ", " + bytes;
}

}  // namespace fw
