// Which files a backup carries, the scale of its progress bar, and a copy that is whole or none.
#include "main/backup/backupfiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "framework/restore/names.h"
#include "main/schema/backuppaths.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/fileio.h"
#include "platform/folder/folder.h"
#include "platform/folder/heldfolders.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/error.h"

namespace schema::detail {

// Picks the files a backup takes from a data folder or a tree of folders, and does the disk work
// around them: copying one file, removing a tree, making folders and taking back the empty ones.
// Both tree listings run through walkBelow and differ only in the visit callback, which keeps
// entries and decides which folders are entered. Refusals and I/O errors of a copy end as a false
// result, with a German text from failureText when the caller passes a string for it. MadeFolders
// carries state between calls: make records what was missing, and removeEmpty works through that
// record and clears it.
bool neverBackedUp(const std::string& name) {
    return sameName(name, "SteuB.dbf") || sameName(name, "Backup.dbf") ||
           sameName(name, "Backup.ini");
}

std::vector<std::string> backupFilesOf(const std::string& folder, std::vector<OddEntry>* odd) {
    std::vector<std::string> names;
    std::vector<OddEntry> others;
    for (std::string_view mask : {"*.DBT", "*.DBF", "*.INI", "*.NUM"}) {
        for (std::string& name : namesOnDisk(folder, {mask}, &others))
            if (!neverBackedUp(name)) names.push_back(std::move(name));
    }
    // The three names are filtered here too, so a link called Backup.ini is not reported as left
    // out. The entries are appended; what the caller already had in odd stays.
    if (odd != nullptr)
        for (OddEntry& entry : others)
            if (!neverBackedUp(entry.name)) odd->push_back(std::move(entry));
    return names;
}

// Settings and counters alone do not count, and neither does a folder whose only table is
// SteuB.dbf or Backup.dbf, because backupFilesOf has already dropped those.
bool holdsBackupFiles(const std::string& folder) {
    if (!folderOnDisk(folder)) return false;
    for (const std::string& name : backupFilesOf(folder))
        if (os::matchesMask(name, "*.DBF") || os::matchesMask(name, "*.DBT")) return true;
    return false;
}

namespace {

// Walks the folders below the folder (opened without following a link at its last step, each
// folder below entered from the one above it without following a link), deepest last, calling
// visit(folder, relative path, entry) for each entry of each folder; visit answers whether to
// enter a folder. A folder deeper than kDeepestFolder goes to tooDeep instead.
struct FolderWalk {
    // entry: nothing for a name with a control character.
    std::function<bool(const os::Folder& in, const std::string& relative,
                       const std::optional<struct stat>& entry)>
        visit;
    // May stay unset, as in setAsideFilesBelow; visit must be set. It is called only for a folder
    // that visit has already agreed to enter.
    std::function<void(const std::string& relative, const struct stat&)> tooDeep;
};

void walkBelow(const std::string& folder, const FolderWalk& walk) {
    // Trailing slashes go because a path ending in one makes the system follow a link at the last
    // step. A plain "/" is kept.
    std::string top = folder;
    while (top.size() > 1 && top.back() == '/') top.pop_back();
    std::optional<os::Folder> root = os::Folder::open(top);
    if (!root) return;
    struct Level {
        os::Folder folder;
        std::string relative;
    };
    // A stack instead of recursion. A folder is pushed only after visit has seen it, so a callback
    // meets a folder before anything inside it; setAsideFilesBelow depends on that. Siblings come
    // in no useful order, which is why both callers sort their results.
    std::vector<Level> pending;
    pending.push_back({std::move(*root), std::string()});
    while (!pending.empty()) {
        Level level = std::move(pending.back());
        pending.pop_back();
        const std::size_t depth = level.relative.empty() ? 0 : os::pathParts(level.relative).size();
        for (const std::string& name : level.folder.list()) {
            const std::string relative = os::joinOnDisk(level.relative, name);
            // A name with a control character cannot be looked at through the folder: it is
            // taken as a file, which whoever takes the names refuses by name.
            if (!os::isPlainName(name)) {
                // The answer of visit is ignored here: without an entry there is nothing to enter.
                walk.visit(level.folder, relative, std::nullopt);
                continue;
            }
            const std::optional<struct stat> entry = level.folder.entry(name);
            // The name was listed but is gone by now, or cannot be looked at; it is passed over.
            if (!entry) continue;
            // visit stands first in the condition so that it is called for files as well, not just
            // for folders.
            if (!walk.visit(level.folder, relative, entry) || !S_ISDIR(entry->st_mode)) continue;
            // depth counts the parts of the folder being listed, 0 for the top. In a folder 63
            // parts deep, 63 + 1 reaches 64, so its sub-folders are reported and not entered; a
            // folder of 63 parts is the deepest one listed.
            if (depth + 1 >= kDeepestFolder) {
                if (walk.tooDeep) walk.tooDeep(relative, *entry);
                continue;
            }
            if (std::optional<os::Folder> inside = level.folder.child(name))
                pending.push_back({std::move(*inside), relative});
        }
    }
}

}  // namespace

std::vector<std::string> filesBelow(const std::string& folder, std::vector<OddEntry>* odd) {
    std::vector<std::string> files;
    std::vector<OddEntry> others;
    FolderWalk walk;
    walk.visit = [&](const os::Folder&, const std::string& relative,
                     const std::optional<struct stat>& entry) {
        // Tested before the type, so a hidden folder is not entered and a hidden link does not
        // reach odd either.
        if (os::fileName(relative).front() == '.') return false;
        if (entry && S_ISDIR(entry->st_mode)) return true;
        // No entry means a name with a control character, which is kept as a file. A link count of
        // 2 or more means the file has another name somewhere, so it goes to the odd ones.
        if (!entry || (S_ISREG(entry->st_mode) && entry->st_nlink == 1)) {
            files.push_back(relative);
        } else {
            others.push_back({relative, *entry});
        }
        return false;
    };
    walk.tooDeep = [&](const std::string& relative, const struct stat& entry) {
        others.push_back({relative, entry});
    };
    walkBelow(folder, walk);
    std::sort(files.begin(), files.end());
    // Only the entries of this walk are sorted; they then go behind whatever odd already holds.
    if (odd != nullptr) {
        std::sort(others.begin(), others.end(),
                  [](const OddEntry& a, const OddEntry& b) { return a.name < b.name; });
        odd->insert(odd->end(), others.begin(), others.end());
    }
    return files;
}

std::vector<std::string> setAsideFilesBelow(const std::string& folder) {
    const auto setAsideName = [](const std::string& name) {
        return name == os::kSetAsideFolderName || name == fw::kRestoreKeptFolder;
    };
    std::vector<std::string> files;
    // The relative paths of the set-aside folders found: everything below them is taken.
    std::vector<std::string> inside;
    // The slash after the prefix matters: with "A/kept" in the list, "A/kept/x" lies within it,
    // but "A/kept2/x" and "A/kept" itself do not.
    const auto within = [&](const std::string& relative) {
        return std::any_of(inside.begin(), inside.end(), [&](const std::string& aside) {
            return relative.size() > aside.size() &&
                   relative.compare(0, aside.size(), aside) == 0 && relative[aside.size()] == '/';
        });
    };
    FolderWalk walk;
    walk.visit = [&](const os::Folder&, const std::string& relative,
                     const std::optional<struct stat>& entry) {
        const std::string name = os::fileName(relative);
        // Below a set-aside folder the hidden-name rule no longer applies: files and folders
        // beginning with "." are taken and entered too.
        if (within(relative)) {
            if (!entry || (S_ISREG(entry->st_mode) && entry->st_nlink == 1))
                files.push_back(relative);
            return entry && S_ISDIR(entry->st_mode);
        }
        if (!entry || !S_ISDIR(entry->st_mode)) return false;
        // This must come before the test for a leading dot below, since the set-aside folders have
        // hidden names themselves and would otherwise be skipped.
        if (setAsideName(name)) {
            inside.push_back(relative);
            return true;
        }
        return name.front() != '.';
    };
    walkBelow(folder, walk);
    std::sort(files.begin(), files.end());
    return files;
}

bool removeTree(dbf::FileSystem& /*fs*/, const std::string& folder,
                const std::vector<std::string>& untouchable, std::string* failure) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::string name = os::fileName(path);
    std::string why;
    // The parent as every file act reaches it: a folder of the office as held, one below it
    // without a link on the way, the backup folder the clerk chose as the system names it.
    const std::shared_ptr<const os::Folder> parent = os::folderAt(os::parentFolder(path), &why);
    if (!parent || !os::isPlainName(name)) {
        if (failure != nullptr)
            *failure = failureText(
                folder, why.empty() ? "Das Verzeichnis kann nicht entfernt werden." : why);
        return !parent && errno == ENOENT;
    }
    // Device and inode numbers identify the data folders, so one reached by a different spelling
    // of its path still matches. An untouchable path that yields no id adds nothing to the list.
    std::vector<fw::FolderId> spared;
    for (const std::string& data : untouchable)
        if (const std::optional<fw::FolderId> id = fw::folderIdOf(data)) spared.push_back(*id);
    // The folder to be removed is compared here, which gives this case a message of its own. Data
    // folders further down are left to removeRestoreTree, which gets the same list.
    const std::optional<struct stat> entry = parent->entry(name);
    if (entry && S_ISDIR(entry->st_mode) &&
        std::find(spared.begin(), spared.end(),
                  fw::FolderId{static_cast<std::uint64_t>(entry->st_dev),
                               static_cast<std::uint64_t>(entry->st_ino)}) != spared.end()) {
        if (failure != nullptr)
            *failure = failureText(folder, "Das Verzeichnis gehört zu den Daten des Programms.");
        return false;
    }
    if (fw::removeRestoreTree(*parent, name, nullptr, nullptr, spared)) return true;
    if (failure != nullptr)
        *failure = failureText(folder,
                               "Das Verzeichnis kann nicht ganz entfernt werden; es "
                               "enthält Daten des Programms oder ist schreibgeschützt.");
    return false;
}

