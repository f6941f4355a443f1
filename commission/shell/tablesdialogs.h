#pragma once
// Two small modal dialogs of the commission program.
//
// DLGUSERLOG tells why the reorganisation does not run: the users listed are logged in. Its
// result is not read.
//
//   prov::DLGUSERLOG notice(owner, {"ADMIN", "MEIER"});
//   notice.show();
//
// DLGLOESCHEN asks before a record is deleted: "&Ja" ends with 1 (delete), "&Nein" (the default
// button, so Return answers no) with 2, the close box with 0, which every caller treats as no.
//
//   prov::DLGLOESCHEN ask(owner, "Bankverbindung " + label);
//   ask.show();
//   if (ask.result() == 1) ... delete ...

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/dialogwindow.h"

namespace gui {
class FixedText;
class ListBox;
}  // namespace gui

namespace prov {

// Form "dlgUserLog_vo", caption "Administratormeldung".
class DLGUSERLOG_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGUSERLOG_VO(gui::Window* owner);

protected:
    gui::FixedText* txtAnzahlUser_;  // 103 TXTANZAHLUSER
    gui::ListBox* lstUser_;          // 102 LSTUSER
};

class DLGUSERLOG : public DLGUSERLOG_VO {
    TARVIK_COMMANDS
public:
    // names: one per logged-in user, listed in this order.
    DLGUSERLOG(gui::Window* owner, const std::vector<std::string>& names);
    void PSHOK();
};

// Form "dlgLoeschen_vo", caption "Löschen bestätigen...".
class DLGLOESCHEN_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGLOESCHEN_VO(gui::Window* owner);

protected:
    gui::FixedText* txtBeschreibung_;  // 105 TXTBESCHREIBUNG
};

class DLGLOESCHEN : public DLGLOESCHEN_VO {
    TARVIK_COMMANDS
public:
    // description: one line naming the record ("Anwender 00002 MEIER").
    DLGLOESCHEN(gui::Window* owner, std::string_view description);
    void PSHJA();
    void PSHNEIN();
};

}  // namespace prov
