// The work files of table replacements: naming, removal, and renames under the gate.

#include "platform/dbf/workfiles.h"

#include "platform/dbf/dberror.h"
#include "platform/dbf/tablefiles.h"
#include "platform/folder/setaside.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace dbf::detail {

// The order matters: removeWorkFiles goes through the list backwards, so the new table, named
// first here, is removed last. With a memo path and one index the list has 4 + 1 + 4 = 9 names;
// files that do not exist are listed too.
std::vector<std::string> workFilesOf(const std::string& tablePath, const std::string& memoPath,
                                     const std::vector<std::string>& indexPaths, int slot) {
    const std::string table = ChangeJournal::tempPath(tablePath, slot);
    // The new table's own marker has one server, in slot 0; a record it wrote across a page
    // boundary may have left that slot's side file.
    std::vector<std::string> files{table, companionPath(table, ".dbt"),
                                   companionPath(table, ".dbj"),
                                   ChangeJournal::sideFilePath(table, 0)};
    // The memo file of a zap as earlier versions named it.
    if (!memoPath.empty()) files.push_back(ChangeJournal::tempPath(memoPath, slot));
    for (const std::string& index : indexPaths) {
        const std::string work = ChangeJournal::tempPath(index, slot);
        // The work index has a second work name, built from its own path in slot 0 and not from
        // the index's.
        const std::string overNewTable = ChangeJournal::tempPath(work, 0);
        files.push_back(work);
        files.push_back(keyRunsPath(work));
        files.push_back(overNewTable);
        files.push_back(keyRunsPath(overNewTable));
    }
    return files;
}

std::string keyRunsPath(const std::string& work) {
    return work + ".runs";
}

bool isPlanted(FileSystem& fs, const std::string& path) {
    try {
        // The file is open only for this expression, so it is closed again before the caller moves
        // or removes it.
        return fs.open(path, OpenMode::ReadOnly)->nameCount() > 1;
    } catch (const IoError& e) {
        const int code = e.osCode();
        // Other errors, such as a missing or busy file, do not show a stranger and give false; the
        // caller's next step then meets the error itself.
        return code == ELOOP || code == EMLINK || code == EBADFD || code == EISDIR;
    }
}

void setAsideStranger(FileSystem& fs, const std::string& path, const std::string& what,
                      bool opened) {
    // An empty name means that the move failed. It must throw, or the caller would go on as if the
    // path were free.
    const std::string movedTo = fs.setAside(path);
    if (movedTo.empty())
        throw IoError(EEXIST, "remove", path,
                      "remove " + path + ": cannot be moved out of the way");
    os::tellSetAside({path, movedTo, what, /*copyKept=*/false, opened});
}

bool removeWorkFiles(FileSystem& fs, const std::vector<std::string>& paths) {
    bool all = true;
    // Backwards, so that the new memo goes before the new table. A kill between them in the other
    // order would leave a memo without its table, which memoLeftBehind takes for a half-finished
    // replacement.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        const std::string& path = *it;
        try {
            if (!fs.exists(path)) continue;
            if (isPlanted(fs, path))
                setAsideStranger(fs, path, "keine Arbeitsdatei des Programms");
            else
                fs.remove(path);
        } catch (...) {
            // One file that cannot go does not keep the others from being removed; the result
            // alone tells of it.
            all = false;  // the next repair of the slot removes it
        }
    }
    return all;
}

std::string memoLeftBehind(FileSystem& fs, const std::string& tablePath, int slot) {
    const std::string tableWork = ChangeJournal::tempPath(tablePath, slot);
    std::string memoWork = companionPath(tableWork, ".dbt");
    // A memo without its new table means that the table was already renamed into place and the
    // memo still has to follow. While both exist nothing has been replaced yet, and the answer is
    // empty.
    if (fs.exists(tableWork) || !fs.exists(memoWork) || isPlanted(fs, memoWork)) return {};
    return memoWork;
}

bool WorkFiles::removeNow() {
    const bool all = removeWorkFiles(fs_, paths_);
    // The list is emptied even after a failure, so a second call tries nothing and returns true.
    paths_.clear();
    return all;
}

void GateRelease::now() {
    if (journal_ == nullptr) return;
    try {
        journal_->releaseGate();
    } catch (...) {
        // Closing the marker releases it at the latest.
    }
    // Forgotten even when the release threw, so a second call does nothing.
    journal_ = nullptr;
}

void renameBriefly(FileSystem& fs, const std::string& from, const std::string& to) {
    const bool done = waitBriefly([&] {
        try {
            fs.rename(from, to);
            return true;
        } catch (const IoError& e) {
            // Only a busy file is tried again; any other error ends the wait at once.
            if (e.osCode() != EBUSY) throw;
            return false;
        }
    });
    if (!done) {
        throw IoError(EBUSY, "rename", to, "rename " + to + ": the file is in use elsewhere");
    }
}

void openPastRenames(FunctionRef<void()> open) {
    using Clock = std::chrono::steady_clock;
    // open is tried at least once, then about every millisecond for 250 ms, and the last EBUSY
    // goes to the caller. As it can run many times, it must leave nothing half done when it
    // throws.
    const auto deadline = Clock::now() + std::chrono::milliseconds(250);
    for (;;) {
        try {
            open();
            return;
        } catch (const IoError& e) {
            if (e.osCode() != EBUSY || Clock::now() >= deadline) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace dbf::detail
