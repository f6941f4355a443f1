#pragma once
// TABVERTRAEGE: the tab page " Verträge " of the customer, insurer and broker windows. It lists
// the contracts of the window's current record (the owner record) from Vertrag.dbf, filtered by
// state and line and shown in one of four stored column sets, and starts the work on them: open,
// new or copied contract, claims, deletion. TABVERTRAEGES is the same page listing the claims of
// Schaden.dbf (the insurer window's " Schäden ").
//
// The page keeps its own servers on Vertrag.dbf (nine indexes) and Schaden.dbf (two) for its
// life; the dialogs it opens work on them. The list is never changed row by row: every change
// (showing, another owner record, a filter, a column set, the all-rows mode, the return from a
// dialog) rebuilds it from the tables, marking the contract last worked on again.
//
// Owner record lock, while the page is shown:
//   arrival at a record ──rlock──▶ granted: rows listed, actions enabled
//                        └────────▶ refused: "Hinweis" box, then one pass forward (wrapping once)
//                                   to a record that can be locked; when the pass finds none,
//                                   the record in front is listed read-only (actions disabled)
//                                   without a further box until the user moves on
//   leaving the record (intent to move), "Schliessen" ──▶ unlocked

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/tabtab.h"
#include "main/contracts/contractlist.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace gui {
class ListView;
}  // namespace gui

namespace contracts {

// Form "tabVertraege_vo", 492 x 254 dialog units: the owner title and pictures above the list
// LISTVIEW1, below it the column sets, the two filters, "Alle" and the contract buttons.
class TABVERTRAEGE_VO : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    TABVERTRAEGE_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();

protected:
    // The form's dialog units; column widths in characters convert with them.
    gui::DialogUnits units_;
};

class TABVERTRAEGE : public TABVERTRAEGE_VO {
    TARVIK_COMMANDS
public:
    TABVERTRAEGE(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    ~TABVERTRAEGE() override;

    PageKind kind() const { return kind_; }
    dbf::DbServer& contractServer() const { return *contracts_; }
    dbf::DbServer& DBSCHADEN() const { return *claims_; }
    gui::ListView& listView() const;
    // The column set shown: its fields in the order of the list's columns.
    const schema::ColumnSet& columnSet() const { return columns_; }
    // The rows shown, in the order of the list.
    const ListRow& shownRow(int position) const;
    bool readOnly() const { return readOnly_; }
    bool allRows() const { return allRows_; }
    int markedContract() const { return markedNumber_; }
    const std::string& markedLine() const { return markedLine_; }

    using fw::TABTAB::LINKSERVER;
    // The owner window's DB becomes the page's server.
    void LINKSERVER() override;
    // Links, shows, then takes up the owner record: lock, title, rows.
    void show(gui::ShowState state = gui::ShowState::Normal) override;
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;
    void destroy() override;

    // Rebuilds the list, then asks the open windows of the other owner kinds to rebuild theirs.
    void REFRESH();
    void DELETELISTVIEWITEMS();
    void BUILDLISTVIEWITEMS();
    // The icon of the contract server's current row.
    int BUILDLISTVIEWITEMS2();

    // Column sets and sorting.
    void BUILDSPALTENARRAY();
    void BUILDLISTVIEWCOLUMNS();
    void BUILDSPALTENNEU();
    void PSHSPALTENWAHL();

    // Row actions.
    void PSHBEARBEITEN();
    void PSHBEARBEITEN(bool isNew);
    // The contract chosen in the quick search's result list (SCHNELLSUCHEVERTRAG): once the
    // page shows the customer the quick search handed over, it opens that contract of the
    // customer in the contract dialog and resets the number to 0; with a claim the quick search
    // found by its number (SCHNELLSUCHESCHADEN) it marks the contract in the list and shows that
    // claim in the contract's claims instead.
    void PSHBEARBEITEN_SCHNELLSUCHE();
    void PSHNEU();
    void PSHSCHADEN();
    void PSHLOESCHEN();
    // "Schliessen": unlocks the owner record and closes the owner window.
    void PSHOK();
    // The search command while the page is in front: the contract search DLGSEEK, which moves
    // the owner window to the customer of the contract found; nothing while it is not
    // registered.
    void DATENSATZSUCHEN();
    // The print command: the print choice "Druckauswahl Verträge", then what it names, one
    // after the other; nothing when the choice was cancelled or closed.
    void DATENSATZDRUCKEN();

    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void LISTVIEWITEMCHANGED(const gui::ListViewEvent& event) override;
    void LISTVIEWCOLUMNCLICK(const gui::ListViewEvent& event) override;
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) override;

