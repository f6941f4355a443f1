// Parallel list boxes, one per column, that keep one line selected and its row's record.
#include "main/calendar/parallellists.h"

#include "platform/gui/listbox.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"

namespace calendar {

// Keeps several list boxes in step as the columns of one table. Adding or replacing a line writes
// it to each column together with its record number, and a selection is set in all of them alike.
// Callers count lines from 1 and the list boxes from 0, so the methods shift by one. After a click
// in one column the columns can disagree until the caller reads that column's line and selects it
// again.
ParallelLists::ParallelLists(gui::Window& window, const std::vector<const char*>& names) {
    // A name that is missing or is no list box is left out and later columns move up, so text
    // indices count the columns found.
    for (const char* name : names)
        if (auto* list = dynamic_cast<gui::ListBox*>(window.control(name)))
            columns_.push_back(list);
}

void ParallelLists::clear() {
    for (gui::ListBox* list : columns_) list->clear();
}

void ParallelLists::add(const std::vector<std::string>& texts, std::uint32_t record) {
    // Missing texts become empty items, so the columns stay equally long.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns_[i]->addItem(i < texts.size() ? texts[i] : std::string(),
                             rt::Value(static_cast<double>(record)));
}

void ParallelLists::replace(int line, const std::vector<std::string>& texts) {
    if (line < 1 || line > count()) return;
    // Read before the deletion, which removes the stored number along with the line.
    const std::uint32_t rec = record(line);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        columns_[i]->deleteItem(line - 1);
        columns_[i]->insertItem(line - 1, i < texts.size() ? texts[i] : std::string(),
                                rt::Value(static_cast<double>(rec)));
    }
    select(line);
}

int ParallelLists::count() const {
    return columns_.empty() ? 0 : columns_.front()->itemCount();
}

void ParallelLists::select(int line) {
    for (gui::ListBox* list : columns_) list->setCurrentItem(line - 1);
}

int ParallelLists::selected() const {
    for (gui::ListBox* list : columns_)
        if (list->currentItem() >= 0) return list->currentItem() + 1;
    return 0;
}

int ParallelLists::selectedIn(const std::string& column) const {
    for (gui::ListBox* list : columns_)
        if (rt::upper(list->name()) == rt::upper(column)) return list->currentItem() + 1;
    return 0;
}

bool ParallelLists::has(const std::string& column) const {
    for (gui::ListBox* list : columns_)
        if (rt::upper(list->name()) == rt::upper(column)) return true;
    return false;
}

std::uint32_t ParallelLists::record(int line) const {
    if (columns_.empty() || line < 1 || line > count()) return 0;
    const rt::Value v = columns_.front()->itemValue(line - 1);
    // A double holds each 32-bit number exactly, so the cast gives back what was added.
    return v.isNumber() ? static_cast<std::uint32_t>(v.asNumber()) : 0;
}

int ParallelLists::lineOf(std::uint32_t rec) const {
    for (int line = 1; line <= count(); ++line)
        if (record(line) == rec) return line;
    return 0;
}

std::string ParallelLists::text(int line, std::size_t column) const {
    if (column >= columns_.size() || line < 1 || line > count()) return {};
    return columns_[column]->itemText(line - 1);
}

}  // namespace calendar
