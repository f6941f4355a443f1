#pragma once
// TABMEMOOPTION: the page " Memo " of the settings window: whether the memo window opens at
// program start ([Memo] Start of Tarvik.ini, stored by PSHOK), and the button that leads to the
// choice of the reminder kinds (the dialog DLGMEMOAUSWAHL of the reminder engine, which stores
// its own choice). While the reminder engine offers no such dialog the button is disabled.

#include "main/shell/settingspage.h"

class TABMEMOOPTION_VO : public shell::SettingsPage {
    TARVIK_COMMANDS
public:
    explicit TABMEMOOPTION_VO(gui::Window& owner);
    static const gui::FormSpec& form();
};

class TABMEMOOPTION : public TABMEMOOPTION_VO {
    TARVIK_COMMANDS
public:
    explicit TABMEMOOPTION(gui::Window& owner);

    bool PSHOK() override;
    void PSHMEMO();
};
