// Which files a backup carries, the scale of its progress bar, and a copy that is whole or none.
#include "main/schema/backupfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>

#include "main/schema/tabledecl.h"
#include "platform/dbf/fileio.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "support/skarn/skarn.h"

namespace schema::detail {

bool neverBackedUp(const std::string& name) {
    return sameName(name, "SteuB.dbf") || sameName(name, "Backup.dbf") ||
           sameName(name, "Backup.ini");
}

std::vector<std::string> backupFilesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const char* mask : {"*.DBT", "*.DBF", "*.INI", "*.NUM"}) {
        for (std::string& name : os::listFiles(folder, mask))
            if (!neverBackedUp(name)) names.push_back(std::move(name));
    }
    return names;
}

bool holdsBackupFiles(const std::string& folder) {
    if (!os::folderExists(folder)) return false;
    for (const std::string& name : backupFilesOf(folder))
        if (os::matchesMask(name, "*.DBF") || os::matchesMask(name, "*.DBT")) return true;
    return false;
}

std::vector<std::string> filesBelow(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name.front() == '.') {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec))
            files.push_back(fs::relative(it->path(), folder, ec).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool keepOnly(dbf::FileSystem& fs, const std::string& folder, const std::vector<std::string>& kept,
              std::string* failure) {
    namespace stdfs = std::filesystem;
    const auto key = [](const std::string& path) {
        std::error_code ignored;
        return stdfs::weakly_canonical(path, ignored).string();
    };
    std::set<std::string> keep;
    for (const std::string& file : kept) keep.insert(key(fs.resolve(file)));

    std::error_code ec;
    if (!stdfs::is_directory(folder, ec)) return true;
    std::vector<std::string> stale;
    std::vector<std::string> folders;
    for (stdfs::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_directory(ec))
            folders.push_back(it->path().string());
        else if (!keep.contains(key(it->path().string())))
            stale.push_back(it->path().string());
    }
    std::set<std::string> emptied;
    for (const std::string& file : stale) {
        try {
            fs.remove(file);
        } catch (const dbf::IoError& error) {
            if (failure != nullptr) *failure = failureText(file, error);
            return false;
        }
        emptied.insert(stdfs::path(file).parent_path().string());
    }
    // Deepest first, so that a folder whose only content was an emptied folder goes as well.
    std::sort(folders.rbegin(), folders.rend());
    for (const std::string& sub : folders) {
        if (!emptied.contains(sub) || !stdfs::is_empty(sub, ec)) continue;
        if (!stdfs::remove(sub, ec) || ec) {
            if (failure != nullptr)
                *failure = failureText(sub, "Das Verzeichnis kann nicht entfernt werden.");
            return false;
        }
        emptied.insert(stdfs::path(sub).parent_path().string());
    }
    return true;
}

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
        if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back('.');
        text.push_back(digits[i]);
    }
    return text;
}

bool MadeFolders::make(const std::string& folder) {
    std::vector<std::string> missing;
    for (std::string at = folder; !at.empty() && !os::folderExists(at);) {
        missing.push_back(at);
        const std::string parent = os::parentFolder(at);
        if (parent == at) break;
        at = parent;
    }
    if (!os::makeFolder(folder)) return false;
    made_.insert(made_.end(), missing.begin(), missing.end());
    return true;
}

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
    return {from, to, SizeOfFiles(from.c_str())};
}

int ProgressScale::position(std::uint64_t kilobytes) const {
    const std::uint64_t step = kilobytes / unit;
    return step >= static_cast<std::uint64_t>(maximum) ? maximum : static_cast<int>(step);
}

ProgressScale progressScale(std::uint64_t totalKilobytes) {
    ProgressScale scale;
    scale.unit = totalKilobytes >= 100 ? 100 : 1;
    const std::uint64_t steps = totalKilobytes / scale.unit;
    scale.maximum = steps < 1 ? 1 : steps > 1000000000u ? 1000000000 : static_cast<int>(steps);
    return scale;
}

std::string failureText(const std::string& file, std::string_view reason) {
    return "Datei: " + file + "\r\nGrund: " + std::string(reason);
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
        default:
            return failureText(
                file, "Systemfehler " + std::to_string(error.osCode()) + " (" + error.what() + ")");
    }
}

bool copyQuietly(dbf::FileSystem& fs, const std::string& from, const std::string& to,
                 std::string* failure) {
    const std::string target = fs.resolve(to);
    const std::string scratch =
        os::joinPath(os::parentFolder(target), "." + os::fileName(target) + ".copy");
    try {
        std::unique_ptr<dbf::File> source = fs.open(fs.resolve(from), dbf::OpenMode::ReadOnly);
        const std::uint64_t size = source->size();
        {
            std::unique_ptr<dbf::File> out = fs.open(scratch, dbf::OpenMode::Create);
            std::vector<unsigned char> block(256 * 1024);
            std::uint64_t offset = 0;
            while (offset < size) {
                const std::size_t got = source->readAt(offset, block.data(), block.size());
                if (got == 0) break;
                out->writeAt(offset, block.data(), got);
                offset += got;
            }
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
            if (fs.exists(scratch)) fs.remove(scratch);
        } catch (const dbf::IoError&) {
            // A hidden leftover; the next copy of this file overwrites it.
        }
        return false;
    }
}

}  // namespace schema::detail
