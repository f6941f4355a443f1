#pragma once
// DTAABSTRACT: the base of every data window of the program — the top-level data windows
// (DTAWINDOW), the tab pages (TABWINDOW, TABTAB) and the sub-forms (SUBWINDOW).
//
// Beyond the layer's gui::DataWindow (binding of controls to a table server, form and browse
// view, command dispatch) it brings:
// - a validity flag (VALID): while it is false the window's close command is greyed and
//   QUERYCLOSE refuses; the framework's edits with an exit check drive it (fw::FieldOwner);
// - a modal mode that disables every window of the same level (SETMODAL);
// - read-only switching of all controls at once (SETREADONLY, SETREADWRITE);
// - a right-click pop-up menu whose commands run on the window, else on its owner;
// - the binding of controls to the field specs of a server that offers them
//   (FieldSpecServer) when the window is shown;
// - the refresh of the window and its sub-forms when another window changed the same table;
// - a help-request fallback to the help context of the window itself;
// - a key list and read access to the window's parts (CONTROLS, SUBFORMS, FORMFRAME, SURFACE).
//
// Moves of the server. Before the server leaves a record the window writes its changed
// controls into the record buffer and the buffer into the table; when that fails (a record
// locked by another user) the window refuses the move, so that what the user typed is not lost:
// the server stays on the record and the controls keep the change.
//
// Names. The program's methods keep their names (VALID, SETMODAL ...); where the window layer
// already has the operation under its own name, the override is the layer's: SHOW is show(),
// HIDE is hide(), DESTROY is destroy(), USE is use().

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/fieldowner.h"
#include "platform/dbf/dbffile.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/control.h"
#include "platform/gui/datawindow.h"

class QWidget;

namespace gui {
class Menu;
class ShellWindow;
}  // namespace gui

namespace fw {

// One field spec of a server that describes its fields for the forms: the field's
// name, type and size, and the hyperlabel its controls take (caption, status-bar description,
// help context).
struct FieldSpecEntry {
    std::string name;
    dbf::FieldSpec spec;
    gui::HyperLabel hyperLabel;
};

// What offers field specs (FIELDSPECS).
class FieldSpecSource {
public:
    virtual ~FieldSpecSource() = default;
    virtual std::vector<FieldSpecEntry> FIELDSPECS() const = 0;
};

// A table server that offers field specs. The program's own servers (a plain
// dbf::DbServer) offer none; a server class that does derives from this one, which makes it
// known to the data windows for its lifetime (fieldSpecSourceOf). Delete it as what it is, not
// through a dbf::DbServer pointer.
class FieldSpecServer : public dbf::DbServer, public FieldSpecSource {
public:
    explicit FieldSpecServer(dbf::FileSystem* fs = nullptr);
    ~FieldSpecServer() override;
};

// The field specs a server offers, nullptr for a server without them.
const FieldSpecSource* fieldSpecSourceOf(const dbf::DbServer* server);

// A help request for a window (the desktop's context help). helpContext: the context of what
// the user asked about; empty when it has none.
struct HelpRequestEvent {
    std::string helpContext;
};

class DTAABSTRACT : public gui::DataWindow, public FieldOwner {
    TARVIK_COMMANDS
public:
    // owner: a shell makes the window a document window, another window embeds it (a page, a
    // sub-form). resourceId: the form's id, kept for the program's layout classes. server:
    // when given, the window uses it at once.
    explicit DTAABSTRACT(gui::Window* owner, int resourceId = 0, dbf::DbServer* server = nullptr);
    ~DTAABSTRACT() override;

    int resourceId() const { return resourceId_; }

    // The platform's automatic placement of controls never takes place.
    void __AUTOLAYOUT() {}  // NOLINT(bugprone-reserved-identifier): the program's own name

