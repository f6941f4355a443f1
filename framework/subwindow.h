#pragma once
// SUBWINDOW: the base of sub-forms, data windows placed inside another data window (the
// panels of a page). Like a tab page it shows the description of the control that takes the
// focus in the main window's status bar.

#include "framework/dtaabstract.h"

namespace fw {

class SUBWINDOW : public DTAABSTRACT {
    TARVIK_COMMANDS
public:
    explicit SUBWINDOW(gui::Window* owner, int resourceId = 0, dbf::DbServer* server = nullptr);
    ~SUBWINDOW() override;

    // The base's handling; then, when a control got the focus, its description becomes the
    // status bar's control text of the main window.
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;
};

}  // namespace fw
