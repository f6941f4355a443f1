#pragma once
// LIVSTANDARD: the class library's list view (rows in named columns under a header).
//
// Beyond the layer's gui::ListView it brings:
// - columns named by symbol (ADDCOLUMN), items with a text and a value per column, an image,
//   a state image (the check box: 1 empty, 2 ticked), an overlay image and selected / focused
//   flags, read with GETITEM and written back whole (UPDATETEXT) or in part (UPDATE...);
// - sorting by a column (SETSORTCOLUMN): every call turns the direction round and puts an
//   arrow, " / " ascending or " \ " descending, in front of that column's caption (the
//   previously sorted column loses its arrow). The comparison used is chosen by name
//   (SORTINGUPMETHOD, SORTINGDOWNMETHOD) from nine pairs: by value, by text, by the number in
//   the text (German separators), by upper-case text, by image, and variants that keep the
//   last row, a sum row, at the end. The sort is stable. An owner that wants its list sorted by
//   a click on a heading calls SETSORTCOLUMN from LISTVIEWCOLUMNCLICK with COLUMNNAME(column).
// - extended styles (grid lines, check boxes, movable columns, full-row selection), columns
//   sized to header and contents (AUTOSIZE), and the check-box query ISCHECKED;
// - the keyboard hooks shared with the tree view (fwdataviewkeys.h);
// - a listing of every item for diagnosis (__OUTPUTLISTVIEW).
//
// Items are counted from 1 (GETITEM, the item's position); ISCHECKED counts from 0, as the
// control does. Per-item values, state and overlay images live beside the rows and move with
// them; rows are added and removed through ADDITEM / DELETEITEM / DELETEALLITEMS.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/fixedtext.h"
#include "platform/gui/listview.h"
#include "platform/runtime/value.h"

namespace fwc {

// One item of the list: its position (from 1; 0 for an item not yet in the list), a text and a
// value per column name (any case), and its pictures and flags.
struct LISTVIEWITEM {
    int position = 0;
    std::map<std::string, std::string> texts;
    std::map<std::string, rt::Value> values;
    int image = 0;         // picture of the image list, from 1; 0 none
    int stateImage = 0;    // check box: 1 empty, 2 ticked; 0 none
    int overlayImage = 0;  // 0 none
    bool selected = false;
    bool focused = false;

    std::string GETTEXT(std::string_view column) const;
    void SETTEXT(std::string_view column, std::string_view text);
    rt::Value GETVALUE(std::string_view column) const;
    // Sets the value and, when the item has no text for the column yet, its text form.
    void SETVALUE(std::string_view column, const rt::Value& value);
};

class LIVSTANDARD : public gui::ListView {
public:
    // Extended styles.
    static constexpr std::uint32_t kGridLines = 1;
    static constexpr std::uint32_t kCheckBoxes = 4;
    static constexpr std::uint32_t kHeaderDragDrop = 16;
    static constexpr std::uint32_t kFullRowSelect = 32;

    LIVSTANDARD(gui::Window& owner, int id, std::string_view name = {});
    ~LIVSTANDARD() override;

    // --- columns and items
    // -------------------------------------------------------------------------- Appends a column
    // named by the symbol; returns its position from 1.
    int ADDCOLUMN(std::string_view name, std::string_view caption, int width = 0,
                  gui::Alignment alignment = gui::Alignment::Left);
    int COLUMNCOUNT() const { return columnCount(); }
    // The name of the column at the layer's position (from 0, as LISTVIEWCOLUMNCLICK reports
    // it); "" for none.
    std::string COLUMNNAME(int column) const;
    // The column's caption (arrow included) by name; "" for no such column.
    std::string CAPTION(std::string_view column) const;
    int ITEMCOUNT() const { return rowCount(); }
    // Appends the item; returns its position.
    int ADDITEM(const LISTVIEWITEM& item);
    // The item at the position (from 1), nullopt for none.
    std::optional<LISTVIEWITEM> GETITEM(int position) const;
    void DELETEITEM(int position);
    void DELETEALLITEMS();

