// The undo lists of a restore, and the undo of a restore killed half-way, folder by folder.
#include "framework/restore/undo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "framework/restore/lines.h"
#include "framework/restore/markers.h"
#include "framework/restore/names.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/modaldriver.h"
#include "platform/folder/diskpath.h"
#include "platform/os/paths.h"
#include "platform/runtime/error.h"

namespace fw {

namespace {

// Uses lstat, so a symbolic link yields its own inode number and not that of its target.
std::optional<std::uint64_t> inodeAt(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_ino);
}

std::string inodeText(const std::string& path) {
    const std::optional<std::uint64_t> inode = inodeAt(path);
    // The "-" stands for a file that could not be found. undoStepRefusal() accepts it in an N line
    // and refuses it in a K line.
    return inode ? std::to_string(*inode) : std::string("-");
}

std::optional<std::uint64_t> storedInode(const std::string& text) {
    // At most 20 digits, the length of the largest 64-bit number. An empty text, a sign or the "-"
    // of inodeText() gives nothing.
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
        // Folds the ASCII letters by adding 32, so ".DBT" matches ".dbt". Other bytes must be
        // equal as they stand, whatever the locale.
        if ((a >= 'A' && a <= 'Z' ? a + 32 : a) != (b >= 'A' && b <= 'Z' ? b + 32 : b))
            return false;
    }
    return true;
}

// Whether `kept` is the name the restore keeps the live file `live` under: the same name, or
// <table>.dbf.dbt for a table's memo file <table>.dbt.
bool keptNameOf(const std::string& kept, const std::string& live) {
    if (kept == live) return true;
    // The four extra bytes are the ".dbf" in the middle. "KUNDEN.DBF.DBT" has 14 bytes and
    // "KUNDEN.DBT" 10, so the sizes fit, and the stem "KUNDEN" must then be equal, its case
    // included. The extensions may differ in case.
    return endsWithIgnoringCase(kept, ".dbf.dbt") && endsWithIgnoringCase(live, ".dbt") &&
           kept.size() == live.size() + 4 &&
           kept.substr(0, live.size() - 4) == live.substr(0, live.size() - 4);
}

// Creates the file `name` of the folder afresh (never through a name that exists) and writes
// the text, synced; returns its inode number.
std::uint64_t writeFresh(const RestoreFolder& folder, std::string_view name,
                         const std::string& text) {
    const std::string path = folder.pathOf(name);
    const os::OpenedEntry made = folder.create(name);
    if (!made) {
        // The creation can fail without a system error number; that is reported as a name already
        // taken.
        const int code = made.error != 0 ? made.error : EEXIST;
        throw dbf::IoError(code, "open", path, "open " + path);
    }
    const int fd = made.file.get();
    std::size_t done = 0;
    // One write may take just part of the text, so the loop goes on from what was taken. An
    // interrupted call is repeated, and a write of zero bytes counts as an input/output error,
    // since it would otherwise loop forever.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : EIO;
            throw dbf::IoError(code, "write", path, "write " + path);
        }
        done += static_cast<std::size_t>(n);
    }
    // The contents must be on disk before the caller goes on, because the renames that the list
    // describes may follow.
    if (::fsync(fd) != 0) throw dbf::IoError(errno, "sync", path, "sync " + path);
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

