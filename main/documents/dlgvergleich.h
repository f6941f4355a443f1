#pragma once
// DLGVERGLEICH: the chooser of the comparison programs installed beside the program. It lists
// the programs Vergleich.ini names in its section "Vergleiche" (keys VglKV, VglLV, VglBU, VglSV,
// in this order, each the full path of a program; a blank value means not installed) and starts
// the chosen one with the customer's address number as its only argument and the program's
// own folder as working folder. The program is started as an argument vector, never through a
// shell, and only when its file is there (a missing file gives a message and starts nothing)
// and the clerk of this workstation confirmed it for starting: asked otherwise, the box naming
// the whole command ("Nein" starts nothing, and says so; framework/namedplaces.h).

#include <string>
#include <vector>

#include "framework/tablefolders.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace documents {

// One comparison program of Vergleich.ini.
struct ComparisonProgram {
    std::string key;          // "VglKV" ...
    std::string description;  // the row text
    std::string call;         // the value as read
};

// The installed programs in the fixed order of their keys.
std::vector<ComparisonProgram> comparisonPrograms(const std::string& iniFile);

class DLGVERGLEICH_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGVERGLEICH_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGVERGLEICH : public DLGVERGLEICH_VO {
    TARVIK_COMMANDS
public:
    // customerNumber: ADRESSNR of the customer in front, handed to the program.
    DLGVERGLEICH(gui::Window* owner, const std::string& customerNumber,
                 const fw::TableFolders& folders);

    void PROGRAMMEAUFNEHMEN();
    void PROGRAMMEANZEIGEN();
    // Starts the program of the selected row and ends the dialog.
    void PSHOK();
    void PSHABBRECHEN();
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) override;

    const std::vector<ComparisonProgram>& programs() const { return programs_; }

private:
    std::string customerNumber_;
    fw::TableFolders folders_;
    std::vector<ComparisonProgram> programs_;
};

}  // namespace documents
