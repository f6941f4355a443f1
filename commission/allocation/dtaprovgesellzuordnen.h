#pragma once
// DTAPROVGESELLZUORDNEN: "Gesellschaft [Provisionsabrechnung zuordnen]", the allocation of one
// voucher to the main program's contracts.
//
// Opened by the main window's command ABRECHNUNGGESELLZUORDNEN with the voucher list's server
// over ProvGB.dbf, positioned on the voucher. The window takes only the voucher's BelegID from
// it and opens ProvGB.dbf itself: the list may be closed while the window stays open. The window
// keeps ProvGB.dbf, TabVF.dbf (the contract-state filter) and TabProZ.dbf (the allocation
// lines) open while it lives.
//
// The upper grid BBVERTRAEGE lists the open candidate contracts, the lower BBVERTRAEGEERL those
// allocated to the voucher; ticking "Zuordnung erledigt" moves a row across, and the values and
// commissions of open rows are edited in place (the rules are ALLOCATION's). A rate beside a
// typed amount it does not give back on the base shows marked "≈". A net premium, valuation sum,
// payment frequency or contract state typed over the contract's is asked about at once ("Nein"
// on Return keeps it in the allocation); after any box about a typed cell the window keeps the
// activation and its grid the focus, for the next figures typed. "&OK" saves and closes;
// "&Abbrechen" and the close box discard. The filter button "..." locks TabVF.dbf while the
// checklist DLGVERTRAGSFILTER is open and reads the rows anew after its "&OK", keeping what was
// typed for the contracts still shown.
//
// A table another workstation holds is never taken for "no data" or "saved": the window does
// not open when it cannot read the rows, and "&OK" that cannot save says so and keeps the window
// open with every typed value, so that it can be tried again. Before typed rates become the
// scheme's proposals "&OK" asks. When another workstation saved the voucher since the rows were
// read, "&OK" saves nothing, reads the rows again keeping what was typed and says so; the next
// "&OK" works on the lines as they now are.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/commission/dtawindow.h"
#include "platform/grid/browser.h"

namespace dbf {
class DbServer;
}

namespace prov {

class ALLOCATION;
enum class PremiumChoice;

class DTAPROVGESELLZUORDNEN_VO : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTAPROVGESELLZUORDNEN_VO(gui::Window* owner);

protected:
    // The client size the form gives the window, in pixels.
    gui::Size formSize_;
};

class DTAPROVGESELLZUORDNEN : public DTAPROVGESELLZUORDNEN_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // belegId: the voucher's BelegID in ProvGB.dbf.
    DTAPROVGESELLZUORDNEN(gui::Window* owner, std::uint32_t belegId);
    ~DTAPROVGESELLZUORDNEN() override;

    void REFRESHBETRAEGE();
    void REFRESHFOOTER();
    void PSHABBRECHEN();
    void PSHOK();
    void PSHVERTRAGSFILTER();
    void REFRESHFILTER();
    void VERTRAEGEANZEIGEN();
    void VERTRAEGEANZEIGENERL();
    void SORTIERUNG(std::string_view expression);
    void CAPTIONCLICK(const grid::BrowserEvent& event) override;
    void EXPOSE();
    void RESIZE(const gui::ResizeEvent& event) override;
    void CLOSE(const gui::Event& event) override;
    void DESTRUCT();
    // The grid wrote an edited value into a row of one of the two tables.
    void CELLEDIT(grid::ArrayServer& table, std::string_view field);

    grid::Browser* BBVERTRAEGE() const;
    grid::Browser* BBVERTRAEGEERL() const;
    ALLOCATION& allocation() const { return *allocation_; }
    dbf::DbServer* ODBTABVF() const { return filter_.get(); }
    dbf::DbServer* ODBTABPROZ() const { return lines_.get(); }
    dbf::DbServer* ODBPROVGB() const { return vouchers_.get(); }
    // The value lists of the cell editor of the columns Zahlweise and Vertrag.
    static const std::vector<std::string>& ZAHLWEISE();
    static const std::vector<std::string>& VERTRAG();
    // Why the window cannot be used (a table it needs is held or missing, the voucher is gone):
    // the factory tells the user and does not show the window. Empty when it opened.
    const std::string& openingFailure() const { return failure_; }

private:
    class EditListener;
    struct LayoutEntry {
        gui::Control* control = nullptr;
        gui::Rect rect;
        int rule = 0;
    };

    void buildGrid(grid::Browser& browser, grid::ArrayServer& rows, bool upper);
    void buildLayout();
    // False, the rows as they were, when a table could not be opened.
    bool readRows();
    bool refreshFilter();
    // Reads the rows again keeping what was typed (readRows) and shows them; false as readRows.
    bool reloadRows();
    // Why the last reading of the rows failed, in the words the window shows.
    std::string loadRefusal() const;
    // Asks whether a contract value typed into the open row (Netto, BewSumme, Zahlweise,
    // Vertrag) goes into the contract too, when it differs from the contract's; "Nein", the
    // default, keeps it in the allocation only. Whether it asked.
    bool askContractWrite(grid::ArrayServer& table, std::string_view field);
    // After a box about an edit of the table's grid: the window keeps the activation and the
    // grid the focus, once the cell's editor has closed.
    void keepActivation(grid::ArrayServer& table);
    // Asks what becomes of the premiums and valuation sums the main program changed meanwhile
    // (SaveOutcome::PremiumsChanged) and settles them as the bookkeeper chose; none when he
    // cancelled and the save is not to go on.
    std::optional<PremiumChoice> settleChangedPremiums();
    // The amount the allocation is made against, as the header labels it: "die Provisionssumme
    // der Gesellschaft", or its payout where the voucher has no commission sum ("der
    // Auszahlungsbetrag …", "den …" as an object).
    std::string allocatedAgainst(bool accusative = false) const;
    // "(1.250,00) sind höher als die Provisionssumme der Gesellschaft (1.200,00)" (verb
    // "sind "): an allocated sum beyond the amount to allocate, in the words of its sign
    // ("niedriger" below a charge-back).
    std::string beyondWords(double allocated, std::string_view verb = {}) const;
    // The way a mixed voucher goes through a refused tick: the rows of the other sign first.
    std::string tickFirstHint() const;

    std::unique_ptr<dbf::DbServer> vouchers_;
    std::unique_ptr<ALLOCATION> allocation_;
    std::unique_ptr<dbf::DbServer> filter_;
    std::unique_ptr<dbf::DbServer> lines_;
    std::unique_ptr<EditListener> openListener_;
    std::unique_ptr<EditListener> allocatedListener_;
    std::vector<LayoutEntry> layout_;
    int width_ = 0;
    int height_ = 0;
    std::string failure_;
    // The voucher has a commission sum, against which it is allocated (else its payout).
    bool commissionSum_ = false;
    bool editing_ = false;
};

// Registers the window for the main window's command.
void registerAllocationWindow();

}  // namespace prov
