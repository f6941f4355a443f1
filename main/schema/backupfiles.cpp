// Which files a backup carries, the scale of its progress bar, and a copy that is whole or none.
#include "main/schema/backupfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>

#include "main/schema/backuppaths.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/fileio.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/error.h"

namespace schema::detail {

// Chooses the files a backup carries, clears folders, scales the progress and copies single files.
// Two rules run through the removals: a symbolic link is removed as a link and never entered, and
// folders listed as untouchable are left alone with all they hold. keepOnly and removeTree first
// list the entries, then delete files, then folders from the deepest up. Failures come back as
// false with a German text for the user, built by failureText, if the caller passed a place for
// it.
bool neverBackedUp(const std::string& name) {
    return sameName(name, "SteuB.dbf") || sameName(name, "Backup.dbf") ||
           sameName(name, "Backup.ini");
}

// Index files match none of the four masks and so are not part of the list. The result is grouped
// by mask, in the order given here.
std::vector<std::string> backupFilesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (std::string_view mask : {"*.DBT", "*.DBF", "*.INI", "*.NUM"}) {
        for (std::string& name : namesOnDisk(folder, {mask}))
            if (!neverBackedUp(name)) names.push_back(std::move(name));
    }
    return names;
}

bool holdsBackupFiles(const std::string& folder) {
    if (!folderOnDisk(folder)) return false;
    // Tables or memo files must be present; a folder holding just INI or NUM files does not count
    // as a backup.
    for (const std::string& name : backupFilesOf(folder))
        if (os::matchesMask(name, "*.DBF") || os::matchesMask(name, "*.DBT")) return true;
    return false;
}

std::vector<std::string> filesBelow(const std::string& folder, std::vector<std::string>* links) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // symlink_status looks at the folder entry itself, so a folder that is a link yields no files
    // at all.
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return files;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name.front() == '.') {
            // A hidden folder is skipped with everything in it, not just by its own name.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        // As it lies below the folder as written: a link is not followed to name it.
        std::string relative = it->path().string().substr(folder.size());
        // Folder /a/b and entry /a/b/c/d.txt leave /c/d.txt, which becomes c/d.txt. A folder
        // written with a closing slash gives the same result.
        relative.erase(0, relative.find_first_not_of('/'));
        // Asked before is_regular_file, which follows links and would list a link to a file as a
        // file.
        if (it->is_symlink(ec)) {
            if (links != nullptr) links->push_back(relative);
        } else if (it->is_regular_file(ec)) {
            files.push_back(relative);
        }
    }
    std::sort(files.begin(), files.end());
    if (links != nullptr) std::sort(links->begin(), links->end());
    return files;
}

namespace {

namespace stdfs = std::filesystem;

// Where an entry itself lies, its last part not followed: the real folder it is in and its name.
std::string placeOf(const stdfs::path& entry) {
    // Only the parent is resolved. Resolving the last part too would judge a link by its target
    // instead of by where the link lies.
    return os::joinOnDisk(realPathOf(entry.parent_path().string()), entry.filename().string());
}

bool untouched(const stdfs::path& entry, const std::vector<std::string>& untouchable) {
    const std::string place = placeOf(entry);
    for (const std::string& folder : untouchable) {
        std::string real = realPathOf(folder);
        while (real.size() > 1 && real.back() == '/') real.pop_back();
        // The character after the prefix must be a slash, so /data covers /data/x but not
        // /database. The root needs its own case, since its slash is already part of the prefix.
        if (place == real ||
            (place.size() > real.size() && place.compare(0, real.size(), real) == 0 &&
             (real == "/" || place[real.size()] == '/')))
            return true;
    }
    return false;
}

// One entry removed: a link as a link, a file through the table engine's file system (which
// refuses a file another program holds open).
bool removeEntry(dbf::FileSystem& fs, const stdfs::path& entry, std::string* failure) {
    std::error_code ec;
    // Looking at the entry itself also catches a link whose target is gone.
    if (stdfs::is_symlink(stdfs::symlink_status(entry, ec))) {
        if (stdfs::remove(entry, ec) && !ec) return true;
        if (failure != nullptr)
            *failure = failureText(
                entry.string(), dbf::IoError(ec.value(), "remove", entry.string(), ec.message()));
        return false;
    }
    try {
        fs.remove(entry.string());
        return true;
    } catch (const dbf::IoError& error) {
        if (failure != nullptr) *failure = failureText(entry.string(), error);
        return false;
    }
}

// The entries below the folder, files (and links) and folders apart, never entering a link or
// an untouchable folder.
struct TreeEntries {
    // Holds everything that is not a real folder, links to folders included, so they are removed
    // as links.
    std::vector<stdfs::path> files;
    std::vector<stdfs::path> folders;
};

// Collects the entries before anything is deleted, because the standard leaves open whether a
// running directory iterator notices removals.
TreeEntries entriesBelow(const std::string& folder, const std::vector<std::string>& untouchable) {
    TreeEntries entries;
    std::error_code ec;
    for (stdfs::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (untouched(it->path(), untouchable)) {
            // Stops the descent as well; skipping the entry alone would still list the files
            // inside it.
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_symlink(ec) && it->is_directory(ec)) {
            entries.folders.push_back(it->path());
        } else {
            entries.files.push_back(it->path());
        }
    }
    return entries;
}

}  // namespace

