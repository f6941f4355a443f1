// The journal of a restore, and how a later start finishes what a restore that died left.
#include "framework/restorejournal.h"

#include <filesystem>

#include "framework/restoremarkers.h"
#include "framework/restoreundo.h"
#include "platform/dbf/fileio.h"
#include "platform/os/paths.h"

namespace fw {

namespace {

// The byte of the journal its holder locks for as long as it works on the restore.
constexpr std::uint64_t kJournalLockOffset = 0;

void removeJournalFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

std::unique_ptr<RestoreJournal> RestoreJournal::take(dbf::FileSystem& fs,
                                                     const std::string& programFolder, bool create,
                                                     bool* busy) {
    if (busy != nullptr) *busy = false;
    const std::string path = os::joinPath(programFolder, kRestoreJournalName);
    try {
        if (!create && !fs.exists(path)) return nullptr;
        const bool made = create && !fs.exists(path);
        std::unique_ptr<dbf::File> file =
            fs.open(path, create ? dbf::OpenMode::OpenOrCreate : dbf::OpenMode::ReadWrite);
        if (!file->tryLock(kJournalLockOffset, 1, true)) {
            if (busy != nullptr) *busy = true;
            return nullptr;
        }
        if (made) fs.syncFolder(programFolder);
        std::unique_ptr<RestoreJournal> journal(new RestoreJournal(fs, path, std::move(file)));
        journal->read();
        return journal;
    } catch (const dbf::IoError&) {
        return nullptr;
    }
}

RestoreJournal::RestoreJournal(dbf::FileSystem& fs, std::string path,
                               std::unique_ptr<dbf::File> file)
    : fs_(fs), path_(std::move(path)), file_(std::move(file)) {}

RestoreJournal::~RestoreJournal() = default;

void RestoreJournal::read() {
    std::string text(file_->size(), '\0');
    text.resize(file_->readAt(0, text.data(), text.size()));
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        if (end == std::string::npos) break;  // cut by the kill: never written
        const std::vector<std::string> entry = detail::tabFields(text.substr(from, end - from));
        from = end + 1;
        if (entry[0] == "A" && entry.size() == 2) {
            areas_.push_back(entry[1]);
        } else if (entry[0] == "W" && entry.size() == 2) {
            workFiles_.push_back(entry[1]);
        } else if (entry[0] == "I" && entry.size() == 4) {
            indexes_.push_back({entry[1], entry[2], entry[3]});
        } else if (entry[0] == "P") {
            planned_ = true;
        } else if (entry[0] == "D") {
            done_ = true;
        }
    }
    // What follows a cut line was never written either.
    end_ = from;
    if (!planned_) indexes_.clear();
}

bool RestoreJournal::leftOver() const {
    return end_ > 0;
}

RestoreJournal::LeftOver RestoreJournal::finishLeftOver(gui::Window* owner) {
    if (done_ || end_ == 0) return LeftOver::Finished;
    // The program folder is the first folder a restore works in, and the first copy of its
    // undo list tells whether it reached its commit point.
    const RestoreUndo first =
        areas_.empty() ? RestoreUndo::None : undoRestoreThrough(fs_, areas_.front());
    if (first == RestoreUndo::Failed) return LeftOver::NotUndone;
    for (const std::string& area : areas_)
        if (undoRestoreThrough(fs_, area) == RestoreUndo::Failed) return LeftOver::NotUndone;
    // The plan is written just before the commit point: with it, and without an undo list that
    // was still waiting for that point, the restored files are the live ones.
    const bool committed = planned_ && first != RestoreUndo::Undone;
    if (!committed) {
        for (const std::string& work : workFiles_) {
            try {
                if (fs_.exists(work)) fs_.remove(work);
            } catch (const dbf::IoError&) {
                // A work file held open elsewhere is the table engine's to remove at its next
                // open.
            }
        }
        for (const std::string& area : areas_) settleRestoreMarkers(fs_, area);
    }
    for (const std::string& area : areas_) {
        removeJournalFolder(os::joinPath(area, kRestoreStagingFolder));
        removeJournalFolder(os::joinPath(area, kRestoreSetAsideFolder));
    }
    if (committed && !indexes_.empty() &&
        !rebuildRestoredIndexes(fs_, indexes_, owner, kFinishRestoreCaption))
        return LeftOver::IndexesLeft;
    return LeftOver::Finished;
}

void RestoreJournal::append(const std::string& line) {
    file_->writeAt(end_, line.data(), line.size());
    file_->sync();
    end_ += line.size();
}

void RestoreJournal::begin() {
    file_->truncate(0);
    file_->sync();
    end_ = 0;
    areas_.clear();
    workFiles_.clear();
    indexes_.clear();
    planned_ = false;
    done_ = false;
}

void RestoreJournal::area(const std::string& folder) {
    append("A\t" + folder + "\n");
    areas_.push_back(folder);
}

void RestoreJournal::workFile(const std::string& path) {
    append("W\t" + path + "\n");
    workFiles_.push_back(path);
}

void RestoreJournal::plan(const std::vector<RestoredIndex>& indexes) {
    std::string text;
    for (const RestoredIndex& index : indexes)
        text += "I\t" + index.table + "\t" + index.index + "\t" + index.key + "\n";
    append(text + "P\n");
    indexes_ = indexes;
    planned_ = true;
}

void RestoreJournal::finished() {
    try {
        if (!done_) append("D\n");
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

bool finishInterruptedRestoreAtStart(const std::vector<std::string>& folders) {
    dbf::FileSystem& fs = dbf::realFileSystem();
    bool ok = true;
    if (!folders.empty()) {
        bool busy = false;
        if (std::unique_ptr<RestoreJournal> journal =
                RestoreJournal::take(fs, folders.front(), false, &busy)) {
            const RestoreJournal::LeftOver left = journal->finishLeftOver(nullptr);
            ok = left != RestoreJournal::LeftOver::NotUndone;
            if (left == RestoreJournal::LeftOver::Finished) journal->finished();
        } else if (busy) {
            // Another workstation restores the data right now: its files are not ours to touch.
            return true;
        }
    }
    // A restore that wrote no journal (or a copy of its undo list left elsewhere).
    for (const std::string& folder : folders)
        if (!undoInterruptedRestore(fs, folder)) ok = false;
    if (!ok) tellRestoreNotUndone();
    return ok;
}

}  // namespace fw
