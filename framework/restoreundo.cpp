// The undo list of a restore, and the undo of a restore killed half-way, at either program's start.
#include "framework/restoreundo.h"

#include <filesystem>
#include <functional>

#include "framework/restoremarkers.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"

namespace fw {

namespace {

// One line per step, tab-separated:
//   W <work file>        removed (what the table replacements left beside a table)
//   K <kept> <live>      the kept live file renamed back over the live name
//   N <live>             removed (a file the restore added)
//   M <undo list>        this list and its copies in the other folders, removed last
constexpr const char* kRestoreUndoListName = "restore.undo";

void removeRestoreFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

std::vector<std::string> detail::tabFields(const std::string& line) {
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

void RestoreUndoList::work(const std::string& path) {
    text_ += "W\t" + path + "\n";
}

void RestoreUndoList::kept(const std::string& kept, const std::string& live) {
    text_ += "K\t" + kept + "\t" + live + "\n";
}

void RestoreUndoList::added(const std::string& live) {
    text_ += "N\t" + live + "\n";
}

void RestoreUndoList::write(dbf::FileSystem& fs, const std::vector<std::string>& setAsideFolders) {
    std::string text = text_;
    for (const std::string& folder : setAsideFolders) {
        paths_.push_back(os::joinPath(folder, kRestoreUndoListName));
        text += "M\t" + paths_.back() + "\n";
    }
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        auto file = fs.open(paths_[i], dbf::OpenMode::Create);
        file->writeAt(0, text.data(), text.size());
        file->sync();
        fs.syncFolder(setAsideFolders[i]);
    }
}

void RestoreUndoList::remove(dbf::FileSystem& fs) {
    for (const std::string& path : paths_) {
        fs.remove(path);
        fs.syncFolder(os::parentFolder(path));
    }
    paths_.clear();
}

bool undoInterruptedRestore(dbf::FileSystem& fs, const std::string& folder) {
    return undoRestoreThrough(fs, folder) != RestoreUndo::Failed;
}

RestoreUndo undoRestoreThrough(dbf::FileSystem& fs, const std::string& folder) {
    const std::string list =
        os::joinPath(os::joinPath(folder, kRestoreSetAsideFolder), kRestoreUndoListName);
    if (!fs.exists(list)) return RestoreUndo::None;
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
        if (end == std::string::npos) return RestoreUndo::None;
        steps.push_back(detail::tabFields(text.substr(from, end - from)));
        from = end + 1;
    }
    std::vector<std::string> lists;
    for (const auto& step : steps)
        if (step.size() == 2 && step[0] == "M") lists.push_back(step[1]);
    // The first copy gone: the restore had reached its commit point, its files stay.
    const bool committed = !lists.empty() && !fs.exists(lists.front());

    std::vector<std::string> folders;
    bool all = true;
    auto attempt = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const dbf::IoError&) {
            all = false;
        }
    };
    if (!committed) {
        // Work files first, a table's memo file before the table's own (as the table engine
        // removes them), so that no opener takes a new memo file for the table put back.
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
    }
    for (const std::string& changed : folders) attempt([&] { fs.syncFolder(changed); });
    // A file that could not be put back keeps the list for the next try.
    if (!all) return RestoreUndo::Failed;
    if (!committed) settleRestoreMarkers(fs, folder);
    for (const std::string& copy : lists) {
        const std::string aside = os::parentFolder(copy);
        attempt([&] {
            if (fs.exists(copy)) fs.remove(copy);
        });
        removeRestoreFolder(aside);
        removeRestoreFolder(os::joinPath(os::parentFolder(aside), kRestoreStagingFolder));
    }
    if (!all) return RestoreUndo::Failed;
    return committed ? RestoreUndo::Finished : RestoreUndo::Undone;
}

void tellRestoreNotUndone() {
    gui::errorBox(nullptr, "Rücksicherung", kRestoreNotUndoneText);
}

}  // namespace fw
