// The journal of a restore, and how a later start finishes what a restore that died left.
#include "framework/restorejournal.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "framework/restorecheck.h"
#include "framework/restorelines.h"
#include "framework/restorelog.h"
#include "framework/restoremarkers.h"
#include "framework/restoreundo.h"
#include "platform/dbf/fileio.h"
#include "platform/os/diskpath.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"

namespace fw {

namespace {

// The byte of the journal its holder locks for as long as it works on the restore.
constexpr std::uint64_t kJournalLockOffset = 0;

void removeJournalFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

bool journalEntryExists(const std::string& path) {
    return restoreFileInode(path).has_value();
}

}  // namespace

std::unique_ptr<RestoreJournal> RestoreJournal::take(dbf::FileSystem& fs,
                                                     const TableFolders& office, bool create,
                                                     bool* busy) {
    if (busy != nullptr) *busy = false;
    RestoreCheck check(office);
    const std::string path = check.program() + "/" + kRestoreJournalName;
    struct stat info {};
    const bool there = ::lstat(path.c_str(), &info) == 0;
    if (!create && !there) return nullptr;
    if (there && !S_ISREG(info.st_mode)) {
        // Never opened: a link would lead the journal's writes elsewhere.
        std::unique_ptr<RestoreJournal> journal(new RestoreJournal(fs, office, path, nullptr));
        journal->refusal_ = check.fileRefusal(path);
        return journal;
    }
    try {
        std::unique_ptr<dbf::File> file =
            fs.open(path, create ? dbf::OpenMode::OpenOrCreate : dbf::OpenMode::ReadWrite);
        if (!file->tryLock(kJournalLockOffset, 1, true)) {
            if (busy != nullptr) *busy = true;
            return nullptr;
        }
        if (!there) fs.syncFolder(check.program());
        std::unique_ptr<RestoreJournal> journal(
            new RestoreJournal(fs, office, path, std::move(file)));
        journal->read(check);
        return journal;
    } catch (const dbf::IoError&) {
        return nullptr;
    }
}

RestoreJournal::RestoreJournal(dbf::FileSystem& fs, const TableFolders& office, std::string path,
                               std::unique_ptr<dbf::File> file)
    : fs_(fs),
      office_(office),
      program_(RestoreCheck(office).program()),
      path_(std::move(path)),
      file_(std::move(file)) {}

RestoreJournal::~RestoreJournal() = default;

void RestoreJournal::read(RestoreCheck& check) {
    refusal_ = check.fileRefusal(path_);
    if (!refusal_.empty()) return;
    const std::optional<std::string> text = restorelines::readAtMost(*file_, check.bound());
    if (!text) {
        refusal_ = "Sie ist größer, als eine Datenwiederherstellung dieser Daten sie schreibt.";
        return;
    }
    const restorelines::StoredLines stored = restorelines::parse(*text);
    // What follows a cut line was never written either.
    end_ = stored.end;
    if (stored.lines.empty()) return;
    if (!stored.refusal.empty()) {
        refusal_ = stored.refusal + ".";
        return;
    }
    refusal_ =
        check.headerRefusal(stored.lines.front().fields, restorelines::kJournalKind, program_);
    for (std::size_t i = 1; refusal_.empty() && i < stored.lines.size(); ++i)
        readLine(check, stored.lines[i].fields, stored.lines[i].number);
    if (!planned_) indexes_.clear();
}

void RestoreJournal::readLine(RestoreCheck& check, const std::vector<std::string>& fields,
                              std::size_t number) {
    const auto path = [this](const std::string& text) {
        return restorelines::resolvedPath(program_, text);
    };
    const std::string kind = fields.empty() ? std::string() : fields[0];
    std::string why;
    if (kind == "A" && fields.size() == 2) {
        why = check.folderPath(path(fields[1]));
        if (why.empty()) areas_.push_back(path(fields[1]));
    } else if (kind == "W" && fields.size() == 2) {
        const std::string work = path(fields[1]);
        why = check.workFile(work);
        if (why.empty())
            workFiles_.push_back({work, !isTableReplacementWorkName(os::fileName(work))});
    } else if (kind == "I" && fields.size() == 4) {
        RestoreCheck::IndexAnswer answer =
            check.declaredIndex(path(fields[1]), path(fields[2]), fields[3]);
        why = answer.refusal;
        if (answer.index) indexes_.push_back(std::move(*answer.index));
    } else if (kind == "P" && fields.size() == 1) {
        planned_ = true;
    } else if (kind == "D" && fields.size() == 1) {
        done_ = true;
    } else {
        why = "ist keine Zeile der Datenwiederherstellung";
    }
    if (!why.empty()) refusal_ = "Zeile " + std::to_string(number) + " " + why + ".";
}

bool RestoreJournal::leftOver() const {
    return end_ > 0 || !refusal_.empty();
}

// What a restore that died left, found through the journal (when there is one) and the data
// folders: checked whole, then refused whole or finished.
class LeftRestore {
public:
    LeftRestore(dbf::FileSystem& fs, const TableFolders& office, RestoreJournal* journal)
        : fs_(fs), check_(office), journal_(journal) {}

