#pragma once
// The list of the resubmission and to-do pages: parallel list boxes, one per column, that
// always have the same line selected. Each line keeps the record number of its row, so that a
// line leads to its own row even when several rows show the same date and text.
//
// Lines are numbered from 1; 0 means no line.

#include <cstdint>
#include <string>
#include <vector>

namespace gui {
class ListBox;
class Window;
}  // namespace gui

namespace calendar {

class ParallelLists {
public:
    // The list boxes of the window, by name, in column order.
    ParallelLists(gui::Window& window, const std::vector<const char*>& names);

    void clear();
    // Appends a line with one text per column.
    void add(const std::vector<std::string>& texts, std::uint32_t record);
    // Replaces the texts of line n (its record stays).
    void replace(int line, const std::vector<std::string>& texts);
    int count() const;
    // Selects line n in every column (0 or a line that is not there: none).
    void select(int line);
    // The selected line of the first column that has one.
    int selected() const;
    // The selected line of the named column (after the user changed it).
    int selectedIn(const std::string& column) const;
    bool has(const std::string& column) const;
    // The record of a line; 0 for none.
    std::uint32_t record(int line) const;
    // The line of a record; 0 when it is not listed.
    int lineOf(std::uint32_t record) const;
    // The text of a line in a column (from 0).
    std::string text(int line, std::size_t column) const;

private:
    std::vector<gui::ListBox*> columns_;
};

}  // namespace calendar
