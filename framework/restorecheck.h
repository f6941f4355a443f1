#pragma once
// What a start (or the next restore) believes of a restore's journal and undo lists: nothing it
// has not checked. Anybody who can write the shared data folder can put such a file there, a
// copied folder brings one of another folder, and a backup's file names end up in its lines. So a
// file is acted on only when it is a plain file no larger than any restore of the office writes,
// written in this form for the folder it lies in, and when every line names what the restore
// itself makes inside the office's data folders: its staging and set-aside folders, its work files
// beside the tables, the files it put in place and the ones it kept (each still the very file,
// told by its inode number), its undo lists, and the declared indexes of declared tables with
// their declared keys. A path is read against the folder of its list, never against the working
// folder, and no symbolic link is followed on the way to it or at its last step. A file that fails
// is set aside under a name no start reads again, and the user is told once why.
//
// The data folders of an office: the program folder, its commission folder "Prov" and the
// address-data folder (the program folder unless the settings name another one).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/restoreindexes.h"
#include "framework/officefolders.h"

namespace gui {
class Window;
}

namespace fw {

class RestoreCheck {
public:
    explicit RestoreCheck(const TableFolders& office);

    // The office's folders, absolute and lexically normal.
    const std::string& program() const { return program_; }
    const std::string& commission() const { return commission_; }
    const std::string& address() const { return address_; }
    // Each data folder once: program, commission, address.
    std::vector<std::string> dataFolders() const;

    // Why the file at path is not read at all: a symbolic link, a folder or anything else but a
    // plain file, or larger than any restore of the office writes. "" when it may be read.
    std::string fileRefusal(const std::string& path);
    // The most a restore of the office writes into one list: the lines a restore of every file in
    // its data folders (and their staging and set-aside folders) would take, each path at its
    // longest escaped form, generously; counted when first asked.
    std::uint64_t bound();

    // Why the header (the first line) was not written in this form for `folder` (the folder the
    // file lies in): "" when it was.
    std::string headerRefusal(const std::vector<std::string>& header, std::string_view kind,
                              const std::string& folder) const;

    // A path of a line (already resolved against its list's folder), checked as one of the kinds a
    // restore names; each answer is "" when the path passes, else why not (in German, for the
    // user: "nennt …"). folderPath: a folder the restore works in. workFile: a work file of a
    // table replacement (<table>.dbf.<n>.tmp, .dbt, .dbj) or the change marker of a table the
    // restore adds. livePath: a file the restore puts in place. keptPath: where it kept the live
    // file `live` (its set-aside folder). undoCopy: a copy of an undo list.
    std::string folderPath(const std::string& path);
    std::string workFile(const std::string& path);
    std::string livePath(const std::string& path);
    std::string keptPath(const std::string& kept, const std::string& live);
    std::string undoCopy(const std::string& path);
    // An index of the index run: table and index in the same data folder, the table declared
    // there and the index declared for it with exactly this key. The declared index, or why not.
    struct IndexAnswer {
        std::optional<RestoredIndex> index;
        std::string refusal;
    };
    IndexAnswer declaredIndex(const std::string& table, const std::string& index,
                              const std::string& key);

private:
    // The data folder the path lies in (the deepest one), "" when none.
    std::string dataFolderOf(const std::string& path) const;
    // Why the path leaves the data folders or passes a symbolic link ("" when it does neither).
    std::string insideRefusal(const std::string& path) const;

    std::string program_;
    std::string commission_;
    std::string address_;
    std::optional<std::uint64_t> bound_;
};

// The inode number of the file at path itself (a link not followed); nothing when there is none.
std::optional<std::uint64_t> restoreFileInode(const std::string& path);
// <table>.dbf.<slot>.tmp, .dbt or .dbj: a work file a table replacement names after its slot.
bool isTableReplacementWorkName(std::string_view name);
// Whether a change marker's (.dbj) name is the one of a table file (.dbf) that is now missing.
bool tableOfMarkerMissing(const std::string& marker);

// A file of a restore not acted on: where it was, why (empty for one set aside only because it
// belongs to the same restore), and the name it was set aside under ("" when it could not be).
struct RefusedRestoreFile {
    std::string path;
    std::string why;
    std::string setAsideAs;
};
// Sets the file (a link or a folder as it is) aside as `aside`, so that no start reads it again;
// returns `aside`, "" when it could not be moved.
std::string setAsideRestoreFile(const std::string& path, const std::string& aside);
// The names refused lists are set aside under: a journal beside itself, an undo list in the folder
// whose set-aside folder held it (which the next restore there empties).
inline constexpr std::string_view kIgnoredJournalName = ".tarvik-restore.journal.ignoriert";
inline constexpr std::string_view kIgnoredUndoListName = ".tarvik-restore-undo.ignoriert";
// Tells the user once, in a warning box owned by owner, which files were not acted on and why.
void tellRefusedRestoreFiles(gui::Window* owner, const std::vector<RefusedRestoreFile>& files);
// The words of that box.
inline constexpr std::string_view kRefusedRestoreTitle = "Datenwiederherstellung";
std::string refusedRestoreText(const std::vector<RefusedRestoreFile>& files);

}  // namespace fw
