// Puts restored files into several folders all or nothing, moving the old files back on failure.
#include "main/schema/stagedrestore.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "framework/restore/journal.h"
#include "framework/restore/lines.h"
#include "framework/restore/undo.h"
#include "main/schema/backupfiles.h"
#include "main/schema/backupmessages.h"
#include "main/schema/backuppaths.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablereplace.h"
#include "platform/dbf/tablefiles.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace schema::detail {

namespace {

void removeFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

StagedRestore::StagedRestore(dbf::FileSystem& fs, fw::OfficeFolders office,
                             fw::RestoreJournal* journal)
    : fs_(fs), office_(std::move(office)), journal_(journal) {}

StagedRestore::~StagedRestore() {
    for (const Area& area : areas_) {
        removeFolder(area.staging);
        // A live file that could not be put back is only there: it stays for the user.
        if (!undoFailed_) removeFolder(area.setAside);
    }
}

std::string StagedRestore::stagingFolder(const std::string& targetFolder) {
    for (const Area& area : areas_)
        if (area.target == targetFolder) return area.staging;
    Area area{targetFolder, os::joinOnDisk(targetFolder, fw::kRestoreStagingFolder),
              os::joinOnDisk(targetFolder, fw::kRestoreSetAsideFolder)};
    // A run killed while it put its files in place is undone first; what else it left is no
    // backup of anything. A list there that fails its checks goes aside, and the restore says so.
    std::vector<fw::RefusedRestoreFile> refused;
    std::vector<fw::MovedRestoreFile> moved;
    const fw::RestoreUndo left = fw::undoRestoreThrough(fs_, targetFolder, &refused, &moved);
    // What that list took out of the folder lies where no restore empties it; the user is told.
    fw::tellMovedRestoreFiles(nullptr, moved);
    if (left == fw::RestoreUndo::Failed) return {};
    if (left == fw::RestoreUndo::Refused) {
        failure_ = fw::refusedRestoreText(refused);
        return {};
    }
    if (journal_ != nullptr) {
        try {
            journal_->area(targetFolder);
        } catch (const dbf::IoError&) {
            return {};
        }
    }
    removeFolder(area.staging);
    removeFolder(area.setAside);
    if (!makeFoldersOnDisk(area.staging) || !makeFoldersOnDisk(area.setAside)) return {};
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
            fs_.rename(it->to, it->from);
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

// The names in the staging folder (hidden ones and sub-folders left out), as they are on disk.
std::vector<std::string> stagedNames(const std::string& staging) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(staging, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name.front() != '.' && it->is_regular_file(ec)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string memoNameOf(const std::string& tableName) {
    return tableName.substr(0, tableName.size() - 4) + ".dbt";
}

// Keeps the file at live also under aside without taking it from its place: a second name of
// the same file where the file system offers it, else a copy.
void keepBeside(const std::string& live, const std::string& aside) {
    std::error_code error;
    std::filesystem::create_hard_link(live, aside, error);
    if (!error) return;
    std::filesystem::copy_file(live, aside, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error)
        throw dbf::IoError(error.value(), "copy", live, "copy " + live + ": " + error.message());
}

}  // namespace

bool StagedRestore::commit(const std::function<void()>& atCommitPoint) {
    struct Placement {
        const Area* area;
        std::string staged;
        std::string live;  // the live file's name when one exists, else the staged name
        bool replaces = false;
    };
    std::vector<Placement> placements;
    for (const Area& area : areas_) {
        for (const std::string& name : stagedNames(area.staging)) {
            const std::string live = fs_.resolve(os::joinOnDisk(area.target, name));
            placements.push_back(
                {&area, os::joinOnDisk(area.staging, name), live, fileOnDisk(live)});
        }
    }

    // The tables (each with the memo file of its name) are put in place as the table engine
    // replaces a table, all together under their gates: an opener meets the old table or the new
    // one, never a missing one, and a program killed half-way leaves each table old or new, its
    // work files removed at the table's next open. The live files they replace are kept beside
    // until all are in place.
    struct Table {
        std::unique_ptr<dbf::TableReplacement> replacement;
        std::string live;
        std::string liveMemo;
        std::string keptTable;  // "" when there was no live table (or memo)
        std::string keptMemo;
    };
    std::vector<Table> tables;
    std::vector<std::string> takenByTables;
    fw::RestoreUndoList undoList;
    auto fail = [&](const std::string& file, const dbf::IoError& error) {
        if (!undoFailed_ && undoList.written()) {
            try {
                undoList.remove(fs_);
            } catch (const dbf::IoError&) {
                // Its steps are done already: the next look at it changes nothing.
            }
        }
        failure_ = failureText(file, error) + "\r\n\r\n";
        if (undoFailed_) {
            failure_ +=
                "Nicht alle bisherigen Dateien konnten zurückgestellt werden; sie liegen im "
                "Ordner " +
                std::string(fw::kRestoreSetAsideFolder) + " des Datenverzeichnisses.";
        } else {
            failure_ += backuptext::kDataKeptText;
        }
        return false;
    };
    for (const Placement& p : placements) {
        if (!replacedAsTable(os::fileName(p.staged))) continue;
        Table t;
        t.live = p.live;
        // The change marker a missing table gets from its replacement is named before it is
        // made, as are the work files below.
        if (journal_ != nullptr && !p.replaces) {
            try {
                journal_->workFile(dbf::detail::companionPath(p.live, ".dbj"));
            } catch (const dbf::IoError& error) {
                return fail(p.live, error);
            }
        }
        t.replacement = std::make_unique<dbf::TableReplacement>(
            p.live, std::vector<std::string>{}, &fs_,
            dbf::ReplaceOptions{.anyTarget = true, .quiet = true});
        if (t.replacement->begin() != dbf::ReplaceResult::Replaced) {
            const int code = t.replacement->osCode() != 0 ? t.replacement->osCode() : EIO;
            return fail(p.live, dbf::IoError(code, "restore", p.live, t.replacement->reason()));
        }
        const std::string stagedMemo =
            fs_.resolve(os::joinOnDisk(p.area->staging, memoNameOf(os::fileName(p.staged))));
        t.liveMemo = fs_.resolve(os::joinOnDisk(p.area->target, memoNameOf(os::fileName(p.live))));
        try {
            if (journal_ != nullptr) {
                // Named before they are made: a kill before the undo list is written leaves
                // nothing beside the live table that the next start does not know of.
                const std::string work = t.replacement->tableWork();
                journal_->workFile(work);
                journal_->workFile(dbf::detail::companionPath(work, ".dbt"));
                journal_->workFile(dbf::detail::companionPath(work, ".dbj"));
            }
            fs_.rename(p.staged, t.replacement->tableWork());
            if (fileOnDisk(stagedMemo)) {
                fs_.rename(stagedMemo,
                           dbf::detail::companionPath(t.replacement->tableWork(), ".dbt"));
                takenByTables.push_back(stagedMemo);
            }
        } catch (const dbf::IoError& error) {
            return fail(p.live, error);
        }
        takenByTables.push_back(p.staged);
        tables.push_back(std::move(t));
    }

    std::vector<Move> done;
    std::string refused;  // the live name of the file that refused, and why
    std::unique_ptr<dbf::IoError> why;
    auto putOthersInPlace = [&] {
        try {
            for (Table& t : tables) {
                const std::string base = os::joinOnDisk(
                    os::joinOnDisk(os::parentFolder(t.live), fw::kRestoreSetAsideFolder),
                    os::fileName(t.live));
                if (fileOnDisk(t.live)) {
                    t.keptTable = base;
                    keepBeside(t.live, t.keptTable);
                }
                if (fileOnDisk(t.liveMemo)) {
                    t.keptMemo = base + ".dbt";
                    keepBeside(t.liveMemo, t.keptMemo);
                }
                const std::string work = t.replacement->tableWork();
                undoList.work(dbf::detail::companionPath(work, ".dbt"));
                undoList.work(work);
                if (t.keptTable.empty()) {
                    undoList.added(t.live, work);
                    undoList.work(dbf::detail::companionPath(t.live, ".dbj"));
                } else {
                    undoList.kept(t.keptTable, t.live);
                }
                if (t.keptMemo.empty()) {
                    undoList.added(t.liveMemo, dbf::detail::companionPath(work, ".dbt"));
                } else {
                    undoList.kept(t.keptMemo, t.liveMemo);
                }
            }
            for (const Placement& p : placements) {
                if (!p.replaces) continue;
                if (std::find(takenByTables.begin(), takenByTables.end(), p.staged) !=
                    takenByTables.end())
                    continue;
                // Kept beside, not moved away: the name never goes missing, a kill included.
                const std::string aside = os::joinOnDisk(p.area->setAside, os::fileName(p.live));
                refused = p.live;
                keepBeside(p.live, aside);
                done.push_back({p.live, aside});
            }
            for (const Placement& p : placements) {
                if (std::find(takenByTables.begin(), takenByTables.end(), p.staged) !=
                    takenByTables.end())
                    continue;
                if (p.replaces) {
                    undoList.kept(os::joinOnDisk(p.area->setAside, os::fileName(p.live)), p.live);
                } else {
                    undoList.added(p.live, p.staged);
                }
            }
            refused = areas_.front().setAside;
            undoList.write(fs_, undoTargets());
            for (const Placement& p : placements) {
                if (std::find(takenByTables.begin(), takenByTables.end(), p.staged) !=
                    takenByTables.end())
                    continue;
                refused = p.live;
                fs_.rename(p.staged, p.live);
                done.push_back({p.staged, p.live});
            }
            return true;
        } catch (const dbf::IoError& error) {
            why = std::make_unique<dbf::IoError>(error);
            undo(done);
            return false;
        }
    };
    // A table that could not be renamed: the ones before it get their kept files back.
    auto putTablesBack = [&](std::size_t inPlace) {
        for (std::size_t i = 0; i < inPlace; ++i) {
            const Table& t = tables[i];
            try {
                if (!t.keptTable.empty()) {
                    fs_.rename(t.keptTable, t.live);
                } else {
                    fs_.remove(t.live);
                }
                if (!t.keptMemo.empty()) {
                    fs_.rename(t.keptMemo, t.liveMemo);
                } else if (fileOnDisk(t.liveMemo)) {
                    fs_.remove(t.liveMemo);
                }
            } catch (const dbf::IoError&) {
                undoFailed_ = true;
            }
        }
        undo(done);
    };
    std::vector<dbf::TableReplacement*> group;
    group.reserve(tables.size());
    for (Table& t : tables) group.push_back(t.replacement.get());
    const dbf::GroupResult result = dbf::commitTogether(group, {putOthersInPlace, putTablesBack});
    if (result.result == dbf::ReplaceResult::Replaced) {
        try {
            if (atCommitPoint) atCommitPoint();
            undoList.remove(fs_);
            return true;
        } catch (const dbf::IoError& error) {
            // Left, the lists would undo the restore at the next start: it is undone now, the
            // program folder's last, so that a folder that could not be put back leaves that
            // list for the next start, which undoes the restore again.
            const std::vector<std::string> targets = undoTargets();
            for (std::size_t i = 1; i < targets.size(); ++i)
                if (fw::undoRestoreThrough(fs_, targets[i]) == fw::RestoreUndo::Failed)
                    undoFailed_ = true;
            if (!undoFailed_ &&
                fw::undoRestoreThrough(fs_, targets.front()) == fw::RestoreUndo::Failed)
                undoFailed_ = true;
            return fail(areas_.front().setAside, error);
        }
    }
    if (why) return fail(refused, *why);
    const int code = result.result == dbf::ReplaceResult::InUse ? EBUSY : EIO;
    return fail(result.table, dbf::IoError(code, "restore", result.table, result.reason));
}

std::string linkedDataFolders(const fw::OfficeFolders& office) {
    std::string named;
    for (const std::string& folder : office.dataFolders()) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(folder, error))) continue;
        const std::filesystem::path target = std::filesystem::canonical(folder, error);
        named += "\r\n" + visibleName(folder) + " führt nach " +
                 (error ? std::string("(nicht erreichbar)") : visibleName(target.string()));
    }
    return named;
}

bool confirmLinkedDataFolders(gui::Window* owner, const fw::OfficeFolders& office) {
    const std::string named = linkedDataFolders(office);
    if (named.empty()) return true;
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = std::string(backuptext::kRestoreQuestionTitle);
    question.text = std::string(kLinkedDataFolderQuestion) + "\r\n" + named + "\r\n\r\n" +
                    std::string(kLinkedDataFolderQuestionEnd);
    question.buttons = gui::BoxButtons::YesNo;
    question.defaultButton = gui::BoxAnswer::No;
    return gui::modalDriver().messageBox(owner, question) == gui::BoxAnswer::Yes;
}

}  // namespace schema::detail
