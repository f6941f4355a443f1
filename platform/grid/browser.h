#pragma once
// Browser (the program's bBrowser): the grid of the grid kit. It lists the rows of one table
// server or array server, one row per record in the server's current order, and keeps the
// server and the grid's current row together.
//
// Rows. Row n (1-based) is the n-th visible record of the server's current order: records
// marked as deleted (while the program hides them) and records the filter or a relation's
// scope refuses are not rows. The record numbers of the rows are gathered when the grid is
// bound or refreshed; the values are read lazily, a block of rows at a time, when they are
// shown. Reading a table server's rows means standing on them: the grid parks the server (its
// notifications suspended, its position taken up again), so that other clients hear nothing.
//
// Following the server. The grid is a client of its server:
// - a move of the server (by anyone) makes the record's row the grid's current row;
// - an append or a delete made through the server, and every change that reorders or
//   refilters the rows, rebuilds the rows;
// - a field change shows the record's new values;
// - while the grid's own notifications are suspended (SuspendNotification) it ignores the
//   server, and when they flow again it compares the server's change serial with the one it
//   last saw and refreshes once if they differ. Changes made while the server itself was
//   suspended are caught the same way: at the next notification, or the next repaint.
// The server is not the grid's: it must outlive the binding or be released with
// Use(nullptr) first. Closing the server empties the grid.
//
// Following the user. When the user makes another row current, the grid moves the server to
// its record (a client may refuse; the grid then goes back to the server's row) and reports
// CELLSELECT to its owner. A double click reports CELLDOUBLECLICK, a click on a caption
// CAPTIONCLICK (while caption clicks are enabled); keys and the context menu are reported
// too. Rows the program selects (or the server's own moves) report nothing, as with the other
// list controls of the window layer.
//
// Reports reach the owner window through BrowserOwner when it derives from it, else through
// the owner's command table (a method named CELLSELECT, CELLDOUBLECLICK or CAPTIONCLICK
// without arguments), else nowhere.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/colorcondition.h"
#include "platform/grid/column.h"
#include "platform/gui/customcontrol.h"

class QAbstractItemModel;
class QTableView;

namespace dbf {
class DbServer;
}  // namespace dbf

namespace gui {
class DataWindow;
}  // namespace gui

namespace grid {

class ArrayServer;
class Browser;

// What a grid reports: the grid, the row (1-based, 0 for none) and the column (1-based in
// display order, 0 for none) the event concerns.
struct BrowserEvent {
    Browser* browser = nullptr;
    int row = 0;
    int column = 0;
    // The column, nullptr for none.
    Column* col() const;
    // The grid's control name ("BBSTORNO").
    std::string name() const;
};

// A window that wants to hear of its grids derives from this too (the grid finds it by a
// dynamic cast of its owner).
class BrowserOwner {
public:
    virtual ~BrowserOwner();
    // The user made another row current.
    virtual void CELLSELECT(const BrowserEvent& event);
    // The user double-clicked a cell.
    virtual void CELLDOUBLECLICK(const BrowserEvent& event);
    // The user clicked a caption (only while the grid's caption clicks are enabled). Default:
    // a grid over an array server sorts by the column's field, the next click on the same
    // caption the other way round (Browser::sortByColumn).
    virtual void CAPTIONCLICK(const BrowserEvent& event);
    // A key went down or up in the grid; consume() on a key going down keeps it from the grid.
    virtual void browserKeyDown(const BrowserEvent& event, gui::KeyEvent& key);
    virtual void browserKeyUp(const BrowserEvent& event, const gui::KeyEvent& key);
    // The user asked for a context menu at a screen position (after the grid's own context
    // menu, if it has one, was shown).
    virtual void browserContextMenu(const BrowserEvent& event, gui::Point screenPosition);
};

class Browser : public gui::CustomControl {
public:
    Browser(gui::Window& owner, int id, std::string_view name = {});
    ~Browser() override;

    // --- binding -------------------------------------------------------------------------------
    // Binds the grid to the server with one column per named field, in list order, each with
    // the field's name as caption and a width that fits the field and the caption; an empty
    // list binds without columns (for AddColumn). A later Use replaces the columns;
    // Use(nullptr) releases the server. An unknown field name goes to the error handler
    // (argument error) and is left out; the answer is then false.
    bool Use(dbf::DbServer* server, const std::vector<std::string>& fields);
    bool Use(ArrayServer* server, const std::vector<std::string>& fields);
    // Every field of the server.
    bool Use(dbf::DbServer* server);
    bool Use(ArrayServer* server);
    dbf::DbServer* server() const;
    ArrayServer* arrayServer() const;

    // --- columns -------------------------------------------------------------------------------
    // Takes the column; it is shown once opened. Returns it.
    Column* AddColumn(std::unique_ptr<Column> column);
    // Shows the column at the right end (or before the 1-based position); false when it is
    // not one of the grid's or already open.
    bool OpenColumn(Column* column, int position = 0);
    bool CloseColumn(Column* column);
    // All columns in the order they were added, and the shown ones in display order.
    std::vector<Column*> ColumnList() const;
    const std::vector<Column*>& ColumnOpenList() const;
    int ColumnCount() const;
    // The first column of that field (any case), or nullptr.
    Column* GetColumn(std::string_view fieldName) const;
    Column* GetColumn(const rt::Symbol& field) const { return GetColumn(field.name()); }
    // The n-th shown column (1-based), or nullptr.
    Column* GetOpenColumn(int n) const;

