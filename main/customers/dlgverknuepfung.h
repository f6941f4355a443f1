#pragma once
// DLGVERKNUEPFUNG: "Verknüpfungen", the modal dialog in which two addresses are linked and the
// links of the address in front are listed, deleted and followed.
//
// A link is made in two visits. The first visit remembers the address in front as Adresse1 in
// its owner (the address page, LinkMemory); the user moves to another address and opens the
// dialog again, which shows the remembered Adresse1 and the address in front as Adresse2, and
// "Übernehmen/Schließen" writes the link (addresslinks.h).
//
// Adresse1 remembered by the owner:
//   none        dialog opened                      -> the address in front (step 1)
//   remembered  "Übernehmen/Schließen", step 2     -> none when the link was written; kept
//                                                     when refused (same address, exists)
//   remembered  "Adresse1 Verwerfen/Schließen"     -> none
//   remembered  "Adresse2 Verwerfen/Schließen", close box, "Löschen" -> kept
//   remembered  double click on a link             -> none (and the window jumps to it)

#include <string>
#include <string_view>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace gui {
class DataWindow;
class ListBox;
}  // namespace gui

namespace customers {

// What the dialog needs of its owner: the remembered Adresse1 and the customer window's
// address server (to jump to a linked address).
class LinkMemory {
public:
    virtual ~LinkMemory() = default;
    virtual std::string CVERKNUEPFUNG() const = 0;
    virtual void CVERKNUEPFUNG(std::string text) = 0;
    virtual dbf::DbServer* SERVER() const = 0;
};

// The layout: form "DLGVERKNUEPFUNG_VO", 194 x 209 dialog units, caption "Verknüpfungen".
class DLGVERKNUEPFUNG_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGVERKNUEPFUNG_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGVERKNUEPFUNG : public DLGVERKNUEPFUNG_VO {
    TARVIK_COMMANDS
public:
    // owner: the address page (a LinkMemory); links: the page's open AdressV.dbf; text: the
    // address text of the address in front (addressText).
    DLGVERKNUEPFUNG(gui::Window* owner, dbf::DbServer& links, std::string_view text);

    // 1: this visit remembered the address in front as Adresse1; 2: one was remembered.
    int step() const { return step_; }

    void LISTBOXREFRESH();
    void PSHABSCHLUSS();
    void PSHLOESCHEN();
    void PSHVERWERFEN1();
    void PSHVERWERFEN2();
    void PSHOK();
    void LISTBOXCLICK(const gui::ControlEvent& event) override;

private:
    LinkMemory* memory() const;
    void info(std::string_view text);

    dbf::DbServer& links_;
    std::string current_;
    int step_ = 1;
    gui::ListBox* list_ = nullptr;
};

// The address page's link command: the dialog for the current record of the page's server,
// then the record-change notification so that every page shows the record again (the link
// picture among them). page: a data window that is a LinkMemory.
void PSHVERKNUEPFUNG(gui::DataWindow& page, dbf::DbServer& links);

}  // namespace customers
