// The undo lists of a restore, and the undo of a restore killed half-way, folder by folder.
#include "framework/restore/undo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/restore/lines.h"
#include "framework/restore/markers.h"
#include "framework/restore/names.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/modaldriver.h"
#include "platform/folder/diskpath.h"
#include "platform/os/paths.h"

namespace fw {

namespace {

std::optional<std::uint64_t> inodeAt(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_ino);
}

std::string inodeText(const std::string& path) {
    const std::optional<std::uint64_t> inode = inodeAt(path);
    return inode ? std::to_string(*inode) : std::string("-");
}

std::optional<std::uint64_t> storedInode(const std::string& text) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

bool endsWithIgnoringCase(const std::string& text, std::string_view end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        const char a = text[text.size() - end.size() + i];
        const char b = end[i];
        if ((a >= 'A' && a <= 'Z' ? a + 32 : a) != (b >= 'A' && b <= 'Z' ? b + 32 : b))
            return false;
    }
    return true;
}

// Whether `kept` is the name the restore keeps the live file `live` under: the same name, or
// <table>.dbf.dbt for a table's memo file <table>.dbt.
bool keptNameOf(const std::string& kept, const std::string& live) {
    if (kept == live) return true;
    return endsWithIgnoringCase(kept, ".dbf.dbt") && endsWithIgnoringCase(live, ".dbt") &&
           kept.size() == live.size() + 4 &&
           kept.substr(0, live.size() - 4) == live.substr(0, live.size() - 4);
}

// Creates the file afresh (never through a name that exists) and writes the text, synced.
void writeFresh(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) throw dbf::IoError(errno, "open", path, "open " + path);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : EIO;
            ::close(fd);
            throw dbf::IoError(code, "write", path, "write " + path);
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const int code = errno;
    ::close(fd);
    if (!synced) throw dbf::IoError(code, "sync", path, "sync " + path);
}

// Why one step of a list does not name what the restore made; "" when it does.
std::string undoStepRefusal(const RestoreFolder& folder, const RestoreFolder& aside,
                            const std::vector<std::string>& fields, FolderUndoList& list) {
    const std::string kind = fields.empty() ? std::string() : fields[0];
    FolderUndoList::Step step;
    if (kind == "W" && fields.size() == 2) {
        step = {'W', fields[1], {}, {}, !isTableReplacementWorkName(fields[1])};
        if (std::string why = restoreNameRefusal(step.name); !why.empty()) return why;
        if (step.marker && !isChangeMarkerName(step.name))
            return "nennt keine Arbeitsdatei der Datenwiederherstellung (" +
                   folder.pathOf(step.name) + ")";
    } else if (kind == "K" && fields.size() == 4) {
        step = {'K', fields[1], fields[3], storedInode(fields[2]), false};
        for (const std::string& name : {step.name, step.live})
            if (std::string why = restoreNameRefusal(name); !why.empty()) return why;
        if (isRestoreName(step.live) || !keptNameOf(step.name, step.live))
            return "nennt keine beiseitegelegte Datei der Datenwiederherstellung (" +
                   aside.pathOf(step.name) + ")";
        if (!step.inode) return "ist keine Zeile der Datenwiederherstellung";
        const std::optional<struct stat> kept = aside.entry(step.name);
        if (kept &&
            (!S_ISREG(kept->st_mode) || static_cast<std::uint64_t>(kept->st_ino) != *step.inode))
            return "nennt " + aside.pathOf(step.name) +
                   ", das nicht mehr die beiseitegelegte Datei ist";
        const std::optional<struct stat> live = folder.entry(step.live);
        if (live && !S_ISREG(live->st_mode))
            return "nennt keine gewöhnliche Datei (" + folder.pathOf(step.live) + ")";
    } else if (kind == "N" && fields.size() == 3) {
        step = {'N', fields[1], {}, storedInode(fields[2]), false};
        if (std::string why = restoreNameRefusal(step.name); !why.empty()) return why;
        if (!step.inode && fields[2] != "-") return "ist keine Zeile der Datenwiederherstellung";
        if (isRestoreName(step.name))
            return "nennt keine Datei der Daten (" + folder.pathOf(step.name) + ")";
        const std::optional<struct stat> now = folder.entry(step.name);
        if (now && (!S_ISREG(now->st_mode) || !step.inode ||
                    static_cast<std::uint64_t>(now->st_ino) != *step.inode))
            return "nennt " + folder.pathOf(step.name) +
                   ", das nicht die Datei der Datenwiederherstellung ist";
    } else {
        return "ist keine Zeile der Datenwiederherstellung";
    }
    list.steps.push_back(std::move(step));
    return {};
}

}  // namespace

void RestoreUndoList::work(const std::string& path) {
    steps_.push_back({'W', path, {}, {}});
}

void RestoreUndoList::kept(const std::string& kept, const std::string& live) {
    steps_.push_back({'K', kept, inodeText(kept), live});
}

void RestoreUndoList::added(const std::string& live, const std::string& from) {
    steps_.push_back({'N', live, inodeText(from), {}});
}

