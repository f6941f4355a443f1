#pragma once
// What a start believes of a restore's journal and undo list in one folder: nothing it has not
// checked. Anybody who can write a folder can put such a list there and can read everything a
// list holds (the folder's path, its inode number, a file's inode number), so a list grants
// nothing that writing its folder by hand would not: each line names a plain entry of the
// list's own folder (or of that folder's staging and set-aside folders), reached through the
// open folder (folder.h), and whatever a start takes out of a folder on a list's word is moved
// into that folder's kept folder, which nothing empties, never removed. A list is read only as a
// plain file with one link, no larger than a restore of that folder writes; a list that fails is
// set aside under a name no start reads again, and the user is told once why.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/officefolders.h"
#include "framework/restore/folder.h"
#include "framework/restore/indexes.h"

namespace gui {
class Window;
}

namespace fw {

// Which of the office's tables a folder holds: what an index line of its journal may name.
enum class RestoreFolderRole {
    Program,             // the program folder, the address data in a folder of its own
    ProgramWithAddress,  // the program folder that holds the address data too
    Commission,          // Prov
    Address,             // the address folder of its own
    Other,               // a folder of letters or documents: no table of the office
};
RestoreFolderRole restoreFolderRole(const OfficeFolders& office, const std::string& folder);

// The most a restore writes into one list of the folder: lines for every entry of the folder
// and of its staging and set-aside folders, each at its longest escaped form, generously. A
// restore names nothing else there, so a genuine list always fits, however many files the
// restore put into the folder.
std::uint64_t restoreListBound(const RestoreFolder& folder);

// Why the header (the first line) was not written in this form for the folder that holds the
// list: "" when it was.
std::string restoreHeaderRefusal(const std::vector<std::string>& header, std::string_view kind,
                                 const RestoreFolder& folder);

// Why a field of a line is no plain name of an entry (os::isPlainName): "" when it is.
std::string restoreNameRefusal(const std::string& name);

// An index of the index run: table and index in the folder, the table declared for a folder of
// that role and the index declared for it with exactly this key. The declared index (as paths
// in the folder), or why not.
struct RestoreIndexAnswer {
    std::optional<RestoredIndex> index;
    std::string refusal;
};
RestoreIndexAnswer declaredRestoreIndex(RestoreFolderRole role, const RestoreFolder& folder,
                                        const std::string& table, const std::string& index,
                                        const std::string& key);

// <table>.dbf.<slot>.tmp, .dbt or .dbj: a work file a table replacement names after its slot.
bool isTableReplacementWorkName(std::string_view name);
// <table>.dbj: a table's change marker.
bool isChangeMarkerName(std::string_view name);
// Whether the table (.dbf) of a change marker's name is missing in the folder (any case).
bool tableOfMarkerMissing(const RestoreFolder& folder, const std::string& marker);

// A file of a restore not acted on: where it was, why (empty for one set aside only because it
// belongs to the same restore), and the name it was set aside under ("" when it could not be).
// A folder not entered (a linked data folder) is named with leftAlone.
struct RefusedRestoreFile {
    std::string path;
    std::string why;
    std::string setAsideAs;
    bool leftAlone = false;
};
// Tells the user once, in a warning box owned by owner, which files were not acted on and why.
void tellRefusedRestoreFiles(gui::Window* owner, const std::vector<RefusedRestoreFile>& files);
// The words of that box.
inline constexpr std::string_view kRefusedRestoreTitle = "Datenwiederherstellung";
std::string refusedRestoreText(const std::vector<RefusedRestoreFile>& files);

// A file a start moved into a set-aside folder while it undid a restore: where it was, and
// where it lies now.
struct MovedRestoreFile {
    std::string path;
    std::string movedTo;
};
// Tells the user once, in an information box, which files went aside.
void tellMovedRestoreFiles(gui::Window* owner, const std::vector<MovedRestoreFile>& files);
std::string movedRestoreText(const std::vector<MovedRestoreFile>& files);

}  // namespace fw
