#pragma once
// DLGVEXPORT: "Datenexport nach Betreuer" — chooses an account manager and a folder and runs
// the export (betreuerexport.h), showing the progress in a text and a bar.

#include <string>

#include "framework/tablefolders.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace documents {

class DLGVEXPORT_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGVEXPORT_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGVEXPORT : public DLGVEXPORT_VO {
    TARVIK_COMMANDS
public:
    DLGVEXPORT(gui::Window* owner, const fw::TableFolders& folders);

    // Export is enabled while both the account manager and the folder are filled.
    void CHECKINPUT();
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void EDITCHANGE(const gui::ControlEvent& event) override;
    void PSHDURCHSUCHEN();
    void PSHEXPORT();
    void PSHOK();

    const std::string& betreuer() const { return betreuer_; }
    const std::string& folder() const { return folder_; }
    // The subfolder the last export wrote; empty when none succeeded.
    const std::string& exportedFolder() const { return exported_; }

private:
    fw::TableFolders folders_;
    std::string betreuer_;
    std::string folder_;
    std::string exported_;
};

}  // namespace documents