bool insideFolder(const std::string& path, const std::string& folder) {
    // An empty path or folder is answered before either is resolved.
    if (path.empty() || folder.empty()) return false;
    return realInside(os::resolvePath(path), os::resolvePath(folder));
}

std::string groupedDigits(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in where the digits still to come are a multiple of three. For 1234567 that
        // is at i = 1 with six left and at i = 4 with three left, giving "1.234.567"; i > 0 keeps
        // "502" from starting with a dot.
        if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back('.');
        text.push_back(digits[i]);
    }
    return text;
}

bool MadeFolders::make(const std::string& folder, std::string* why) {
    // The missing folders are collected before roots_.made runs: afterwards they all exist, and a
    // new one could not be told from one that was there before.
    std::vector<std::string> missing;
    for (std::string at = folder; !at.empty() && !folderOnDisk(at);) {
        missing.push_back(at);
        const std::string parent = os::parentFolder(at);
        // A path that is its own parent would keep the loop going for ever.
        if (parent == at) break;
        at = parent;
    }
    if (!roots_.made(folder, why)) return false;
    made_.insert(made_.end(), missing.begin(), missing.end());
    return true;
}

// The OfficeRoots given to the constructor is held by reference and must still exist at this call.
// A folder whose parent cannot be opened is passed over, and the others are still tried.
void MadeFolders::removeEmpty() {
    // Deeper folders are longer than the folders above them.
    std::sort(made_.begin(), made_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : made_)
        if (const std::optional<os::Folder> parent = roots_.open(os::parentFolder(folder)))
            parent->removeEmptyFolder(os::fileName(folder));
    made_.clear();
}

