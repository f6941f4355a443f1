// The undo list of a restore, and the undo of a restore killed half-way, at either program's start.
#include "framework/restoreundo.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "framework/restorelines.h"
#include "framework/restoremarkers.h"
#include "platform/dbf/fileio.h"
#include "platform/os/diskpath.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"

namespace fw {

namespace {

// RestoreUndoList::write and findUndoList both build the list's path from this name, so a change
// here leaves a list written under the old name unfound.
constexpr const char* kRestoreUndoListName = "restore.undo";

// The overload with an error code reports a failed removal instead of throwing it, so a folder
// that stays behind does not change what carryOutUndoList returns.
void removeRestoreFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// An entry counts as present when it has an inode number. The undo steps ask this first, so that a
// second run skips what an earlier one has already moved or removed.
bool restoreEntryExists(const std::string& path) {
    return restoreFileInode(path).has_value();
}

// Reads the decimal inode field of a K or N line from left to right: "407" grows from 4 to 40 to
// 407. An empty field or any character but a digit gives nothing, so the "-" that inodeText writes
// for an absent file comes back as no number.
std::optional<std::uint64_t> storedInode(const std::string& text) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// The counterpart of storedInode: the number the file has at the moment of the call, or "-" when
// there is none.
std::string inodeText(const std::string& path) {
    const std::optional<std::uint64_t> inode = restoreFileInode(path);
    return inode ? std::to_string(*inode) : std::string("-");
}

// Why one step of a list does not name what the restore made; "" when it does.
std::string undoStepRefusal(RestoreCheck& check, const std::string& folder,
                            const std::vector<std::string>& fields, FoundUndoList& list) {
    const auto path = [&folder](const std::string& stored) {
        return restorelines::resolvedPath(folder, stored);
    };
    // The letter is the first field. Every branch also asks for its exact number of fields, so a
    // line with one too many or too few falls through to the last branch and is refused.
    const std::string kind = fields.empty() ? std::string() : fields[0];
    FoundUndoList::Step step;
    std::string why;
    if (kind == "W" && fields.size() == 2) {
        // The last value is the marker flag: a name that is not a replacement's work file is taken
        // as a table's change marker, which carryOutUndoList removes in a later pass of its own.
        step = {'W',
                path(fields[1]),
                {},
                {},
                !isTableReplacementWorkName(os::fileName(path(fields[1])))};
        why = check.workFile(step.path);
    } else if (kind == "K" && fields.size() == 4) {
        // The line holds kept, inode, live, while the step holds path, live, inode; hence field 3
        // comes before field 2.
        step = {'K', path(fields[1]), path(fields[3]), storedInode(fields[2]), false};
        why = check.livePath(step.live);
        if (why.empty()) why = check.keptPath(step.path, step.live);
        // A kept file that is gone passes, because an earlier try may have renamed it back
        // already. One that is there must have the noted number, and a line without a number is
        // refused in either case.
        const std::optional<std::uint64_t> now = restoreFileInode(step.path);
        if (why.empty() && (!step.inode || (now && *now != *step.inode)))
            why = "nennt " + step.path + ", das nicht mehr die beiseitegelegte Datei ist";
    } else if (kind == "N" && fields.size() == 3) {
        step = {'N', path(fields[1]), {}, storedInode(fields[2]), false};
        // This field may be a number or "-"; anything else is no line of a restore.
        if (!step.inode && fields[2] != "-") return "ist keine Zeile der Datenwiederherstellung";
        why = check.livePath(step.path);
        // Nothing at the live name passes, as there is nothing to remove. A file found there must
        // have the noted number, so with "-" any file at that place gets the list refused.
        const std::optional<std::uint64_t> now = restoreFileInode(step.path);
        if (why.empty() && now && (!step.inode || *now != *step.inode))
            why = "nennt " + step.path + ", das nicht die Datei der Datenwiederherstellung ist";
    } else if (kind == "M" && fields.size() == 2) {
        // Copies are kept apart from the steps and in the order of their lines, because
        // carryOutUndoList reads the commit point from the first one.
        step = {'M', path(fields[1]), {}, {}, false};
        why = check.undoCopy(step.path);
        if (why.empty()) list.copies.push_back(step.path);
        return why;
    } else {
        return "ist keine Zeile der Datenwiederherstellung";
    }
    if (why.empty()) list.steps.push_back(std::move(step));
    return why;
}

}  // namespace

// The three collecting methods only append, and nothing on disk changes. The order of the calls is
// the order of the lines, and carryOutUndoList keeps it within each of its passes.
void RestoreUndoList::work(const std::string& path) {
    steps_.push_back({'W', path, {}, {}});
}

// The number is read here, so the kept file must exist by now. Otherwise "-" is noted, which
// undoStepRefusal turns down for a K line.
void RestoreUndoList::kept(const std::string& kept, const std::string& live) {
    steps_.push_back({'K', kept, inodeText(kept), live});
}

// The number is taken from the file before its rename. A rename within a file system keeps the
// inode number, so it identifies the same file at `live` afterwards.
void RestoreUndoList::added(const std::string& live, const std::string& from) {
    steps_.push_back({'N', live, inodeText(from), {}});
}

// All paths are collected before the first copy is written, since every copy names all of them in
// its M lines. `paths_` must be empty at the call: the loop below pairs its entries with
// `setAsideFolders` by index.
void RestoreUndoList::write(dbf::FileSystem& fs, const std::string& program,
                            const std::vector<std::string>& setAsideFolders) {
    const std::string office = restorelines::normalPath(program);
    for (const std::string& folder : setAsideFolders)
        paths_.push_back(os::joinOnDisk(folder, kRestoreUndoListName));
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        // The folder a copy is written for is the parent of the set-aside folder: /data/kom for
        // /data/kom/.tarvik-restore-old.
        const std::string here = restorelines::normalPath(os::parentFolder(setAsideFolders[i]));
        const auto stored = [&](const std::string& path) {
            return restorelines::storedPath(here, office, path);
        };
        std::string text = restorelines::header(restorelines::kUndoKind, here);
        for (const Step& step : steps_) {
            if (step.kind == 'K') {
                text += restorelines::line('K', {stored(step.path), step.inode, stored(step.live)});
            } else if (step.kind == 'N') {
                text += restorelines::line('N', {stored(step.path), step.inode});
            } else {
                text += restorelines::line(step.kind, {stored(step.path)});
            }
        }
        // The order of `setAsideFolders` carries over, so the program folder's copy becomes the
        // first M line and thus `copies.front()` when the list is read.
        for (const std::string& copy : paths_) text += restorelines::line('M', {stored(copy)});
        auto file = fs.open(paths_[i], dbf::OpenMode::Create);
        file->writeAt(0, text.data(), text.size());
        // The content is synced first, then the folder that holds the new entry; the restore may
        // rename only after both.
        file->sync();
        fs.syncFolder(setAsideFolders[i]);
    }
}

