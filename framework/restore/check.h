#pragma once
// What a start believes of a restore's journal and undo list in one folder: nothing it has not
// checked. Anybody who can write a folder can put such a list there and can read everything a
// list holds (the folder's path, its inode number, a file's inode number), so a list grants
// nothing that writing its folder by hand would not: each line names a plain entry of the
// list's own folder (or of that folder's staging and set-aside folders), reached through the
// open folder (folder.h), and whatever a start takes out of a folder on a list's word is moved
// into that folder's kept folder, which nothing empties, never removed. A list is read only as a
// plain file with one link, opened without waiting, its header checked before its body, line by
// line and no larger nor longer than a restore of that folder writes; of its lines only those
// that find something to act on are kept, so that the memory it takes is bounded by what the
// folder holds. A list that fails is set aside under a name no start reads again, and the user
// is told once why; a name or a folder the list gives is shown quoted and cut.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/officefolders.h"
#include "framework/restore/folder.h"
#include "framework/restore/indexes.h"
#include "platform/gui/modaldriver.h"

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
// restore put into the folder. The bytes, and the lines (a journal also names the folders below
// its own that the restore worked in, at most kMostRestoreAreas).
std::uint64_t restoreListBound(const RestoreFolder& folder);
inline constexpr std::uint64_t kMostRestoreAreas = 100000;
std::uint64_t restoreListLineBound(const RestoreFolder& folder);

// A text taken from a file (a name a list gives, a folder its header names) as a box shows it:
// in quotation marks, each control character as a word ("<Zeilenende>"), cut after
// kShownFromFile characters ("…" marks the cut).
inline constexpr std::size_t kShownFromFile = 80;
std::string quotedFromFile(std::string_view text);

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
// Tells the user once, in a warning box owned by owner, which files were not acted on and why:
// a short text, the files in the box's list.
void tellRefusedRestoreFiles(gui::Window* owner, const std::vector<RefusedRestoreFile>& files);
// The words of that box, and the same as one text (for a restore that refused to begin).
inline constexpr std::string_view kRefusedRestoreTitle = "Datenwiederherstellung";
gui::MessageBoxRequest refusedRestoreBox(const std::vector<RefusedRestoreFile>& files);
std::string refusedRestoreText(const std::vector<RefusedRestoreFile>& files);

// A file a start moved into a set-aside or kept folder on the word of a list it found: where it
// was, and where it lies now.
struct MovedRestoreFile {
    std::string path;
    std::string movedTo;
};
// What a start (or a restore beginning in a folder) did with what a restore that died left, for
// its box: the files it moved on a list's word, a file it could not put back for good, and the
// restore's own staging copies it removed or, where it could not, where they lie and how large.
struct LeftRestoreNotice {
    std::vector<MovedRestoreFile> moved;
    std::vector<std::string> notPutBack;
    RestoreTreeSize removed;
    std::vector<std::string> stayed;
    // What stood at an index's name when the start built the restored indexes.
    std::vector<SetAsideIndexEntry> setAside;
    bool empty() const {
        return moved.empty() && notPutBack.empty() && stayed.empty() && setAside.empty();
    }
};
// Tells the user once, in an information box (a warning when something could not be put back
// or removed), in a few lines what happened, the files in the box's list; nothing when the
// notice is empty.
void tellLeftRestore(gui::Window* owner, const LeftRestoreNotice& notice);
gui::MessageBoxRequest leftRestoreBox(const LeftRestoreNotice& notice);

}  // namespace fw
