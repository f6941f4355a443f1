#pragma once
// DLGPASSWORTBEARBEITEN: "Master-Passwort ändern", the modal dialog that changes or deletes the
// master password (the Extras page of the settings window opens it while one is set).
//
// The old password is always checked first, against MPW of Steuer.DBF read anew. OK (enabled
// while all three fields hold non-blank text) stores the new password; "Passwort &löschen"
// (enabled once the old-password field was typed into) deletes it and sets MASTERPWAKTIV to 0.
// A wrong entry is answered in a "Hinweis" box, the wrong fields are emptied and the dialog
// stays open. No result.

#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

class DLGPASSWORTBEARBEITEN_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGPASSWORTBEARBEITEN_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGPASSWORTBEARBEITEN : public DLGPASSWORTBEARBEITEN_VO {
    TARVIK_COMMANDS
public:
    explicit DLGPASSWORTBEARBEITEN(gui::Window* owner);

    void PSHOK();
    void PSHABBRECHEN();
    void PSHLOESCHEN();
    void EDITCHANGE(const gui::ControlEvent& event) override;
};
