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
//
// Every write is checked. A save the user table refuses (the row or the table held by another
// workstation, a write that fails) is reported naming the table, leaves the row as it was
// stored and keeps the dialog open with everything typed, so that "&OK" can be tried again. A
// new user that cannot be removed again on "&Abbrechen" or the close box keeps the dialog open
// the same way. A tick the rights table refuses is reported and the grid shows the row as it
// is stored.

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
    // Writes the form into the user's row; says what failed and answers false when it was not.
    bool ANWENDERSPEICHERN();
    void NEUERANWENDER();
    void RECHTEANZEIGEN();
    // Removes the new user's row and rights rows; says what failed and answers false when they
    // could not all be removed (a later call goes on from there).
    bool ANWENDERLOESCHEN();
    void DESTRUCT();
    // Closing the dialog without a button does what "&Abbrechen" does, and stays open when that
    // fails.
    bool QUERYCLOSE(const gui::Event& event) override;
    void destroy() override;

    Mode mode() const { return mode_; }
    // The number given to a new user (0 while none was).
    int newNumber() const { return number_; }
    // Why no number was given to a new user, when a table refused ("" when none did or the
    // user table's lock was merely not had).
    const std::string& failure() const { return failure_; }
    grid::Browser* BBRECHTE() const;

private:
    class RightsWriter;

    bool finish(bool save);
    // Removes the new user quietly: what failed, "" when nothing is left of the user.
    std::string removeNewUser();
    void tellRightNotSaved(std::uint32_t record, const std::string& kind,
                           const std::string& failure);

    Mode mode_;
    dbf::DbServer* users_;
    dbf::DbServer* rights_;
    std::uint32_t record_ = 0;
    int number_ = 0;
    bool finished_ = false;
    std::string failure_;
    // The plain display names of the user's rights rows, by record number.
    std::map<std::uint32_t, std::string> areaNames_;
    std::unique_ptr<RightsWriter> writer_;
};

}  // namespace prov