// The size is read once, when the entry is made; a file that grows later still counts with this
// size in the progress.
FileCopy fileCopy(const std::string& from, const std::string& to) {
    return {from, to, kilobytesOnDisk(from)};
}

int ProgressScale::position(std::uint64_t kilobytes) const {
    const std::uint64_t step = kilobytes / unit;
    // The comparison is made in 64 bits before narrowing, so a huge count ends at maximum instead
    // of overflowing int. With unit 100, 250 KB gives position 2.
    return step >= static_cast<std::uint64_t>(maximum) ? maximum : static_cast<int>(step);
}

ProgressScale progressScale(std::uint64_t totalKilobytes) {
    ProgressScale scale;
    // 10550 KB gives unit 100 and maximum 105; 40 KB gives unit 1 and maximum 40. A total of 0
    // still gets maximum 1, and the upper limit keeps the value within int.
    scale.unit = totalKilobytes >= 100 ? 100 : 1;
    const std::uint64_t steps = totalKilobytes / scale.unit;
    scale.maximum = steps < 1 ? 1 : steps > 1000000000u ? 1000000000 : static_cast<int>(steps);
    return scale;
}

std::string failureText(const std::string& file, std::string_view reason) {
    return "Datei: " + visibleName(file) + "\r\nGrund: " + std::string(reason);
}

std::string listedFailures(const std::vector<std::string>& texts) {
    constexpr std::size_t kShown = 20;
    std::string listed;
    for (std::size_t i = 0; i < texts.size() && i < kShown; ++i)
        listed += (i > 0 ? "\r\n" : "") + texts[i];
    // With 25 texts the first 20 are listed and the last line says that 5 more follow; with
    // exactly 20 there is no such line.
    if (texts.size() > kShown)
        listed += "\r\n… und " + groupedDigits(texts.size() - kShown) + " weitere.";
    return listed;
}

