// Puts restored files into several folders all or nothing, moving the old files back on failure.
#include "main/schema/stagedrestore.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

#include "main/schema/backupfiles.h"
#include "main/schema/backupmessages.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablereplace.h"
#include "platform/dbf/tablefiles.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace schema::detail {

namespace {

constexpr const char* kStaging = ".tarvik-restore";
constexpr const char* kSetAside = ".tarvik-restore-old";

void removeFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

StagedRestore::StagedRestore(dbf::FileSystem& fs) : fs_(fs) {}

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
    Area area{targetFolder, os::joinPath(targetFolder, kStaging),
              os::joinPath(targetFolder, kSetAside)};
    // A run killed while it put its files in place is undone first; what else it left is no
    // backup of anything.
    if (!undoInterruptedRestore(fs_, targetFolder)) return {};
    removeFolder(area.staging);
    removeFolder(area.setAside);
    if (!os::makeFolder(area.staging) || !os::makeFolder(area.setAside)) return {};
    areas_.push_back(area);
    return area.staging;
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

constexpr const char* kUndoList = "restore.undo";

// The steps that make the live folders what they were before a restore, written before the
// restore's first rename and removed after its last: a restore killed in between is undone by
// the next one that looks (undoInterruptedRestore). One line per step, tab-separated:
//   W <work file>        removed (what the table replacements left beside a table)
//   K <kept> <live>      the kept live file renamed back over the live name
//   N <live>             removed (a file the restore added)
//   M <undo list>        this list and its copies in the other folders, removed last
class UndoList {
public:
    void work(const std::string& path) { text_ += "W\t" + path + "\n"; }
    void kept(const std::string& kept, const std::string& live) {
        text_ += "K\t" + kept + "\t" + live + "\n";
    }
    void added(const std::string& live) { text_ += "N\t" + live + "\n"; }

    // A synced copy in each set-aside folder: whichever folder the next program looks into
    // finds it.
    void write(dbf::FileSystem& fs, const std::vector<std::string>& setAsideFolders) {
        std::string text = text_;
        for (const std::string& folder : setAsideFolders) {
            paths_.push_back(os::joinPath(folder, kUndoList));
            text += "M\t" + paths_.back() + "\n";
        }
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            auto file = fs.open(paths_[i], dbf::OpenMode::Create);
            file->writeAt(0, text.data(), text.size());
            file->sync();
            fs.syncFolder(setAsideFolders[i]);
        }
    }
    // The restore is complete (or undone): removing the list is its commit point.
    void remove(dbf::FileSystem& fs) {
        for (const std::string& path : paths_) {
            fs.remove(path);
            fs.syncFolder(os::parentFolder(path));
        }
        paths_.clear();
    }
    bool written() const { return !paths_.empty(); }

private:
    std::string text_;
    std::vector<std::string> paths_;
};

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        parts.push_back(
            line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) return parts;
        from = tab + 1;
    }
}

}  // namespace

bool undoInterruptedRestore(dbf::FileSystem& fs, const std::string& folder) {
    const std::string list = os::joinPath(os::joinPath(folder, kSetAside), kUndoList);
    if (!fs.exists(list)) return true;
    std::string text;
    {
        auto file = fs.open(list, dbf::OpenMode::ReadOnly);
        text.resize(file->size());
        text.resize(file->readAt(0, text.data(), text.size()));
    }
    std::vector<std::vector<std::string>> steps;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        // A list cut short was never complete: nothing was renamed after it.
        if (end == std::string::npos) return true;
        steps.push_back(splitTabs(text.substr(from, end - from)));
        from = end + 1;
    }
    std::vector<std::string> folders;
    bool all = true;
    auto attempt = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const dbf::IoError&) {
            all = false;
        }
    };
    // Work files first, a table's memo file before the table's own (as the table engine removes
    // them), so that no opener takes a new memo file for the table put back.
    for (const auto& step : steps) {
        if (step.size() == 2 && step[0] == "W")
            attempt([&] {
                if (fs.exists(step[1])) fs.remove(step[1]);
            });
    }
    for (const auto& step : steps) {
        if (step.size() == 3 && step[0] == "K") {
            attempt([&] {
                if (fs.exists(step[1])) fs.rename(step[1], step[2]);
            });
            folders.push_back(os::parentFolder(step[2]));
        } else if (step.size() == 2 && step[0] == "N") {
            attempt([&] {
                if (fs.exists(step[1])) fs.remove(step[1]);
            });
            folders.push_back(os::parentFolder(step[1]));
        }
    }
    for (const std::string& changed : folders) attempt([&] { fs.syncFolder(changed); });
    // A file that could not be put back keeps the list for the next try.
    if (!all) return false;
    for (const auto& step : steps) {
        if (step.size() != 2 || step[0] != "M") continue;
        const std::string aside = os::parentFolder(step[1]);
        attempt([&] {
            if (fs.exists(step[1])) fs.remove(step[1]);
        });
        removeFolder(aside);
        removeFolder(os::joinPath(os::parentFolder(aside), kStaging));
    }
    return all;
}

