#pragma once
// What the boxes of a dialog showed when it read its row. A dialog that keeps a row across the
// clerk's typing writes only the boxes the clerk changed: the table reads the row again before
// the write, and a box put back as it was shown would undo what another workstation saved in it
// meanwhile.

#include <map>
#include <string>

namespace gui {
class Control;
}

namespace contracts {

class ShownEntries {
public:
    // Forgets every box.
    void clear() { texts_.clear(); }
    // The control shows what the row holds now.
    void note(const gui::Control& control);
    // The clerk changed the control since it was noted (a control never noted counts as changed).
    bool changed(const gui::Control& control) const;

private:
    std::map<const gui::Control*, std::string> texts_;
};

}  // namespace contracts
