#pragma once
// TABLIZENZ: the page "  Lizenznehmer  " of the settings window: the firm's letterhead, the
// record of Steuer.dbf in the address-data folder (DATENPFAD), from which the letters take their
// sender block, signature and court of jurisdiction.
//
// The page keeps the table open in OSTEUER from its creation until the settings window closes
// it. Storing writes the text of each edit into its field (texts longer than the field are cut
// to it by the table) and commits; the field GERICHT only where the table has it (tables built
// before it existed lack it). A table without the firm's record gets it when the page is
// stored, so that the letterhead typed is kept.

#include "main/shell/settingspage.h"

class TABLIZENZ_VO : public shell::SettingsPage {
    TARVIK_COMMANDS
public:
    explicit TABLIZENZ_VO(gui::Window& owner);
    static const gui::FormSpec& form();
};

class TABLIZENZ : public TABLIZENZ_VO {
    TARVIK_COMMANDS
public:
    explicit TABLIZENZ(gui::Window& owner);

    bool PSHOK() override;
    // Opens Steuer.dbf of DATENPFAD into OSTEUER.
    bool openTable() override;
};
