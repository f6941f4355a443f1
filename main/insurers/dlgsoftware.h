#pragma once
// DLGSOFTWARE: where the insurer's own software is installed (DOSPFAD of the agency record of
// the insurer and category), and its start. SOFTWARESTART starts the program as a process of
// its own with the program's folder as its working folder; the program's own current folder is
// never changed, and the path is passed as it stands (no case change, no shell), so blanks and
// special characters in it do no harm.

#include <string>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}

namespace insurers {

// Starts the program at the stored path (backslashes and a drive letter mapped) once the clerk
// of this workstation confirmed it for starting (asked otherwise, naming it); a message when there
// is no such file, the clerk says "Nein" or the start fails. True when the program was started.
bool SOFTWARESTART(gui::Window* owner, const std::string& path);

class DLGSOFTWARE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSOFTWARE_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGSOFTWARE : public DLGSOFTWARE_VO {
    TARVIK_COMMANDS
public:
    // agencies: positioned on the insurer's agency record; neither moved nor closed here.
    DLGSOFTWARE(gui::Window* owner, dbf::DbServer& agencies);
    // Stores the path and ends the dialog.
    void PSHOK();
    // Stores the path and starts the program; the dialog stays open.
    void PSHSTART();

private:
    bool store();
    dbf::DbServer& agencies_;
};

}  // namespace insurers