void RestoreUndoList::write(dbf::FileSystem& fs, const std::vector<std::string>& targets) {
    for (const std::string& target : targets) {
        const std::string here = restorelines::normalPath(target);
        const std::string aside = os::joinOnDisk(target, kRestoreSetAsideFolder);
        const std::string path = os::joinOnDisk(aside, kRestoreUndoListName);
        std::string text = restorelines::header(restorelines::kUndoKind, here);
        for (const Step& step : steps_) {
            const std::string& live = step.kind == 'K' ? step.live : step.path;
            if (restorelines::normalPath(os::parentFolder(live)) != here) continue;
            if (step.kind == 'K') {
                text += restorelines::line(
                    'K', {os::fileName(step.path), step.inode, os::fileName(step.live)});
            } else if (step.kind == 'N') {
                text += restorelines::line('N', {os::fileName(step.path), step.inode});
            } else {
                text += restorelines::line('W', {os::fileName(step.path)});
            }
        }
        writeFresh(path, text);
        paths_.push_back(path);
        fs.syncFolder(aside);
    }
}

void RestoreUndoList::remove(dbf::FileSystem& fs) {
    for (const std::string& path : paths_) {
        fs.remove(path);
        fs.syncFolder(os::parentFolder(path));
    }
    paths_.clear();
}

FolderUndoList readUndoList(const RestoreFolder& folder) {
    FolderUndoList list;
    const std::string asidePath = folder.pathOf(kRestoreSetAsideFolder);
    list.path = os::joinOnDisk(asidePath, kRestoreUndoListName);
    const std::optional<struct stat> there = folder.entry(kRestoreSetAsideFolder);
    if (!there) return list;
    if (!S_ISDIR(there->st_mode)) {
        // A link or a file where the restore keeps its set-aside folder: nothing behind it is read.
        list.exists = true;
        list.asideLinked = true;
        list.refusal = S_ISLNK(there->st_mode)
                           ? "Ihr Ordner " + asidePath + " ist eine symbolische Verknüpfung."
                           : "Ihr Ordner " + asidePath + " ist kein Ordner.";
        return list;
    }
    const std::optional<RestoreFolder> aside = folder.child(kRestoreSetAsideFolder);
    if (!aside) return list;
    const RestoreFolder::List read =
        aside->readList(kRestoreUndoListName, restoreListBound(folder));
    list.exists = read.exists;
    list.inode = read.inode;
    list.refusal = read.refusal;
    if (!list.exists || !list.refusal.empty()) return list;
    const restorelines::StoredLines stored = restorelines::parse(read.text);
    // A list cut short was never complete: nothing was renamed after it.
    if (stored.end < read.text.size() || stored.lines.empty()) {
        list.exists = false;
        return list;
    }
    if (!stored.refusal.empty()) {
        list.refusal = stored.refusal + ".";
        return list;
    }
    list.refusal =
        restoreHeaderRefusal(stored.lines.front().fields, restorelines::kUndoKind, folder);
    for (std::size_t i = 1; list.refusal.empty() && i < stored.lines.size(); ++i) {
        const std::string why = undoStepRefusal(folder, *aside, stored.lines[i].fields, list);
        if (!why.empty())
            list.refusal = "Zeile " + std::to_string(stored.lines[i].number) + " " + why + ".";
    }
    return list;
}