    RestoreJournal::LeftOver finish(gui::Window* owner) {
        const bool journalRefused = journal_ != nullptr && !journal_->refusal_.empty();
        const bool journalLeft =
            journal_ != nullptr && !journalRefused && !journal_->done_ && journal_->end_ > 0;
        std::vector<std::string> folders;
        if (journalLeft) folders = journal_->areas_;
        for (const std::string& folder : check_.dataFolders()) folders.push_back(folder);
        for (const std::string& folder : folders) {
            bool seen = false;
            for (const FoundUndoList& list : lists_) seen = seen || list.folder == folder;
            if (seen) continue;
            if (std::optional<FoundUndoList> list = findUndoList(fs_, check_, folder))
                lists_.push_back(std::move(*list));
        }
        if (refuseAll(owner, journalRefused || journalLeft))
            return RestoreJournal::LeftOver::Refused;

        if (!journalLeft) {
            bool all = true;
            for (const FoundUndoList& list : lists_)
                all = undo(list.folder) != RestoreUndo::Failed && all;
            return all ? RestoreJournal::LeftOver::Finished : RestoreJournal::LeftOver::NotUndone;
        }
        const RestoreJournal& journal = *journal_;
        // The program folder is the first folder a restore works in, and the first copy of its
        // undo list tells whether it reached its commit point.
        const RestoreUndo first =
            journal.areas_.empty() ? RestoreUndo::None : undo(journal.areas_.front());
        if (first == RestoreUndo::Failed) return RestoreJournal::LeftOver::NotUndone;
        for (const std::string& area : journal.areas_)
            if (undo(area) == RestoreUndo::Failed) return RestoreJournal::LeftOver::NotUndone;
        // The plan is written just before the commit point: with it, and without an undo list
        // that was still waiting for that point, the restored files are the live ones.
        const bool committed = journal.planned_ && first != RestoreUndo::Undone;
        if (!committed) removeWorkFiles(journal);
        for (const std::string& area : journal.areas_) {
            removeJournalFolder(os::joinOnDisk(area, kRestoreStagingFolder));
            removeJournalFolder(os::joinOnDisk(area, kRestoreSetAsideFolder));
        }
        // A list of a data folder the journal did not name.
        for (const std::string& folder : check_.dataFolders())
            if (undo(folder) == RestoreUndo::Failed) return RestoreJournal::LeftOver::NotUndone;
        std::vector<std::string> failed;
        if (committed && !journal.indexes_.empty()) {
            rebuildRestoredIndexes(fs_, journal.indexes_, owner, kFinishRestoreCaption, &failed);
            if (!failed.empty())
                gui::messageBox(owner, gui::BoxKind::Warning, std::string(kRestoreIndexCaption),
                                restoreIndexesFailedText(failed));
        }
        noteLeftRestoreInLog(fs_, check_.program(),
                             !committed       ? kRestoreLogUndoneAtStart
                             : failed.empty() ? kRestoreLogFinishedAtStart
                                              : kRestoreLogIndexesFailedAtStart);
        return RestoreJournal::LeftOver::Finished;
    }

private:
    // When any file of the restore failed its checks, none is acted on: each goes aside and the
    // user is told once. True then.
    bool refuseAll(gui::Window* owner, bool journalOfTheRestore) {
        std::vector<RefusedRestoreFile> refused;
        if (journal_ != nullptr && !journal_->refusal_.empty())
            refused.push_back({journal_->path_, journal_->refusal_, {}});
        for (const FoundUndoList& list : lists_)
            if (!list.refusal.empty()) refused.push_back({list.path, list.refusal, {}});
        if (refused.empty()) return false;
        if (journalOfTheRestore && journal_->refusal_.empty())
            refused.push_back({journal_->path_, {}, {}});
        for (const FoundUndoList& list : lists_)
            if (list.refusal.empty()) refused.push_back({list.path, {}, {}});
        for (RefusedRestoreFile& file : refused) {
            if (journal_ != nullptr && file.path == journal_->path_) {
                file.setAsideAs = setAsideRestoreFile(
                    file.path, os::joinOnDisk(os::parentFolder(file.path), kIgnoredJournalName));
                journal_->setAside_ = true;
            }
            for (const FoundUndoList& list : lists_)
                if (list.path == file.path) file.setAsideAs = setAsideUndoList(list);
        }
        tellRefusedRestoreFiles(owner, refused);
        if (journalOfTheRestore)
            noteLeftRestoreInLog(fs_, check_.program(), kRestoreLogNotFinished);
        return true;
    }

