// Puts restored files into several folders all or nothing, moving the old files back on failure.
#include "main/schema/stagedrestore.h"

#include <filesystem>

#include "main/schema/backupfiles.h"
#include "main/schema/backupmessages.h"
#include "platform/dbf/fileio.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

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
    // Leftovers of a run that was killed half-way are no backup of anything.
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

    std::vector<Move> done;
    try {
        for (const Placement& p : placements) {
            if (!p.replaces) continue;
            const std::string aside = os::joinPath(p.area->setAside, os::fileName(p.live));
            fs_.rename(p.live, aside);
            done.push_back({p.live, aside});
        }
        for (const Placement& p : placements) {
            fs_.rename(p.staged, p.live);
            done.push_back({p.staged, p.live});
        }
    } catch (const dbf::IoError& error) {
        undo(done);
        // The file that refused is named by the live name it has or was to take.
        std::string file = error.path();
        for (const Placement& p : placements)
            if (error.path() == p.staged) file = p.live;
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
    }
    return true;
}

}  // namespace schema::detail