// Why one step of a list does not name what the restore made; "" when it does. A step that finds
// something to act on is kept in the list, each once.
std::string undoStepRefusal(const RestoreFolder& folder, const RestoreFolder& aside,
                            const std::vector<std::string>& fields, FolderUndoList& list,
                            std::set<std::string>& seen) {
    // Judges the line against what stands in the folders now, not just by its form. A line that is
    // well formed but finds nothing to act on is accepted and dropped, so a list can be read again
    // after part of it was carried out.
    const std::string kind = fields.empty() ? std::string() : fields[0];
    FolderUndoList::Step step;
    bool there = false;
    if (kind == "W" && fields.size() == 2) {
        // A W line may name two sorts of file: the work file of a table replacement or a change
        // marker. Whatever is not the first is noted as a marker and must then pass the marker
        // test below.
        step = {'W', fields[1], {}, {}, !isTableReplacementWorkName(fields[1])};
        if (std::string why = restoreNameRefusal(step.name); !why.empty()) return why;
        if (step.marker && !isChangeMarkerName(step.name))
            return "nennt keine Arbeitsdatei der Datenwiederherstellung (" +
                   quotedFromFile(step.name) + " in " + folder.path() + ")";
        there = folder.entry(step.name).has_value();
    } else if (kind == "K" && fields.size() == 4) {
        step = {'K', fields[1], fields[3], storedInode(fields[2]), false};
        // Both names come from the file, so both are checked before either is used to look into a
        // folder.
        for (const std::string& name : {step.name, step.live})
            if (std::string why = restoreNameRefusal(name); !why.empty()) return why;
        // The live name may not be one of the restore's own, or a list could have its journal or
        // its folders replaced. The kept name must also belong to that live name, so one table
        // cannot be put back as another.
        if (isRestoreName(step.live) || !keptNameOf(step.name, step.live))
            return "nennt keine beiseitegelegte Datei der Datenwiederherstellung (" +
                   quotedFromFile(step.name) + " in " + aside.path() + ")";
        if (!step.inode) return "ist keine Zeile der Datenwiederherstellung";
        // A kept file that is gone is no refusal, for an earlier try may have put it back already.
        // One that stands there must be a regular file with the noted inode number.
        const std::optional<struct stat> kept = aside.entry(step.name);
        if (kept &&
            (!S_ISREG(kept->st_mode) || static_cast<std::uint64_t>(kept->st_ino) != *step.inode))
            return "nennt " + quotedFromFile(step.name) + " in " + aside.path() +
                   ", das nicht mehr die beiseitegelegte Datei ist";
        const std::optional<struct stat> live = folder.entry(step.live);
        // Nothing at the live name is fine, since the kept file can simply move there. A folder or
        // a link at that name refuses the list.
        if (live && !S_ISREG(live->st_mode))
            return "nennt keine gewöhnliche Datei (" + quotedFromFile(step.live) + " in " +
                   folder.path() + ")";
        there = kept.has_value();
    } else if (kind == "N" && fields.size() == 3) {
        step = {'N', fields[1], {}, storedInode(fields[2]), false};
        if (std::string why = restoreNameRefusal(step.name); !why.empty()) return why;
        // The "-" is allowed here because added() writes it when the source file could not be
        // found. Any other text that is no number is refused.
        if (!step.inode && fields[2] != "-") return "ist keine Zeile der Datenwiederherstellung";
        if (isRestoreName(step.name))
            return "nennt keine Datei der Daten (" + quotedFromFile(step.name) + " in " +
                   folder.path() + ")";
        const std::optional<struct stat> now = folder.entry(step.name);
        // With "-" in the line there is no number to compare, so whatever stands at the name
        // refuses the list. Otherwise it must be the very file the restore brought.
        if (now && (!S_ISREG(now->st_mode) || !step.inode ||
                    static_cast<std::uint64_t>(now->st_ino) != *step.inode))
            return "nennt " + quotedFromFile(step.name) + " in " + folder.path() +
                   ", das nicht die Datei der Datenwiederherstellung ist";
        there = now.has_value();
    } else {
        return "ist keine Zeile der Datenwiederherstellung";
    }
    // The key is the letter and the name together, so a W and a K line may share a name while a
    // repeated line is dropped without complaint. Steps that found nothing are not entered in the
    // set.
    if (there && seen.insert(std::string(1, step.kind) + step.name).second)
        list.steps.push_back(std::move(step));
    return {};
}

// A name cut to at most `bytes` bytes, at the border of a character.
std::string cutName(const std::string& name, std::size_t bytes) {
    if (name.size() <= bytes) return name;
    // In UTF-8 the bytes of the form 10xxxxxx continue a character, so the cut moves back until it
    // stands before a first byte. For "aä" cut to 2 bytes, byte 2 is the second half of "ä"; the
    // end moves to 1 and "a" remains.
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

// The longest name a folder entry may have, and the room a free name's ".9999" needs.
constexpr std::size_t kLongestEntryName = 255;
constexpr std::size_t kFreeNameRoom = 6;

// Moves the entry into the folder `into` under a free name (keepHere: a second name of it);
// returns the name it got there, "" when it could not.
std::string moveFree(const RestoreFolder& folder, const std::string& name,
                     const RestoreFolder& into, bool keepHere) {
    // The wanted name is shortened first, so that a number added to find a free name still fits
    // into an entry name.
    return folder.moveInto(name, into, keepHere, roomyName(name));
}

}  // namespace

std::string roomyName(const std::string& name) {
    // Leaves 255 - 6 = 249 bytes. A shorter name comes back unchanged, and a longer one may lose a
    // few bytes more where the cut would split a character.
    return cutName(name, kLongestEntryName - kFreeNameRoom);
}

