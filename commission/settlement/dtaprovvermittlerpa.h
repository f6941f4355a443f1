#pragma once
// DTAPROVVERMITTLERPA: the broker settlement window "Vermittler [Provisionsabrechnung]".
//
// It computes the open settlements once, while it is constructed (a new computation needs a new
// window), and shows one of four views in its grid:
//
//   OFFENEABRECHNUNGEN ──"Einzelbelege"──▶ OFFENEBELEGE        (open lines of one broker)
//          ▲   │ status "Abrechnung gebucht"      │"Übersicht"
//          │   ▼                                  ▼
//          │  ABRECHNUNGEN ──"Einzelbelege"──▶ ABGERECHNETEBELEGE (lines of one booked settlement)
//          └── status "Abrechnung offen"   ◀──"Übersicht"──┘ (back to ABRECHNUNGEN)
//
// The lines show each rate marked "≈" where base times rate does not give the amount beside it
// (the amount was typed), as the allocation and the printout show it.
// The overviews show each broker's name from the main program beside his number; the open
// settlements show, beside the commission of all open lines, the part of it that the insurer has
// not paid yet (the payout counts only paid lines) and why (no payment booked, or booked for a
// day ahead); the open lines show each line's payment receipt the same way.
//
// "Buchen" books the selected open settlement (only in OFFENEABRECHNUNGEN, only for a row with
// a payout and without a number yet); "Drucken" prints the booked settlement of the selected
// row (in the open views the one its booking wrote) with its lines and, when "mit Anschreiben"
// is checked, the cover letter (a letter lacking the broker's address or bank connection or the
// firm's letterhead is printed only when the user says so); without such a row it is not
// offered. The window opens TabProZ.dbf, TabProA.dbf, ProvGB.dbf and ProvSV.dbf in the data folder
// (each created first when missing) and the main program's Vermitt.DBF in the program folder, and
// closes them when it closes. Without a broker with a commission agreement it says so and does not
// open.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commission/settlement/settlementbooking.h"
#include "commission/settlement/settlementcomputation.h"
#include "framework/commission/dtawindow.h"
#include "framework/commission/layouttable.h"
#include "platform/grid/browser.h"
#include "platform/grid/column.h"

namespace dbf {
class DbServer;
}

namespace prov {

class DTAPROVVERMITTLERPA_VO : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTAPROVVERMITTLERPA_VO(gui::Window* owner);
};