    // --- validity -----------------------------------------------------------------------------
    bool VALID() const override { return valid_; }
    // Enables or greys the window's close command (close box, Alt+F4), then stores the flag.
    void VALID(bool valid) override;
    // Answers the valid flag.
    bool QUERYCLOSE(const gui::Event& event) override;
    // Ends the window as its close box does (QUERYCLOSE, CLOSE, destroy), then answers the
    // valid flag.
    bool ENDWINDOW();
    // Ends modal mode first.
    void CLOSE(const gui::Event& event) override;
    // Ends modal mode too, so that no sibling stays disabled after a window that is destroyed
    // without being closed.
    void destroy() override;

    // The keyboard navigation between fields that the framework's edits look at; off until set.
    bool FIELDKEYS() const override { return fieldKeys(); }
    void FIELDKEYS(bool on) override { setFieldKeys(on); }

    // --- current control, edit and read-only state --------------------------------------------
    gui::Control* CURRENTCONTROL() const { return currentControl(); }
    void CURRENTCONTROL(gui::Control* control) { setCurrentControl(control); }
    bool EDIT() const { return !readOnly_; }
    void EDIT(bool edit) { readOnly_ = !edit; }
    // The flag alone; the controls are not touched.
    bool READONLY() const { return readOnly_; }
    void READONLY(bool readOnly) { readOnly_ = readOnly; }
    // The window shows its record without taking a change: every edit becomes read-only and
    // every other control is held disabled (gui::Control::holdReadOnly, whatever the window
    // enables meanwhile), in its panels too; no control is written into the record. Each
    // control receives the focus once, in control order, and the focus ends on the control
    // that had it. A control the window keeps for the clerk (its "OK") is released by the
    // window afterwards.
    void SETREADONLY();
    // Gives back what SETREADONLY took, in the panels too: the edits it made read-only become
    // writable, every other control takes the state last asked for; no focus moves.
    void SETREADWRITE();

    // --- modal mode ---------------------------------------------------------------------------
    // true: disables every window of the same level (the owner's windows, or the program's
    // top-level windows) and keeps this one enabled; false: enables them all again.
    void SETMODAL(bool modal = true);
    bool isModal() const { return modal_; }

    // --- pop-up menu --------------------------------------------------------------------------
    // The menu whose pop-up POPUPMENUNO a right click on the window shows; the window owns it.
    gui::Menu* POPUPMENU() const { return popupMenu_.get(); }
    void POPUPMENU(std::unique_ptr<gui::Menu> menu);
    std::uint32_t POPUPMENUNO() const { return popupMenuNo_; }
    void POPUPMENUNO(std::uint32_t position) { popupMenuNo_ = position; }
    // The base's handling, then, for the right button while a pop-up menu is set, SHOWPOPUP.
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;
    // Shows the pop-up at the mouse position; returns at once, the chosen item comes back as
    // MENUCOMMAND.
    void SHOWPOPUP();
    // An item of the pop-up menu: runs the method of its command name on the window, else on
    // the owner, else nothing. Without a pop-up menu nothing happens.
    void MENUCOMMAND(const gui::MenuCommandEvent& event) override;

    // --- showing and refreshing ---------------------------------------------------------------
    // When the server offers field specs (FieldSpecServer, not empty), binds the
    // controls to them first (see dtaabstract.cpp), then shows the window.
    void show(gui::ShowState state = gui::ShowState::Normal) override;
    // Another window changed data: when its server is on this window's table file, this
    // window reads the record again (form view) or refreshes its browser; each sub-form on
    // that file likewise.
    void REFRESH(gui::Window* changed);
    // Data windows embedded in this one (pages, sub-forms), in creation order.
    std::vector<gui::DataWindow*> SUBFORMS() const;
    std::vector<gui::Control*> CONTROLS() const { return controls(); }
    QWidget* FORMFRAME() const { return frameWidget(); }
    QWidget* SURFACE() const { return surface(); }
    // Position (from 1) of the first control the user changed since the program set it; 0 for
    // none.
    int CHANGEDCONTROL() const;