void RestoreUndoList::work(const std::string& path) {
    steps_.push_back({'W', path, {}, {}});
}

void RestoreUndoList::kept(const std::string& kept, const std::string& live) {
    // The inode number is read at this call, so the file must already stand under its kept name.
    // Otherwise "-" is noted, and a later start refuses the whole list for it.
    steps_.push_back({'K', kept, inodeText(kept), live});
}

void RestoreUndoList::added(const std::string& live, const std::string& from) {
    // Notes the number of the source file while it still has its old name. A rename within a file
    // system keeps the number, so a later start can tell the restored file at the live name from
    // anything else that came to stand there.
    steps_.push_back({'N', live, inodeText(from), {}});
}

// Writes one list for each target, even when no step belongs to it; that list then holds just its
// header. A step whose folder is not among the targets reaches no list, so the targets must cover
// the folders of all the steps. The set-aside folders must exist already.
void RestoreUndoList::write(dbf::FileSystem& fs, const OfficeRoots& roots,
                            const std::vector<std::string>& targets) {
    for (const std::string& target : targets) {
        const std::string here = restorelines::normalPath(target);
        std::string text = restorelines::header(restorelines::kUndoKind, here);
        for (const Step& step : steps_) {
            // A kept file lies in the set-aside folder, so its own path would point to the wrong
            // place. Its live name tells which folder's list it belongs to.
            const std::string& live = step.kind == 'K' ? step.live : step.path;
            // Both sides are brought to the same normal form, so a doubled or closing separator
            // does not make a step miss its list.
            if (restorelines::normalPath(os::parentFolder(live)) != here) continue;
            if (step.kind == 'K') {
                // Bare names go into the list, not paths: the reader looks up the kept name in the
                // set-aside folder and the live name in the folder itself.
                text += restorelines::line(
                    'K', {os::fileName(step.path), step.inode, os::fileName(step.live)});
            } else if (step.kind == 'N') {
                text += restorelines::line('N', {os::fileName(step.path), step.inode});
            } else {
                text += restorelines::line('W', {os::fileName(step.path)});
            }
        }
        const std::string asidePath = os::joinOnDisk(here, kRestoreSetAsideFolder);
        std::string why;
        std::optional<RestoreFolder> folder = roots.open(here, &why);
        std::optional<RestoreFolder> aside =
            folder ? folder->child(kRestoreSetAsideFolder, &why) : std::nullopt;
        // Covers both a target that could not be opened and a missing set-aside folder. EIO stands
        // in when the system left no error number.
        if (!aside) throw dbf::IoError(errno != 0 ? errno : EIO, "open", asidePath, why);
        const std::uint64_t inode = writeFresh(*aside, kRestoreUndoListName, text);
        // writeFresh() synced the contents; this makes the new name in the folder last as well, so
        // the list can be found after a crash.
        fs.syncFolderIn(*aside);
        // The open folder and the inode number are kept so that remove() reaches the same folder
        // and takes away just the file written here.
        written_.push_back({here, inode, std::move(aside)});
    }
}

void RestoreUndoList::remove(dbf::FileSystem& fs) {
    for (const Written& list : written_) {
        const std::string path = list.aside->pathOf(kRestoreUndoListName);
        // A failed removal matters only while an entry still stands at the name. A list that is
        // already gone counts as removed, so the call can be repeated after an error part of the
        // way through.
        if (!list.aside->removeOwn(kRestoreUndoListName, list.inode) &&
            list.aside->entry(kRestoreUndoListName))
            throw dbf::IoError(errno != 0 ? errno : EIO, "remove", path, "remove " + path);
        fs.syncFolderIn(*list.aside);
    }
    // Reached only when every list is gone; after an exception the entries stay for another call.
    written_.clear();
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
        // Set for a plain file as well as for a link. It tells setAsideUndoList() to move the
        // entry itself, since there is no folder to look into.
        list.asideLinked = true;
        list.refusal = S_ISLNK(there->st_mode)
                           ? "Ihr Ordner " + asidePath + " ist eine symbolische Verknüpfung."
                           : "Ihr Ordner " + asidePath + " ist kein Ordner.";
        return list;
    }
    const std::optional<RestoreFolder> aside = folder.child(kRestoreSetAsideFolder);
    if (!aside) return list;
    std::set<std::string> seen;
    bool header = true;
    const restorelines::ListRead read = restorelines::readLines(
        *aside, kRestoreUndoListName, restoreListBound(folder), restoreListLineBound(folder),
        [&](const restorelines::StoredLine& line) -> std::string {
            // The first line must be the header for this kind and this folder. Its refusal is
            // passed on as it is, while those of the steps get the line number and a full stop, as
            // in "Zeile 3 nennt ...".
            if (header) {
                header = false;
                return restoreHeaderRefusal(line.fields, restorelines::kUndoKind, folder);
            }
            const std::string why = undoStepRefusal(folder, *aside, line.fields, list, seen);
            return why.empty() ? why : "Zeile " + std::to_string(line.number) + " " + why + ".";
        });
    list.exists = read.exists;
    list.inode = read.inode;
    list.refusal = read.refusal;
    // A list cut short was never complete: nothing was renamed after it.
    if (list.exists && list.refusal.empty() && (read.cut || read.lines == 0)) list.exists = false;
    // Steps are collected while the lines are read, so those in front of a bad line are already in
    // the list. They are dropped here, and a list is acted on whole or not at all.
    if (!list.refusal.empty() || !list.exists) list.steps.clear();
    return list;
}

