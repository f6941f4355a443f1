// What a start does with what a restore that died left: checked whole, then refused whole,
// undone or finished, folder by folder.
#include "framework/restore/finish.h"

#include <sys/stat.h>

#include <optional>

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

// One folder a start looks into, with what its journal and undo list say.
struct LeftArea {
    RestoreFolder folder;
    bool program = false;
    RestoreFolderRole role = RestoreFolderRole::Other;
    RestoreFolder::List journal;
    std::string journalRefusal;
    std::vector<std::vector<std::string>> below;
    std::vector<std::string> work;
    std::vector<RestoredIndex> indexes;
    bool planned = false;
    bool done = false;
    FolderUndoList undo;
};

void readJournalLine(LeftArea& area, const std::vector<std::string>& fields, std::size_t number) {
    const std::string kind = fields.empty() ? std::string() : fields[0];
    std::string why;
    if (kind == "A" && fields.size() >= 2) {
        std::vector<std::string> steps(fields.begin() + 1, fields.end());
        for (const std::string& step : steps) {
            if (why.empty()) why = restoreNameRefusal(step);
            if (why.empty() && isRestoreName(step))
                why = "nennt keinen Ordner der Daten (" + area.folder.pathOf(step) + ")";
        }
        if (why.empty()) area.below.push_back(std::move(steps));
    } else if (kind == "W" && fields.size() == 2) {
        why = restoreNameRefusal(fields[1]);
        if (why.empty() && !isTableReplacementWorkName(fields[1]) && !isChangeMarkerName(fields[1]))
            why = "nennt keine Arbeitsdatei der Datenwiederherstellung (" +
                  area.folder.pathOf(fields[1]) + ")";
        if (why.empty()) area.work.push_back(fields[1]);
    } else if (kind == "I" && fields.size() == 4) {
        RestoreIndexAnswer answer =
            declaredRestoreIndex(area.role, area.folder, fields[1], fields[2], fields[3]);
        why = answer.refusal;
        if (answer.index) area.indexes.push_back(std::move(*answer.index));
    } else if (kind == "P" && fields.size() == 1) {
        area.planned = true;
    } else if (kind == "D" && fields.size() == 1) {
        area.done = true;
    } else {
        why = "ist keine Zeile der Datenwiederherstellung";
    }
    if (!why.empty()) area.journalRefusal = "Zeile " + std::to_string(number) + " " + why + ".";
}

void readJournal(LeftArea& area) {
    area.journal = area.folder.readList(kRestoreJournalName, restoreListBound(area.folder));
    if (!area.journal.exists) return;
    area.journalRefusal = area.journal.refusal;
    if (!area.journalRefusal.empty()) return;
    const restorelines::StoredLines stored = restorelines::parse(area.journal.text);
    if (stored.lines.empty()) return;
    if (!stored.refusal.empty()) {
        area.journalRefusal = stored.refusal + ".";
        return;
    }
    area.journalRefusal =
        restoreHeaderRefusal(stored.lines.front().fields, restorelines::kJournalKind, area.folder);
    for (std::size_t i = 1; area.journalRefusal.empty() && i < stored.lines.size(); ++i)
        readJournalLine(area, stored.lines[i].fields, stored.lines[i].number);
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
        std::string why;
        std::optional<RestoreFolder> program = RestoreFolder::open(office_.program, &why);
        if (!program) {
            linked(office_.program, why);
            tellRefusedRestoreFiles(owner, refused);
            return refused.empty() ? RestoreJournal::LeftOver::Finished
                                   : RestoreJournal::LeftOver::Refused;
        }
        add(std::move(*program), true);
    }
    // The other data folders, each by its way from the program folder where it lies below it.
    for (const std::string& data : office_.dataFolders()) {
        if (data == office_.program) continue;
        std::string why;
        std::optional<RestoreFolder> folder;
        const std::string& root = office_.program;
        if (data.compare(0, root.size() + 1, root + "/") == 0) {
            std::optional<RestoreFolder> at = RestoreFolder::open(root, &why);
            std::string rest = data.substr(root.size() + 1);
            while (at && !rest.empty()) {
                const std::size_t slash = rest.find('/');
                at = at->child(rest.substr(0, slash), &why);
                rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
            }
            folder = std::move(at);
        } else {
            folder = RestoreFolder::open(data, &why);
        }
        if (folder) {
            add(std::move(*folder), false);
            continue;
        }
        struct stat info {};
        if (::lstat(data.c_str(), &info) == 0) linked(data, why);
    }
    // Each folder's lists; the folders its journal names below it are looked into after it.
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (journalThere) readJournal(areas[i]);
        areas[i].undo = readUndoList(areas[i].folder);
        if (!areas[i].journalRefusal.empty()) continue;
        for (const std::vector<std::string>& steps : areas[i].below) {
            std::string why;
            std::optional<RestoreFolder> at = areas[i].folder.child(steps.front(), &why);
            for (std::size_t s = 1; at && s < steps.size(); ++s) at = at->child(steps[s], &why);
            if (at) {
                bool seen = false;
                for (const LeftArea& area : areas) seen = seen || area.folder.path() == at->path();
                if (!seen) add(std::move(*at), false);
            } else if (!why.empty() && why.find("gibt es nicht") == std::string::npos) {
                areas[i].journalRefusal =
                    "Sie führt in einen Ordner, dem das Programm nicht "
                    "folgt: " +
                    why;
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
        // None is acted on: each list goes aside in its folder, the user is told once.
        for (LeftArea& area : areas) {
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
    std::vector<MovedRestoreFile> moved;
    bool all = true;
    for (LeftArea& area : areas)
        all = carryOutUndoList(fs_, area.folder, area.undo, committed, moved) !=
                  RestoreUndo::Failed &&
              all;
    if (!all) {
        tellMovedRestoreFiles(owner, moved);
        return RestoreJournal::LeftOver::NotUndone;
    }
    // The program folder's list goes last: until then the next start undoes the restore again.
    for (std::size_t i = areas.size(); i-- > 0;) letUndoListGo(areas[i].folder, areas[i].undo);
    for (LeftArea& area : areas) {
        bool workThere = false;
        for (const std::string& work : area.work)
            workThere = workThere || (!committed && area.folder.entry(work).has_value());
        // A staging folder is the restore's only where a list of it was found.
        const bool stagingThere =
            (journalThere || anyList) && area.folder.entry(kRestoreStagingFolder).has_value();
        const std::optional<RestoreFolder> aside =
            workThere || stagingThere ? area.folder.childMade(kRestoreSetAsideFolder)
                                      : std::optional<RestoreFolder>();
        if (!committed && aside) {
            // What the restore made beside the live tables before it wrote its undo lists.
            for (const bool markers : {false, true}) {
                for (const std::string& work : area.work) {
                    if (isChangeMarkerName(work) != markers || !area.folder.entry(work)) continue;
                    if (markers && !tableOfMarkerMissing(area.folder, work)) continue;
                    area.folder.moveInto(work, *aside);
                }
            }
            if (!area.work.empty()) settleRestoreMarkers(fs_, area.folder.path());
        }
        if (aside && stagingThere) area.folder.moveInto(kRestoreStagingFolder, *aside);
        if (!area.program && area.journal.exists)
            area.folder.removeOwn(kRestoreJournalName, area.journal.inode);
        area.folder.sync();
    }
    if (!journalThere) {
        tellMovedRestoreFiles(owner, moved);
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
    tellMovedRestoreFiles(owner, moved);
    if (!done)
        noteLeftRestoreInLog(fs_, office_.program,
                             !committed       ? kRestoreLogUndoneAtStart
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
