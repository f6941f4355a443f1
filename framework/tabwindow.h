#pragma once
// TABWINDOW: the base of tab pages — a data window embedded in a top-level data window,
// behind one tab of its TABSTANDARD.
//
// Beyond DTAABSTRACT a page links a table server into itself and its sub-forms (LINKSERVER,
// UNLINKSERVER), shows the description of the control that takes the focus in the main
// window's status bar, carries its validity flag on to the window that owns it, and gives the
// focus to its first control when it is shown.

#include "framework/dtaabstract.h"

namespace fw {

class TABWINDOW : public DTAABSTRACT {
    TARVIK_COMMANDS
public:
    explicit TABWINDOW(gui::Window* owner, int resourceId = 0, dbf::DbServer* server = nullptr);
    ~TABWINDOW() override;

    // The base's handling; then, when a control got the focus, its description becomes the
    // status bar's control text of the main window (an empty description empties it; losing
    // the focus changes nothing).
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;
    using DTAABSTRACT::VALID;
    // The page's own flag and close command, then the owner's VALID.
    void VALID(bool valid) override;

    // Detaches the page and then each of its sub-forms from their server.
    void UNLINKSERVER();
    // Links the server into the page and then into each sub-form, in order.
    void LINKSERVER(dbf::DbServer* server);
    // The page's own link, called before the page is shown (TABTAB). A page class overrides it
    // to take its table server (usually the owning window's, through LINKSERVER(server); a
    // `using TABWINDOW::LINKSERVER;` keeps that overload visible); the base keeps the links
    // the page has.
    virtual void LINKSERVER() {}

    // The base's show (binding to field specs, then the window), then the focus to
    // the first control. The show state does not apply to a page.
    void show(gui::ShowState state = gui::ShowState::Normal) override;
};

}  // namespace fw
