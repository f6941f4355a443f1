// Puts restored files into several folders all or nothing, moving the old files back on failure.
#include "main/backup/stagedrestore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "framework/restore/check.h"
#include "framework/restore/journal.h"
#include "framework/restore/lines.h"
#include "framework/restore/undo.h"
#include "main/backup/backupfiles.h"
#include "main/backup/backupmessages.h"
#include "main/schema/backuppaths.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablereplace.h"
#include "platform/dbf/tablefiles.h"
#include "platform/folder/folder.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace schema::detail {

namespace {

// The entry of the folder whose name is `name` ignoring case (the exact one first, else the
// first in sorted order), "" when there is none: how the table engine finds a table's memo file.
std::string foundIgnoringCase(const fw::RestoreFolder& folder, const std::string& name) {
    if (folder.entry(name)) return name;
    for (const std::string& entry : folder.list())
        if (os::sameNameIgnoringCase(entry, name)) return entry;
    return {};
}

bool regularEntry(const fw::RestoreFolder& folder, const std::string& name) {
    const std::optional<struct stat> entry = folder.entry(name);
    return entry && S_ISREG(entry->st_mode);
}

// How often a live file is kept beside when its kept name is taken again after what stood there
// was set aside.
constexpr int kKeepTries = 3;

// Whether the path names an entry of the restore's own set-aside folder.
bool inOwnSetAsideFolder(const std::string& path) {
    return os::fileName(os::parentFolder(path)) == fw::kRestoreSetAsideFolder;
}

}  // namespace

StagedRestore::StagedRestore(dbf::FileSystem& fs, fw::OfficeFolders office,
                             const fw::OfficeRoots& roots, fw::RestoreJournal* journal)
    : fs_(fs), office_(std::move(office)), roots_(roots), journal_(journal) {}

StagedRestore::~StagedRestore() {
    for (const Area& area : areas_) {
        const std::optional<fw::RestoreFolder> target = folder(area.target);
        if (!target) continue;
        fw::removeRestoreTree(*target, fw::kRestoreStagingFolder);
        if (!undoFailed_) {
            fw::removeRestoreTree(*target, fw::kRestoreSetAsideFolder);
            continue;
        }
        // A live file that could not be put back is only there: it goes where no restore
        // empties it, and stays for the user.
        fw::keepSetAsideFolder(*target);
    }
}

fw::RestoreFolder StagedRestore::folderAt(const std::string& path, const char* operation) const {
    // Once reached, a folder is held while the restore works in it: what it does there, and its
    // undo, act on that folder even when its path leads elsewhere meanwhile.
    const auto heldFolder = held_.find(path);
    if (heldFolder != held_.end()) {
        if (std::optional<fw::RestoreFolder> again = heldFolder->second.again())
            return std::move(*again);
    }
    std::string why;
    std::optional<fw::RestoreFolder> folder = roots_.open(path, &why);
    if (!folder) throw dbf::IoError(errno != 0 ? errno : EIO, operation, path, why);
    if (held_.size() < kMostHeldFolders) {
        if (std::optional<fw::RestoreFolder> kept = folder->again())
            held_.emplace(path, std::move(*kept));
    }
    return std::move(*folder);
}

std::optional<fw::RestoreFolder> StagedRestore::folder(const std::string& path) const {
    try {
        return folderAt(path, "open");
    } catch (const dbf::IoError&) {
        return std::nullopt;
    }
}

void StagedRestore::renameThrough(const std::string& fromFolder, const std::string& from,
                                  const std::string& toFolder, const std::string& to) {
    const fw::RestoreFolder source = folderAt(fromFolder, "rename");
    const fw::RestoreFolder target = folderAt(toFolder, "rename");
    fs_.renameIn(source, from, target, to);
}

