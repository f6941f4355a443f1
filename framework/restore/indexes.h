#pragma once
// The index run of a restore: every index of every table the restore put back, built anew from
// the table, so that no index of the replaced data stays. The run is given as data (table, index
// file, key), so that either program can carry it out: the main program's restore right after
// its files are in place, or the next start of either program when that run was interrupted
// (finish.h).

#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class FileSystem;
}
namespace gui {
class Window;
}

namespace fw {

// One index of a restored table: the table file, the index file and its key expression, paths as
// the restore wrote them.
struct RestoredIndex {
    std::string table;
    std::string index;
    std::string key;

    bool operator==(const RestoredIndex&) const = default;
};

// What stood at an index's name and was no file of one name (a link, a FIFO, a socket, a
// folder, a second name of another file): moved into its folder's set-aside folder before the
// index took its place, never opened or written through.
struct SetAsideIndexEntry {
    std::string path;
    std::string movedTo;
    std::string what;  // in German: "Dort stand eine symbolische Verknüpfung"
};

// Builds every index of the list anew, table by table in list order, behind a progress dialog
// (owner, caption) without cancel button whose status line names the table. A table opens for
// itself where it can be had, shared where another program holds it; a table that is missing
// now is passed over. Failures of the table layer go to the error handler, or, when `failed` is
// given, are answered without a window and named there, one line per index that was not built
// ("Adressnr.ntx der Tabelle Adressen.dbf: <why>"); the run goes on with the next index. What
// stands at an index's name and is no file of one name is set aside first, through the index's
// folder, and added to setAside (when given). True when every index was built.
bool rebuildRestoredIndexes(dbf::FileSystem& fs, const std::vector<RestoredIndex>& indexes,
                            gui::Window* owner, std::string_view caption,
                            std::vector<std::string>* failed = nullptr,
                            std::vector<SetAsideIndexEntry>* setAside = nullptr);

// The status line of the run while it works on a table.
std::string restoreIndexStatus(std::string_view tableFileName);

}  // namespace fw