    // The list of the folder, carried out while it is still there (an earlier one removes the
    // copies it names).
    RestoreUndo undo(const std::string& folder) {
        for (const FoundUndoList& list : lists_) {
            if (list.folder != folder) continue;
            if (!journalEntryExists(list.path)) return RestoreUndo::None;
            return carryOutUndoList(fs_, list);
        }
        return RestoreUndo::None;
    }

    // What the restore made beside the live tables before it wrote its undo list.
    void removeWorkFiles(const RestoreJournal& journal) {
        for (const bool markers : {false, true}) {
            for (const RestoreJournal::WorkFile& work : journal.workFiles_) {
                if (work.marker != markers || !journalEntryExists(work.path)) continue;
                if (work.marker && !tableOfMarkerMissing(work.path)) continue;
                try {
                    fs_.remove(work.path);
                } catch (const dbf::IoError&) {
                    // A work file held open elsewhere is the table engine's to remove at its
                    // next open.
                }
            }
        }
        for (const std::string& area : journal.areas_) settleRestoreMarkers(fs_, area);
    }

    dbf::FileSystem& fs_;
    RestoreCheck check_;
    RestoreJournal* journal_;
    std::vector<FoundUndoList> lists_;
};

RestoreJournal::LeftOver RestoreJournal::finishLeftOver(gui::Window* owner) {
    return LeftRestore(fs_, office_, this).finish(owner);
}

void RestoreJournal::append(const std::string& line) {
    file_->writeAt(end_, line.data(), line.size());
    file_->sync();
    end_ += line.size();
}

std::string RestoreJournal::stored(const std::string& path) const {
    return restorelines::storedPath(program_, program_, path);
}

void RestoreJournal::begin() {
    if (setAside_ || !file_) {
        // The journal that stood here went aside: a new one in its place, held as it was; never
        // through a link or into a folder that could not be set aside.
        struct stat info {};
        if (::lstat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            throw dbf::IoError(EEXIST, "open", path_, "open " + path_ + ": no plain file");
        std::unique_ptr<dbf::File> file = fs_.open(path_, dbf::OpenMode::OpenOrCreate);
        if (!file->tryLock(kJournalLockOffset, 1, true))
            throw dbf::IoError(EBUSY, "lock", path_, "lock " + path_ + ": in use");
        file_ = std::move(file);
        setAside_ = false;
        refusal_.clear();
    }
    file_->truncate(0);
    file_->sync();
    end_ = 0;
    areas_.clear();
    workFiles_.clear();
    indexes_.clear();
    planned_ = false;
    done_ = false;
    append(restorelines::header(restorelines::kJournalKind, program_));
}

void RestoreJournal::area(const std::string& folder) {
    append(restorelines::line('A', {stored(folder)}));
    areas_.push_back(restorelines::normalPath(folder));
}

void RestoreJournal::workFile(const std::string& path) {
    append(restorelines::line('W', {stored(path)}));
    workFiles_.push_back({restorelines::normalPath(path), false});
}

void RestoreJournal::plan(const std::vector<RestoredIndex>& indexes) {
    std::string text;
    for (const RestoredIndex& index : indexes)
        text += restorelines::line('I', {stored(index.table), stored(index.index), index.key});
    append(text + restorelines::line('P'));
    indexes_ = indexes;
    planned_ = true;
}

void RestoreJournal::finished() {
    if (setAside_ || !file_) {
        file_.reset();
        return;
    }
    try {
        if (!done_) append(restorelines::line('D'));
        done_ = true;
    } catch (const dbf::IoError&) {
        // A full disk: the removal below is what counts.
    }
    file_.reset();
    try {
        fs_.remove(path_);
        fs_.syncFolder(os::parentFolder(path_));
    } catch (const dbf::IoError&) {
        // Marked done, or left for the next look, which finds nothing more to do than what is
        // done already.
    }
}

bool finishInterruptedRestoreAtStart(const TableFolders& office) {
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

std::string restoreIndexesFailedText(const std::vector<std::string>& failed) {
    std::string text =
        "Die abgebrochene Datenwiederherstellung wurde abgeschlossen, doch diese Indizes konnten "
        "nicht neu aufgebaut werden:\r\n";
    for (const std::string& line : failed) text += "\r\n" + line;
    return text +
           "\r\n\r\nBitte bauen Sie die Indizes mit der Reorganisation neu auf, bevor mit diesen "
           "Tabellen gearbeitet wird.";
}

}  // namespace fw
