#pragma once
// TABEXTRAS: the page "  Extras  " of the settings window: the start page address for internet
// calls, the word processor of serial letters, the master password, the high-resolution start
// picture, the background colour of the program's tables and the advertising-mail default of
// new customers.
//
// PSHOK stores [Internet] URL, [Textverarbeitung] Office, [Grafik] Hoch and [Werbemail] Sperre
// of Tarvik.ini. The master-password and colour buttons act at once: the first opens the dialog
// that sets (none stored) or changes the master password, the second stores a chosen colour in
// [BBCOLOR] and as the brush BRUSHBB of the value store. The page keeps Steuer.DBF of the
// program folder open in OSTEUER to see whether a master password is stored; it never shows it.

#include "main/shell/settingspage.h"

class TABEXTRAS_VO : public shell::SettingsPage {
    TARVIK_COMMANDS
public:
    explicit TABEXTRAS_VO(gui::Window& owner);
    static const gui::FormSpec& form();
};

class TABEXTRAS : public TABEXTRAS_VO {
    TARVIK_COMMANDS
public:
    explicit TABEXTRAS(gui::Window& owner);

    bool PSHOK() override;
    void PSHMASTERPW();
    void PSHFARBE();
    // Opens Steuer.DBF of PROGRAMMPFAD into OSTEUER.
    bool openTable() override;

private:
    // MPW of the firm's record, read anew from the page's table, holds a password.
    bool masterPasswordStored();
};
