#pragma once
// DLGPASSWORTEINGABE: "Master-Passwort vergeben", the modal dialog that sets the master
// password (the Extras page of the settings window opens it while none is set).
//
// OK stays disabled until both fields hold non-blank text. OK with two different entries says
// so, empties both fields and stays open; with equal entries it stores the scrambled password in
// MPW of Steuer.DBF, sets MASTERPWAKTIV to 1, says so and closes. A table that could not be
// written leaves the dialog open and MASTERPWAKTIV as it was; its error went to the error
// handler. No result.

#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

class DLGPASSWORTEINGABE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGPASSWORTEINGABE_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGPASSWORTEINGABE : public DLGPASSWORTEINGABE_VO {
    TARVIK_COMMANDS
public:
    explicit DLGPASSWORTEINGABE(gui::Window* owner);

    void PSHOK();
    void PSHABBRECHEN();
    void EDITCHANGE(const gui::ControlEvent& event) override;
};
