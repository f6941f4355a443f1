#pragma once
// A weekday's backup replaced whole: the new backup is written into a hidden work folder beside
// the weekday folder and takes its place only when complete, so that a backup that fails leaves
// the weekday's previous backup as it was.
//
//   <backup folder>/.tarvik-backup.lock     held by the run that backs up into (or restores from)
//                                           the folder: two workstations never write one
//                                           weekday's work folder at once
//   <backup folder>/.1Montag.neu/           the new backup while it is written
//   <backup folder>/.1Montag.alt/           the previous one during the swap
//
// The swap: every folder of the work folder synced ──▶ the weekday folder renamed to ".alt"
// ──▶ the work folder renamed to the weekday folder ──▶ ".alt" removed. A run killed between
// leaves one of three states, which the next backup or restore settles before anything else
// (settleWeekdayFolders): ".neu" alone (killed while writing: it goes), ".alt" without the
// weekday folder (killed between the renames: the previous backup is put back, ".neu" goes),
// ".alt" beside the new weekday folder (killed before the clean-up: ".alt" goes). Nothing that
// lies in a data folder is ever removed on the way (backupfiles.h, removeTree).

#include <memory>
#include <string>
#include <vector>

namespace dbf {
class File;
class FileSystem;
}  // namespace dbf

namespace schema::detail {

inline constexpr const char* kBackupLockName = ".tarvik-backup.lock";

// The work folder of a weekday folder's next backup, and where its previous backup waits during
// the swap: hidden folders beside it ("<backup>/.1Montag.neu", "<backup>/.1Montag.alt").
std::string newWeekdayFolder(const std::string& weekday);
std::string oldWeekdayFolder(const std::string& weekday);

// The lock of a backup folder, held while it lives.
class BackupFolderLock {
public:
    enum class State {
        Held,         // this run has it
        Busy,         // another run (another workstation) has it now
        Unavailable,  // the folder takes no lock file (read-only): nobody can write there either
    };
    BackupFolderLock(dbf::FileSystem& fs, const std::string& backupFolder);
    ~BackupFolderLock();
    BackupFolderLock(const BackupFolderLock&) = delete;
    BackupFolderLock& operator=(const BackupFolderLock&) = delete;
    State state() const { return state_; }

private:
    std::unique_ptr<dbf::File> file_;
    State state_ = State::Unavailable;
};

// Makes the seven weekday folders with their "Prov" sub-folders in the backup folder (stored or
// native form), which the clerk chose or confirmed: through the folder opened as the system finds
// it, no link below it followed. What stands at such a name and is no folder is left alone (the
// run that needs it names it). False when the backup folder cannot be opened.
bool makeWeekdayFolders(const std::string& backupFolder);

// Settles what a backup killed during its swap left in the backup folder, for every weekday
// (see above). Failures are left for the next time.
void settleWeekdayFolders(dbf::FileSystem& fs, const std::string& backupFolder,
                          const std::vector<std::string>& untouchable);

// Puts the complete work folder in the weekday folder's place and removes the previous backup.
// False, with failure telling which folder and why, when the work folder could not take the
// place: the previous backup is then where it was. A previous backup that cannot be removed
// after the swap stays as ".alt" for the next run to remove; the swap still counts.
bool swapWeekdayFolder(dbf::FileSystem& fs, const std::string& weekday,
                       const std::vector<std::string>& untouchable, std::string* failure);

}  // namespace schema::detail
