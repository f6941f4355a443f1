// What a start does with what a restore that died left: checked whole, then refused whole,
// undone or finished, folder by folder.
#include "framework/restore/finish.h"

#include <sys/stat.h>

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

}  // namespace

RestoreJournal::LeftOver LeftRestore::finish(gui::Window* owner) {
    const bool journalThere = journal_ != nullptr && journal_->leftOver();
    std::vector<LeftArea> areas;
    std::vector<RefusedRestoreFile> refused;
    // A data folder reached through a link is not entered: what a list there says is no list of
    // this office's folder.
    const auto linked = [&](const std::string& path, const std::string& why) {
        if (journalThere) refused.push_back({path, why, {}, true});
    };
    const auto add = [&](RestoreFolder folder, bool program) {
        LeftArea area{.folder = std::move(folder), .program = program};
        area.role = restoreFolderRole(office_, area.folder.path());
        areas.push_back(std::move(area));
    };
    {
        // The program folder first; the other data folders, each by its way from the program
        // folder where it lies below it.
        const OfficeRoots roots(office_, /*followLinkedData=*/false);
        std::optional<RestoreFolder> program;
        std::string why;
        for (const OfficeRoots::Root& root : roots.roots()) {
            if (root.path != office_.program) continue;
            if (root.folder) program = root.folder->again();
            why = root.why;
        }
        if (!program) {
            linked(office_.program, why);
            tellRefusedRestoreFiles(owner, refused);
            return refused.empty() ? RestoreJournal::LeftOver::Finished
                                   : RestoreJournal::LeftOver::Refused;
        }
        add(std::move(*program), true);
        for (const OfficeRoots::Root& root : roots.roots()) {
            if (root.path == office_.program) continue;
            if (root.folder) {
                if (std::optional<RestoreFolder> folder = root.folder->again())
                    add(std::move(*folder), false);
                continue;
            }
            struct stat info {};
            if (::lstat(root.path.c_str(), &info) == 0) linked(root.path, root.why);
        }
    }
    // Each folder's lists; the folders its journal names below it are looked into after it.
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (journalThere) readJournal(areas[i]);
        areas[i].undo = readUndoList(areas[i].folder);
        if (!areas[i].journalRefusal.empty()) continue;
        const std::vector<std::vector<std::string>> below = areas[i].below;
        for (const std::vector<std::string>& steps : below) {
            std::string why;
            std::optional<RestoreFolder> at = areas[i].folder.child(steps.front(), &why);
            for (std::size_t s = 1; at && s < steps.size(); ++s) at = at->child(steps[s], &why);
            if (at) {
                bool seen = false;
                for (const LeftArea& area : areas) seen = seen || area.folder.path() == at->path();
                if (!seen) add(std::move(*at), false);
            } else if (!why.empty() && why.find("gibt es nicht") == std::string::npos) {
                areas[i].journalRefusal =
                    "Sie führt in einen Ordner, dem das Programm nicht folgt: " + why;
            }
        }
    }
    for (const LeftArea& area : areas) {
        if (!area.journalRefusal.empty())
            refused.push_back({area.folder.pathOf(kRestoreJournalName), area.journalRefusal, {}});
        if (!area.undo.refusal.empty()) refused.push_back({area.undo.path, area.undo.refusal, {}});
    }
    if (journalThere && journal_->fd_ < 0 && areas.front().journalRefusal.empty()) {
        // No plain file at the journal's name.
        refused.push_back({journal_->path(), "Sie ist keine gewöhnliche Datei.", {}});
    }

    if (!refused.empty()) {
        // None is acted on: each list goes aside in its folder, the user is told once, and a
        // staging folder beside them is named with its size.
        for (LeftArea& area : areas) {
            const std::optional<struct stat> staging = area.folder.entry(kRestoreStagingFolder);
            if (staging && S_ISDIR(staging->st_mode))
                refused.push_back(
                    {area.folder.pathOf(kRestoreStagingFolder),
                     "Hier liegen Zwischenkopien einer Datenwiederherstellung (" +
                         restoreTreeSizeText(restoreTreeSize(area.folder, kRestoreStagingFolder)) +
                         "); sie können gelöscht werden.",
                     {},
                     true});
            const std::string journalPath = area.folder.pathOf(kRestoreJournalName);
            if (area.journal.exists || (area.program && journalThere)) {
                const std::string name = area.folder.moveInto(kRestoreJournalName, area.folder,
                                                              false, kIgnoredJournalName);
                if (area.program && journal_ != nullptr) journal_->setAside_ = true;
                bool named = false;
                for (RefusedRestoreFile& file : refused) {
                    if (file.path != journalPath) continue;
                    named = true;
                    if (!name.empty()) file.setAsideAs = area.folder.pathOf(name);
                }
                if (!named)
                    refused.push_back(
                        {journalPath, {}, name.empty() ? std::string() : area.folder.pathOf(name)});
            }
            if (area.undo.exists) {
                const std::string aside = setAsideUndoList(area.folder, area.undo);
                bool named = false;
                for (RefusedRestoreFile& file : refused) {
                    if (file.path != area.undo.path) continue;
                    named = true;
                    file.setAsideAs = aside;
                }
                if (!named) refused.push_back({area.undo.path, {}, aside});
            }
            area.folder.sync();
        }
        tellRefusedRestoreFiles(owner, refused);
        if (journalThere) noteLeftRestoreInLog(fs_, office_.program, kRestoreLogNotFinished);
        return RestoreJournal::LeftOver::Refused;
    }

    const LeftArea& first = areas.front();
    const bool done = journalThere && first.done;
    // The plan is written just before the commit point, and the program folder's undo list goes
    // first after it: with the plan and without that list, the restored files are the live ones.
    // Without a journal, a list of another folder found without the program folder's list is
    // what a restore killed after that point left.
    const bool committed =
        done || (journalThere ? first.planned && !first.undo.exists : !first.undo.exists);
    bool anyList = false;
    for (const LeftArea& area : areas) anyList = anyList || area.undo.exists;
    LeftRestoreNotice notice;
    bool all = true;
    for (LeftArea& area : areas) {
        area.outcome = carryOutUndoList(fs_, area.folder, area.undo, committed, notice);
        all = area.outcome != RestoreUndo::Failed && all;
    }
    if (!all) {
        tellLeftRestore(owner, notice);
        return RestoreJournal::LeftOver::NotUndone;
    }
    // The program folder's list goes last: until then the next start undoes the restore again.
    // A list that could not be carried out for good goes aside instead, named, with the files it
    // could not put back kept where no restore empties them.
    bool abandoned = false;
    for (std::size_t i = areas.size(); i-- > 0;) {
        LeftArea& area = areas[i];
        if (area.outcome != RestoreUndo::Abandoned) {
            letUndoListGo(area.folder, area.undo);
            continue;
        }
        abandoned = true;
        const std::string aside = setAsideUndoList(area.folder, area.undo);
        notice.notPutBack.push_back(area.undo.path + ": die Liste" +
                                    (aside.empty()
                                         ? std::string(" konnte nicht beiseitegelegt werden.")
                                         : " wurde beiseitegelegt als " + aside + "."));
        const std::string kept = keepSetAsideFolder(area.folder);
        if (!kept.empty())
            notice.moved.push_back({area.folder.pathOf(kRestoreSetAsideFolder), kept});
    }
    for (LeftArea& area : areas) {
        if (!committed) {
            // What the restore made beside the live tables before it wrote its undo lists.
            std::optional<RestoreFolder> aside;
            for (const bool markers : {false, true}) {
                for (const std::string& work : area.work) {
                    if (isChangeMarkerName(work) != markers || !area.folder.entry(work)) continue;
                    if (markers && !tableOfMarkerMissing(area.folder, work)) continue;
                    if (!aside) aside = area.folder.childMade(kRestoreSetAsideFolder);
                    if (aside) area.folder.moveInto(work, *aside, false, roomyName(work));
                }
            }
            if (area.workNamed) settleRestoreMarkers(fs_, area.folder);
        }
        // The restore's own folders go: the staging copies, and the set-aside folder with the
        // files the restore kept aside or the start moved there. They are the restore's only
        // where a list of it was found.
        if (journalThere || anyList) {
            removeOwnFolder(area, kRestoreStagingFolder, notice);
            if (area.outcome != RestoreUndo::Abandoned)
                removeOwnFolder(area, kRestoreSetAsideFolder, notice);
        }
        if (!area.program && area.journal.exists)
            area.folder.removeOwn(kRestoreJournalName, area.journal.inode);
        area.folder.sync();
    }
    if (!journalThere) {
        tellLeftRestore(owner, notice);
        return RestoreJournal::LeftOver::Finished;
    }
    std::vector<std::string> failed;
    if (committed && !done) {
        // The plan counts once the program folder's journal says it is complete.
        std::vector<RestoredIndex> indexes;
        for (const LeftArea& area : areas)
            indexes.insert(indexes.end(), area.indexes.begin(), area.indexes.end());
        if (!indexes.empty()) {
            rebuildRestoredIndexes(fs_, indexes, owner, kFinishRestoreCaption, &failed);
            if (!failed.empty())
                gui::messageBox(owner, gui::BoxKind::Warning, std::string(kRestoreIndexCaption),
                                restoreIndexesFailedText(failed));
        }
    }
    tellLeftRestore(owner, notice);
    if (!done)
        noteLeftRestoreInLog(fs_, office_.program,
                             abandoned        ? kRestoreLogNotFinished
                             : !committed     ? kRestoreLogUndoneAtStart
                             : failed.empty() ? kRestoreLogFinishedAtStart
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
