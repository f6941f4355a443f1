// The tree view: items by name, opening or closing whole subtrees, Return, and listings.

#include "framework/commission/trvstandard.h"

#include <QWidget>

#include <functional>
#include <iostream>
#include <vector>

#include "framework/commission/fwdataviewkeys.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace fwc {

namespace {

// Keeps a name beside each tree item and walks the tree recursively to find items by name, open or
// close subtrees and write listings. Names live in a map keyed by item handle, while text, value
// and parentage stay in the base tree view. Whole-tree operations start from the top-level items,
// the children of handle 0. Both listing walks share one line writer and pass a single counter by
// reference, so pauses are counted across the entire listing.
constexpr const char* kListingHeader = "oTVI:nameSym, oTVI:textValue, oTVI:value";
// Lines after which a listing pauses.
constexpr int kLinesPerPause = 20;

}  // namespace

TRVSTANDARD::TRVSTANDARD(gui::Window& owner, int id, std::string_view name)
    : gui::TreeView(owner, id, name) {}

TRVSTANDARD::~TRVSTANDARD() = default;

int TRVSTANDARD::ADDITEM(int parent, std::string_view name, std::string_view text,
                         const rt::Value& value) {
    const int handle = addItem(parent, text, value);
    // Handle 0 means nothing was added, so no name is stored. Trimming and upper-casing here
    // matches what ITEMBYNAME does to its argument: " abc " is found as "ABC".
    if (handle != 0) names_[handle] = rt::upper(rt::alltrim(name));
    return handle;
}

std::string TRVSTANDARD::ITEMNAME(int handle) const {
    // Checked before the map, since an entry in names_ can outlast its item.
    if (!hasItem(handle)) return {};
    const auto it = names_.find(handle);
    return it != names_.end() ? it->second : std::string();
}

int TRVSTANDARD::ITEMBYNAME(std::string_view name) const {
    const std::string key = rt::upper(rt::alltrim(name));
    // Depth first: a child is compared before its own subtree, and that subtree before the next
    // sibling. Any non-zero handle ends the search at every level.
    std::function<int(int)> search = [&](int parent) {
        for (int child : childrenOf(parent)) {
            if (ITEMNAME(child) == key) return child;
            if (const int found = search(child)) return found;
        }
        return 0;
    };
    return search(0);
}

int TRVSTANDARD::firstRootItem() const {
    const std::vector<int> roots = childrenOf(0);
    return roots.empty() ? 0 : roots.front();
}

void TRVSTANDARD::EXPANDCOLLAPSEALL(bool expand, std::optional<int> item) {
    int start = 0;
    if (item) {
        start = *item;
    } else {
        // Example: with item 7 selected below item 3, a value on 7 makes the walk start at 3, so
        // the siblings of 7 are included; without a value it starts at 7.
        const int selected = selectedItem();
        if (selected == 0)
            start = firstRootItem();
        else if (!itemValue(selected).isNil() && parentOf(selected) != 0)
            start = parentOf(selected);
        else
            // An item without value, or a top-level one that has no parent to go to.
            start = selected;
    }
    if (!hasItem(start)) return;
    gui::TreeView::expand(start, expand);
    // The child is passed explicitly, so the selection is consulted only by the outermost call.
    for (int child : childrenOf(start)) EXPANDCOLLAPSEALL(expand, child);
}

void TRVSTANDARD::EXPANDALL() {
    // Painting is held back until every root is done; otherwise each opened item could repaint the
    // tree.
    widget()->setUpdatesEnabled(false);
    for (int root : childrenOf(0)) EXPANDCOLLAPSEALL(true, root);
    widget()->setUpdatesEnabled(true);
}

void TRVSTANDARD::COLLAPSEALL() {
    widget()->setUpdatesEnabled(false);
    for (int root : childrenOf(0)) EXPANDCOLLAPSEALL(false, root);
    widget()->setUpdatesEnabled(true);
}

void TRVSTANDARD::KEYUP(gui::KeyEvent& event) {
    // The base class sees the key only when the shared hook reports it as not handled.
    if (!viewKeyUp(*this, event)) gui::TreeView::KEYUP(event);
}

// --- listings
// ---------------------------------------------------------------------------------------

void TRVSTANDARD::writeLine(int item, int& lineCounter, std::ostream& out) {
    if (lineCounter > kLinesPerPause) {
        lineCounter = 0;
        gui::infoBox(&owner(), "", "");
    }
    ++lineCounter;
    out << ITEMNAME(item) << ' ' << itemText(item) << ' ' << rt::toDisplayText(itemValue(item))
        << '\n';
}

void TRVSTANDARD::__OUTPUTTREEVIEW(int item, int& lineCounter, std::ostream& out) {
    if (!hasItem(item)) return;
    writeLine(item, lineCounter, out);
    for (int child : childrenOf(item)) __OUTPUTTREEVIEW(child, lineCounter, out);
}

void TRVSTANDARD::__OUTPUTTREEVIEWITEMS(std::ostream& out) {
    int lineCounter = 0;
    out << kListingHeader << '\n';
    for (int root : childrenOf(0)) __OUTPUTTREEVIEW(root, lineCounter, out);
}

void TRVSTANDARD::__OUTPUTTREEVIEWITEMS() {
    __OUTPUTTREEVIEWITEMS(std::cout);
}

void TRVSTANDARD::outputVisible(int item, int& lineCounter, std::ostream& out) {
    writeLine(item, lineCounter, out);
    // The item itself is already written, so a closed item is listed but nothing below it.
    if (!isExpanded(item)) return;
    for (int child : childrenOf(item)) outputVisible(child, lineCounter, out);
}

void TRVSTANDARD::__OUTPUTTREEVIEWVISIBLE(std::ostream& out) {
    int lineCounter = 0;
    out << kListingHeader << '\n';
    for (int root : childrenOf(0)) outputVisible(root, lineCounter, out);
}

void TRVSTANDARD::__OUTPUTTREEVIEWVISIBLE() {
    __OUTPUTTREEVIEWVISIBLE(std::cout);
}

}  // namespace fwc
