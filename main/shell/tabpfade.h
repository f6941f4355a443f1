#pragma once
// TABPFADE: the page "  Pfade  " of the settings window. It decides where the address data
// live: in the program folder, or in the folder of the comparison program Orvath, whose
// Adressen.dbf the program then shares (the calendar tables live there too).
//
// Storing (PSHOK) writes [Start] AndererPfad and [Verzeichnisse] Orvath of Tarvik.ini and sets
// DATENPFAD and the value-store key PATHORVATH. A folder of Orvath that holds no Adressen.dbf is
// refused before anything is stored ("Die Pfadangabe ist falsch!"), so that a mistyped folder
// never becomes the address folder of the running program or of its next start; a folder typed
// without its closing backslash is taken as the folder it names.

#include "main/shell/settingspage.h"

class TABPFADE_VO : public shell::SettingsPage {
    TARVIK_COMMANDS
public:
    explicit TABPFADE_VO(gui::Window& owner);
    static const gui::FormSpec& form();
};

class TABPFADE : public TABPFADE_VO {
    TARVIK_COMMANDS
public:
    explicit TABPFADE(gui::Window& owner);

    bool PSHOK() override;
    // "Arbeitspfad": shows the program's working folder.
    void PSHWORKDIR();
    void BUTTONCLICK(const gui::ControlEvent& event) override;
};

namespace shell {
// The hint of the page's text field.
extern const char* const kOrvathHint;
}  // namespace shell