// Deletes what is not in kept and then the folders this left empty, but never the folder itself.
// It stops at the first failure, and what was removed up to then stays removed.
bool keepOnly(dbf::FileSystem& fs, const std::string& folder, const std::vector<std::string>& kept,
              const std::vector<std::string>& untouchable, std::string* failure) {
    const auto key = [](const std::string& path) {
        std::error_code ignored;
        return stdfs::weakly_canonical(path, ignored).string();
    };
    std::set<std::string> keep;
    // Both sides are compared in canonical form, so another spelling of a path, or a link to a
    // kept file, counts as kept.
    for (const std::string& file : kept) keep.insert(key(fs.resolve(file)));

    std::error_code ec;
    // A folder that does not exist has nothing to clear and counts as success.
    if (!stdfs::is_directory(folder, ec)) return true;
    const TreeEntries entries = entriesBelow(folder, untouchable);
    // Folders that lost something in this run. One that was already empty before is not in here
    // and stays.
    std::set<std::string> emptied;
    for (const stdfs::path& file : entries.files) {
        if (keep.contains(key(file.string()))) continue;
        if (!removeEntry(fs, file, failure)) return false;
        emptied.insert(file.parent_path().string());
    }
    // Deepest first, so that a folder whose only content was an emptied folder goes as well.
    std::vector<std::string> folders;
    for (const stdfs::path& sub : entries.folders) folders.push_back(sub.string());
    // A subfolder's path begins with its parent's and is longer, so in descending order a/b/c
    // comes before a/b.
    std::sort(folders.rbegin(), folders.rend());
    for (const std::string& sub : folders) {
        if (!emptied.contains(sub) || !stdfs::is_empty(sub, ec)) continue;
        if (!stdfs::remove(sub, ec) || ec) {
            if (failure != nullptr)
                *failure = failureText(sub, "Das Verzeichnis kann nicht entfernt werden.");
            return false;
        }
        // Marks the parent as well, so that a chain of folders emptied one after the other goes up
        // step by step.
        emptied.insert(stdfs::path(sub).parent_path().string());
    }
    return true;
}

// Removes the folder with its contents; one that is missing already counts as success. An
// untouchable folder further down is left out of the listing, so its parents are not empty and the
// call ends with false, after the other files have gone.
bool removeTree(dbf::FileSystem& fs, const std::string& folder,
                const std::vector<std::string>& untouchable, std::string* failure) {
    std::error_code ec;
    const stdfs::file_status status = stdfs::symlink_status(folder, ec);
    if (!stdfs::exists(status)) return true;
    if (untouched(folder, untouchable)) {
        if (failure != nullptr)
            *failure = failureText(folder, "Das Verzeichnis gehört zu den Daten des Programms.");
        return false;
    }
    // A plain file or a link in place of the folder is removed as a single entry, without touching
    // a link's target.
    if (!stdfs::is_directory(status)) return removeEntry(fs, folder, failure);
    const TreeEntries entries = entriesBelow(folder, untouchable);
    for (const stdfs::path& file : entries.files)
        if (!removeEntry(fs, file, failure)) return false;
    std::vector<std::string> folders;
    for (const stdfs::path& sub : entries.folders) folders.push_back(sub.string());
    std::sort(folders.rbegin(), folders.rend());
    // The folder itself comes last, when its subfolders are gone.
    folders.push_back(folder);
    for (const std::string& sub : folders) {
        if (stdfs::remove(sub, ec) && !ec) continue;
        if (failure != nullptr)
            *failure = failureText(sub, "Das Verzeichnis kann nicht entfernt werden.");
        return false;
    }
    return true;
}

// Compares the canonical paths part by part, so /data/texts2 is not inside /data/texts, as a plain
// prefix test would have it. The folder counts as inside itself, and the last parts of either path
// need not exist. A path that cannot be made canonical gives false.
bool insideFolder(const std::string& path, const std::string& folder) {
    namespace stdfs = std::filesystem;
    std::error_code ignored;
    const stdfs::path outer = stdfs::weakly_canonical(os::resolvePath(folder), ignored);
    const stdfs::path inner = stdfs::weakly_canonical(os::resolvePath(path), ignored);
    if (outer.empty() || inner.empty()) return false;
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        // A closing separator of the folder is an empty last part.
        if (o->empty() && std::next(o) == outer.end()) return true;
        if (i == inner.end() || *o != *i) return false;
    }
    return true;
}

