#pragma once
// DLGSTAMMANWENDER: one user of the commission program with the user's rights per area,
// opened modally by the user administration's list (DTASTAMMANWENDER) on the list's two open
// table servers.
//
// Mode NEU: the user exists from the moment the dialog opens (a row with the next number and
// 13 rights rows, all FALSE); "&OK" completes it, "&Abbrechen" or closing the dialog removes it
// again. Mode BEARBEITEN: the user server stands on the row to edit, which the list has locked;
// "&Abbrechen" writes nothing of the form. Ticks in the rights grid are written into the rights
// row at once, whatever button ends the dialog. The administrator gets a note instead of the
// grid: no rights can be set for the administrator. The stored password is never shown: the
// password edit starts empty, and left empty it keeps the stored password. "&OK" refuses an
// empty user name and saves the form (Angemeldet stays
// as it is); result 1 after "&OK", 2 otherwise. A new user whose number could not be drawn
// (newNumber() 0) is not shown.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"

namespace dbf {
class DbServer;
}
namespace grid {
class Browser;
}

namespace prov {

class DLGSTAMMANWENDER_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSTAMMANWENDER_VO(gui::Window* owner);
};

class DLGSTAMMANWENDER : public DLGSTAMMANWENDER_VO {
    TARVIK_COMMANDS
public:
    enum class Mode { NEU, BEARBEITEN };

    // owner: the list window, whose REFRESHBROWSER runs when the dialog ends.
    DLGSTAMMANWENDER(gui::Window* owner, dbf::DbServer& users, dbf::DbServer& rights, Mode mode);
    ~DLGSTAMMANWENDER() override;

    void PSHOK();
    void PSHABBRECHEN();
    void ANWENDEREINLESEN();
    void ANWENDERSPEICHERN();
    void NEUERANWENDER();
    void RECHTEANZEIGEN();
    void ANWENDERLOESCHEN();
    void DESTRUCT();
    // Closing the dialog without a button does what "&Abbrechen" does.
    void destroy() override;

    Mode mode() const { return mode_; }
    // The number given to a new user (0 while none was).
    int newNumber() const { return number_; }
    grid::Browser* BBRECHTE() const;

private:
    class RightsWriter;

    void finish(bool save);

    Mode mode_;
    dbf::DbServer* users_;
    dbf::DbServer* rights_;
    std::uint32_t record_ = 0;
    int number_ = 0;
    bool finished_ = false;
    // The plain display names of the user's rights rows, by record number.
    std::map<std::uint32_t, std::string> areaNames_;
    std::unique_ptr<RightsWriter> writer_;
};

}  // namespace prov
