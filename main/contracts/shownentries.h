#pragma once
// What the boxes of a dialog showed when it read its row. A dialog that keeps a row across the
// clerk's typing writes only the boxes the clerk changed: the table reads the row again before
// the write, and a box put back as it was shown would undo what another workstation saved in it
// meanwhile.

#include <map>
#include <string>

#include "platform/gui/fieldput.h"

namespace dbf {
class DbServer;
}

namespace gui {
class Control;
class Window;
}  // namespace gui

namespace contracts {

class ShownEntries {
public:
    // Forgets every box.
    void clear() { texts_.clear(); }
    // The control shows what the row holds now.
    void note(const gui::Control& control);
    // Forgets every box, then notes each the window's form ties to a field of the table.
    void noteTied(const gui::Window& window, const dbf::DbServer& table);
    // The clerk changed the control since it was noted (a control never noted counts as changed).
    bool changed(const gui::Control& control) const;
    // The tied boxes a save of the window stores: every one (all), else those the clerk changed.
    gui::TieFilter toStore(const gui::Window& window, bool all) const;

private:
    std::map<const gui::Control*, std::string> texts_;
};

}  // namespace contracts