std::string StagedRestore::stagingFolder(const std::string& targetFolder) {
    for (const Area& area : areas_)
        if (area.target == targetFolder) return area.staging;
    Area area{targetFolder, os::joinOnDisk(targetFolder, fw::kRestoreStagingFolder),
              os::joinOnDisk(targetFolder, fw::kRestoreSetAsideFolder)};
    const std::optional<fw::RestoreFolder> target = roots_.open(targetFolder);
    if (!target) return {};
    // A run killed while it put its files in place is undone first; what else it left is no
    // backup of anything. A list there that fails its checks goes aside, and the restore says so;
    // one that cannot be carried out for good goes aside too, named, and blocks nothing.
    std::vector<fw::RefusedRestoreFile> refused;
    fw::LeftRestoreNotice notice;
    const fw::RestoreUndo left = fw::undoRestoreThrough(fs_, *target, &refused, &notice);
    // What that list took out of the folder lies where no restore empties it; the user is told.
    fw::tellLeftRestore(nullptr, notice);
    if (left == fw::RestoreUndo::Failed) {
        failure_ = fw::restoreNotUndoneText();
        return {};
    }
    if (left == fw::RestoreUndo::Refused) {
        failure_ = fw::refusedRestoreText(refused);
        return {};
    }
    if (left == fw::RestoreUndo::Abandoned) fw::tellRefusedRestoreFiles(nullptr, refused);
    if (journal_ != nullptr) {
        try {
            journal_->area(targetFolder);
        } catch (const dbf::IoError&) {
            return {};
        }
    }
    // Made afresh: whatever the folders held goes, through the folder, a link as itself.
    if (!fw::removeRestoreTree(*target, fw::kRestoreStagingFolder) ||
        !fw::removeRestoreTree(*target, fw::kRestoreSetAsideFolder))
        return {};
    if (!target->childMade(fw::kRestoreStagingFolder) ||
        !target->childMade(fw::kRestoreSetAsideFolder))
        return {};
    // Held from now on, the target with them.
    if (!folder(area.target) || !folder(area.staging) || !folder(area.setAside)) return {};
    areas_.push_back(area);
    return area.staging;
}

std::vector<std::string> StagedRestore::undoTargets() const {
    // The program folder's list is written first and goes first: its removal is the commit
    // point a start reads.
    std::vector<std::string> targets;
    for (const Area& area : areas_)
        if (fw::restorelines::normalPath(area.target) == office_.program)
            targets.push_back(area.target);
    for (const Area& area : areas_)
        if (fw::restorelines::normalPath(area.target) != office_.program)
            targets.push_back(area.target);
    return targets;
}

void StagedRestore::undo(const std::vector<Move>& done) {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        try {
            renameThrough(it->toFolder, it->to, it->fromFolder, it->from);
        } catch (const dbf::IoError&) {
            // Keep putting the rest back; the set-aside folder is kept (see the destructor).
            undoFailed_ = true;
        }
    }
}

namespace {

bool isTableName(const std::string& name) {
    return name.size() > 4 && rt::upper(name.substr(name.size() - 4)) == ".DBF";
}

// Whether the table engine's work files of a replacement fit beside the table: they append a
// slot number and ".tmp" to its name. A table whose name is too long for them (a foreign table
// of a name of legal length) is put in place as any other file.
bool replacedAsTable(const std::string& name) {
    constexpr std::size_t kWorkEnding = sizeof(".99999.tmp") - 1;
    return isTableName(name) && name.size() + kWorkEnding <= kLongestName;
}

// The names in the staging folder (hidden ones and anything but regular files left out), as
// they are on disk.
std::vector<std::string> stagedNames(const fw::RestoreFolder& staging) {
    std::vector<std::string> names;
    for (std::string& name : staging.list())
        if (name.front() != '.' && regularEntry(staging, name)) names.push_back(std::move(name));
    return names;
}

std::string memoNameOf(const std::string& tableName) {
    return tableName.substr(0, tableName.size() - 4) + ".dbt";
}

}  // namespace

// One commit, from the first look at the staged files to the commit point.
struct StagedRestore::CommitRun {
    struct Placement {
        const Area* area;
        std::string name;  // the staged name, and the live name it takes
        bool replaces = false;
        bool asTable = false;
    };
    struct Table {
        std::unique_ptr<dbf::TableReplacement> replacement;
        const Area* area = nullptr;
        std::string live;       // the live table's name
        std::string liveMemo;   // the live memo file's name ("" when there is none)
        std::string keptTable;  // "" when there was no live table (or memo)
        std::string keptMemo;
    };
    std::vector<Placement> placements;
    std::vector<Table> tables;
    // The staged names the table replacements took (the tables and their memo files).
    std::vector<std::pair<const Area*, std::string>> takenByTables;
    fw::RestoreUndoList undoList;
    std::vector<Move> done;
    // The live name of the file that refused, and why.
    std::string refused;
    std::unique_ptr<dbf::IoError> why;

