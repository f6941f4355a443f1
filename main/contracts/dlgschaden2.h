#pragma once
// DLGSCHADEN2: the page " Hergang / Notizen " of the claims dialog: the course of events and
// the notes of the shown claim, with a button that puts a date and time stamp before the notes.

#include "platform/gui/form.h"
#include "platform/gui/window.h"

namespace dbf {
class DbServer;
}

namespace contracts {

class DLGSCHADEN2_VO : public gui::Window {
    TARVIK_COMMANDS
public:
    explicit DLGSCHADEN2_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGSCHADEN2 : public DLGSCHADEN2_VO {
    TARVIK_COMMANDS
public:
    // Reads the row the server stands on.
    DLGSCHADEN2(gui::Window* owner, dbf::DbServer& claims);

    void PSHEINLESEN();
    void PSHSPEICHERN();
    // "dd.mm.yyyy um hh:mm:ss -> " and a line break before the notes.
    void PSHDATUM();

    bool isBlank() const;

private:
    dbf::DbServer& claims_;
};

}  // namespace contracts
