#pragma once
// DLGTVMASCH: "Maschinenversicherung", the modeless dialog in which one machine of a machinery
// contract is added ("NEU") or changed ("AEND"). Leaving the list price computes the 3/71 sum,
// leaving the premium factor the annual net premium; "&Schließen" writes the row and commits
// it, "&Abbrechen" writes nothing; either has the page rebuild its list.
//
// The dialog writes only through its page's server and only while the page has it open; a
// change goes to the row it was opened for, and only while that row still carries the
// machine's contract number and identifier.

#include <cstdint>
#include <string>

#include "main/lines/positionlist.h"
#include "main/lines/rowasread.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/gui/unreadablefield.h"

namespace dbf {
class DbServer;
}

namespace lines {

class DLGTMV;

// The layout: form "DLGTVMASCH_VO", modeless.
class DLGTVMASCH_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGTVMASCH_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGTVMASCH : public DLGTVMASCH_VO, public PositionEditor {
    TARVIK_COMMANDS
public:
    // record: the row to change in mode "AEND" (0: none).
    DLGTVMASCH(DLGTMV& page, dbf::DbServer& positions, double contractNumber, std::uint32_t record,
               std::string mode);

    void PSHANLEGEN();
    void PSHBEARBEITEN();
    void PSHSPEICHERN();
    void PSHOK();
    void PSHABBRUCH();
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;

private:
    void finish();

    double contractNumber_;
    std::uint32_t record_;
    std::string mode_;
    double id_ = 0;  // the machine's identifier in mode "AEND"
    // The machine as the dialog showed it (mode "AEND"): a save writes only what the clerk
    // changed, and a box another workstation saved otherwise meanwhile keeps theirs.
    RowAsRead read_;
    gui::UnreadableFieldsNotice unreadableTold_;
};

}  // namespace lines
