#pragma once
// DataWindow: a window that shows records of a table server — as a form (its controls on the
// surface) or in a browse view (a grid the grid level supplies with setBrowser). A data window
// owned by a shell is a document window in its MDI area; one owned by another window is
// embedded in it (a tab page, a sub-form).
//
// Binding. While the window uses a server (use()), every control whose name is a field of the
// server shows that field of the current record; a number or date field whose stored bytes are
// none (another program's "**********", "20261345") shows as unreadable, is named in one
// notice, and stays as stored unless the user types a new value. A control the user changed writes
// its value into the server's record buffer when it loses the focus, and every changed control does
// so before the window runs a command or a button's method, before the server leaves the record
// (whoever moves it), and when the window saves. The window is a client of the server: on the
// notifications "record changed", "moved to last", "moved to first" and "appended" (3, 4, 5, 7)
// NOTIFY shows the current record again; it refuses no move. The server is not the window's:
// it must outlive the binding or be released with use(nullptr) first.
//
// The window's own table operations (writing a control, saving, the record moves) name
// themselves in the activation stack (DATAWINDOW:SAVE ...), so that an error log shows which
// of them failed.

#include <memory>
#include <string>

#include "platform/dbf/dbclient.h"
#include "platform/gui/unreadablefield.h"
#include "platform/gui/window.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace gui {

class DataWindow : public Window {
public:
    enum class View { Form, Browse };

    explicit DataWindow(Window* owner = nullptr, Placement placement = Placement::Automatic);
    ~DataWindow() override;

    const CommandTable& commands() const override { return classCommands(); }
    static const CommandTable& classCommands();

    View currentView() const { return view_; }
    // Switches the view; false (and no switch) for the browse view while there is no browser.
    bool viewAs(View view);
    // The browse view: a widget (made without parent) that the window owns from now on; a
    // browser set before is deleted.
    void setBrowser(QWidget* browser);
    QWidget* browser() const;

    // --- the server -------------------------------------------------------------------------
    // Binds the window to the server (nullptr: releases it) and shows its current record.
    void use(dbf::DbServer* server);
    // Binds the window to the server without showing the record: for a caller that sends the
    // server's record notification right after, so that each field is read once (a damaged
    // memo is then told once, not twice).
    void attach(dbf::DbServer* server);
    dbf::DbServer* server() const { return server_; }
    // The field the control shows (from 1), 0 when it is not bound.
    int boundField(const Control& control) const;
    // Shows the current record in every bound control; their changes are dropped.
    void refreshControls();
    // Writes the control's value into the record buffer when the user changed it. False when
    // the server refused it (the control keeps its change).
    bool writeControl(Control& control);
    // Writes every changed bound control; false when the server refused one.
    bool writeControls();
    // Writes the controls and the record buffer.
    bool save();

    // Record moves, after writing the controls.
    bool goTop();
    bool goBottom();
    // At the end of the table the window stays on the last record.
    bool skip(int count);

    // The record moves as commands of the window's menu.
    void GOTOP() { goTop(); }
    void GOBOTTOM() { goBottom(); }
    void SKIPNEXT() { skip(1); }
    void SKIPPREVIOUS() { skip(-1); }

    // A notification of the server. Default: writes the changed controls before the server
    // leaves the record (2), shows the record on 3, 4, 5 and 7, lets the server go when it
    // closes (0), and answers true.
    virtual bool NOTIFY(dbf::Notification code, const rt::Value& description);

protected:
    bool commitEdits() override { return writeControls(); }
    // The window's own rule for an entry about to be written (a postcode that does not fit the
    // address's country): the German text that refuses it, or empty to let it through. A
    // refused entry is told in a box and stays in its control with the focus, as a character
    // the table cannot hold does. Default: every entry goes through.
    virtual std::string entryRefusal(const Control& control, const rt::Value& value);
    // Whether the window writes its controls into the record at all: a window that shows its
    // record read-only (another workstation edits it) writes none, whatever a control holds.
    // Default: true.
    virtual bool takesEntries() const { return true; }
    void controlFocusLost(Control& control) override;

private:
    class Client : public dbf::DbClient {
    public:
        explicit Client(DataWindow& window) : window_(window) {}
        bool notify(dbf::Notification code, const rt::Value& description) override {
            return window_.NOTIFY(code, description);
        }

    private:
        DataWindow& window_;
    };

    // False when the field's stored bytes are no value of its type: the control then shows
    // them as unreadable (unreadablefield.h).
    bool showField(Control& control, int field);
    // Tells that the control's entry is refused (once per user action: the box itself takes
    // the focus from the control, a command writes the controls again) and gives it the focus
    // again.
    void refuse(Control& control, const std::string& text);

    View view_ = View::Form;
    dbf::DbServer* server_ = nullptr;
    UnreadableFieldsNotice unreadableTold_;
    Client client_{*this};
};

// Writes the changed controls of the window, when it is a data window, and of every data window
// embedded in it (its pages and panels). False when one was refused: the refused entry stays in
// its control, which has the focus, and the window must not be left.
bool writeEdits(Window& window);

// The table server of a window that is a data window; nullptr for any other window or none.
dbf::DbServer* serverOf(Window* window);

}  // namespace gui
