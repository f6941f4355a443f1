#pragma once
// SUBVERGLEICH: the comparison panel of the address page, one picture button per line of
// insurance. Six of them ask the main window for its comparison command, which shows the notice
// DLGMELDUNG (the comparisons are still started from the separate comparison program); the motor
// button does nothing.
//
// DLGMELDUNG: that notice, a modal dialog that builds its own controls; its picture buttons only
// show which comparison programs exist, "Schließen" ends it.

#include "main/customers/addresspanels.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

class SUBVERGLEICH_VO : public customers::AddressPanel {
    TARVIK_COMMANDS
public:
    explicit SUBVERGLEICH_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class SUBVERGLEICH : public SUBVERGLEICH_VO {
    TARVIK_COMMANDS
public:
    explicit SUBVERGLEICH(gui::Window* owner);

    void PSHSPKV() { DATEIVERGLEICH(); }
    void PSHSPRS() { DATEIVERGLEICH(); }
    void PSHSPHAUSR() { DATEIVERGLEICH(); }
    void PSHSPHAFT() { DATEIVERGLEICH(); }
    void PSHSPLV() { DATEIVERGLEICH(); }
    void PSHSPBU() { DATEIVERGLEICH(); }

private:
    // The main window (the owner of the customer window that owns the page) shows the notice.
    void DATEIVERGLEICH();
};

class DLGMELDUNG : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGMELDUNG(gui::Window* owner);
    static const gui::FormSpec& form();

    void POSTINIT();
    void PSHOK();
};
