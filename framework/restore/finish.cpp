// What a start does with what a restore that died left: checked whole, then refused whole,
// undone or finished, folder by folder.
#include "framework/restore/finish.h"

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <set>

#include "framework/restore/check.h"
#include "framework/restore/folder.h"
#include "framework/restore/lines.h"
#include "framework/restore/log.h"
#include "framework/restore/markers.h"
#include "framework/restore/undo.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/modaldriver.h"
#include "platform/folder/diskpath.h"
#include "platform/folder/heldfolders.h"
#include "platform/os/paths.h"

namespace fw {

namespace {

// One folder a start looks into, with what its journal and undo list say. Only what finds
// something to act on is kept of a journal's lines, each once.
struct LeftArea {
    RestoreFolder folder;
    bool program = false;
    RestoreFolderRole role = RestoreFolderRole::Other;
    restorelines::ListRead journal;
    std::string journalRefusal;
    std::vector<std::vector<std::string>> below;
    std::vector<std::string> work;
    // The journal named work files beside the tables (gone or not): their markers are settled.
    bool workNamed = false;
    std::vector<RestoredIndex> indexes;
    bool planned = false;
    bool done = false;
    FolderUndoList undo;
    RestoreUndo outcome = RestoreUndo::None;
};

// Why the line is no line of the journal ("" when it is one); what it names is kept when there
// is something to act on.
std::string readJournalLine(LeftArea& area, const std::vector<std::string>& fields,
                            std::set<std::string>& seen) {
    const std::string kind = fields.empty() ? std::string() : fields[0];
    if (kind == "A" && fields.size() >= 2) {
        std::vector<std::string> steps(fields.begin() + 1, fields.end());
        std::string key = "A";
        for (const std::string& step : steps) {
            if (std::string why = restoreNameRefusal(step); !why.empty()) return why;
            if (isRestoreName(step))
                return "nennt keinen Ordner der Daten (" + quotedFromFile(step) + " in " +
                       area.folder.path() + ")";
            key += "/" + step;
        }
        if (!seen.insert(key).second) return {};
        // A folder the restore never made there (or that went since) holds nothing of it.
        std::string why;
        std::optional<RestoreFolder> at = area.folder.child(steps.front(), &why);
        for (std::size_t s = 1; at && s < steps.size(); ++s) at = at->child(steps[s], &why);
        if (at) {
            area.below.push_back(std::move(steps));
        } else if (!why.empty() && why.find("gibt es nicht") == std::string::npos) {
            return "führt in einen Ordner, dem das Programm nicht folgt: " + why;
        }
        return {};
    }
    if (kind == "W" && fields.size() == 2) {
        if (std::string why = restoreNameRefusal(fields[1]); !why.empty()) return why;
        if (!isTableReplacementWorkName(fields[1]) && !isChangeMarkerName(fields[1]))
            return "nennt keine Arbeitsdatei der Datenwiederherstellung (" +
                   quotedFromFile(fields[1]) + " in " + area.folder.path() + ")";
        area.workNamed = true;
        if (area.folder.entry(fields[1]) && seen.insert("W/" + fields[1]).second)
            area.work.push_back(fields[1]);
        return {};
    }
    if (kind == "I" && fields.size() == 4) {
        RestoreIndexAnswer answer =
            declaredRestoreIndex(area.role, area.folder, fields[1], fields[2], fields[3]);
        if (answer.index && seen.insert("I/" + fields[1] + "/" + fields[2]).second)
            area.indexes.push_back(std::move(*answer.index));
        return answer.refusal;
    }
    // The plan and the end are written once each.
    if (kind == "P" && fields.size() == 1 && !area.planned) {
        area.planned = true;
        return {};
    }
    if (kind == "D" && fields.size() == 1 && !area.done) {
        area.done = true;
        return {};
    }
    return "ist keine Zeile der Datenwiederherstellung";
}

void readJournal(LeftArea& area) {
    bool header = true;
    std::set<std::string> seen;
    area.journal = restorelines::readLines(
        area.folder, kRestoreJournalName, restoreListBound(area.folder),
        restoreListLineBound(area.folder),
        [&](const restorelines::StoredLine& line) -> std::string {
            if (header) {
                header = false;
                return restoreHeaderRefusal(line.fields, restorelines::kJournalKind, area.folder);
            }
            const std::string why = readJournalLine(area, line.fields, seen);
            return why.empty() ? why : "Zeile " + std::to_string(line.number) + " " + why + ".";
        });
    area.journalRefusal = area.journal.refusal;
}

// Removes the restore's own folder `name` of the area (its staging copies or the files it kept
// aside), adding what went to removed and naming what stayed, with its size.
void removeOwnFolder(const LeftArea& area, std::string_view name, LeftRestoreNotice& notice) {
    RestoreTreeSize removed;
    RestoreTreeSize left;
    const bool gone = removeRestoreTree(area.folder, name, &removed, &left);
    notice.removed.files += removed.files;
    notice.removed.bytes += removed.bytes;
    if (!gone)
        notice.stayed.push_back(area.folder.pathOf(name) + " (" + restoreTreeSizeText(left) + ")");
}

// Whether anything stands at the path, a link as itself.
bool entryThere(const std::string& path) {
    const std::shared_ptr<const os::Folder> parent = os::folderAt(os::parentFolder(path));
    return parent && parent->entry(os::fileName(path)).has_value();
}

// What one start finds and does, step by step.
struct FinishRun {
    dbf::FileSystem& fs;
    const OfficeFolders& office;
    // The program folder's journal is there (a restore that died after it began).
    bool journalThere = false;
    std::vector<LeftArea> areas;
    std::vector<RefusedRestoreFile> refused;
    LeftRestoreNotice notice;
    // The restore passed its commit point (its files are the live ones), and its index run ended.
    bool committed = false;
    bool done = false;
    bool anyList = false;
    bool abandoned = false;
    // The indexes the run could not build.
    std::vector<std::string> failed;

