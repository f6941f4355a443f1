#pragma once
// DLGSCHADEN2: the page " Hergang / Notizen " of the claims dialog: the course of events and
// the notes of the shown claim, with a button that puts a date and time stamp before the notes.

#include <string>
#include <string_view>

#include "main/contracts/shownentries.h"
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
    // The texts the clerk changed into the row.
    void PSHSPEICHERN();
    // As on the claim page (DLGSCHADEN1): the texts checked, put, noted as stored, named.
    gui::Control* refusedEntry(bool all);
    bool putEntries(bool all);
    void noteShown();
    static std::string boxLabel(std::string_view field);
    // "dd.mm.yyyy um hh:mm:ss -> " and a line break before the notes.
    void PSHDATUM();

    bool isBlank() const;

private:
    dbf::DbServer& claims_;
    ShownEntries shown_;
};

}  // namespace contracts
