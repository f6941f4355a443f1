#pragma once
// Accelerator: the keys that send menu items ("F3" -> 27002, "Ctrl+L" -> 27017), built from a
// table of rows and attached to a Menu.
//
// A key press inside a window runs the item of the first accelerator that has the key, looking
// at the window the focus is in, then at the windows it is embedded in, then (for a document
// window) at the shell; a dialog looks at itself only. The key is taken before the control with
// the focus sees it. A key whose menu item is disabled does nothing.
//
// Key texts are written as "F3", "Alt+F4", "Ctrl+S", "Shift+Ins" (English modifier names).

#include <span>
#include <string_view>
#include <vector>

namespace gui {

struct AcceleratorRow {
    const char* keys = nullptr;
    int itemId = 0;
};

class Accelerator {
public:
    // Throws std::invalid_argument for a key text that names no single key.
    explicit Accelerator(std::span<const AcceleratorRow> rows);
    std::size_t size() const { return keys_.size(); }
    // The item of a key (a Qt key combination: key code | modifiers), 0 for none.
    int itemFor(int keyCombination) const;
    // The item of a key text, 0 for none or an unreadable text.
    int itemFor(std::string_view keys) const;

private:
    std::vector<std::pair<int, int>> keys_;  // key combination, item id
};

namespace detail {
// Starts watching key presses for accelerators (once per program).
void listenForAccelerators();
// The key combination of a key text, 0 when the text names no single key.
int keyCombination(std::string_view keys);
}  // namespace detail

}  // namespace gui
