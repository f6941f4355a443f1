#pragma once
// DLGKFZNAMEN: "Insassenunfallversicherung mit 'Namensnennung'", the modeless dialog of the
// persons named by a motor contract's occupant accident cover: fourteen places, IUNAME01 to
// IUNAME14 of the contract's motor row, at most 30 characters each.
//
// Motor page III opens it on the shared motor server with the record number of the motor row.
// "&Schließen" writes the names the clerk changed and commits (a name another workstation
// saved otherwise meanwhile keeps theirs, and the clerk is told), then has the page save its
// own controls into the same row (PSHSPEICHERN) and refresh its names indicator
// (REFRESHNAMEN); the close box writes nothing. The dialog belongs to its page and is deleted with
// it; once the motor server is closed (the contract dialog ended), or when the record number is no
// row of the server, it writes nothing.

#include <cstdint>

#include "main/lines/fieldbinding.h"
#include "main/lines/rowasread.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}

namespace lines {

// The name places: edit n over field n, from which the form's ties come.
inline constexpr FieldBinding kNameBindings[] = {
    {"SLEIUNAME01", "IUNAME01"}, {"SLEIUNAME02", "IUNAME02"}, {"SLEIUNAME03", "IUNAME03"},
    {"SLEIUNAME04", "IUNAME04"}, {"SLEIUNAME05", "IUNAME05"}, {"SLEIUNAME06", "IUNAME06"},
    {"SLEIUNAME07", "IUNAME07"}, {"SLEIUNAME08", "IUNAME08"}, {"SLEIUNAME09", "IUNAME09"},
    {"SLEIUNAME10", "IUNAME10"}, {"SLEIUNAME11", "IUNAME11"}, {"SLEIUNAME12", "IUNAME12"},
    {"SLEIUNAME13", "IUNAME13"}, {"SLEIUNAME14", "IUNAME14"}};

// The layout: form "dlgKFZNamen_vo", modeless.
class DLGKFZNAMEN_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGKFZNAMEN_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGKFZNAMEN : public DLGKFZNAMEN_VO {
    TARVIK_COMMANDS
public:
    // owner: motor page III; motor: the shared VKFZ.dbf server; recordNumber: the motor row.
    // The caller shows the dialog.
    DLGKFZNAMEN(gui::Window* owner, dbf::DbServer& motor, std::uint32_t recordNumber);

    void PSHEINLESEN();
    // Writes the names into the row and commits; false when nothing was written.
    bool PSHSPEICHERN();
    void PSHOK();

    std::uint32_t recordNumber() const { return recordNumber_; }

private:
    bool onRow();

    dbf::DbServer* motor_;
    std::uint32_t recordNumber_;
    RowAsRead read_;  // the names as the dialog showed them
};

}  // namespace lines
