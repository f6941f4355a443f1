#pragma once
// DLGKFZSZB: "Tabelle KFZ-Sonderzubehör", the modeless dialog of motor page II. It keeps the
// master list of accessory kinds (SZBTAB.dbf: new, change, delete) and takes one accessory,
// a kind and its value, into the contract (VKFZSZB.dbf), or changes the value of one there.
//
// Modes:
//   take-over        opened for a new accessory; "Übe&rnehmen" appends the row
//   accessory-change opened for a row (edit flag); only the value can change, "Übe&rnehmen"
//                    writes it when the clerk changed it (a value another workstation saved
//                    meanwhile stays, and the clerk is told)
//   new-entry        after "&Neu": the kind field is a new master entry; "&Speichern" appends it
//   entry-change     after "&Bearbeiten": the kind field changes the selected master entry
// "&Speichern" and "&Abbrechen" in the two master modes return to take-over mode. Taking an
// accessory over writes and commits the row, tells the owner (REFRESH) and ends the dialog.
//
// The dialog belongs to its page: it writes only through the page's accessory server, and
// only while the page lends it; the page ends its open dialogs before that server goes.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/tablefolders.h"
#include "main/lines/positionlist.h"
#include "main/lines/rowasread.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/gui/unreadablefield.h"

namespace dbf {
class DbServer;
}

namespace lines {

class DLGKFZSZB_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGKFZSZB_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGKFZSZB : public DLGKFZSZB_VO, public PositionEditor {
    TARVIK_COMMANDS
public:
    enum class Mode { TakeOver, AccessoryChange, NewEntry, EntryChange };

    // accessories: the owner page's open VKFZSZB.dbf; record: the row to change when edit.
    DLGKFZSZB(gui::Window* owner, dbf::DbServer& accessories, double contractNumber,
              std::uint32_t record, bool edit, const fw::TableFolders& folders);
    ~DLGKFZSZB() override;

    Mode mode() const { return mode_; }

    void AENDERUNG();
    void BUILDLISTVIEWCOLUMNS();
    void BUILDLISTVIEWITEMS();
    void DELETELISTVIEWITEMS();
    void REFRESH();
    void PSHNEUSZBTAB();
    void PSHBEARBEITENSZBTAB();
    void PSHLOESCHENSZBTAB();
    void PSHAUSWAHLSZBTAB();
    void PSHOK();
    void PSHABBRUCH();

    void LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) override;
    void destroy() override;

private:
    // The selected master kind (the first of several), cut to 50, trailing blanks removed;
    // nothing selected: the message, and false.
    bool selectedKind(std::string& kind);
    void enterMasterMode(Mode mode);
    void backToTakeOver();
    void setMasterControls(bool enabled);
    void takeOver();

    std::unique_ptr<dbf::DbServer> master_;
    double contractNumber_;
    std::uint32_t record_;
    bool edit_;
    Mode mode_ = Mode::TakeOver;
    std::string masterKey_;
    RowAsRead read_;  // accessory-change mode: the value as shown
    gui::UnreadableFieldsNotice unreadableTold_;
};

}  // namespace lines