    // --- help ---------------------------------------------------------------------------------
    // The window's own hyperlabel (its help context among them).
    const gui::HyperLabel& HYPERLABEL() const { return hyperLabel_; }
    void HYPERLABEL(gui::HyperLabel label) { hyperLabel_ = std::move(label); }
    // When the request has no help context and the window has one, the main window's help
    // display is asked to show the window's.
    virtual void HELPREQUEST(const HelpRequestEvent& event);

    // --- key list -----------------------------------------------------------------------------
    // Appends {key, value}; nothing in the framework reads the list.
    DTAABSTRACT& SETKEY(int key, rt::Value value);
    std::vector<std::pair<int, rt::Value>>& SETKEY() { return keys_; }

    // Writes the changed controls and the record before the server leaves the record and
    // refuses the move when that fails; the other notifications as the layer handles them.
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;

    // Writes the record of the server (this window's when nullptr; its changed controls first)
    // into the table now and says at once which inputs another workstation's change of the same
    // fields kept out (tellChangedElsewhere); this window's controls then show the record as
    // stored, the other's changes among them. False when a control or the write was refused.
    bool commitRecord(dbf::DbServer* server = nullptr);

protected:
    // Takes the server's write conflicts and tells them (tellChangedElsewhere); true when there
    // were any.
    bool tellWriteConflicts(dbf::DbServer& server);
    // A read-only window (SETREADONLY) writes no control into its record.
    bool takesEntries() const override { return !readOnly_; }
    // Says which inputs a write of this window's record could not keep because another
    // workstation had changed the same fields meanwhile (the move goes on). By default each is
    // named by the caption of its control's hyperlabel, else by the field.
    virtual void tellChangedElsewhere(const std::vector<dbf::WriteConflict>& conflicts);
    // Shows the description of the control that got the focus in the main window's status
    // bar (the first shell above this window's owner). Pages and sub-forms call it.
    void reportFocusedControl(const gui::FocusChangeEvent& event) const;

private:
    void bindFieldSpecs();
    void markUnsavedControls();

    int resourceId_;
    bool modal_ = false;
    bool readOnly_ = false;
    // The edits SETREADONLY made read-only, which SETREADWRITE makes writable again.
    std::vector<gui::Control*> madeReadOnly_;
    bool valid_ = true;
    std::uint32_t popupMenuNo_ = 0;
    std::unique_ptr<gui::Menu> popupMenu_;
    std::vector<std::pair<int, rt::Value>> keys_;
    gui::HyperLabel hyperLabel_;
};

// --- functions on windows and controls ---------------------------------------------------------

// The first shell window among the window's owners (the window itself is not tested); nullptr
// when the chain ends without one.
gui::ShellWindow* GETSHELL(const gui::Window& window);

// Whether the routine that called this function is a method of the window's own classes: the
// innermost activation record (rt::Activation, RT_ACTIVATION) must name a routine that begins
// with the window's class name or the name of one of its base classes, followed by ":"
// ("DTAWINDOW:SHOW").
bool CALLFROMSELF(const gui::Window& window);

// Moves the window so that it is centred on the screen, size unchanged (never beyond the
// top-left corner), and repaints it. Returns true when it was moved.
bool CENTERWINDOW(gui::Window& window);

// The edit's READONLY (a single-line, multi-line or rich edit; the framework's edits through
// their own READONLY). Another control is left alone; the answer tells whether it was an edit.
bool EDITSETREADONLY(gui::Control& control);
bool EDITSETREADWRITE(gui::Control& control);

// One direct child of a window's surface: a control, an embedded window, or neither (a widget
// that belongs to no object of the program).
struct ChildObject {
    gui::Control* control = nullptr;
    gui::Window* window = nullptr;
    bool empty() const { return control == nullptr && window == nullptr; }
};
// The direct children of the window's surface in stacking order (bottom first).
std::vector<ChildObject> GETALLCONTROLS(const gui::Window& window);

// Heights in pixels of a caption bar, a sizing frame and a menu bar, as the desktop's style
// draws them.
int GETCAPTIONY();
int GETFRAMEY();
int GETMENUY();

bool ISENABLED(const gui::Window& window);
bool ISENABLED(const gui::Control& control);

}  // namespace fw