// Undoes the steps when the restore had not reached its commit point. With committed set it moves
// nothing and reports Finished, for the new files then stay. Files in use give Failed, and steps
// that cannot be done give Abandoned.
RestoreUndo carryOutUndoList(dbf::FileSystem& fs, const RestoreFolder& folder,
                             const FolderUndoList& list, bool committed, LeftRestoreNotice& notice,
                             UndoMovesInto into) {
    if (!list.exists) return RestoreUndo::None;
    const std::optional<RestoreFolder> aside = folder.child(kRestoreSetAsideFolder);
    if (!aside) return RestoreUndo::Abandoned;
    // What the steps take out of the folder: a list found on disk may be anybody's, and what it
    // names may be the only copy of a file, so it goes where no restore empties it. It is made
    // only when something goes there, so that an undo that takes nothing out leaves no folder
    // behind; whatever else stands at its name is moved out of its way first (and named).
    std::optional<RestoreFolder> keptFolder;
    const auto outFolder = [&]() -> const RestoreFolder* {
        // Without the separate folder, what is taken out goes to the set-aside folder, which the
        // function has open already.
        if (into != UndoMovesInto::Kept) return &*aside;
        if (keptFolder) return &*keptFolder;
        const std::optional<struct stat> standing = folder.entry(kRestoreKeptFolder);
        if (standing && !S_ISDIR(standing->st_mode)) {
            const std::string movedTo = folder.setAside(kRestoreKeptFolder);
            if (!movedTo.empty())
                notice.moved.push_back({folder.pathOf(kRestoreKeptFolder), movedTo});
        }
        keptFolder = folder.childMade(kRestoreKeptFolder);
        // Null when the folder cannot be made. Both callers then leave the file where it is and
        // report it, instead of overwriting it.
        return keptFolder ? &*keptFolder : nullptr;
    };
    bool inUse = false;
    bool stuck = false;
    const auto notPutBack = [&](const std::string& path, const std::string& why) {
        stuck = true;
        notice.notPutBack.push_back(path + ": " + why);
    };
    // A rename the table engine refused: a file another program holds is tried again at the next
    // start, anything else is told.
    const auto refusedRename = [&](const dbf::IoError& error, const std::string& path,
                                   const char* words) {
        // A busy file may be free at the next start, so it is not put into the notice; it just
        // makes the result Failed, which keeps the list.
        if (error.osCode() == EBUSY) {
            inUse = true;
            return;
        }
        notPutBack(path, std::string(words) + " (" +
                             rt::dosErrString(dbf::detail::osCodeOf(error.osCode())) + ").");
    };
    // The files are compared again right before each move, because they may have changed since
    // readUndoList() looked at them. A missing entry or a missing number counts as no match.
    const auto still = [](const std::optional<struct stat>& entry,
                          const std::optional<std::uint64_t>& inode) {
        return entry && inode && static_cast<std::uint64_t>(entry->st_ino) == *inode;
    };
    if (!committed) {
        // Work files first, so that no opener takes a new memo file for the table put back.
        for (const FolderUndoList::Step& step : list.steps)
            if (step.kind == 'W' && !step.marker && folder.entry(step.name))
                moveFree(folder, step.name, *aside, false);
        for (const FolderUndoList::Step& step : list.steps) {
            if (step.kind == 'K') {
                const std::optional<struct stat> kept = aside->entry(step.name);
                // No kept file means that there is nothing to put back, so the live file is left
                // alone.
                if (!kept) continue;
                if (!still(kept, step.inode)) {
                    notPutBack(aside->pathOf(step.name),
                               "Sie ist nicht mehr die beiseitegelegte "
                               "Datei.");
                    continue;
                }
                // What stands at the live name keeps a name in the set-aside folder; the kept
                // file then replaces it in one step, so that the name never goes missing.
                const std::optional<struct stat> live = folder.entry(step.live);
                std::string second;
                const RestoreFolder* out = nullptr;
                // When both names already lead to one file there is nothing to save. Otherwise the
                // live file gets a second name in the other folder while it keeps its own, so its
                // contents survive the replacement below.
                if (live && live->st_ino != kept->st_ino) {
                    out = outFolder();
                    if (out != nullptr) second = moveFree(folder, step.live, *out, true);
                    // Empty when the folder could not be made or no second name could be given.
                    // The step ends here, since replacing the live file now would lose its
                    // contents.
                    if (second.empty()) {
                        notPutBack(folder.pathOf(step.live),
                                   "Die Datei, die dort steht, kann nicht beiseitegelegt werden.");
                        continue;
                    }
                }
                // Through the table engine, which refuses a table another program has open.
                try {
                    fs.renameIn(*aside, step.name, folder, step.live);
                    // Told only after the rename succeeded, because until then the live file has
                    // not been moved anywhere.
                    if (!second.empty())
                        notice.moved.push_back({folder.pathOf(step.live), out->pathOf(second)});
                } catch (const dbf::IoError& error) {
                    // The live file stays where it is: its second name goes again.
                    if (!second.empty())
                        out->removeOwn(second, static_cast<std::uint64_t>(live->st_ino));
                    refusedRename(error, folder.pathOf(step.live),
                                  "Sie kann nicht zurückgelegt werden");
                }
            } else if (step.kind == 'N') {
                // If the name is empty or holds another file by now, the restore's file is no
                // longer there and nothing is moved.
                if (!still(folder.entry(step.name), step.inode)) continue;
                const RestoreFolder* out = outFolder();
                const std::string to =
                    out != nullptr ? out->freeName(roomyName(step.name)) : std::string();
                try {
                    // Thrown inside the try so that a missing folder or free name is reported like
                    // a refused rename, and before out is used, which may be null here. EEXIST is
                    // not EBUSY, so the step is told to the user and not kept for another try.
                    if (to.empty()) throw dbf::IoError(EEXIST, "rename", step.name, step.name);
                    fs.renameIn(folder, step.name, *out, to);
                    notice.moved.push_back({folder.pathOf(step.name), out->pathOf(to)});
                } catch (const dbf::IoError& error) {
                    refusedRename(error, folder.pathOf(step.name),
                                  "Sie kann nicht beiseitegelegt werden");
                }
            }
        }
        // The change marker of a table the restore added goes once the table is gone.
        for (const FolderUndoList::Step& step : list.steps)
            if (step.kind == 'W' && step.marker && folder.entry(step.name) &&
                tableOfMarkerMissing(folder, step.name))
                moveFree(folder, step.name, *aside, false);
        // The moves must be on disk before this returns, because the caller may delete the list
        // next, and without it a lost move could not be repeated.
        folder.sync();
        aside->sync();
        if (keptFolder) keptFolder->sync();
    }
    // A file another program holds keeps the list for the next try; one that can never be put
    // back does not.
    if (inUse) return RestoreUndo::Failed;
    // The busy case is tested first, so a list with both a busy file and a hopeless one is kept
    // for the next start.
    if (stuck) return RestoreUndo::Abandoned;
    // Comes after the old tables are back and no step is left open, since the markers are settled
    // against the tables that now stand in the folder.
    if (!committed) settleRestoreMarkers(fs, folder);
    return committed ? RestoreUndo::Finished : RestoreUndo::Undone;
}