std::string failureText(const std::string& file, const dbf::IoError& error) {
    switch (error.osCode()) {
        case EBUSY:
            return failureText(file,
                               "Die Datei wird von einem anderen Programm oder Fenster "
                               "benutzt.");
        case EACCES:
        case EPERM:
            return failureText(file, "Der Zugriff auf die Datei wurde verweigert.");
        case ENOENT:
            return failureText(file, "Die Datei ist nicht vorhanden.");
        case ENOSPC:
            return failureText(file, "Der Datenträger ist voll.");
        case EROFS:
            return failureText(file, "Der Datenträger ist schreibgeschützt.");
        case EIO:
            return failureText(file, "Die Datei konnte nicht gelesen oder geschrieben werden.");
        default: {
            // The table engine's words for the code ("Dateiname zu lang"), or "Fehler N des
            // Systems"; the number stays for whoever helps the clerk.
            const int code = dbf::detail::osCodeOf(error.osCode());
            const std::string words = rt::dosErrString(code);
            // The words for these codes already contain the number, so it is not added a second
            // time.
            if (code >= rt::kOsSystemError) return failureText(file, words + ".");
            return failureText(file,
                               words + " (Systemfehler " + std::to_string(error.osCode()) + ").");
        }
    }
}

namespace {

// The entry of the folder that takes the place of `name` on a disk that does not tell case
// apart; `name` itself when none is found.
std::string standingIn(const os::Folder& folder, const std::string& name) {
    for (const std::string& entry : folder.list())
        if (entry != name && os::sameNameIgnoringCase(entry, name)) return entry;
    return name;
}

}  // namespace

bool copyQuietly(dbf::FileSystem& fs, const std::string& from, const os::Folder& into,
                 const std::string& name, bool replace, std::string* failure, bool* taken) {
    const std::string target = into.pathOf(name);
    if (taken != nullptr) *taken = false;
    // A taken name is refused before the source is opened, so nothing has been written. Through
    // taken the caller can tell this refusal from a failed copy.
    if (!replace && into.entry(name)) {
        if (taken != nullptr) *taken = true;
        if (failure != nullptr) {
            const std::string standing = standingIn(into, name);
            *failure = failureText(
                from, standing == name
                          ? "Unter diesem Namen steht dort schon eine Datei: " + visibleName(target)
                          : "Der Datenträger unterscheidet den Namen nicht von „" +
                                visibleName(standing) +
                                "“ (er unterscheidet Groß- und Kleinschreibung nicht).");
        }
        return false;
    }
    try {
        std::unique_ptr<dbf::File> source = fs.open(from, dbf::OpenMode::ReadOnly);
        const std::uint64_t size = source->size();
        {
            // Made fresh in the folder held open: whatever stood at the scratch name (a link, a
            // leftover of a copy that died) is set aside first, never written through.
            std::unique_ptr<dbf::File> out =
                fs.openIn(into, kCopyScratchName, dbf::OpenMode::Create);
            std::vector<unsigned char> block(256 * 1024);
            std::uint64_t offset = 0;
            while (offset < size) {
                const std::size_t got = source->readAt(offset, block.data(), block.size());
                // Nothing read before the expected size means the source became shorter during the
                // copy. Leaving the loop avoids an endless one, and the size check below turns the
                // short copy into a failure.
                if (got == 0) break;
                out->writeAt(offset, block.data(), got);
                offset += got;
            }
            // Synced before the rename, so that the final name does not come to stand for data
            // that has not reached the disk.
            out->sync();
            if (offset != size || out->size() != size)
                throw dbf::IoError(5, "copy", target, "short copy");
        }
        // Looked up a second time because an entry may have appeared while the data was being
        // copied, and the rename would replace it.
        if (!replace && into.entry(name)) throw dbf::IoError(EEXIST, "copy", target, "taken");
        // The end of the block above has closed the output file, so only a complete, synced and
        // closed copy gets the final name.
        fs.renameIn(into, kCopyScratchName, into, name);
        return true;
    } catch (const dbf::IoError& error) {
        // A fault of the temporary copy is one of the target's.
        if (failure != nullptr) *failure = failureText(error.path() == from ? from : target, error);
        // The lookup covers failures that came before the scratch file was made, such as a source
        // that could not be opened.
        if (into.entry(kCopyScratchName)) into.remove(kCopyScratchName);
        return false;
    }
}

}  // namespace schema::detail