// Each removal is synced before the next, so a kill can leave later copies without the first one,
// which reads as committed, but not the first one missing by mere chance of write order.
void RestoreUndoList::remove(dbf::FileSystem& fs) {
    for (const std::string& path : paths_) {
        fs.remove(path);
        fs.syncFolder(os::parentFolder(path));
    }
    // Reached only when every removal succeeded; after an exception `written()` still answers
    // true.
    paths_.clear();
}

// The checks go from the outside in: the file, its size, its form, the header, each step, its own
// place. The first one that fails fills `refusal` and ends the reading, so steps collected up to
// then may remain in a refused list.
std::optional<FoundUndoList> findUndoList(dbf::FileSystem& fs, RestoreCheck& check,
                                          const std::string& folder) {
    FoundUndoList list;
    list.folder = restorelines::normalPath(folder);
    list.path = list.folder + "/" + kRestoreSetAsideFolder + "/" + kRestoreUndoListName;
    if (!restoreEntryExists(list.path)) return std::nullopt;
    list.refusal = check.fileRefusal(list.path);
    if (!list.refusal.empty()) return list;
    std::optional<std::string> text;
    try {
        auto file = fs.open(list.path, dbf::OpenMode::ReadOnly);
        text = restorelines::readAtMost(*file, check.bound());
    } catch (const dbf::IoError& error) {
        list.refusal = std::string("Sie kann nicht gelesen werden (") + error.what() + ").";
        return list;
    }
    if (!text) {
        list.refusal = "Sie ist größer, als eine Datenwiederherstellung dieser Daten sie schreibt.";
        return list;
    }
    const restorelines::StoredLines stored = restorelines::parse(*text);
    // A list cut short was never complete: nothing was renamed after it.
    if (stored.end < text->size() || stored.lines.empty()) return std::nullopt;
    // Tested after the cut, so a text that is both cut and malformed counts as never written and
    // is not refused.
    if (!stored.refusal.empty()) {
        list.refusal = stored.refusal + ".";
        return list;
    }
    list.refusal =
        check.headerRefusal(stored.lines.front().fields, restorelines::kUndoKind, list.folder);
    if (!list.refusal.empty()) return list;
    // Index 0 is the header, already checked, so the steps start at 1.
    for (std::size_t i = 1; i < stored.lines.size(); ++i) {
        const std::string why = undoStepRefusal(check, list.folder, stored.lines[i].fields, list);
        if (!why.empty()) {
            list.refusal = "Zeile " + std::to_string(stored.lines[i].number) + " " + why + ".";
            return list;
        }
    }
    // A list that does not name itself would not be removed by carryOutUndoList and would turn up
    // at every start. The test also refuses a list without M lines, so an accepted one has at
    // least one copy.
    bool namesItself = false;
    for (const std::string& copy : list.copies) namesItself = namesItself || copy == list.path;
    if (!namesItself) list.refusal = "Sie nennt ihren eigenen Ort nicht.";
    return list;
}

