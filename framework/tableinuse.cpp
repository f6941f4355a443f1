// Tables another window, workstation or program holds open, found and named in German.
#include "framework/tableinuse.h"

#include <sys/stat.h>

#include <algorithm>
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

// The mark's file beside the table.
std::string reorganisationMarkPath(const std::string& tablePath) {
    const std::string native = os::nativePath(tablePath);
    return os::joinPath(native.substr(0, native.size() - os::fileName(native).size()),
                        "Reorganisation.lck");
}

}  // namespace

ReorganisationMark::ReorganisationMark(dbf::FileSystem& fs, const std::string& tablePath)
    : fs_(fs), path_(reorganisationMarkPath(tablePath)) {
    try {
        file_ = fs_.open(path_, dbf::OpenMode::OpenOrCreate);
        // Shared: the run of the other program over the same folder marks it too.
        held_ = file_->tryLock(0, 1, /*exclusive=*/false);
    } catch (const dbf::IoError&) {
        file_.reset();
    }
}

ReorganisationMark::~ReorganisationMark() {
    if (!file_) return;
    try {
        if (held_) file_->unlock(0, 1);
    } catch (const dbf::IoError&) {
        // Closing the file below lets go of the lock all the same.
    }
    file_.reset();
    try {
        // Refused while another workstation has the file open: it goes with the last one.
        fs_.remove(path_);
    } catch (const dbf::IoError&) {
        // Left for the one that has it open; an unlocked mark says nothing.
    }
}

bool beingReorganised(dbf::FileSystem& fs, const std::string& tablePath) {
    const std::string path = reorganisationMarkPath(tablePath);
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

bool beingReorganised(const std::string& tablePath) {
    dbf::FileSystem* fs = dbf::dbSettings().fileSystem;
    return beingReorganised(fs != nullptr ? *fs : dbf::realFileSystem(), tablePath);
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