    bool taken(const Placement& p) const {
        return std::find(takenByTables.begin(), takenByTables.end(),
                         std::make_pair(p.area, p.name)) != takenByTables.end();
    }
    std::vector<dbf::TableReplacement*> group() const {
        std::vector<dbf::TableReplacement*> replacements;
        replacements.reserve(tables.size());
        for (const Table& t : tables) replacements.push_back(t.replacement.get());
        return replacements;
    }
};

bool StagedRestore::commit(const std::function<void()>& atCommitPoint) {
    CommitRun run;
    try {
        placeStagedFiles(run);
    } catch (const dbf::IoError& error) {
        return failed(run, error.path(), error);
    }
    if (!beginTableReplacements(run)) return false;
    // The tables go in place as the table engine replaces a table, all together under their
    // gates: an opener meets the old table or the new one, never a missing one, and a program
    // killed half-way leaves each table old or new, its work files removed at the table's next
    // open. Every other file follows while the gates are held.
    const dbf::GroupResult result = dbf::commitTogether(
        run.group(), {[&] { return putInPlace(run); },
                      [&](std::size_t inPlace) { putTablesBack(run, inPlace); }});
    if (result.result == dbf::ReplaceResult::Replaced) return passCommitPoint(run, atCommitPoint);
    if (run.why) return failed(run, run.refused, *run.why);
    const int code = result.result == dbf::ReplaceResult::InUse ? EBUSY : EIO;
    return failed(run, result.table, dbf::IoError(code, "restore", result.table, result.reason));
}

void StagedRestore::placeStagedFiles(CommitRun& run) {
    for (const Area& area : areas_) {
        const fw::RestoreFolder target = folderAt(area.target, "restore");
        const fw::RestoreFolder staging = folderAt(area.staging, "restore");
        for (const std::string& name : stagedNames(staging)) {
            // What stands at the live name and is no file of one name (a link, a FIFO, a socket,
            // a folder, a second name of another file) is set aside first, named: the restored
            // file takes its place, nothing is written through it.
            const std::optional<struct stat> live = target.entry(name);
            if (live && (!S_ISREG(live->st_mode) || live->st_nlink > 1)) {
                const std::string movedTo = target.setAside(name);
                if (movedTo.empty())
                    throw dbf::IoError(EEXIST, "restore", target.pathOf(name), "cannot set aside");
                notes_.push_back(failureText(target.pathOf(name), fw::setAsideWords(*live) +
                                                                      "; es wurde beiseitegelegt "
                                                                      "nach " +
                                                                      visibleName(movedTo) + "."));
            }
            const bool replaces = regularEntry(target, name);
            // A table goes in as the table engine replaces one, unless a table of its name in
            // another case stands there: that is another table, which the engine's lookup would
            // take for it.
            const bool otherCase = !replaces && !foundIgnoringCase(target, name).empty();
            run.placements.push_back({&area, name, replaces, replacedAsTable(name) && !otherCase});
        }
    }
}

