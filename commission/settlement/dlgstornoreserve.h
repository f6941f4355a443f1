#pragma once
// DLGSTORNORESERVE: "Stornoreserve anwenden auf...", the checklist of the lines of business
// (TabSR.dbf) whose commission carries a cancellation reserve. Opened modally by the main
// window; it reads the table afresh each time (creating it with its default lines when it is
// missing) and keeps the marks in memory: "&Setzen"/"Auf&heben" change the current line,
// "a&lle setzen"/"alle aufhe&ben" every line, a click in the check-box cell toggles one.
// "&OK" writes the marks back (result 1); "&Abbrechen" and the close box write nothing
// (result 2). When another user holds the table, "&OK" says so and the dialog stays open with
// its marks; a table that cannot be opened at all is said before the dialog would show.

#include <memory>
#include <string>
#include <vector>

#include "commission/settlement/stornoreserverules.h"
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

class DLGSTORNORESERVE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSTORNORESERVE_VO(gui::Window* owner);
};

class DLGSTORNORESERVE : public DLGSTORNORESERVE_VO {
    TARVIK_COMMANDS
public:
    DLGSTORNORESERVE(gui::Window* owner, const std::string& dataFolder);
    ~DLGSTORNORESERVE() override;

    void PSHMARK();
    void PSHDEMARK();
    void PSHMARKALL();
    void PSHDEMARKALL();
    void PSHOK();
    void PSHABBRECHEN();
    void CLOSE(const gui::Event& event) override;
    void DESTRUCT();
    void STATUSANZEIGEN();

    // False when TabSR.dbf could not be opened: the dialog must not be shown.
    bool tableOpened() const { return table_ != nullptr; }
    grid::Browser* BBSTORNORESERVE() const;
    grid::ArrayServer* rows() const { return rows_.get(); }

private:
    void markCurrent(bool mark);
    void markAll(bool mark);

    std::unique_ptr<dbf::DbServer> table_;
    std::unique_ptr<grid::ArrayServer> rows_;
    // The table's rows behind the array server's rows (array row n is lines_[n - 1]).
    std::vector<StornoReserveLine> lines_;
};

}  // namespace prov
