#pragma once
// DLGLISTEBEITRAG: "gespeicherte Beiträge", every saved yearly net of Vertragb.dbf in a list
// that sorts by line, insurer or amount, with the deletion of single entries. Each list item
// keeps the record number of its row, so that "Löschen" deletes exactly the row shown, even
// when several rows share line, insurer and risk.
//
// The table server is the premium dialog's own, shared with it; it is left at the end of the
// table after each filling.

#include <vector>

#include "main/contracts/savedpremiums.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace gui {
class ListView;
}  // namespace gui

namespace contracts {

// The layout: form "dlgListeBeitrag_vo".
class DLGLISTEBEITRAG_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGLISTEBEITRAG_VO(gui::Window* owner);
    static const gui::FormSpec& form();

protected:
    gui::ListView* LISTVIEW1 = nullptr;
};

class DLGLISTEBEITRAG : public DLGLISTEBEITRAG_VO {
    TARVIK_COMMANDS
public:
    // saved: the premium dialog's server on Vertragb.dbf.
    DLGLISTEBEITRAG(gui::Window* owner, dbf::DbServer& saved);

    void BUILDLISTVIEWCOLUMNS();
    void BUILDLISTVIEWITEMS();
    void PSHLOESCHEN();
    void PSHOK();
    void LISTVIEWCOLUMNCLICK(const gui::ListViewEvent& event) override;

private:
    // Sorts by the chosen column (0 line, 1 insurer, 2 amount) in the direction of the value
    // store's SORT: ascending while it is false.
    void sortItems();

    dbf::DbServer& saved_;
    std::vector<SavedPremium> rows_;
    int sortColumn_ = 0;
};

}  // namespace contracts