// Expects a list without a refusal. Every step looks at the disk before it acts, so the whole run
// can be repeated after Failed.
RestoreUndo carryOutUndoList(dbf::FileSystem& fs, const FoundUndoList& list) {
    // The first copy gone: the restore had reached its commit point, its files stay.
    const bool committed = !list.copies.empty() && !restoreEntryExists(list.copies.front());

    std::vector<std::string> folders;
    bool all = true;
    // A step that throws dbf::IoError clears `all` but does not stop the others, so one run puts
    // back as many files as it can.
    auto attempt = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const dbf::IoError&) {
            all = false;
        }
    };
    // Still the file the list names: a file put there since is not the restore's to touch.
    auto still = [](const std::string& path, const std::optional<std::uint64_t>& inode) {
        const std::optional<std::uint64_t> now = restoreFileInode(path);
        return now && inode && *now == *inode;
    };
    if (!committed) {
        // Work files first, a table's memo file before the table's own (as the table engine
        // removes them), so that no opener takes a new memo file for the table put back.
        for (const FoundUndoList::Step& step : list.steps) {
            if (step.kind == 'W' && !step.marker)
                attempt([&] {
                    if (restoreEntryExists(step.path)) fs.remove(step.path);
                });
        }
        for (const FoundUndoList::Step& step : list.steps) {
            if (step.kind == 'K') {
                attempt([&] {
                    if (!restoreEntryExists(step.path)) return;
                    // Compared again although findUndoList did so, because the file may have
                    // changed since. A foreign file stays where it is and the run counts as
                    // failed.
                    if (!still(step.path, step.inode)) {
                        all = false;
                        return;
                    }
                    fs.rename(step.path, step.live);
                });
                // Noted even when the step found nothing to do, so a repeated run also syncs a
                // rename that an earlier run made.
                folders.push_back(os::parentFolder(step.live));
            } else if (step.kind == 'N') {
                attempt([&] {
                    if (!restoreEntryExists(step.path)) return;
                    if (!still(step.path, step.inode)) {
                        all = false;
                        return;
                    }
                    fs.remove(step.path);
                });
                folders.push_back(os::parentFolder(step.path));
            }
        }
        // The change marker of a table the restore added goes once the table is gone.
        for (const FoundUndoList::Step& step : list.steps) {
            if (step.kind == 'W' && step.marker)
                attempt([&] {
                    if (restoreEntryExists(step.path) && tableOfMarkerMissing(step.path))
                        fs.remove(step.path);
                });
        }
    }
    // The folders are synced while the list still exists, so a kill up to here leaves the steps to
    // be repeated.
    for (const std::string& changed : folders) attempt([&] { fs.syncFolder(changed); });
    // A file that could not be put back keeps the list for the next try.
    if (!all) return RestoreUndo::Failed;
    if (!committed) settleRestoreMarkers(fs, list.folder);
    // The first copy goes first here too. If the run is killed after that, the remaining copies
    // read as committed and only go, which is right as the files are back by then.
    for (const std::string& copy : list.copies) {
        const std::string aside = os::parentFolder(copy);
        attempt([&] {
            if (restoreEntryExists(copy)) fs.remove(copy);
        });
        // This deletes any kept file still inside, so it must stay behind the return for failed
        // steps above.
        removeRestoreFolder(aside);
        // The staging folder lies beside the set-aside folder: /data/kom/.tarvik-restore-old leads
        // to /data/kom/.tarvik-restore.
        removeRestoreFolder(os::joinOnDisk(os::parentFolder(aside), kRestoreStagingFolder));
    }
    if (!all) return RestoreUndo::Failed;
    return committed ? RestoreUndo::Finished : RestoreUndo::Undone;
}

std::string setAsideUndoList(const FoundUndoList& list) {
    const std::string holder = os::parentFolder(list.path);
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it. When the call fails, the list
    // file is the one moved.
    const bool linked = ::lstat(holder.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    return setAsideRestoreFile(linked ? holder : list.path,
                               os::joinOnDisk(list.folder, kIgnoredUndoListName));
}

RestoreUndo undoRestoreThrough(dbf::FileSystem& fs, const TableFolders& office,
                               const std::string& folder,
                               std::vector<RefusedRestoreFile>* refused) {
    RestoreCheck check(office);
    const std::optional<FoundUndoList> list = findUndoList(fs, check, folder);
    if (!list) return RestoreUndo::None;
    // One refused line stops the whole list, including steps that passed. `aside` is "" when the
    // list could not be moved.
    if (!list->refusal.empty()) {
        const std::string aside = setAsideUndoList(*list);
        if (refused != nullptr) refused->push_back({list->path, list->refusal, aside});
        return RestoreUndo::Refused;
    }
    return carryOutUndoList(fs, *list);
}

void tellRestoreNotUndone() {
    gui::errorBox(nullptr, "Rücksicherung", kRestoreNotUndoneText);
}

}  // namespace fw
