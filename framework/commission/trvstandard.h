#pragma once
// TRVSTANDARD: the class library's tree view.
//
// Beyond the layer's gui::TreeView it brings:
// - a name symbol per item (ADDITEM, ITEMNAME, ITEMBYNAME), beside its text and value;
// - opening or closing a whole subtree, or the whole tree, in one step (EXPANDCOLLAPSEALL,
//   EXPANDALL, COLLAPSEALL); the whole tree repaints once, afterwards;
// - the keyboard hooks shared with the list view (fwdataviewkeys.h);
// - three listings of the items for diagnosis, with an empty message box as a pause after
//   every 21 lines.
//
// Items are the layer's handles (above 0; 0 stands for none or the root).

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gui/treeview.h"

namespace fwc {

class TRVSTANDARD : public gui::TreeView {
public:
    TRVSTANDARD(gui::Window& owner, int id, std::string_view name = {});
    ~TRVSTANDARD() override;

    // Appends an item named by the symbol below parent (0: at the top level); its handle, 0
    // when the parent does not exist.
    int ADDITEM(int parent, std::string_view name, std::string_view text,
                const rt::Value& value = {});
    // The item's name ("" for none or an item added without one).
    std::string ITEMNAME(int handle) const;
    // The first item of that name in tree order (any case); 0 for none.
    int ITEMBYNAME(std::string_view name) const;
    int firstRootItem() const;

    void EXPANDALL();
    void COLLAPSEALL();
    // Opens (true) or closes the item and everything below it, parents before their children.
    // Without an item: the selected item's parent when the selected item carries a value, the
    // selected item itself when it carries none, the first top-level item when nothing is
    // selected.
    void EXPANDCOLLAPSEALL(bool expand, std::optional<int> item = std::nullopt);

    // Return to the owner, context-menu keys (fwdataviewkeys.h).
    void KEYUP(gui::KeyEvent& event) override;

    // The listings: a header line, then one line per item with its name, text and value,
    // separated by blanks. All items depth first / the visible items in display order (those
    // whose parents are all open). Written to the program's console output unless another
    // stream is given.
    void __OUTPUTTREEVIEWITEMS(std::ostream& out);
    void __OUTPUTTREEVIEWITEMS();
    void __OUTPUTTREEVIEW(int item, int& lineCounter, std::ostream& out);
    void __OUTPUTTREEVIEWVISIBLE(std::ostream& out);
    void __OUTPUTTREEVIEWVISIBLE();

private:
    void writeLine(int item, int& lineCounter, std::ostream& out);
    void outputVisible(int item, int& lineCounter, std::ostream& out);

    std::unordered_map<int, std::string> names_;
};

}  // namespace fwc
