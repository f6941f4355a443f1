// Tables another window, workstation or program holds open, found and named in German.
#include "framework/tableinuse.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "framework/buildfiles.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/folder/folder.h"
#include "platform/folder/heldfolders.h"
#include "platform/os/paths.h"
#include "platform/runtime/error.h"

namespace schema {

std::string tableInUseText(std::string_view tablePath) {
    return "Die Tabelle „" + os::fileName(os::nativePath(tablePath)) + "“ " +
           std::string(kTableInUseWords) + ".";
}

std::string tableReorganisedText(std::string_view tablePath) {
    return "Die Datei " + os::fileName(os::nativePath(tablePath)) +
           " wird gerade reorganisiert; bitte versuchen Sie es in einigen Minuten erneut.";
}

namespace {

constexpr std::string_view kMarkName = "Reorganisation.lck";

std::string folderOf(const std::string& tablePath) {
    const std::string native = os::nativePath(tablePath);
    return native.substr(0, native.size() - os::fileName(native).size());
}

// Whether two folder paths name one folder: spelled alike, else the same folder on disk.
bool sameFolder(const std::string& a, const std::string& b) {
    const auto normal = [](const std::string& folder) {
        std::string text =
            std::filesystem::path(folder.empty() ? "." : folder).lexically_normal().string();
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        return text;
    };
    const std::string left = normal(a);
    const std::string right = normal(b);
    if (left == right) return true;
    struct stat one {
    }, other{};
    return ::stat(left.c_str(), &one) == 0 && ::stat(right.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether a reorganisation holds the mark of the folder now: a lock on the mark's byte that
// keeps an exclusive one out. The file alone, left by a run that ended, says nothing.
bool markHeld(dbf::FileSystem& fs, const std::string& folder) {
    const std::string path = os::joinPath(folder, kMarkName);
    try {
        if (!fs.exists(path)) return false;
        const std::unique_ptr<dbf::File> file = fs.open(path, dbf::OpenMode::ReadWrite);
        if (file->tryLock(0, 1, /*exclusive=*/true)) {
            file->unlock(0, 1);
            return false;
        }
        return true;
    } catch (const dbf::IoError&) {
        return false;
    }
}

dbf::FileSystem& engineFiles() {
    dbf::FileSystem* fs = dbf::dbSettings().fileSystem;
    return fs != nullptr ? *fs : dbf::realFileSystem();
}

}  // namespace

struct ReorganisationMark::Held {
    std::string folder;
    std::string path;
    std::unique_ptr<dbf::File> file;
    bool locked = false;
};

ReorganisationMark::ReorganisationMark(dbf::FileSystem& fs, const std::vector<std::string>& folders)
    : fs_(fs) {
    for (const std::string& folder : folders) {
        if (folder.empty() || std::any_of(held_.begin(), held_.end(), [&](const Held& h) {
                return sameFolder(h.folder, folder);
            }))
            continue;
        Held mark{folder, os::joinPath(folder, kMarkName), nullptr, false};
        try {
            mark.file = fs_.open(mark.path, dbf::OpenMode::OpenOrCreate);
            // Shared: the run of the other program over the same folder marks it too.
            mark.locked = mark.file->tryLock(0, 1, /*exclusive=*/false);
        } catch (const dbf::IoError&) {
            mark.file.reset();
        }
        held_.push_back(std::move(mark));
    }
    // This program goes on opening the tables of its own marked folders; whatever else the
    // refusal said stays.
    previousRefusal_ = dbf::dbSettings().openRefusal;
    if (!previousRefusal_) return;
    std::vector<std::string> own;
    for (const Held& h : held_) own.push_back(h.folder);
    dbf::dbSettings().openRefusal = [previous = previousRefusal_,
                                     own = std::move(own)](const std::string& table) {
        const std::string folder = folderOf(table);
        for (const std::string& mine : own)
            if (sameFolder(mine, folder)) return std::string();
        return previous(table);
    };
}

ReorganisationMark::ReorganisationMark(dbf::FileSystem& fs, const std::string& tablePath)
    : ReorganisationMark(fs, std::vector<std::string>{folderOf(tablePath)}) {}

ReorganisationMark::~ReorganisationMark() {
    if (previousRefusal_) dbf::dbSettings().openRefusal = previousRefusal_;
    for (Held& mark : held_) {
        if (!mark.file) continue;
        try {
            if (mark.locked) mark.file->unlock(0, 1);
        } catch (const dbf::IoError&) {
            // Closing the file below lets go of the lock all the same.
        }
        mark.file.reset();
        try {
            // Refused while another workstation has the file open: it goes with the last one.
            fs_.remove(mark.path);
        } catch (const dbf::IoError&) {
            // Left for the one that has it open; an unlocked mark says nothing.
        }
    }
}

void removeMarksOfEndedRuns(dbf::FileSystem& fs, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        const std::string path = os::joinPath(folder, kMarkName);
        try {
            if (!fs.exists(path)) continue;
            {
                const std::unique_ptr<dbf::File> file = fs.open(path, dbf::OpenMode::ReadWrite);
                if (file->size() != 0 || !file->tryLock(0, 1, /*exclusive=*/true)) continue;
                file->unlock(0, 1);
            }
            // Refused while a run has just opened it: that run's mark stays.
            fs.remove(path);
        } catch (const dbf::IoError&) {
            // Left as it is: an unlocked mark says nothing.
        }
    }
}

std::string reorganisationRefusal(const std::string& tablePath) {
    return markHeld(engineFiles(), folderOf(tablePath)) ? tableReorganisedText(tablePath)
                                                        : std::string();
}

void refuseTablesBeingReorganised() {
    dbf::dbSettings().openRefusal = reorganisationRefusal;
}

std::string officeReorganisedText(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        if (!markHeld(engineFiles(), folder)) continue;
        return "Die Daten dieses Büros werden gerade an einem anderen Arbeitsplatz reorganisiert "
               "(" +
               os::nativePath(folder) +
               "). Bitte starten Sie das Programm in einigen Minuten erneut, wenn die "
               "Reorganisation beendet ist.";
    }
    return {};
}

namespace {

enum class Look { Free, InUse, Failed };

// Whether what stands at the table's name is no file of one name (a link, a FIFO, a socket, a
// folder, a second name of another file): no table anybody holds there, and whoever writes the
// table sets it aside.
bool plantedAt(dbf::FileSystem& fs, const std::string& path) {
    const std::string found = fs.resolve(path);
    // The table's folder as every file act reaches it: held by the office, or below a folder
    // held without a link on the way.
    const std::shared_ptr<const os::Folder> folder = os::folderAt(os::parentFolder(found));
    if (!folder) return false;
    const std::optional<struct stat> entry = folder->entry(os::fileName(found));
    return entry && (!S_ISREG(entry->st_mode) || entry->st_nlink > 1);
}

// One exclusive open of the table: free, refused because someone has it open, or failed for
// another reason (reported by the open).
Look lookAt(dbf::FileSystem& fs, const std::string& path) {
    if (!detail::fileExists(fs, path) || plantedAt(fs, path)) return Look::Free;
    dbf::DbServer table(&fs);
    rt::setNetErr(false);
    if (!table.open(path, /*shared=*/false)) return rt::netErr() ? Look::InUse : Look::Failed;
    table.close();
    return Look::Free;
}

}  // namespace

bool tableHeldOpen(dbf::FileSystem& fs, const std::string& path) {
    return lookAt(fs, path) != Look::Free;
}

std::vector<std::string> tablesHeldOpen(dbf::FileSystem& fs, const std::vector<std::string>& paths,
                                        std::chrono::milliseconds patience) {
    std::vector<Look> looks(paths.size(), Look::InUse);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (bool first = true;; first = false) {
        if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        bool inUse = false;
        for (std::size_t n = 0; n < paths.size(); ++n) {
            // A table whose open failed for another reason was told once and stays held.
            if (looks[n] == Look::InUse) looks[n] = lookAt(fs, paths[n]);
            inUse = inUse || looks[n] == Look::InUse;
        }
        if (!inUse || std::chrono::steady_clock::now() >= deadline) break;
    }
    std::vector<std::string> held;
    for (std::size_t n = 0; n < paths.size(); ++n) {
        if (looks[n] != Look::Free && std::find(held.begin(), held.end(), paths[n]) == held.end())
            held.push_back(paths[n]);
    }
    return held;
}

}  // namespace schema
