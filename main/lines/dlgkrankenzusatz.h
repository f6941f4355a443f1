#pragma once
// DLGKRANKENZUSATZ: "Zusatzversicherungen", the modal dialog of the supplementary covers of a
// private health contract, over the row of VKranken.dbf that the health page holds: two
// supplementary daily allowances with their insurers, compulsory and supplementary long-term
// care, outpatient and inpatient supplements, the hospital daily allowance, the dental
// supplement and "GRG Zusatz".
//
// "Schliessen" writes every control into the row (not committed: the row reaches the file
// with the page's own fields) and ends the dialog; the close box writes nothing. The DM/euro
// conversion of these amounts is the page's.

#include <string>
#include <vector>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/gui/unreadablefield.h"

namespace dbf {
class DbServer;
}

namespace lines {

// Form "dlgKrankenZusatz_vo", caption "Zusatzversicherungen".
class DLGKRANKENZUSATZ_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGKRANKENZUSATZ_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGKRANKENZUSATZ : public DLGKRANKENZUSATZ_VO {
    TARVIK_COMMANDS
public:
    // table: the page's server on VKranken.dbf, standing on the contract's row; insurers: the
    // page's private health insurer list; readOnly: the contract is locked elsewhere, so
    // "Schliessen" only ends the dialog. Reads the row into the controls.
    DLGKRANKENZUSATZ(gui::Window* owner, dbf::DbServer& table,
                     const std::vector<std::string>& insurers, bool readOnly = false);

    // "Schliessen".
    void PSHOK();

private:
    void read();

    dbf::DbServer* table_;
    bool readOnly_;
    gui::UnreadableFieldsNotice unreadableTold_;
};

}  // namespace lines