    void add(RestoreFolder folder, bool program) {
        LeftArea area{.folder = std::move(folder), .program = program};
        area.role = restoreFolderRole(office, area.folder.path());
        areas.push_back(std::move(area));
    }
    // A data folder reached through a link is not entered: what a list there says is no list of
    // this office's folder.
    void linked(const std::string& path, const std::string& why) {
        if (journalThere) refused.push_back({path, why, {}, true});
    }
};

// The program folder first; the other data folders, each by its way from the program folder
// where it lies below it. False when the program folder itself cannot be entered.
bool openDataFolders(FinishRun& run) {
    const OfficeRoots roots(run.office, /*followLinkedData=*/false);
    std::optional<RestoreFolder> program;
    std::string why;
    for (const OfficeRoots::Root& root : roots.roots()) {
        if (root.path != run.office.program) continue;
        if (root.folder) program = root.folder->again();
        why = root.why;
    }
    if (!program) {
        run.linked(run.office.program, why);
        return false;
    }
    run.add(std::move(*program), true);
    for (const OfficeRoots::Root& root : roots.roots()) {
        if (root.path == run.office.program) continue;
        if (root.folder) {
            if (std::optional<RestoreFolder> folder = root.folder->again())
                run.add(std::move(*folder), false);
            continue;
        }
        // Missing is nothing to refuse; anything else that could not be entered is.
        if (entryThere(root.path)) run.linked(root.path, root.why);
    }
    return true;
}

// Each folder's lists; the folders its journal names below it are looked into after it.
void readLists(FinishRun& run) {
    for (std::size_t i = 0; i < run.areas.size(); ++i) {
        if (run.journalThere) readJournal(run.areas[i]);
        run.areas[i].undo = readUndoList(run.areas[i].folder);
        if (!run.areas[i].journalRefusal.empty()) continue;
        const std::vector<std::vector<std::string>> below = run.areas[i].below;
        for (const std::vector<std::string>& steps : below) {
            std::string why;
            std::optional<RestoreFolder> at = run.areas[i].folder.child(steps.front(), &why);
            for (std::size_t s = 1; at && s < steps.size(); ++s) at = at->child(steps[s], &why);
            if (at) {
                bool seen = false;
                for (const LeftArea& area : run.areas)
                    seen = seen || area.folder.path() == at->path();
                if (!seen) run.add(std::move(*at), false);
            } else if (!why.empty() && why.find("gibt es nicht") == std::string::npos) {
                run.areas[i].journalRefusal =
                    "Sie führt in einen Ordner, dem das Programm nicht folgt: " + why;
            }
        }
    }
    for (const LeftArea& area : run.areas) {
        if (!area.journalRefusal.empty())
            run.refused.push_back(
                {area.folder.pathOf(kRestoreJournalName), area.journalRefusal, {}});
        if (!area.undo.refusal.empty())
            run.refused.push_back({area.undo.path, area.undo.refusal, {}});
    }
}

// None is acted on: each list goes aside in its folder, and a staging folder beside them is named
// with its size. Returns whether the program folder's journal went aside.
bool setAsideRefusedLists(FinishRun& run) {
    bool journalAside = false;
    for (LeftArea& area : run.areas) {
        const std::optional<struct stat> staging = area.folder.entry(kRestoreStagingFolder);
        if (staging && S_ISDIR(staging->st_mode))
            run.refused.push_back(
                {area.folder.pathOf(kRestoreStagingFolder),
                 "Hier liegen Zwischenkopien einer Datenwiederherstellung (" +
                     restoreTreeSizeText(restoreTreeSize(area.folder, kRestoreStagingFolder)) +
                     "); sie können gelöscht werden.",
                 {},
                 true});
        const std::string journalPath = area.folder.pathOf(kRestoreJournalName);
        if (area.journal.exists || (area.program && run.journalThere)) {
            const std::string name =
                area.folder.moveInto(kRestoreJournalName, area.folder, false, kIgnoredJournalName);
            journalAside = journalAside || area.program;
            bool named = false;
            for (RefusedRestoreFile& file : run.refused) {
                if (file.path != journalPath) continue;
                named = true;
                if (!name.empty()) file.setAsideAs = area.folder.pathOf(name);
            }
            if (!named)
                run.refused.push_back(
                    {journalPath, {}, name.empty() ? std::string() : area.folder.pathOf(name)});
        }
        if (area.undo.exists) {
            const std::string aside = setAsideUndoList(area.folder, area.undo);
            bool named = false;
            for (RefusedRestoreFile& file : run.refused) {
                if (file.path != area.undo.path) continue;
                named = true;
                file.setAsideAs = aside;
            }
            if (!named) run.refused.push_back({area.undo.path, {}, aside});
        }
        area.folder.sync();
    }
    return journalAside;
}

// Whether the restore passed its commit point. The plan is written just before it, and the
// program folder's undo list goes first after it: with the plan and without that list, the
// restored files are the live ones. Without a journal, a list of another folder found without
// the program folder's list is what a restore killed after that point left.
void findCommitPoint(FinishRun& run) {
    const LeftArea& first = run.areas.front();
    run.done = run.journalThere && first.done;
    run.committed =
        run.done || (run.journalThere ? first.planned && !first.undo.exists : !first.undo.exists);
    for (const LeftArea& area : run.areas) run.anyList = run.anyList || area.undo.exists;
}

// Each folder's undo list carried out (or, after the commit point, only let go). False when a
// file another program holds could not be put back.
bool carryOutUndoLists(FinishRun& run) {
    bool all = true;
    for (LeftArea& area : run.areas) {
        area.outcome = carryOutUndoList(run.fs, area.folder, area.undo, run.committed, run.notice);
        all = area.outcome != RestoreUndo::Failed && all;
    }
    return all;
}

// The program folder's list goes last: until then the next start undoes the restore again. A list
// that could not be carried out for good goes aside instead, named, with the files it could not
// put back kept where no restore empties them.
void letUndoListsGo(FinishRun& run) {
    for (std::size_t i = run.areas.size(); i-- > 0;) {
        LeftArea& area = run.areas[i];
        if (area.outcome != RestoreUndo::Abandoned) {
            letUndoListGo(area.folder, area.undo);
            continue;
        }
        run.abandoned = true;
        const std::string aside = setAsideUndoList(area.folder, area.undo);
        run.notice.notPutBack.push_back(area.undo.path + ": die Liste" +
                                        (aside.empty()
                                             ? std::string(" konnte nicht beiseitegelegt werden.")
                                             : " wurde beiseitegelegt als " + aside + "."));
        const std::string kept = keepSetAsideFolder(area.folder);
        if (!kept.empty())
            run.notice.moved.push_back({area.folder.pathOf(kRestoreSetAsideFolder), kept});
    }
}

// What the restore made beside the live tables before it wrote its undo lists goes aside, then
// its own folders and the journals of the folders below the program folder.
void cleanUpFolders(FinishRun& run) {
    for (LeftArea& area : run.areas) {
        if (!run.committed) {
            std::optional<RestoreFolder> aside;
            for (const bool markers : {false, true}) {
                for (const std::string& work : area.work) {
                    if (isChangeMarkerName(work) != markers || !area.folder.entry(work)) continue;
                    if (markers && !tableOfMarkerMissing(area.folder, work)) continue;
                    if (!aside) aside = area.folder.childMade(kRestoreSetAsideFolder);
                    if (aside) area.folder.moveInto(work, *aside, false, roomyName(work));
                }
            }
            if (area.workNamed) settleRestoreMarkers(run.fs, area.folder);
        }
        // The restore's own folders go: the staging copies, and the set-aside folder with the
        // files the restore kept aside or the start moved there. They are the restore's only
        // where a list of it was found.
        if (run.journalThere || run.anyList) {
            removeOwnFolder(area, kRestoreStagingFolder, run.notice);
            if (area.outcome != RestoreUndo::Abandoned)
                removeOwnFolder(area, kRestoreSetAsideFolder, run.notice);
        }
        if (!area.program && area.journal.exists)
            area.folder.removeOwn(kRestoreJournalName, area.journal.inode);
        area.folder.sync();
    }
}

// The index run of a restore that passed its commit point and did not end it; the plan counts
// once the program folder's journal says it is complete. What stood at an index's name and was
// set aside is told with the notice.
void runIndexes(FinishRun& run, gui::Window* owner) {
    if (!run.committed || run.done) return;
    std::vector<RestoredIndex> indexes;
    for (const LeftArea& area : run.areas)
        indexes.insert(indexes.end(), area.indexes.begin(), area.indexes.end());
    if (indexes.empty()) return;
    rebuildRestoredIndexes(run.fs, indexes, owner, kFinishRestoreCaption, &run.failed,
                           &run.notice.setAside);
    if (!run.failed.empty())
        gui::messageBox(owner, gui::BoxKind::Warning, std::string(kRestoreIndexCaption),
                        restoreIndexesFailedText(run.failed));
}

}  // namespace

RestoreJournal::LeftOver LeftRestore::finish(gui::Window* owner) {
    FinishRun run{.fs = fs_, .office = office_};
    run.journalThere = journal_ != nullptr && journal_->leftOver();
    if (!openDataFolders(run)) {
        tellRefusedRestoreFiles(owner, run.refused);
        return run.refused.empty() ? RestoreJournal::LeftOver::Finished
                                   : RestoreJournal::LeftOver::Refused;
    }
    readLists(run);
    if (run.journalThere && journal_->fd_ < 0 && run.areas.front().journalRefusal.empty()) {
        // No plain file at the journal's name.
        run.refused.push_back({journal_->path(), "Sie ist keine gewöhnliche Datei.", {}});
    }
    if (!run.refused.empty()) {
        if (setAsideRefusedLists(run) && journal_ != nullptr) journal_->setAside_ = true;
        tellRefusedRestoreFiles(owner, run.refused);
        if (run.journalThere) noteLeftRestoreInLog(fs_, office_.program, kRestoreLogNotFinished);
        return RestoreJournal::LeftOver::Refused;
    }
    findCommitPoint(run);
    if (!carryOutUndoLists(run)) {
        tellLeftRestore(owner, run.notice);
        return RestoreJournal::LeftOver::NotUndone;
    }
    letUndoListsGo(run);
    cleanUpFolders(run);
    if (!run.journalThere) {
        tellLeftRestore(owner, run.notice);
        return RestoreJournal::LeftOver::Finished;
    }
    runIndexes(run, owner);
    tellLeftRestore(owner, run.notice);
    if (!run.done)
        noteLeftRestoreInLog(fs_, office_.program,
                             run.abandoned        ? kRestoreLogNotFinished
                             : !run.committed     ? kRestoreLogUndoneAtStart
                             : run.failed.empty() ? kRestoreLogFinishedAtStart
                                                  : kRestoreLogIndexesFailedAtStart);
    return RestoreJournal::LeftOver::Finished;
}

bool finishInterruptedRestoreAtStart(const OfficeFolders& office) {
    dbf::FileSystem& fs = dbf::realFileSystem();
    bool busy = false;
    const std::unique_ptr<RestoreJournal> journal = RestoreJournal::take(fs, office, false, &busy);
    // Another workstation restores the data right now: its files are not ours to touch.
    if (!journal && busy) return true;
    const RestoreJournal::LeftOver left = journal
                                              ? journal->finishLeftOver(nullptr)
                                              : LeftRestore(fs, office, nullptr).finish(nullptr);
    if (left == RestoreJournal::LeftOver::NotUndone) {
        tellRestoreNotUndone();
        return false;
    }
    if (journal && left == RestoreJournal::LeftOver::Finished) journal->finished();
    return true;
}

}  // namespace fw