std::string groupedDigits(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A point goes in where the number of digits still to come is a multiple of three: 1234567
        // gets one before the 2 and one before the 5, giving 1.234.567.
        if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back('.');
        text.push_back(digits[i]);
    }
    return text;
}

bool MadeFolders::make(const std::string& folder) {
    std::vector<std::string> missing;
    // The missing folders are noted before they are made, since afterwards nothing tells them from
    // those that were there. The walk goes upwards and ends at the first existing folder, or where
    // a folder is its own parent.
    for (std::string at = folder; !at.empty() && !folderOnDisk(at);) {
        missing.push_back(at);
        const std::string parent = os::parentFolder(at);
        if (parent == at) break;
        at = parent;
    }
    if (!makeFoldersOnDisk(folder)) return false;
    made_.insert(made_.end(), missing.begin(), missing.end());
    return true;
}

// Takes back the folders made through make, leaving those that hold something by now. Subfolders
// go first, so a parent can be empty when its turn comes. The list is cleared at the end, so a
// second call does nothing.
void MadeFolders::removeEmpty() {
    // Deeper folders are longer than the folders above them.
    std::sort(made_.begin(), made_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : made_) {
        std::error_code ignored;
        if (std::filesystem::is_empty(folder, ignored)) std::filesystem::remove(folder, ignored);
    }
    made_.clear();
}

FileCopy fileCopy(const std::string& from, const std::string& to) {
    return {from, to, kilobytesOnDisk(from)};
}

int ProgressScale::position(std::uint64_t kilobytes) const {
    const std::uint64_t step = kilobytes / unit;
    // Compared in 64 bits before the cast, so a large count cannot overflow int. Files that grew
    // since the total was taken just leave the bar at its maximum.
    return step >= static_cast<std::uint64_t>(maximum) ? maximum : static_cast<int>(step);
}

ProgressScale progressScale(std::uint64_t totalKilobytes) {
    ProgressScale scale;
    // A total of 2550 KB gives steps of 100 KB and a maximum of 25; 99 KB gives steps of 1 KB and
    // a maximum of 99.
    scale.unit = totalKilobytes >= 100 ? 100 : 1;
    const std::uint64_t steps = totalKilobytes / scale.unit;
    // At least 1, so an empty backup still has a range to fill, and capped at a value that fits an
    // int.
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
    // With 23 texts the first 20 are listed and the last line says that 3 more follow.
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
            // From this code on the words already name the number; below it, the system's number
            // is added in brackets.
            if (code >= rt::kOsSystemError) return failureText(file, words + ".");
            return failureText(file,
                               words + " (Systemfehler " + std::to_string(error.osCode()) + ").");
        }
    }
}

// Copies into a scratch file next to the target and renames it at the end, so a failure on the way
// leaves an existing target as it was. Returns false on an IoError, with the reason in failure if
// that is given.
bool copyQuietly(dbf::FileSystem& fs, const std::string& from, const std::string& to,
                 std::string* failure) {
    const std::string target = fs.resolve(to);
    // Same folder as the target, so the rename stays within one file system and needs no second
    // copy.
    const std::string scratch = os::joinOnDisk(os::parentFolder(target), kCopyScratchName);
    try {
        // A leftover of a copy that died goes first, a link put there as a link: the copy is
        // never written through one.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(scratch, ec)) &&
            !std::filesystem::remove(scratch, ec))
            throw dbf::IoError(ec.value(), "remove", scratch, ec.message());
        std::unique_ptr<dbf::File> source = fs.open(fs.resolve(from), dbf::OpenMode::ReadOnly);
        const std::uint64_t size = source->size();
        {
            std::unique_ptr<dbf::File> out = fs.open(scratch, dbf::OpenMode::Create);
            std::vector<unsigned char> block(256 * 1024);
            std::uint64_t offset = 0;
            // Reads up to 256 KB at a time, so memory use does not grow with the file. A read of
            // nothing ends the loop early, and the check below turns that into an error.
            while (offset < size) {
                const std::size_t got = source->readAt(offset, block.data(), block.size());
                if (got == 0) break;
                out->writeAt(offset, block.data(), got);
                offset += got;
            }
            // The data is forced out and its length checked before the rename, so a short copy
            // never takes the target's name. The enclosing braces close the scratch file before
            // that.
            out->sync();
            if (offset != size || out->size() != size)
                throw dbf::IoError(5, "copy", to, "short copy");
        }
        fs.rename(scratch, target);
        return true;
    } catch (const dbf::IoError& error) {
        // A fault of the temporary copy is one of the target's.
        if (failure != nullptr)
            *failure = failureText(error.path() == scratch ? target : error.path(), error);
        try {
            // A failure while cleaning up is swallowed, so the caller still gets the reason the
            // copy itself failed.
            if (fs.exists(scratch)) fs.remove(scratch);
        } catch (const dbf::IoError&) {
            // A hidden leftover; the next copy of this file overwrites it.
        }
        return false;
    }
}

}  // namespace schema::detail
