#pragma once
// DLGVERTRAGSFILTER ("Vertragsfilter aktivieren..."): the checklist of the contract states that
// take part in the allocation of vouchers to contracts, over the allocation window's open
// server on TabVF.dbf.
//
// The dialog reads the table's rows into memory and shows them in a grid; "&Setzen",
// "Auf&heben", "a&lle setzen", "alle aufhe&ben" and the grid's check boxes change only the
// in-memory rows. "&OK" writes the changed marks into their rows (writeChecklistMarks) and
// ends with 1; "&Abbrechen" ends with 2 and closing by the frame with 0, both leaving the table
// as it was. The server stays the caller's, who holds the file lock while the dialog runs. A
// table that cannot be written is reported and the dialog stays open, so no mark is lost
// unnoticed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

class DLGVERTRAGSFILTER_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGVERTRAGSFILTER_VO(gui::Window* owner);
};

class DLGVERTRAGSFILTER : public DLGVERTRAGSFILTER_VO {
    TARVIK_COMMANDS
public:
    DLGVERTRAGSFILTER(gui::Window* owner, dbf::DbServer& table);
    ~DLGVERTRAGSFILTER() override;

    void PSHOK();
    void PSHABBRECHEN();
    void PSHMARK();
    void PSHDEMARK();
    void PSHMARKALL();
    void PSHDEMARKALL();
    void STATUSANZEIGEN();
    void DESTRUCT();

    grid::Browser* BBVERTRAGSSTATUS() const;
    // The in-memory rows the grid shows (nullptr after DESTRUCT).
    grid::ArrayServer* rows() const { return rows_.get(); }

private:
    void markCurrent(bool active);
    void markAll(bool active);

    dbf::DbServer* table_;
    std::unique_ptr<grid::ArrayServer> rows_;
    // The record number of each row, in the rows' order.
    std::vector<std::uint32_t> records_;
};

// Shows the dialog modally over the server and returns its result.
int runContractFilter(gui::Window* owner, dbf::DbServer& table);

}  // namespace prov
