// The tree over QTreeWidget, its items addressed by fixed handles with a text and a value.
#include "platform/gui/treeview.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "platform/gui/qtconvert.h"
#include "platform/runtime/error.h"

namespace gui {

namespace {

// Carries its handle and value inside the widget item, so code that holds a QTreeWidgetItem gets
// back to both by a static_cast. The cast holds because addItem puts only this type into the tree.
class Item : public QTreeWidgetItem {
public:
    Item(int h, const rt::Value& v) : handle(h), value(v) {}
    int handle;
    rt::Value value;
};

// The cast relies on the constructor, which hands Control a QTreeWidget as its widget.
QTreeWidget& tree(QWidget* w) {
    return *static_cast<QTreeWidget*>(w);
}

}  // namespace

TreeView::TreeView(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new QTreeWidget) {
    QTreeWidget& t = tree(widget());
    t.setColumnCount(1);
    t.setHeaderHidden(true);
    t.setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt sends this signal for a current item set by code too, which is why selectItem holds a
    // ProgramSet while it changes the selection.
    QObject::connect(&t, &QTreeWidget::currentItemChanged, context(),
                     [this] { rt::runFromLoop([this] { notifyTreeViewSelectionChanged(); }); });
}

QTreeWidgetItem* TreeView::item(int handle) const {
    const auto it = items_.find(handle);
    return it != items_.end() ? it->second : nullptr;
}

// With nothing selected, selectedItem gives 0. No item has that handle, as numbering starts at 1,
// so the text is empty.
std::string TreeView::text() const {
    return itemText(selectedItem());
}
rt::Value TreeView::value() const {
    return itemValue(selectedItem());
}

void TreeView::setValue(const rt::Value& value) {
    int match = 0;
    // The map has no fixed order, so the lowest matching handle is sought: with equal values at 7
    // and 3, item 3 is selected. Without a match, 0 goes to selectItem, which clears the
    // selection.
    for (const auto& [handle, i] : items_)
        if ((match == 0 || handle < match) && rt::exactEquals(static_cast<Item*>(i)->value, value))
            match = handle;
    selectItem(match);
    setValueChanged(false);
}

int TreeView::addItem(int parent, std::string_view text, const rt::Value& value) {
    QTreeWidgetItem* p = nullptr;
    if (parent != 0 && (p = item(parent)) == nullptr) return 0;
    ProgramSet program(*this);
    // The counter only goes up, also across deleteItem and clear, so an old handle never comes to
    // mean a newer item.
    const int handle = nextHandle_++;
    auto* i = new Item(handle, value);
    i->setText(0, detail::qs(text));
    if (p != nullptr)
        p->addChild(i);
    else
        tree(widget()).addTopLevelItem(i);
    items_[handle] = i;
    return handle;
}

// Drops the handles of the item and of its whole subtree from the map. It reads the items
// themselves, so it has to run before they are deleted.
void TreeView::forget(QTreeWidgetItem* i) {
    for (int c = 0; c < i->childCount(); ++c) forget(i->child(c));
    items_.erase(static_cast<Item*>(i)->handle);
}

void TreeView::deleteItem(int handle) {
    QTreeWidgetItem* i = item(handle);
    if (i == nullptr) return;
    ProgramSet program(*this);
    forget(i);
    // Deleting a QTreeWidgetItem also deletes its children and takes it out of the tree.
    delete i;
}

void TreeView::clear() {
    ProgramSet program(*this);
    items_.clear();
    tree(widget()).clear();
}

bool TreeView::hasItem(int handle) const {
    return item(handle) != nullptr;
}

std::string TreeView::itemText(int handle) const {
    const QTreeWidgetItem* i = item(handle);
    return i != nullptr ? detail::str(i->text(0)) : std::string();
}

void TreeView::setItemText(int handle, std::string_view text) {
    if (QTreeWidgetItem* i = item(handle)) i->setText(0, detail::qs(text));
}

rt::Value TreeView::itemValue(int handle) const {
    const QTreeWidgetItem* i = item(handle);
    return i != nullptr ? static_cast<const Item*>(i)->value : rt::Value();
}

// Gives 0 for a top-level item and for an unknown handle alike; hasItem tells them apart.
int TreeView::parentOf(int handle) const {
    const QTreeWidgetItem* i = item(handle);
    return i != nullptr && i->parent() != nullptr ? static_cast<Item*>(i->parent())->handle : 0;
}

// Handles come in display order; an unknown handle gives an empty list.
std::vector<int> TreeView::childrenOf(int handle) const {
    std::vector<int> list;
    if (handle == 0) {
        const QTreeWidget& t = tree(widget());
        for (int c = 0; c < t.topLevelItemCount(); ++c)
            list.push_back(static_cast<Item*>(t.topLevelItem(c))->handle);
    } else if (const QTreeWidgetItem* i = item(handle)) {
        for (int c = 0; c < i->childCount(); ++c)
            list.push_back(static_cast<Item*>(i->child(c))->handle);
    }
    return list;
}

void TreeView::expand(int handle, bool expanded) {
    if (QTreeWidgetItem* i = item(handle)) i->setExpanded(expanded);
}

bool TreeView::isExpanded(int handle) const {
    const QTreeWidgetItem* i = item(handle);
    return i != nullptr && i->isExpanded();
}

int TreeView::selectedItem() const {
    // The current item first: a mouse click makes an item current, which sends the selection
    // notification, before it selects the item.
    const QTreeWidget& t = tree(widget());
    if (QTreeWidgetItem* current = t.currentItem()) return static_cast<Item*>(current)->handle;
    const QList<QTreeWidgetItem*> selected = t.selectedItems();
    return selected.isEmpty() ? 0 : static_cast<Item*>(selected.front())->handle;
}

void TreeView::selectItem(int handle) {
    ProgramSet program(*this);
    QTreeWidget& t = tree(widget());
    if (QTreeWidgetItem* i = item(handle)) {
        t.setCurrentItem(i);
        i->setSelected(true);
    } else {
        // Both steps are needed: selectedItem looks at the current item first and at the selection
        // after it.
        t.clearSelection();
        t.setCurrentItem(nullptr);
    }
}

// Holds no ProgramSet, unlike selectItem, so the change is notified as the user's. Choosing the
// item that is already current sends nothing, since Qt signals only a change.
void TreeView::chooseItem(int handle) {
    QTreeWidget& t = tree(widget());
    QTreeWidgetItem* i = item(handle);
    if (i == nullptr || !t.isEnabled()) return;
    t.setCurrentItem(i);
}

}  // namespace gui
