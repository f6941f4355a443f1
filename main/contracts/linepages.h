#pragma once
// The line pages of the contract dialog: the tab pages of a contract's line of insurance
// (household, motor, life ...), each editing the contract's detail row in its line table.
//
// The pages are built by the line subsystems, which come later and register their page
// classes here by name at start (registerLinePage). The contract dialog makes the pages of a
// contract's line by class name (linePagesFor); a class nobody registered is left out, so a
// dialog without any registered page shows its general page alone.
//
// The page protocol. The dialog runs a page's operations by name and only when the page has
// them: the commands PSHOK (save into the detail row, close the page's table, end the page),
// PSHSPEICHERN (save), PSHDEM2EUR and PSHEUR2DEM (convert the page's amounts) are looked up in
// the page's command table; the hand-over of a value (insurer, policy number, insured person
// into the detail row) goes to pages that implement LinePageHandOver. While the contract row is
// locked elsewhere (DLGTABVERTRAEGE::READONLY) the dialog sends none of them; a page should
// then show its row without letting it be changed.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dbf {
class DbServer;
}
namespace gui {
class Window;
}

namespace contracts {

class DLGTABVERTRAEGE;

// What a line page is made with; a page takes the servers its class needs.
struct LinePageContext {
    DLGTABVERTRAEGE& dialog;   // the owner of the page
    dbf::DbServer& contracts;  // the contract server, on the contract row
    dbf::DbServer* motor;      // VKFZ.dbf of the dialog (the motor pages); nullptr: missing
    dbf::DbServer* glass;      // VGlas.dbf of the dialog (a glass page added later)
    std::string line;          // the contract's line ("Leben", "Rente-privat" ...)
    bool addedGlass = false;   // the glass page switched on by the household page
};

// Makes the page (with new, owned by the dialog, embedded) or nothing.
using LinePageFactory = std::function<gui::Window*(const LinePageContext& context)>;

// Registers the page class under its name (any case); a later registration replaces the
// earlier one, an empty factory removes it.
void registerLinePage(std::string_view className, LinePageFactory factory);
bool isLinePageRegistered(std::string_view className);
// nullptr when the class is not registered or its factory made nothing.
gui::Window* createLinePage(std::string_view className, const LinePageContext& context);

// A line page that carries the contract's insurer, policy number and insured person in its
// detail row.
class LinePageHandOver {
public:
    virtual ~LinePageHandOver() = default;
    virtual void ZWISCHENSPEICHERNGES(const std::string& insurer) = 0;
    virtual void ZWISCHENSPEICHERNNR(const std::string& policyNumber) = 0;
    virtual void ZWISCHENSPEICHERNPERSON(const std::string& person) = 0;
};

// A line page that can refuse its save: asked before "&Schließen" saves anything, it answers
// false when it cannot take its input (it has told the user why); the dialog then stays open
// on that page and nothing is saved.
class LinePageSaveCheck {
public:
    virtual ~LinePageSaveCheck() = default;
    virtual bool readyToSave() = 0;
    // The table server the page's save writes (nullptr: none), which the dialog's save makes
    // part of its one change.
    virtual dbf::DbServer* savedTable() const { return nullptr; }
    // The page appended the contract's row to its table, the contract having none (0: it did
    // not): its record number.
    virtual std::uint32_t appendedRow() const { return 0; }
    // Takes that row away again, nothing put into it written (the contract is kept as it was
    // stored, without such a row); within the caller's change.
    virtual void dropAppendedRow() {}
};

// One line page of a line: its class and its tab caption; an empty class: no page.
struct LinePageSlot {
    const char* className = "";
    const char* caption = "";
    bool empty() const { return className[0] == '\0'; }
};

// The first, second and third line page of a line (compared by leading text, first row of
// the table that matches); glass: the household contract insures glass separately.
std::array<LinePageSlot, 3> linePagesFor(std::string_view line, bool glass);

// The glass page as the household page switches it on.
LinePageSlot glassPage();

// The line has pages of its own (the list VERSFENSTER2, by the line without trailing blanks).
bool hasLinePages(std::string_view line);

}  // namespace contracts