    // Writes every attribute of the item back to the row at its position.
    void UPDATETEXT(const LISTVIEWITEM& item);
    void UPDATESTATEIMAGE(const LISTVIEWITEM& item);
    void UPDATEOVERLAYIMAGE(const LISTVIEWITEM& item);
    void UPDATEIMAGE(const LISTVIEWITEM& item);
    void UPDATESELECTED(const LISTVIEWITEM& item);
    void UPDATEFOCUSED(const LISTVIEWITEM& item);
    // The check box of the row at index (from 0) is ticked.
    bool ISCHECKED(int index) const;

    // --- sorting
    // ------------------------------------------------------------------------------------
    void SETSORTCOLUMN(std::string_view column);
    const std::string& SORTCOLUMN() const { return sortColumn_; }
    // Sets the column to sort by, without sorting and without moving the arrow.
    void SORTCOLUMN(std::string_view column);
    void SORTUP(bool up) { sortUp_ = up; }
    bool sortUp() const { return sortUp_; }
    // Choose the comparisons of the next sorts by name ("SORTINGUPVAL"); false, keeping the
    // previous choice, for a name that is no comparison.
    bool SORTINGUPMETHOD(std::string_view comparison);
    bool SORTINGDOWNMETHOD(std::string_view comparison);

    // The comparisons: -1 when the first item goes before the second, 1 when after, 0 when
    // equal (always 0 while SORTCOLUMN is empty; the SUM variants also for the last row).
    int SORTINGUP(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGDOWN(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGUPVALUE(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGDOWNVALUE(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGUPTEXT(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGDOWNTEXT(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGUPVAL(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGDOWNVAL(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGUPSUM(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGDOWNSUM(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGUPIMAGE(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGDOWNIMAGE(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGUPTEXTUPPER(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGDOWNTEXTUPPER(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGUPVALSUM(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGDOWNVALSUM(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGUPTEXTUPPERSUM(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;
    int SORTINGDOWNTEXTUPPERSUM(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const;

    // --- styles and layout
    // --------------------------------------------------------------------------
    void ADDEXSTYLE(std::uint32_t styles);
    // Clears the given styles.
    void REMOVEEXSTYLE(std::uint32_t styles);
    std::uint32_t EXSTYLE() const { return exStyle_; }
    // On (true) or off (false).
    void FULLROWSELECT(bool on) { setStyle(kFullRowSelect, on); }
    void GRIDLINES(bool on) { setStyle(kGridLines, on); }
    void HEADERDRAGDROP(bool on) { setStyle(kHeaderDragDrop, on); }
    void CHECKBOXES(bool on) { setStyle(kCheckBoxes, on); }
    // Each column as wide as its header and its widest text.
    void AUTOSIZE();

    // Return to the owner, context-menu keys (fwdataviewkeys.h).
    void KEYUP(gui::KeyEvent& event) override;

    // "12 Elemente mit 3 Spalten:", then one line per item with its texts, each followed by a
    // blank. Written to the program's console output unless another stream is given.
    void __OUTPUTLISTVIEW(std::ostream& out) const;
    void __OUTPUTLISTVIEW() const;

private:
    struct ItemData {
        std::map<std::string, rt::Value> values;
        int stateImage = 0;
        int overlayImage = 0;
    };
    enum class Key { Value, Text, Number, Upper, Image };
    using Comparison = int (LIVSTANDARD::*)(const LISTVIEWITEM&, const LISTVIEWITEM&) const;

    int compare(Key key, bool up, bool keepSumRow, const LISTVIEWITEM& a,
                const LISTVIEWITEM& b) const;
    static Comparison comparisonNamed(std::string_view name);
    int columnIndex(std::string_view column) const;
    void setCaption(int column, const std::string& caption);
    void setStyle(std::uint32_t style, bool on);
    void applyStyles(std::uint32_t before);
    void applyCheckState(int row);
    ItemData& dataAt(int row);
    const ItemData* dataAt(int row) const;

    std::vector<std::string> columnNames_;
    std::vector<ItemData> data_;
    std::string sortColumn_;
    bool sortUp_ = false;
    std::string lastSortColumn_;
    Comparison up_ = &LIVSTANDARD::SORTINGUP;
    Comparison down_ = &LIVSTANDARD::SORTINGDOWN;
    std::uint32_t exStyle_ = 0;
};

}  // namespace fwc
