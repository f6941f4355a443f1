#pragma once
// PositionList: the list of a contract's positions on a line page (the panes of the glass page,
// the special accessories of motor page II, the machines of the machinery page), and the one
// way such a page keeps it:
//   - the page's own server on the position table (program folder, shared, its index files in
//     the given order), which the page lends to the editors it opens;
//   - the list view filled from the contract's rows, found by the contract number through the
//     order on V_NR, one line per row in the order they were added, with the totals of the
//     summed fields worked out in whole cents; a line's value is its record number, and the
//     selected record stays selected across a rebuild;
//   - the message when nothing is selected, and the question before a deletion ("Löschen",
//     Yes and No, No preselected);
//   - the currency switch of the amount fields of the contract's rows, committed at once, so
//     the page writes its own row in the same step;
//   - the modeless position editors: created with the page as owner, they belong to it and end
//     with it (closeEditors, and when the list goes): an ended editor writes nothing, and none
//     writes through a server that is closed.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "main/lines/positionrows.h"
#include "platform/runtime/value.h"
#include "platform/gui/fixedtext.h"

namespace dbf {
class DbServer;
}
namespace fw {
struct TableFolders;
}
namespace gui {
class DialogWindow;
class ListView;
class Window;
}  // namespace gui

namespace lines {

struct PositionColumn {
    const char* caption;
    int chars;          // width in average characters of the list's font; 0: a hidden column
    const char* field;  // the row's field the cell shows
    int decimals;       // numbers: shown with these decimals; -1: the trimmed text
    gui::Alignment alignment = gui::Alignment::Left;
};

struct PositionListSettings {
    const char* table = "";            // the position table in the program folder
    std::vector<const char*> indexes;  // its index files, opened in this order
    int byContract = 1;                // the order whose key is V_NR
    const char* list = "";             // the page's list view
    std::span<const PositionColumn> columns;
    int padChars = 0;                      // characters added to every visible column
    std::span<const char* const> totals;   // fields summed over the listed rows
    std::span<const char* const> amounts;  // fields converted between DM and euro
    const char* pickFirst = "";            // the message when nothing is selected
    const char* deleteWhat = "";           // "die Position ": the question's object, with its blank
};

// What a position editor shares with its list: the page's server, as long as the page lends it.
class PositionEditor {
public:
    virtual ~PositionEditor() = default;
    // The server to write through; nullptr once the page took it back or it is closed.
    dbf::DbServer* positions() const;
    // The page takes its server back: the editor writes nothing any more.
    void release() { positions_ = nullptr; }

protected:
    explicit PositionEditor(dbf::DbServer& positions) : positions_(&positions) {}
    // Has the owner page rebuild its list (REFRESH), when it has that operation.
    static void refreshPage(gui::Window* page);

private:
    dbf::DbServer* positions_;
};

class PositionList {
public:
    PositionList(gui::Window& page, const fw::TableFolders& folders, PositionListSettings settings);
    // Ends the open editors, then closes the table.
    ~PositionList();
    PositionList(const PositionList&) = delete;
    PositionList& operator=(const PositionList&) = delete;

    // The open position table; nullptr when it could not be opened.
    dbf::DbServer* table() const;
    PositionRows rows() const;
    double contractNumber() const { return contractNumber_; }
    void setContractNumber(double number) { contractNumber_ = number; }

    // The list's columns (BUILDLISTVIEWCOLUMNS).
    void buildColumns();
    // Lists the contract's rows and sums the totals (BUILDLISTVIEWITEMS).
    void fill();
    // Empties the list (DELETELISTVIEWITEMS).
    void clear();
    // clear, then fill (REFRESH).
    void refresh();
    // The total of the settings' totals field at that place, as of the last fill.
    double total(std::size_t index = 0) const;
    // False when a row summed into that total holds no number there (another program's
    // "**********"): the total is none and is shown as unreadable, never stored.
    bool totalReadable(std::size_t index = 0) const;

    // The first selected line; -1 after the message when none is selected.
    int selectedLine();
    std::string lineText(int line, int column) const;
    std::uint32_t lineRecord(int line) const;
    // The question before deleting the named position; true: Yes.
    bool confirmDelete(const std::string& name);
    // Deletes the rows and commits; the list is rebuilt by the page.
    int remove(const std::vector<std::uint32_t>& records);
    // Converts the amounts of the contract's rows and commits them.
    void convert(bool toEuro);

    // Shows an editor made with the page as owner over table(); it is the page's from now on.
    void open(gui::DialogWindow* editor);
    // The editors open now, in the order they were opened.
    std::vector<gui::DialogWindow*> editors() const;
    // Ends every open editor without writing.
    void closeEditors();

private:
    gui::ListView& list() const;

    gui::Window& page_;
    PositionListSettings settings_;
    std::unique_ptr<dbf::DbServer> table_;
    double contractNumber_ = 0;
    std::vector<double> totals_;
    std::vector<bool> unreadTotals_;
    rt::Value kept_;  // the record selected before the list was emptied
};

}  // namespace lines