void letUndoListGo(const RestoreFolder& folder, const FolderUndoList& list) {
    if (!list.exists) return;
    const std::optional<RestoreFolder> aside = folder.child(kRestoreSetAsideFolder);
    if (!aside) return;
    // The inode number guards the removal: another file that has taken the list's name since it
    // was read stays.
    aside->removeOwn(kRestoreUndoListName, list.inode);
    aside->sync();
}

// Takes a list out of use without deleting it, so that no later start reads it under its old name.
// Returns where it lies now, or an empty text when it could not be moved.
std::string setAsideUndoList(const RestoreFolder& folder, const FolderUndoList& list) {
    if (list.asideLinked) {
        const std::string name =
            folder.moveInto(kRestoreSetAsideFolder, folder, false, kIgnoredUndoListName);
        return name.empty() ? std::string() : folder.pathOf(name);
    }
    const std::optional<RestoreFolder> aside = folder.child(kRestoreSetAsideFolder);
    if (!aside) return {};
    // The list leaves the set-aside folder and goes beside the data files, so it stays findable
    // when that folder is moved or removed.
    const std::string name =
        aside->moveInto(kRestoreUndoListName, folder, false, kIgnoredUndoListName);
    folder.sync();
    return name.empty() ? std::string() : folder.pathOf(name);
}

