#pragma once
// ListBox: a list of items, each a text with an optional value. The user's selection sends
// LISTBOXSELECT, a double click LISTBOXCLICK; the program's selection sends nothing.

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/control.h"

namespace gui {

class ListBox : public Control {
public:
    // multiSelect: the user may select several items.
    ListBox(Window& owner, int id, std::string_view name = {}, bool multiSelect = false);
    ControlKind kind() const override { return ControlKind::ListBox; }
    // The current item's text ("" for none); setText selects the item with that text.
    std::string text() const override;
    void setText(std::string_view text) override;
    // The current item's value (its text when it has none); nil for none.
    rt::Value value() const override;
    void setValue(const rt::Value& value) override;

    void setSorted(bool sorted) { sorted_ = sorted; }
    bool isSorted() const { return sorted_; }
    int addItem(std::string_view text, const rt::Value& value = {});
    void insertItem(int position, std::string_view text, const rt::Value& value = {});
    void deleteItem(int position);
    void clear();
    int itemCount() const;
    std::string itemText(int position) const;
    rt::Value itemValue(int position) const;
    // -1: none.
    int currentItem() const;
    void setCurrentItem(int position);
    std::vector<int> selectedItems() const;
    int findItem(std::string_view text, bool exact = true) const;
    // As the user: select the item / double-click it.
    void chooseItem(int position);
    void doubleClickItem(int position);

private:
    std::vector<rt::Value> values_;
    bool sorted_ = false;
};

}  // namespace gui