bool StagedRestore::commit() {
    struct Placement {
        const Area* area;
        std::string staged;
        std::string live;  // the live file's name when one exists, else the staged name
        bool replaces = false;
    };
    std::vector<Placement> placements;
    for (const Area& area : areas_) {
        for (const std::string& name : os::listFiles(area.staging, "*")) {
            const std::string live = fs_.resolve(os::joinPath(area.target, name));
            placements.push_back(
                {&area, os::joinPath(area.staging, name), live, os::fileExists(live)});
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
    UndoList undoList;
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
                std::string(kSetAside) + " des Datenverzeichnisses.";
        } else {
            failure_ += backuptext::kDataKeptText;
        }
        return false;
    };
    for (const Placement& p : placements) {
        if (!isTableName(os::fileName(p.staged))) continue;
        Table t;
        t.live = p.live;
        t.replacement = std::make_unique<dbf::TableReplacement>(
            p.live, std::vector<std::string>{}, &fs_,
            dbf::ReplaceOptions{.anyTarget = true, .quiet = true});
        if (t.replacement->begin() != dbf::ReplaceResult::Replaced) {
            const int code = t.replacement->osCode() != 0 ? t.replacement->osCode() : EIO;
            return fail(p.live, dbf::IoError(code, "restore", p.live, t.replacement->reason()));
        }
        const std::string stagedMemo =
            fs_.resolve(os::joinPath(p.area->staging, memoNameOf(os::fileName(p.staged))));
        t.liveMemo = fs_.resolve(os::joinPath(p.area->target, memoNameOf(os::fileName(p.live))));
        try {
            fs_.rename(p.staged, t.replacement->tableWork());
            if (os::fileExists(stagedMemo)) {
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
                const std::string base = os::joinPath(
                    os::parentFolder(t.live), os::joinPath(kSetAside, os::fileName(t.live)));
                if (os::fileExists(t.live)) {
                    t.keptTable = base;
                    keepBeside(t.live, t.keptTable);
                }
                if (os::fileExists(t.liveMemo)) {
                    t.keptMemo = base + ".dbt";
                    keepBeside(t.liveMemo, t.keptMemo);
                }
                const std::string work = t.replacement->tableWork();
                undoList.work(dbf::detail::companionPath(work, ".dbt"));
                undoList.work(work);
                if (t.keptTable.empty()) {
                    undoList.added(t.live);
                    undoList.work(dbf::detail::companionPath(t.live, ".dbj"));
                } else {
                    undoList.kept(t.keptTable, t.live);
                }
                if (t.keptMemo.empty()) {
                    undoList.added(t.liveMemo);
                } else {
                    undoList.kept(t.keptMemo, t.liveMemo);
                }
            }
            for (const Placement& p : placements) {
                if (!p.replaces || isTableName(os::fileName(p.staged))) continue;
                if (std::find(takenByTables.begin(), takenByTables.end(), p.staged) !=
                    takenByTables.end())
                    continue;
                // Kept beside, not moved away: the name never goes missing, a kill included.
                const std::string aside = os::joinPath(p.area->setAside, os::fileName(p.live));
                refused = p.live;
                keepBeside(p.live, aside);
                done.push_back({p.live, aside});
            }
            for (const Placement& p : placements) {
                if (std::find(takenByTables.begin(), takenByTables.end(), p.staged) !=
                    takenByTables.end())
                    continue;
                if (p.replaces) {
                    undoList.kept(os::joinPath(p.area->setAside, os::fileName(p.live)), p.live);
                } else {
                    undoList.added(p.live);
                }
            }
            std::vector<std::string> setAsideFolders;
            for (const Area& area : areas_) setAsideFolders.push_back(area.setAside);
            refused = setAsideFolders.front();
            undoList.write(fs_, setAsideFolders);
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
                } else if (os::fileExists(t.liveMemo)) {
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
            undoList.remove(fs_);
            return true;
        } catch (const dbf::IoError& error) {
            // Left, the list would undo the restore at the next start: it is undone now.
            if (!undoInterruptedRestore(fs_, areas_.front().target)) undoFailed_ = true;
            return fail(areas_.front().setAside, error);
        }
    }
    if (why) return fail(refused, *why);
    const int code = result.result == dbf::ReplaceResult::InUse ? EBUSY : EIO;
    return fail(result.table, dbf::IoError(code, "restore", result.table, result.reason));
}

}  // namespace schema::detail