// Saves the whole set-aside folder after an undo that was given up, because it may hold the last
// copy of files that could not be put back. An entry that is no folder is moved off the wanted
// name first. An empty text means that nothing was moved.
std::string keepSetAsideFolder(const RestoreFolder& folder) {
    const std::optional<struct stat> standing = folder.entry(kRestoreKeptFolder);
    if (standing && !S_ISDIR(standing->st_mode)) folder.setAside(kRestoreKeptFolder);
    const std::optional<RestoreFolder> kept = folder.childMade(kRestoreKeptFolder);
    if (!kept) return {};
    const std::string name =
        folder.moveInto(kRestoreSetAsideFolder, *kept, false, "Datenwiederherstellung");
    kept->sync();
    return name.empty() ? std::string() : kept->pathOf(name);
}

// The whole undo of one folder: read the list, refuse it or carry it out as not committed, then
// decide what becomes of the list. Both pointers may be null, and the reports meant for them are
// then dropped.
RestoreUndo undoRestoreThrough(dbf::FileSystem& fs, const RestoreFolder& folder,
                               std::vector<RefusedRestoreFile>* refused,
                               LeftRestoreNotice* notice) {
    const FolderUndoList list = readUndoList(folder);
    if (!list.exists) return RestoreUndo::None;
    // A refused list has no steps left, so no data file is touched; the list alone moves out of
    // the way.
    if (!list.refusal.empty()) {
        const std::string aside = setAsideUndoList(folder, list);
        if (refused != nullptr) refused->push_back({list.path, list.refusal, aside});
        return RestoreUndo::Refused;
    }
    LeftRestoreNotice own;
    // The notice also decides where files go. A caller that passes one can tell the user of the
    // moves, and the files go to the kept folder; without one they stay in the set-aside folder.
    const RestoreUndo done =
        carryOutUndoList(fs, folder, list, false, notice != nullptr ? *notice : own,
                         notice != nullptr ? UndoMovesInto::Kept : UndoMovesInto::SetAside);
    if (done == RestoreUndo::Abandoned) {
        // The list must go first: it lies inside the folder that the next call moves away, and
        // could not be found at its place afterwards.
        const std::string aside = setAsideUndoList(folder, list);
        const std::string kept = keepSetAsideFolder(folder);
        if (refused != nullptr)
            refused->push_back({list.path,
                                "Sie lässt sich nicht ganz ausführen" +
                                    (kept.empty() ? std::string(".")
                                                  : "; was sie nicht zurücklegen konnte, liegt "
                                                    "in " +
                                                        kept + "."),
                                aside});
    } else if (done != RestoreUndo::Failed) {
        // Done, so the list goes. After Failed it stays where it is, and the next start reads it
        // again and takes up the steps that still find something.
        letUndoListGo(folder, list);
    }
    return done;
}

std::string restoreNotUndoneText() {
    // Names both folders because the files may lie in either: the old ones wait in the set-aside
    // folder, and files that were taken out may be in the kept one.
    return "Eine abgebrochene Rücksicherung konnte nicht ganz rückgängig gemacht werden: eine "
           "Datei wird von einem anderen Programm oder Arbeitsplatz benutzt. Die bisherigen "
           "Dateien liegen im Ordner " +
           std::string(kRestoreSetAsideFolder) + " oder " + std::string(kRestoreKeptFolder) +
           " ihres Verzeichnisses; beim nächsten Start wird es noch einmal versucht.";
}

void tellRestoreNotUndone() {
    gui::errorBox(nullptr, "Rücksicherung", restoreNotUndoneText());
}

}  // namespace fw