    void ADRUCKAUSWAHL(const rt::Value& choice) { aDruckAuswahl_ = choice; }
    const rt::Value& ADRUCKAUSWAHL() const { return aDruckAuswahl_; }
    // The claim counts the claims dialog stores for the contract it showed.
    void DWSCHADZAHLENOFFEN(unsigned open);
    void DWSCHADZAHLENGESAMT(unsigned all);

protected:
    // TABVERTRAEGES: the claims page.
    TABVERTRAEGE(gui::Window* owner, int id, dbf::DbServer* server, PageKind kind);
    void setAllRows(bool on) { allRows_ = on; }

private:
    // The claims dialog of the marked contract, showing that claim first (0: its first).
    void openClaims(int shownClaim);
    void init();
    void openTables();
    void fillFilters();
    void takeUpOwnerRecord();
    void setOwnerTitle();
    void setReadOnly(bool readOnly);
    // The button 1 to 4 pressed, 0 for none.
    int pressedSet() const;
    // What the marked row gives: address number, name and birth date of the owner or the row.
    struct Party {
        std::string addressNumber;
        std::string name;
        rt::Date birthDate;
    };
    Party ownerParty() const;
    Party rowParty(const ListRow& row) const;
    // The marked row, nullptr for none.
    const ListRow* markedRow() const;
    std::string cellOf(const ListRow& row, const char* field) const;
    // Moves the contract server onto the contract with that number of that customer; false when
    // it is not there.
    bool findContract(int contractNumber, const std::string& addressNumber);
    // storedRows: for a copy made for the dialog, the rows Vertrag.dbf held before it.
    void openContractDialog(const Party& party, bool isNew,
                            std::optional<std::uint32_t> storedRows = std::nullopt);
    // What the print choice can name, in the order the print command works through them.
    enum class PrintItem {
        DataSheet,
        AllDataSheets,
        RiskKeys,
        Cancellation,
        CoverConfirmation,
        PortfolioTransfer,
        ClaimSheets,
        ClaimNotice,
        AllClaimSheets,
        PolicyLetter,
        List
    };
    // Prints one item of the choice; false when the command ends there (an empty copy).
    bool printItem(PrintItem item, const rt::Value& choice, int mode);
    // Copies the shown rows (contracts or claims) into a table of this print job in the program
    // folder; the copy's path, empty when it holds no row. The caller removes the copy.
    std::string copyShownRows();
    // Copies the claims of the rows' contracts into a job's table, contract by contract in the
    // order given, each contract's claims in the order they were entered; the copy's path and
    // the number of claims (empty and 0 when there are none).
    std::pair<std::string, std::size_t> copyClaimsOf(const std::vector<const ListRow*>& rows);
    // Copies those records of the table into a new table of its own (TempNNNNNNNN.dbf beside the
    // contracts, a name no file holds yet); the copy's path, empty when none.
    std::string copyToTemp(dbf::DbServer& table, const std::vector<std::uint32_t>& records);
    // The customer the row's contract belongs to.
    std::string addressOf(const ListRow& row) const;

    PageKind kind_ = PageKind::Address;
    std::string folder_;
    std::unique_ptr<dbf::DbServer> contracts_;
    std::unique_ptr<dbf::DbServer> claims_;
    schema::ColumnSet columns_;
    std::vector<int> decimals_;
    std::vector<ListRow> rows_;
    rt::Value aDruckAuswahl_;
    unsigned claimsOpen_ = 0;
    unsigned claimsAll_ = 0;
    bool claimCountsStored_ = false;
    int markedNumber_ = 0;
    std::string markedLine_;
    bool allRows_ = false;
    std::string sortField_ = "VERSSPARTE";
    bool readOnly_ = false;
    std::uint32_t readOnlyRecord_ = 0;
};

// The insurer window's claims page " Schäden ": all claims of every insurer at first.
class TABVERTRAEGES : public TABVERTRAEGE {
    TARVIK_COMMANDS
public:
    TABVERTRAEGES(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
};

}  // namespace contracts