bool StagedRestore::beginTableReplacements(CommitRun& run) {
    for (const CommitRun::Placement& p : run.placements) {
        if (!p.asTable || run.taken(p)) continue;
        const std::string livePath = os::joinOnDisk(p.area->target, p.name);
        CommitRun::Table t;
        t.area = p.area;
        t.live = p.name;
        // The change marker a missing table gets from its replacement is named before it is
        // made, as are the work files below.
        if (journal_ != nullptr && !p.replaces) {
            try {
                journal_->workFile(dbf::detail::companionPath(livePath, ".dbj"));
            } catch (const dbf::IoError& error) {
                return failed(run, livePath, error);
            }
        }
        t.replacement = std::make_unique<dbf::TableReplacement>(
            livePath, std::vector<std::string>{}, &fs_,
            dbf::ReplaceOptions{.anyTarget = true, .quiet = true});
        if (t.replacement->begin() != dbf::ReplaceResult::Replaced) {
            const int code = t.replacement->osCode() != 0 ? t.replacement->osCode() : EIO;
            return failed(run, livePath,
                          dbf::IoError(code, "restore", livePath, t.replacement->reason()));
        }
        try {
            const fw::RestoreFolder target = folderAt(p.area->target, "restore");
            const fw::RestoreFolder staging = folderAt(p.area->staging, "restore");
            const std::string stagedMemo = foundIgnoringCase(staging, memoNameOf(p.name));
            const std::string liveMemo = foundIgnoringCase(target, memoNameOf(p.name));
            t.liveMemo = liveMemo.empty() ? memoNameOf(p.name) : liveMemo;
            const std::string work = t.replacement->tableWork();
            if (journal_ != nullptr) {
                // Named before they are made: a kill before the undo list is written leaves
                // nothing beside the live table that the next start does not know of.
                journal_->workFile(work);
                journal_->workFile(dbf::detail::companionPath(work, ".dbt"));
                journal_->workFile(dbf::detail::companionPath(work, ".dbj"));
            }
            fs_.renameIn(staging, p.name, target, os::fileName(work));
            if (!stagedMemo.empty() && regularEntry(staging, stagedMemo)) {
                fs_.renameIn(staging, stagedMemo, target,
                             os::fileName(dbf::detail::companionPath(work, ".dbt")));
                run.takenByTables.emplace_back(p.area, stagedMemo);
            }
        } catch (const dbf::IoError& error) {
            return failed(run, livePath, error);
        }
        run.takenByTables.emplace_back(p.area, p.name);
        run.tables.push_back(std::move(t));
    }
    return true;
}

bool StagedRestore::putInPlace(CommitRun& run) {
    try {
        keepLiveTables(run);
        keepLiveFiles(run);
        writeUndoLists(run);
        renameStagedFiles(run);
        return true;
    } catch (const dbf::IoError& error) {
        run.why = std::make_unique<dbf::IoError>(error);
        // What stood in the way in the restore's own folder is named, not the live file.
        if (inOwnSetAsideFolder(error.path())) run.refused = error.path();
        undo(run.done);
        return false;
    }
}

void StagedRestore::keepLiveTables(CommitRun& run) {
    // The live table and memo file are kept beside until all are in place; the undo list names
    // them, and the work files the replacement renames.
    for (CommitRun::Table& t : run.tables) {
        const fw::RestoreFolder target = folderAt(t.area->target, "restore");
        const fw::RestoreFolder aside = folderAt(t.area->setAside, "restore");
        const std::string livePath = target.pathOf(t.live);
        run.refused = livePath;
        if (regularEntry(target, t.live)) {
            t.keptTable = t.live;
            keepBeside(target, t.live, aside, t.keptTable);
        }
        if (regularEntry(target, t.liveMemo)) {
            run.refused = target.pathOf(t.liveMemo);
            t.keptMemo = t.live + ".dbt";
            keepBeside(target, t.liveMemo, aside, t.keptMemo);
        }
        const std::string work = t.replacement->tableWork();
        run.undoList.work(dbf::detail::companionPath(work, ".dbt"));
        run.undoList.work(work);
        if (t.keptTable.empty()) {
            run.undoList.added(livePath, work);
            run.undoList.work(dbf::detail::companionPath(livePath, ".dbj"));
        } else {
            run.undoList.kept(aside.pathOf(t.keptTable), livePath);
        }
        if (t.keptMemo.empty()) {
            run.undoList.added(target.pathOf(t.liveMemo), dbf::detail::companionPath(work, ".dbt"));
        } else {
            run.undoList.kept(aside.pathOf(t.keptMemo), target.pathOf(t.liveMemo));
        }
    }
}

