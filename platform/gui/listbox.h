#pragma once
// ListBox: a list of items, each a text with an optional value. The user's selection sends
// LISTBOXSELECT, a double click LISTBOXCLICK; the program's selection sends nothing.

#include <string_view>
#include <vector>

#include "platform/gui/itemcontrol.h"

namespace gui {

class ListBox : public ItemControl {
public:
    // multiSelect: the user may select several items.
    ListBox(Window& owner, int id, std::string_view name = {}, bool multiSelect = false);
    ControlKind kind() const override { return ControlKind::ListBox; }

    int currentItem() const override;
    void setCurrentItem(int position) override;
    std::vector<int> selectedItems() const;
    // As the user: select the item / double-click it.
    void chooseItem(int position);
    void doubleClickItem(int position);
};

}  // namespace gui
