#pragma once
// TreeView: items in a tree. Each item has a handle (a number above 0, fixed for its life), a
// text and a value; 0 stands for the root. The user's selection sends
// TREEVIEWSELECTIONCHANGED; the program's selection sends nothing.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gui/control.h"

class QTreeWidgetItem;

namespace gui {

class TreeView : public Control {
public:
    TreeView(Window& owner, int id, std::string_view name = {});
    ControlKind kind() const override { return ControlKind::TreeView; }
    // The selected item's text ("" for none).
    std::string text() const override;
    void setText(std::string_view) override {}
    rt::Value value() const override;
    void setValue(const rt::Value& value) override;

    // Appends an item below parent (0: at the top level); returns its handle, 0 when the
    // parent does not exist.
    int addItem(int parent, std::string_view text, const rt::Value& value = {});
    // Removes the item with everything below it.
    void deleteItem(int handle);
    void clear();
    bool hasItem(int handle) const;
    std::string itemText(int handle) const;
    void setItemText(int handle, std::string_view text);
    rt::Value itemValue(int handle) const;
    int parentOf(int handle) const;
    std::vector<int> childrenOf(int handle) const;
    void expand(int handle, bool expanded = true);
    bool isExpanded(int handle) const;
    // 0: none.
    int selectedItem() const;
    void selectItem(int handle);
    // As the user.
    void chooseItem(int handle);

private:
    QTreeWidgetItem* item(int handle) const;
    void forget(QTreeWidgetItem* item);

    std::unordered_map<int, QTreeWidgetItem*> items_;
    int nextHandle_ = 1;
};

}  // namespace gui