void StagedRestore::keepLiveFiles(CommitRun& run) {
    // Kept beside, not moved away: the name never goes missing, a kill included.
    for (const CommitRun::Placement& p : run.placements) {
        if (!p.replaces || run.taken(p)) continue;
        const fw::RestoreFolder target = folderAt(p.area->target, "restore");
        const fw::RestoreFolder aside = folderAt(p.area->setAside, "restore");
        run.refused = target.pathOf(p.name);
        keepBeside(target, p.name, aside, p.name);
    }
    for (const CommitRun::Placement& p : run.placements) {
        if (run.taken(p)) continue;
        const std::string live = os::joinOnDisk(p.area->target, p.name);
        if (p.replaces) {
            run.undoList.kept(os::joinOnDisk(p.area->setAside, p.name), live);
        } else {
            run.undoList.added(live, os::joinOnDisk(p.area->staging, p.name));
        }
    }
}

void StagedRestore::writeUndoLists(CommitRun& run) {
    run.refused = areas_.front().setAside;
    // What stands at a list's name in the restore's own set-aside folder was not put there by
    // it: it goes aside, named, and the list takes its place.
    for (const std::string& target : undoTargets()) {
        for (const Area& area : areas_) {
            if (area.target != target) continue;
            const fw::RestoreFolder folder = folderAt(area.target, "restore");
            const fw::RestoreFolder aside = folderAt(area.setAside, "restore");
            setAsideStranger(folder, aside, std::string(fw::kRestoreUndoListName));
        }
    }
    run.undoList.write(fs_, roots_, undoTargets());
}

void StagedRestore::renameStagedFiles(CommitRun& run) {
    for (const CommitRun::Placement& p : run.placements) {
        if (run.taken(p)) continue;
        run.refused = os::joinOnDisk(p.area->target, p.name);
        renameThrough(p.area->staging, p.name, p.area->target, p.name);
        if (p.replaces) {
            // Undone, the kept file goes back over the restored one.
            run.done.push_back({p.area->target, p.name, p.area->setAside, p.name});
        } else {
            run.done.push_back({p.area->staging, p.name, p.area->target, p.name});
        }
    }
}

void StagedRestore::putTablesBack(CommitRun& run, std::size_t inPlace) {
    // A table that could not be renamed: the ones before it get their kept files back.
    for (std::size_t i = 0; i < inPlace; ++i) {
        const CommitRun::Table& t = run.tables[i];
        try {
            const fw::RestoreFolder target = folderAt(t.area->target, "restore");
            if (!t.keptTable.empty()) {
                renameThrough(t.area->setAside, t.keptTable, t.area->target, t.live);
            } else if (!target.remove(t.live)) {
                throw dbf::IoError(errno, "remove", target.pathOf(t.live), "remove");
            }
            if (!t.keptMemo.empty()) {
                renameThrough(t.area->setAside, t.keptMemo, t.area->target, t.liveMemo);
            } else if (regularEntry(target, t.liveMemo) && !target.remove(t.liveMemo)) {
                throw dbf::IoError(errno, "remove", target.pathOf(t.liveMemo), "remove");
            }
        } catch (const dbf::IoError&) {
            undoFailed_ = true;
        }
    }
    undo(run.done);
}

bool StagedRestore::passCommitPoint(CommitRun& run, const std::function<void()>& atCommitPoint) {
    try {
        if (atCommitPoint) atCommitPoint();
        run.undoList.remove(fs_);
        return true;
    } catch (const dbf::IoError& error) {
        // Left, the lists would undo the restore at the next start: it is undone now, the
        // program folder's last, so that a folder that could not be put back leaves that list
        // for the next start, which undoes the restore again.
        const std::vector<std::string> targets = undoTargets();
        const auto undoIn = [&](const std::string& target) {
            const std::optional<fw::RestoreFolder> folder = roots_.open(target);
            const fw::RestoreUndo undone =
                folder ? fw::undoRestoreThrough(fs_, *folder) : fw::RestoreUndo::Failed;
            if (undone == fw::RestoreUndo::Failed || undone == fw::RestoreUndo::Abandoned)
                undoFailed_ = true;
        };
        for (std::size_t i = 1; i < targets.size(); ++i) undoIn(targets[i]);
        if (!undoFailed_) undoIn(targets.front());
        return failed(run, areas_.front().setAside, error);
    }
}