    // --- settings ------------------------------------------------------------------------------
    // false: no cell is edited in place. true: cells of field columns whose Editable is true.
    bool Editable() const;
    void Editable(bool editable);
    // false: no grid lines below the last row.
    bool GridInEmptyArea() const;
    void GridInEmptyArea(bool draw);
    // A mode number the program sets (49 in all its windows). The grid always makes whole
    // rows current, one at a time; the number is kept for the program.
    int CurrentMode() const;
    void CurrentMode(int mode);
    // Number of leftmost shown columns that stay in place when the grid scrolls sideways.
    int Freeze() const;
    void Freeze(int columns);
    // Pixels.
    int RowHeight() const;
    void RowHeight(int pixels);
    int CaptionHeight() const;
    void CaptionHeight(int pixels);
    // The footer row below the rows, in pixels; 0 (the default) shows none. It stays in place
    // while the rows scroll and follows the columns sideways (frozen ones stay).
    int FooterHeight() const;
    void FooterHeight(int pixels);
    // Grid lines: style 0 none, any other style solid lines.
    int Grid() const;
    void Grid(int style);
    // How logical values are shown; the program sets 1284. The grid shows them as check marks
    // whatever the number; it is kept for the program.
    int ViewLogicAs() const;
    void ViewLogicAs(int mode);
    void EnableCaptionClick(bool enable);
    bool captionClickEnabled() const;

    // --- colour conditions ---------------------------------------------------------------------
    // The list the program adds its conditions to; the grid compiles a changed list again at
    // its next read and repaints.
    ColorConditionList& ColorCondition();
    const ColorConditionList& ColorCondition() const;

    // --- layout and repaint --------------------------------------------------------------------
    // Lays the columns out again (captions, widths, alignment, frozen columns, heights).
    void Recalculate();
    // Over an array server, whose rows are all at hand: widens each shown column so that every
    // row's text fits. A table's rows are read as they scroll into sight: nothing changes.
    void FitColumnsToRows();
    // Gathers the rows from the server again and repaints; the server's row becomes current.
    void Refresh(bool full = true);
    // Repaints from the values read before.
    void Redraw();
    // Nested. While suspended the grid neither hears its server nor repaints; see above.
    void SuspendNotification();
    void ResetNotification();
    bool notificationSuspended() const;

    // --- rows ----------------------------------------------------------------------------------
    int rowCount() const;
    // The current row (1-based), 0 for none.
    int CurrentRow() const;
    // Makes the row current and moves the server to it (as the program's move: no CELLSELECT).
    // False for a row that does not exist or when the server refused to move.
    bool SetCurrentRow(int row);
    // Moves the server to its first row; the grid follows.
    bool GoTop();
    bool GoBottom();
    // The record number of a row, 0 for none.
    std::uint32_t recNoOfRow(int row) const;
    // The row of a record, 0 when it is not a row.
    int rowOfRecNo(std::uint32_t recno) const;
    // What a cell shows (1-based), "" for none; a logical cell shows no text.
    std::string cellText(int row, int column) const;
    // What the footer row shows below the shown column (1-based): "" without a footer row or
    // when the column's footer is not visible.
    std::string footerText(int column) const;
    // A logical cell's value; nullopt for other cells.
    std::optional<bool> cellCheck(int row, int column) const;
    // The colours the colour conditions give the row; nullopt where none applies.
    std::optional<gui::Color> rowForeground(int row) const;
    std::optional<gui::Color> rowBackground(int row) const;

    // Sorts the grid's array server by the field of the shown column (1-based), the other way
    // round when it already sorts by it. False for a table server or a column of no field.
    bool sortByColumn(int column);

    // --- Qt ------------------------------------------------------------------------------------
    QTableView* view() const;
    QAbstractItemModel* model() const;

    // Keys of the grid go to the owner (BrowserOwner::browserKeyDown / browserKeyUp).
    void KEYDOWN(gui::KeyEvent& event) override;
    void KEYUP(gui::KeyEvent& event) override;

protected:
    // The reports, overridable by a grid class of the program; each default tells the owner.
    virtual void cellSelected(const BrowserEvent& event);
    virtual void cellDoubleClicked(const BrowserEvent& event);
    virtual void captionClicked(const BrowserEvent& event);
    // Default: shows the grid's context menu (Control::setContextMenu) when it has one, then
    // tells the owner.
    virtual void contextMenuRequested(const BrowserEvent& event, gui::Point screenPosition);

private:
    friend class Column;
    friend class LayoutBatch;
    struct Impl;
    void columnChanged(Column& column, bool layout);
    std::unique_ptr<Impl> impl_;
};

// The columns opened or closed on the grid, and the settings that lay it out (its lines, row,
// caption and footer heights, frozen columns, editing, caption clicks, Recalculate), while a
// batch lives take effect together when the last batch ends, as the last of them would have
// alone: a grid set up with many columns and settings resets its header and measures its
// captions once, not once for every column and setting before it. Meant for a grid set up with
// its notifications suspended (SuspendNotification), whose view then keeps the layout it had
// until the last batch ends.
class LayoutBatch {
public:
    explicit LayoutBatch(Browser& browser);
    ~LayoutBatch();
    LayoutBatch(const LayoutBatch&) = delete;
    LayoutBatch& operator=(const LayoutBatch&) = delete;

private:
    Browser& browser_;
};

// The program's name of the class.
using bBrowser = Browser;

// Lets forms name the class "bBrowser" in their rows (a custom-control row with that class
// name makes a Browser). Runs once by itself when the program links the grid; calling it
// again does no harm.
void registerGridClasses();

// Makes the grid (a control of the data window) the window's browse view: the window shows it
// when it switches to its browse view. When another browse view takes its place, the grid
// stays a control of the window, hidden.
void setAsBrowseView(gui::DataWindow& window, Browser& browser);

}  // namespace grid