class DTAPROVVERMITTLERPA : public DTAPROVVERMITTLERPA_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    enum class View { OFFENEABRECHNUNGEN, OFFENEBELEGE, ABRECHNUNGEN, ABGERECHNETEBELEGE };

    // A column of a view: field, caption, width in pixels, alignment of the values and of the
    // caption, whether its footer shows a sum, a picture, and the widest text its cells show,
    // which the column then takes whole ("" for the field's own widest value).
    struct GridColumn {
        const char* field;
        const char* caption;
        int width;
        grid::ColumnAlignment values;
        grid::ColumnAlignment captionAlign;
        bool footer = false;
        const char* picture = nullptr;
        std::string widest;
    };

    // The printed settlement and the cover letter, handed what "Drucken" gathered. broker holds
    // Anrede, Vname, Nname, Strasse, PLZ, Ort, Bank, Blz, Kontonr and AbwInh as stored.
    struct PrintJob {
        dbf::DbServer* header = nullptr;     // TabProA.dbf on the settlement
        grid::ArrayServer* items = nullptr;  // AbgerechneteBelege
        std::string taxNumber;               // Steuernr
        std::string taxOffice;               // Finanzamt
        std::vector<std::string> broker;
        bool brokerKnown = false;  // found in Vermitt.DBF
        double payout = 0;         // Auszahl of the settlement
        bool withLetter = false;
    };
    using Printer = std::function<void(gui::Window& owner, const PrintJob& job)>;

    // dataFolder: the commission tables; programFolder: the main program's Vermitt.DBF.
    DTAPROVVERMITTLERPA(gui::Window* owner, std::string dataFolder, std::string programFolder);
    ~DTAPROVVERMITTLERPA() override;

    // True when construction stopped because no broker has a commission agreement; the window
    // has then said so and must not be shown.
    bool closedAtStart() const { return closedAtStart_; }

    // The computation (construction runs them in this order).
    void EINLESENVERMITTLER();
    void EINLESENSTORNORESERVESPARTEN();
    void OFFENEBELEGEAUFNEHMEN();

    // The views.
    void OFFENEABRECHNUNGENANZEIGEN();
    void OFFENEBELEGEANZEIGEN();
    void ABRECHNUNGENANZEIGEN();
    void ABGERECHNETEBELEGEANZEIGEN();
    void REFRESHFOOTEROFFENEBELEGE();
    void REFRESHFOOTERABGERECHNETEBELEGE();
    void SORTIERUNG(std::string_view expression);
    void FILTERSETZEN();
    void ABRECHNUNGERZEUGEN();

    // Events and buttons.
    void CAPTIONCLICK(const grid::BrowserEvent& event) override;
    void CELLSELECT(const grid::BrowserEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void RESIZE(const gui::ResizeEvent& event) override;
    void PSHEINZELBELEGE();
    void PSHDRUCKEN();
    void PSHBUCHEN();
    void PSHOK();
    void CLOSE(const gui::Event& event) override;
    void DESTRUCT();

    // Replaces what "Drucken" hands its gathered data to (the reports by default).
    void setPrinter(Printer printer) { printer_ = std::move(printer); }

    // --- state, for the grid's owner and for tests ----------------------------------------------
    grid::Browser* BBBELEGE() const;
    View view() const { return view_; }
    bool booked() const { return booked_; }
    const std::string& chosenBroker() const { return chosenBroker_; }
    dbf::DbServer* settlements() const { return settlements_.get(); }

private:
    bool openTables();
    void fillChoosers();
    void recordLayout();
    // Binds the grid to the table and creates the columns; sortKey: the initial sort ("" none).
    void buildView(View view, const std::vector<GridColumn>& columns, grid::ArrayServer* rows,
                   std::string_view sortKey);
    // The broker's settlements on TabProA.dbf, newest first; all of them for "<alle>".
    void applyBrokerFilter(std::string chosen);
    void refreshButtons();
    // The TabProA.dbf record of the booked settlement that "Drucken" prints in the current view:
    // the selected row's; 0 when it has none.
    std::uint32_t settlementToPrint();
    void enableBrokerChooser(bool enable);
    void enableStatusChooser(bool enable);
    void setToggleCaption(std::string_view caption);
    void showFooters(const SettledSums& sums);
    // A fresh, empty line table in place of `table`, with the grid let go of the old one first.
    void renewLineTable(std::unique_ptr<grid::ArrayServer>& table);
    // False when the user chose not to print a letter that lacks data.
    bool printSettlement();
    bool letterMayGo(const PrintJob& job, const std::string& broker);
    void openBrokerTable();
    // Stands Vermitt.DBF on the broker; false when he is not there.
    bool findBroker(const std::string& broker);
    // The broker's first and last name from Vermitt.DBF; "" for one it does not know.
    std::string brokerName(std::string_view broker) const;
    std::unique_ptr<grid::Column> nameColumn(grid::ArrayServer* rows);

    std::string dataFolder_;
    std::string programFolder_;
    bool closedAtStart_ = false;

    std::unique_ptr<dbf::DbServer> lines_;            // TabProZ.dbf
    std::unique_ptr<dbf::DbServer> settlements_;      // TabProA.dbf
    std::unique_ptr<dbf::DbServer> vouchers_;         // ProvGB.dbf
    std::unique_ptr<dbf::DbServer> agreements_;       // ProvSV.dbf
    std::unique_ptr<dbf::DbServer> brokerTable_;      // Vermitt.DBF
    std::map<std::string, std::string> brokerNames_;  // trimmed VermittNr → name
    bool brokerIndexed_ = false;                      // Vermitt.NTX is order 1

    SettlementBrokers brokers_;
    std::vector<std::string> reserveLines_;
    std::unique_ptr<grid::ArrayServer> openLines_;        // AlleOffenenBelege
    std::unique_ptr<grid::ArrayServer> openSettlements_;  // OffeneAbrechnungen
    std::unique_ptr<grid::ArrayServer> singleLines_;      // EinzelBelege
    std::unique_ptr<grid::ArrayServer> settledLines_;     // AbgerechneteBelege

    View view_ = View::OFFENEABRECHNUNGEN;
    bool booked_ = false;
    std::string chosenBroker_ = kAlleVermittler;
    // The broker whose filter lies on TabProA.dbf ("" for none).
    std::string filteredBroker_;
    // The footers' sums of VProvW, VStoRes and Auszahl.
    SettledSums openSums_;     // of EinzelBelege
    SettledSums settledSums_;  // of AbgerechneteBelege
    // The TabProA.dbf record each open settlement was booked into, by row of OffeneAbrechnungen.
    std::map<std::uint32_t, std::uint32_t> bookedRecords_;
    fwc::LAYOUTTABLE layout_;
    Printer printer_;
};

}  // namespace prov
