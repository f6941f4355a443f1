#pragma once
// ListView: a list of rows in columns with a header. Each row has one text per column and a
// value. Rows are addressed by their position (from 0) in the order shown.
//
// Events to the owner: LISTVIEWITEMCHANGED when the user selects a row (first for the row
// that loses the selection, selected = false, then for the new one, selected = true); never
// when the program selects. LISTVIEWCOLUMNCLICK when the user clicks a column header (the
// program sorts in its handler, with sort()). LISTVIEWMOUSEBUTTONDOUBLECLICK on a double click.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/control.h"
#include "platform/gui/fixedtext.h"

class QPixmap;

namespace gui {

class ListView : public Control {
public:
    struct Row {
        std::vector<std::string> texts;
        rt::Value value;
    };
    // true when a goes before b.
    using Order = std::function<bool(const Row& a, const Row& b)>;

    ListView(Window& owner, int id, std::string_view name = {});
    ControlKind kind() const override { return ControlKind::ListView; }
    // The selected row's first text ("" for none).
    std::string text() const override;
    void setText(std::string_view) override {}
    // The selected row's value (nil for none).
    rt::Value value() const override;
    void setValue(const rt::Value& value) override;

    // --- columns -----------------------------------------------------------------------------
    // Returns the column's position. width in pixels (0: fit the caption); never narrower than
    // the caption needs.
    int addColumn(std::string_view caption, int width = 0, Alignment alignment = Alignment::Left);
    // Widens a shown column so that the widest value it shows fits (an amount or a date of the
    // field's full width); a hidden column (width 0) stays hidden.
    void fitColumn(int column, std::string_view widest);
    // Widens each shown column so that every row's text, with the row's picture in front, fits;
    // a hidden column stays hidden.
    void fitColumnsToRows();
    // Each shown column as wide as its caption, the widest value it was made for and every
    // row's text need, and no wider: a column with long texts shows them whole, one that holds
    // little gives its room to the others.
    void fitColumnsToContent();
    // Widens the column by the room the shown columns leave free across the list.
    void giveRoomTo(int column);
    int columnCount() const;
    std::string columnCaption(int column) const;
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    // Removes every row and every column.
    void clearColumns();
    // Lines between the cells, as in a grid.
    void setGridLines(bool shown);
    bool gridLines() const;

    // --- rows --------------------------------------------------------------------------------
    // Returns the new row's position (the end).
    int addRow(const std::vector<std::string>& texts, const rt::Value& value = {});
    void insertRow(int position, const std::vector<std::string>& texts,
                   const rt::Value& value = {});
    void deleteRow(int position);
    void clear();
    int rowCount() const;
    Row row(int position) const;
    std::string rowText(int position, int column) const;
    void setRowText(int position, int column, std::string_view text);
    rt::Value rowValue(int position) const;
    void setRowValue(int position, const rt::Value& value);
    // -1: none.
    int selectedRow() const;
    void selectRow(int position);
    void ensureVisible(int position);

    // --- images ------------------------------------------------------------------------------
    // The small pictures a row can show before its first text, numbered from 1.
    void setImageList(const std::vector<QPixmap>& images);
    // Shows picture n of the image list in the row (0 or a number outside the list: none).
    void setRowImage(int position, int image);
    int rowImage(int position) const;

    // --- order (the sorting hook) --------------------------------------------------------------
    // Rows are reordered by the given order (stable: equal rows keep their order).
    void sort(const Order& order);
    // By the texts of one column, compared as the program compares texts.
    void sortByColumn(int column, bool ascending = true);

    // As the user: select a row, double-click it, click a column header.
    void chooseRow(int position);
    void doubleClickRow(int position);
    void clickColumn(int column);
};

}  // namespace gui
