#pragma once
// The folders a backup was made from, and the places a restore into another folder maps.
//
// A backup writes the office's folders as it held them into its weekday folder
// (kBackupOriginFile: "Programmordner=", "Textordner=" and, where the address data lies apart,
// "Adressordner=" with the folder, one a line). A restore reads it as untrusted input, within a
// limit: a line that names no absolute folder without "." or ".." parts and control characters
// is not taken. When the office restored into is not the one the backup was made from, every
// place the backup's registers (DokVW.dbf, TextVor.dbf) give below those folders is read as the
// same place of the office restored into: below the texts folder relative to it, as the
// registers keep such places now; below the program or address folder at the same place below
// the office's own. So the office afterwards opens its own templates and documents, never the
// old folder's. A place that would no longer fit the register's field, and any place of a backup
// made before this record, stays as it was and is what it is: outside the office, used only as
// the clerk allows it (framework/namedplaces.h).

#include <optional>
#include <string>
#include <string_view>

#include "framework/officefolders.h"

namespace dbf {
class FileSystem;
}

namespace schema::detail {

inline constexpr std::string_view kBackupOriginFile = "Herkunft.txt";

struct BackupOrigin {
    std::string program;
    std::string texts;
    std::string address;  // empty: the address data lay in the program folder
};

// The record of the office's folders, as a backup writes it.
std::string backupOriginText(const fw::OfficeFolders& office);
// The record of the weekday folder; nothing when there is none (a backup made before) or it
// names no program folder.
std::optional<BackupOrigin> readBackupOrigin(const std::string& weekday);

// The place a register's ABLAGE of the backup stands for in the office restored into, in the
// form the register keeps (relative to the texts folder, else absolute); nothing when it stays
// as it is (relative already, outside the origin's folders, or the office is the origin's).
std::optional<std::string> restoredPlace(std::string_view stored, const BackupOrigin& origin,
                                         const fw::OfficeFolders& office);
// The same as an absolute path of the office (a relative place joined to its texts folder).
std::optional<std::string> restoredPath(std::string_view stored, const BackupOrigin& origin,
                                        const fw::OfficeFolders& office);

// Rewrites in the staged copy of a register (the restore's own file) every ABLAGE that
// restoredPlace maps and that fits the field. False, with failure telling why, when the copy
// cannot be changed.
bool mapRestoredPlaces(dbf::FileSystem& fs, const std::string& stagedRegister,
                       const BackupOrigin& origin, const fw::OfficeFolders& office,
                       std::string* failure);

}  // namespace schema::detail
