#pragma once
// DLGSTAMMANWENDER: one user of the commission program with the user's rights per area,
// opened modally by the user administration's list (DTASTAMMANWENDER) on the list's two open
// table servers.
//
// Mode NEU: nothing of the new user is stored before "&OK": the form starts empty, the rights
// grid shows the 13 areas with no tick, and "&OK" writes the user's row with the next number and
// its 13 rights rows with the ticks as one change of the users' group, so that a kill or a
// refused write leaves no user, and a user never without its rights; "&Abbrechen" or closing
// the dialog leaves nothing to take away. Mode BEARBEITEN: the user server stands on the row to
// edit, which the list has locked; "&Abbrechen" writes nothing of the form, and ticks in the
// rights grid are written into the rights row at once, whatever button ends the dialog. The
// administrator gets a note instead of the grid: no rights can be set for the administrator. The
// stored password is never shown: the password edit starts empty, and left empty it keeps the
// stored password. "&OK" refuses an empty user name and saves the form (Angemeldet stays as it
// is); result 1 after "&OK", 2 otherwise.
//
// Every write is checked. A save the tables refuse (the row or a table held by another
// workstation, a write that fails, another workstation's save of the users kept the gate) is
// reported naming the table, leaves the rows as they were stored and keeps the dialog open with
// everything typed and ticked, so that "&OK" can be tried again. A tick the rights table refuses
// is reported and the grid shows the row as it is stored.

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
class ArrayServer;
class Browser;
}  // namespace grid

namespace prov {

struct ANWENDERDATEN;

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
    // Writes the form into the user's row (a new user: the row and its rights rows); says what
    // failed and answers false when it was not.
    bool ANWENDERSPEICHERN();
    void RECHTEANZEIGEN();
    void DESTRUCT();
    // Closing the dialog without a button does what "&Abbrechen" does, and stays open when that
    // fails.
    bool QUERYCLOSE(const gui::Event& event) override;
    void destroy() override;

    Mode mode() const { return mode_; }
    // The number given to a new user by its save (0 while none was).
    int newNumber() const { return number_; }
    grid::Browser* BBRECHTE() const;

private:
    class RightsWriter;

    bool finish(bool save);
    // The new user's row and rights rows as one change: what failed, "" when the user is stored.
    std::string saveNewUser(const ANWENDERDATEN& data);
    void tellRightNotSaved(std::uint32_t record, const std::string& kind,
                           const std::string& failure);

    Mode mode_;
    dbf::DbServer* users_;
    dbf::DbServer* rights_;
    std::uint32_t record_ = 0;
    int number_ = 0;
    bool finished_ = false;
    // The plain display names of the user's rights rows, by record number.
    std::map<std::uint32_t, std::string> areaNames_;
    std::unique_ptr<RightsWriter> writer_;
    // A new user's ticks, one row per area, until "&OK" stores them with the user.
    std::unique_ptr<grid::ArrayServer> chosen_;
};

}  // namespace prov
