#pragma once
// TABWERTE: the page "  Werte  " of the settings window: the sliding new-value factor of the
// residential-building page and the liability sum and text of the broker mandate, kept in
// [Werte] Neuwertfaktor, Haftung and HaftungText of Tarvik.ini. The numbers are stored as the
// numeric edits show them ("1.50", "1000000") and read back to the same values.

#include "main/shell/settingspage.h"

class TABWERTE_VO : public shell::SettingsPage {
    TARVIK_COMMANDS
public:
    explicit TABWERTE_VO(gui::Window& owner);
    static const gui::FormSpec& form();
};

class TABWERTE : public TABWERTE_VO {
    TARVIK_COMMANDS
public:
    explicit TABWERTE(gui::Window& owner);
    bool PSHOK() override;
};
