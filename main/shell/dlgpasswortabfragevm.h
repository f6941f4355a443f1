#pragma once
// DLGPASSWORTABFRAGEVM: "Passwortgeschützter Bereich", the modal login to the protected broker
// area, as master (with the master password) or as broker (with broker number and the broker's
// password from Vermitt.DBF). Callers ask it only while MASTERPWAKTIV is 1 and go on only when
// RESULT() is 1.
//
// Until the user chooses a status the dialog is in broker mode. A successful login sets
// ZUGANGSSTATUS ("Master" or "Vermittler") and, for a broker, the value-store key
// VERMITTLERADRESSE to the broker number in normal form, and ends with RESULT 1; a failed one
// says so, changes nothing and ends with RESULT 2, as "&Abbrechen" does.

#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

class DLGPASSWORTABFRAGEVM_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGPASSWORTABFRAGEVM_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGPASSWORTABFRAGEVM : public DLGPASSWORTABFRAGEVM_VO {
    TARVIK_COMMANDS
public:
    explicit DLGPASSWORTABFRAGEVM(gui::Window* owner);

    int RESULT() const { return result(); }
    // 1: master; any other value: broker.
    int accessKind() const { return accessKind_; }

    void PSHOK();
    void PSHABBRECHEN();
    void EDITCHANGE(const gui::ControlEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;

private:
    void updateOk();

    int accessKind_ = 0;
    bool passwordGiven_ = false;
    bool numberGiven_ = false;
};
