#pragma once
// DLGFILTERAUSWAHL: "Filter auf die Kundendatenbank setzen", the modal dialog of the customer
// window's command "&Filter setzen". It lists the stored address filters of Filter.dbf, sets
// the chosen one on the address page's server or removes the filter set there, deletes stored
// filters, offers them in the page's own filter list or withdraws them ("übernehmen",
// "entfernen"), and opens the builder of own filters and the birthday filter. It shows how many
// live addresses the table holds and how many pass the filter set.
//
// Its owner is the address page: the dialog works on the page's server (a data window's
// server) and ticks the command 26998 in the menu and toolbar of the page's owner, the customer
// window. Every list entry carries the record number of its row, and deleting or flagging acts
// on exactly that record (storedfilters.h).

#include <cstdint>
#include <vector>

#include "main/search/storedfilters.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace gui {
class ListBox;
}  // namespace gui

namespace search {

class DLGFILTERAUSWAHL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGFILTERAUSWAHL_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGFILTERAUSWAHL : public DLGFILTERAUSWAHL_VO {
    TARVIK_COMMANDS
public:
    // owner: the address page (a data window whose server is the address table).
    explicit DLGFILTERAUSWAHL(gui::Window* owner);
    ~DLGFILTERAUSWAHL() override;

    void LISTBOXCLICK(const gui::ControlEvent& event) override;
    void LISTBOXREFRESH();
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void PSHABBRUCH();
    void PSHFILTERAUFHEBEN();
    void PSHFILTERDESELECT();
    void PSHFILTEREIGENE();
    void PSHFILTERGEBDAT();
    void PSHFILTERLOESCHEN();
    void PSHFILTERSELECT();
    void PSHFILTERSETZEN();

    dbf::DbServer* addresses() const { return addresses_; }

private:
    // The entry of the list's current item; nullptr for none.
    const StoredEntry* chosen() const;
    void selectRecord(std::uint32_t recno);
    void showCounts();
    void offer(bool offered);
    void showFilterSet(bool set);
    void finish();

    dbf::DbServer filters_;
    dbf::DbServer* addresses_ = nullptr;
    gui::Window* window_ = nullptr;  // the customer window
    gui::ListBox* list_ = nullptr;
    std::vector<StoredEntry> entries_;
};

// Registers DLGFILTERAUSWAHL by name (owner: the address page; no further arguments).
void registerAddressFilterDialogs();

}  // namespace search
