#pragma once
// DLGFIRMANEU: "Ansprechpartner", the modal dialog in which the contact persons (managing
// directors) of one firm are created, edited, browsed and deleted in AdressG.dbf. It works on
// the firm page's AdressG.dbf server, which the address server restricts to the firm's rows,
// and shows one row at a time; the boxes are not bound: every move first writes the boxes into
// the shown row (PSHSPEICHERN), moves, and reads the new row in (PSHEINLESEN). A birth date
// that is no date (or out of the years a date may have) keeps the dialog on that row and on the
// edit: no move, no "Neu", no closing until it is corrected or emptied.
//
// States: on no row of the firm (after opening a firm without contacts, or after deleting the
// last) the edit boxes and their "..." buttons are disabled after opening and "Neu" leads to a
// row; on a row everything is enabled. "Schließen" saves and ends with 1, the close box ends
// with 0 and loses the edits of the shown row.

#include <string>
#include <string_view>

#include "framework/tablefolders.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/gui/unreadablefield.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace customers {

// The layout: form "DLGFIRMANEU_VO", 262 x 133 dialog units, caption "Ansprechpartner".
class DLGFIRMANEU_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGFIRMANEU_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGFIRMANEU : public DLGFIRMANEU_VO {
    TARVIK_COMMANDS
public:
    // contacts: the firm page's AdressG.dbf server; number: the firm's ADRESSNR.
    DLGFIRMANEU(gui::Window* owner, dbf::DbServer& contacts, std::string_view number,
                const fw::TableFolders& folders);

    void PSHEINLESEN();
    void PSHSPEICHERN();
    void PSHGOTOP();
    void PSHGOBOTTOM();
    void PSHVOR();
    void PSHRUECK();
    void PSHNEU();
    void PSHLOESCHEN();
    void PSHOK();
    void TITELREFRESH();
    void FUNKTIONREFRESH();
    void PSHTITEL();
    void PSHFUNKTION();
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;

private:
    void enableBoxes(bool enable);
    bool sameFirm();
    // PSHSPEICHERN: writes the shown row and tells which boxes another clerk had changed
    // meanwhile (theirs stay, the row shows them); false, nothing written, when the birth date
    // typed is refused (the edit says why and keeps the focus) or the write fails.
    bool saveShown();

    dbf::DbServer& contacts_;
    std::string number_;
    fw::TableFolders folders_;
    gui::UnreadableFieldsNotice unreadableTold_;
};

}  // namespace customers
