#pragma once
// DLGGLASPOS: "Glasversicherung individuell", the modeless editor of one pane of a glass
// contract (one row of VGlasP.dbf): its running number, kind, height and width with the area,
// and value and rate in per mille with the annual net premium.
//
// The glass page opens it with its own pane server, in the mode "NEU" (record number 0; the
// dialog proposes the next running number) or "AEND" (the pane's record number). Area and
// premium are worked out when the height, the width or the rate edit is left; nothing else
// recomputes them. "&Schließen" writes and commits the row (a pane it changes: only the boxes
// the clerk changed, a box another workstation saved otherwise meanwhile keeping theirs, which
// the clerk is told), "&Abbrechen" writes nothing; both have the page rebuild its list.
// Closing by the close box only ends the dialog.
//
// The dialog belongs to its page: it ends with it, and it writes nothing once the pane
// server is closed or when it stands for no row ("AEND" with record number 0: the pane was
// not found any more). An area too wide for its field is reported and taken as 0.

#include <cstdint>
#include <span>
#include <string>

#include "main/lines/fieldbinding.h"
#include "main/lines/positionlist.h"
#include "main/lines/rowasread.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/gui/unreadablefield.h"

namespace dbf {
class DbServer;
}

namespace lines {

// The layout: form "dlgGlasPos_vo", modeless.
class DLGGLASPOS_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGGLASPOS_VO(gui::Window* owner);
    static const gui::FormSpec& form();
    // The pane's boxes over their fields, from which the form's ties come.
    static std::span<const FieldBinding> bindings();
};

class DLGGLASPOS : public DLGGLASPOS_VO, public PositionEditor {
    TARVIK_COMMANDS
public:
    // owner: the glass page (it hears REFRESH); panes: its VGlasP.dbf server (order 1 by V_NR);
    // mode: "NEU" or "AEND". The caller shows the dialog.
    DLGGLASPOS(gui::Window* owner, dbf::DbServer& panes, std::uint32_t contractNumber,
               std::uint32_t recordNumber, const std::string& mode);

    void PSHANLEGEN();
    void PSHBEARBEITEN();
    // Writes the pane row and commits it; false when nothing was written.
    bool PSHSPEICHERN();
    void PSHOK();
    void PSHABBRUCH();
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;

    const std::string& mode() const { return mode_; }
    std::uint32_t recordNumber() const { return recordNumber_; }

private:
    double number(const char* edit) const;
    void setNumber(const char* edit, double value);

    std::uint32_t recordNumber_;
    std::uint32_t contractNumber_;
    std::string mode_;
    // The pane as the dialog showed it: a save writes only what the clerk changed, and a box
    // another workstation saved otherwise meanwhile keeps theirs and is told.
    RowAsRead read_;
    gui::UnreadableFieldsNotice unreadableTold_;
};

}  // namespace lines
