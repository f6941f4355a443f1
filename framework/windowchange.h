#pragma once
// A save of a window that writes several tables, as one change of their group
// (platform/dbf/changeset.h, framework/changegroups.h): begun at once, every write of the program
// on the group's tables until the commit belongs to it, and a kill or a failed write leaves every
// table as before the save. What the clerk hears is said here once for every such save:
//
//   fw::WindowChange change(this, fw::contractChanges(folder), "Die Wiedervorlage wurde nicht "
//                           "gespeichert.");
//   if (!change.ready()) return;           // told: another workstation's save kept the tables
//   ... the writes ...
//   if (!change.commit()) return;          // told: nothing of the save stayed
//
// A save made while another save of the program over the same group runs (a page's part of its
// dialog's save) joins that one: ready() at once, its commit() leaves the commit point to the
// outer save. A change given up (destroyed without commit) takes back what it wrote, quietly. The
// table layer's errors meanwhile go to the handler as always, but a write that fails for a full
// disk: that one fails at once, and the save is taken back whole and told once with the words
// for a full disk (fw::diskFullText, collectederrors.h), as is a journal that could not be written
// for one.

#include <string>

#include "platform/dbf/changegroup.h"
#include "platform/dbf/changeset.h"
#include "platform/runtime/error.h"

namespace gui {
class Window;
}

namespace fw {

class CollectedErrors;

class WindowChange {
public:
    // notSaved: the sentence that says what was not saved ("Der Kunde wurde nicht gelöscht.").
    WindowChange(gui::Window* window, dbf::ChangeGroup group, std::string notSaved);
    ~WindowChange();
    WindowChange(const WindowChange&) = delete;
    WindowChange& operator=(const WindowChange&) = delete;

    // The change began (the gate is held), or the save joined one that runs.
    bool ready() const { return joined_ != nullptr || change_.active(); }
    // The commit point; false (the clerk told, everything taken back) when a write of the save
    // was refused on the way (the change knows it, whether or not the save looked: the words say
    // which record of which table, and name a full disk), or a table of the change could not be
    // written. written: false when the save is short for a reason of its own (the change is then
    // taken back and told the same way). A save that joined another answers whether its part is
    // whole so far; the outer save commits or takes back the whole.
    bool commit(bool written = true);
    dbf::ChangeSet& change() { return change_; }

    // Whether a write of the save failed for a full disk.
    bool diskFull() const { return diskFull_; }

private:
    gui::Window* window_;
    std::string notSaved_;
    dbf::ChangeSet change_;
    rt::ErrorHandler previous_;
    const dbf::ChangeSet* joined_ = nullptr;  // the save of the program this one joined
    bool diskFull_ = false;
};

// The words for a change that could not begin: the gate kept by another workstation, or why not
// (a full disk with what to do about it).
std::string changeRefusal(const dbf::ChangeSet& change);

// The words for a save of several tables that was given up, everything it wrote taken back: what
// was not saved (notSaved), the write that was refused, a full disk, and that nothing stayed. The
// one text of every such save, made through a WindowChange or not.
std::string changeGivenUpWords(const std::string& notSaved, const dbf::ChangeSet& change,
                               bool diskFull = false);
// The same, the disk full where the change's journal or the failures collected meanwhile say so.
std::string changeGivenUpWords(const std::string& notSaved, const dbf::ChangeSet& change,
                               const CollectedErrors& failures);

}  // namespace fw