RestoreUndo carryOutUndoList(dbf::FileSystem& fs, const RestoreFolder& folder,
                             const FolderUndoList& list, bool committed,
                             std::vector<MovedRestoreFile>& moved, UndoMovesInto into) {
    if (!list.exists) return RestoreUndo::None;
    const std::optional<RestoreFolder> aside = folder.child(kRestoreSetAsideFolder);
    if (!aside) return RestoreUndo::Failed;
    // What the steps take out of the folder: a list found on disk may be anybody's, and what it
    // names may be the only copy of a file, so it goes where no restore empties it.
    // It is made only when something goes there, so that an undo that takes nothing out leaves
    // no folder behind.
    std::optional<RestoreFolder> keptFolder;
    const auto outFolder = [&]() -> const RestoreFolder* {
        if (into != UndoMovesInto::Kept) return &*aside;
        if (!keptFolder) keptFolder = folder.childMade(kRestoreKeptFolder);
        return keptFolder ? &*keptFolder : nullptr;
    };
    bool all = true;
    const auto still = [](const std::optional<struct stat>& entry,
                          const std::optional<std::uint64_t>& inode) {
        return entry && inode && static_cast<std::uint64_t>(entry->st_ino) == *inode;
    };
    const auto moveAside = [&](const std::string& name, bool named, bool keepHere) {
        const std::string to = folder.moveInto(name, *aside, keepHere);
        if (to.empty()) return false;
        if (named) moved.push_back({folder.pathOf(name), aside->pathOf(to)});
        return true;
    };
    if (!committed) {
        // Work files first, so that no opener takes a new memo file for the table put back.
        for (const FolderUndoList::Step& step : list.steps)
            if (step.kind == 'W' && !step.marker && folder.entry(step.name))
                moveAside(step.name, false, false);
        for (const FolderUndoList::Step& step : list.steps) {
            if (step.kind == 'K') {
                const std::optional<struct stat> kept = aside->entry(step.name);
                if (!kept) continue;
                if (!still(kept, step.inode)) {
                    all = false;
                    continue;
                }
                // What stands at the live name keeps a name in the set-aside folder; the kept
                // file then replaces it in one step, so that the name never goes missing.
                const std::optional<struct stat> live = folder.entry(step.live);
                std::string second;
                const RestoreFolder* out = nullptr;
                if (live && live->st_ino != kept->st_ino) {
                    out = outFolder();
                    if (out != nullptr) second = folder.moveInto(step.live, *out, true);
                    if (second.empty()) {
                        all = false;
                        continue;
                    }
                }
                // Through the table engine, which refuses a table another program has open.
                try {
                    fs.rename(aside->pathOf(step.name), folder.pathOf(step.live));
                    if (!second.empty())
                        moved.push_back({folder.pathOf(step.live), out->pathOf(second)});
                } catch (const dbf::IoError&) {
                    // The live file stays where it is: its second name goes again.
                    if (!second.empty())
                        out->removeOwn(second, static_cast<std::uint64_t>(live->st_ino));
                    all = false;
                }
            } else if (step.kind == 'N') {
                if (!still(folder.entry(step.name), step.inode)) continue;
                const RestoreFolder* out = outFolder();
                const std::string to = out != nullptr ? out->freeName(step.name) : std::string();
                try {
                    if (to.empty()) throw dbf::IoError(EEXIST, "rename", step.name, step.name);
                    fs.rename(folder.pathOf(step.name), out->pathOf(to));
                    moved.push_back({folder.pathOf(step.name), out->pathOf(to)});
                } catch (const dbf::IoError&) {
                    all = false;
                }
            }
        }
        // The change marker of a table the restore added goes once the table is gone.
        for (const FolderUndoList::Step& step : list.steps)
            if (step.kind == 'W' && step.marker && folder.entry(step.name) &&
                tableOfMarkerMissing(folder, step.name))
                moveAside(step.name, false, false);
        folder.sync();
        aside->sync();
        if (keptFolder) keptFolder->sync();
    }
    // A file that could not be put back keeps the list for the next try.
    if (!all) return RestoreUndo::Failed;
    if (!committed) settleRestoreMarkers(fs, folder.path());
    return committed ? RestoreUndo::Finished : RestoreUndo::Undone;
}

void letUndoListGo(const RestoreFolder& folder, const FolderUndoList& list) {
    if (!list.exists) return;
    const std::optional<RestoreFolder> aside = folder.child(kRestoreSetAsideFolder);
    if (!aside) return;
    aside->removeOwn(kRestoreUndoListName, list.inode);
    aside->sync();
}

std::string setAsideUndoList(const RestoreFolder& folder, const FolderUndoList& list) {
    if (list.asideLinked) {
        const std::string name =
            folder.moveInto(kRestoreSetAsideFolder, folder, false, kIgnoredUndoListName);
        return name.empty() ? std::string() : folder.pathOf(name);
    }
    const std::optional<RestoreFolder> aside = folder.child(kRestoreSetAsideFolder);
    if (!aside) return {};
    const std::string name =
        aside->moveInto(kRestoreUndoListName, folder, false, kIgnoredUndoListName);
    folder.sync();
    return name.empty() ? std::string() : folder.pathOf(name);
}

RestoreUndo undoRestoreThrough(dbf::FileSystem& fs, const std::string& folder,
                               std::vector<RefusedRestoreFile>* refused,
                               std::vector<MovedRestoreFile>* moved) {
    const std::optional<RestoreFolder> here = RestoreFolder::open(folder);
    if (!here) return RestoreUndo::None;
    const FolderUndoList list = readUndoList(*here);
    if (!list.exists) return RestoreUndo::None;
    if (!list.refusal.empty()) {
        const std::string aside = setAsideUndoList(*here, list);
        if (refused != nullptr) refused->push_back({list.path, list.refusal, aside});
        return RestoreUndo::Refused;
    }
    std::vector<MovedRestoreFile> ownMoves;
    const RestoreUndo done =
        carryOutUndoList(fs, *here, list, false, moved != nullptr ? *moved : ownMoves,
                         moved != nullptr ? UndoMovesInto::Kept : UndoMovesInto::SetAside);
    if (done != RestoreUndo::Failed) letUndoListGo(*here, list);
    return done;
}

std::string restoreNotUndoneText() {
    return "Eine abgebrochene Rücksicherung konnte nicht ganz rückgängig gemacht werden. Die "
           "bisherigen Dateien liegen im Ordner " +
           std::string(kRestoreSetAsideFolder) + " oder " + std::string(kRestoreKeptFolder) +
           " ihres Verzeichnisses.";
}

void tellRestoreNotUndone() {
    gui::errorBox(nullptr, "Rücksicherung", restoreNotUndoneText());
}

}  // namespace fw
