#pragma once
// DLGPASSWORTABFRAGE: "Passwort", the modal question for the master password before a protected
// action (the evaluations command; changing the broker of a contract). Callers ask it only while
// MASTERPWAKTIV is 1 and go on only when RESULT() is 1.
//
// OK (enabled while the field holds non-blank text) compares the entry with MPW of Steuer.DBF
// read anew: equal ends with RESULT 1; different says so and ends with RESULT 2 (there is no
// second attempt). "&Abbrechen" ends with RESULT 2; the close box leaves RESULT 0, which callers
// treat like 2. A table that cannot be read ends with RESULT 2 (its error went to the error
// handler).

#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

class DLGPASSWORTABFRAGE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGPASSWORTABFRAGE_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGPASSWORTABFRAGE : public DLGPASSWORTABFRAGE_VO {
    TARVIK_COMMANDS
public:
    explicit DLGPASSWORTABFRAGE(gui::Window* owner);

    int RESULT() const { return result(); }
    void PSHOK();
    void PSHABBRECHEN();
    void EDITCHANGE(const gui::ControlEvent& event) override;
};
