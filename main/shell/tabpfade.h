#pragma once

#include <string>
// TABPFADE: the page "  Pfade  " of the settings window. It decides where the address data
// live: in the program folder, or in the folder of the comparison program Orvath, whose
// Adressen.dbf the program then shares (the calendar tables live there too).
//
// Storing (PSHOK) writes [Start] AndererPfad and [Verzeichnisse] Orvath of Tarvik.ini and sets
// DATENPFAD and the value-store key PATHORVATH. A folder of Orvath that holds no Adressen.dbf is
// refused before anything is stored ("Die Pfadangabe ist falsch!"), so that a mistyped folder
// never becomes the address folder of the running program or of its next start; a folder typed
// without its closing backslash is taken as the folder it names.
//
// The box is shown ticked only while the address data really are the comparison program's: the
// entry is not "Nein" and DATENPFAD is another folder than the program folder that holds an
// Adressen.dbf. A program folder shown ticked would, once stored, keep the program from making
// its own calendar tables.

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

    // True once a storing changed [Start] AndererPfad or [Verzeichnisse] Orvath: the tables
    // of the address data then want a reorganisation.
    bool choiceChanged() const { return choiceChanged_; }

private:
    bool choiceChanged_ = false;
    // What the page showed when it was made or last stored: a page the clerk left as shown
    // stores nothing, so that closing the settings never rewrites the office's shared
    // Tarvik.ini with the folder this workstation runs on (after "Nein" to the office's address
    // folder, the program folder).
    bool shownChecked_ = false;
    std::string shownFolder_;
};

namespace fw {
class INIFILE;
}

namespace shell {
// The hint of the page's text field.
extern const char* const kOrvathHint;

// True when the folder is another folder than the program folder and holds an Adressen.dbf:
// address data of the comparison program that the program can share.
bool holdsOtherAddressData(const std::string& folder);

// The address-data choice of a first start that finds none in Tarvik.ini, made before its
// tables are created: "Ja" when [Verzeichnisse] Orvath names the comparison program's folder
// with its Adressen.dbf, else "Nein" with the program folder, so that the first run creates
// the program's own calendar tables. A choice already made is left as it is.
void settleAddressChoice(fw::INIFILE& tarvikIni);
}  // namespace shell