bool StagedRestore::failed(CommitRun& run, const std::string& file, const dbf::IoError& error) {
    if (!undoFailed_ && run.undoList.written()) {
        try {
            run.undoList.remove(fs_);
        } catch (const dbf::IoError&) {
            // Its steps are done already: the next look at it changes nothing.
        }
    }
    failure_ = (inOwnSetAsideFolder(file) && error.osCode() == EEXIST
                    ? failureText(file,
                                  "Dort, im eigenen Ordner der Datenwiederherstellung, stand "
                                  "etwas, das sie nicht angelegt hat und nicht dauerhaft "
                                  "beiseitelegen konnte.")
                    : failureText(file, error)) +
               "\r\n\r\n";
    if (undoFailed_) {
        failure_ +=
            "Nicht alle bisherigen Dateien konnten zurückgestellt werden; sie liegen im "
            "Ordner " +
            std::string(fw::kRestoreKeptFolder) + " des Datenverzeichnisses.";
    } else {
        failure_ += backuptext::kDataKeptText;
    }
    return false;
}

void StagedRestore::setAsideStranger(const fw::RestoreFolder& target, const fw::RestoreFolder& own,
                                     const std::string& name) {
    const std::optional<struct stat> standing = own.entry(name);
    if (!standing) return;
    const std::string movedTo = fw::setAsideFromOwnFolder(own, name, target);
    if (movedTo.empty())
        throw dbf::IoError(EEXIST, "restore", own.pathOf(name), "cannot set aside");
    notes_.push_back(failureText(own.pathOf(name), fw::setAsideWords(*standing) +
                                                       " im eigenen Ordner der "
                                                       "Datenwiederherstellung; es wurde "
                                                       "beiseitegelegt nach " +
                                                       visibleName(movedTo) + "."));
}

void StagedRestore::keepBeside(const fw::RestoreFolder& folder, const std::string& name,
                               const fw::RestoreFolder& aside, const std::string& kept) {
    const std::string path = folder.pathOf(name);
    for (int tries = 1;; ++tries) {
        // The set-aside folder is the restore's own, made afresh: whatever stands at the kept
        // name there was put by somebody else, also when it was put again after it went aside,
        // and goes out of the way, named.
        setAsideStranger(folder, aside, kept);
        const std::string linked = folder.moveInto(name, aside, /*keepHere=*/true, kept);
        if (linked == kept) return;
        if (linked.empty()) break;
        // Taken again meanwhile: the second name goes; put there again and again, the restore
        // stops here, naming that name.
        aside.remove(linked);
        if (tries == kKeepTries)
            throw dbf::IoError(EEXIST, "restore", aside.pathOf(kept), "taken again and again");
    }
    std::string why;
    if (!folder.copy(name, aside, kept, &why)) throw dbf::IoError(EIO, "copy", path, why);
}

std::string linkedDataFolders(const fw::OfficeFolders& office) {
    std::string named;
    for (const std::string& folder : office.dataFolders()) {
        const std::optional<struct stat> entry = entryOnDisk(folder);
        if (!entry || !S_ISLNK(entry->st_mode)) continue;
        // Where it leads, when that is a folder.
        const bool reached = os::Folder::openFollowing(folder).has_value();
        named += "\r\n" + visibleName(folder) + " führt nach " +
                 (reached ? visibleName(realPathOf(folder)) : std::string("(nicht erreichbar)"));
    }
    return named;
}

bool confirmLinkedDataFolders(gui::Window* owner, const fw::OfficeFolders& office) {
    const std::string named = linkedDataFolders(office);
    if (named.empty()) return true;
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = std::string(backuptext::kRestoreQuestionTitle);
    question.text = std::string(kLinkedDataFolderQuestion);
    question.text.append("\r\n").append(named).append("\r\n\r\n");
    question.text.append(kLinkedDataFolderQuestionEnd);
    question.buttons = gui::BoxButtons::YesNo;
    question.defaultButton = gui::BoxAnswer::No;
    return gui::modalDriver().messageBox(owner, question) == gui::BoxAnswer::Yes;
}

}  // namespace schema::detail
