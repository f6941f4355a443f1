#pragma once
// DLGSUCHADRESSE: "Suche nach Kunden und Interessenten", the customer window's search. It finds
// a customer or prospect by customer number, name or firm, street, place, postcode or e-mail
// address (seekaddresses.h) in the address page's own server — Adressen.dbf, or AdrTemp.dbf
// while the window shows a selection — and moves that server to the record chosen.
//
// The dialog borrows the server for its whole life (SeekServerHold): the page leaves its record
// and releases the lock when the dialog opens, and the server's notifications stay suspended
// while it scans. Handing a record over (one hit, or the row taken from the list) clears the
// filter, sets name order, locks the record, lets the notifications flow and tells the page
// the record changed (code 3), which shows it; a record locked elsewhere is refused with a
// message and the dialog stays open. Every other way out — "&Abbrechen", the close box,
// Escape — gives the server back as it was: filter, order, record and the page's lock.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "main/search/seekaddresses.h"
#include "platform/grid/browser.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace grid {
class ArrayServer;
}  // namespace grid

namespace search {

class SeekServerHold;

// The layout: form "DLGSUCHADRESSE_VO", caption "Suche nach Kunden und Interessenten".
class DLGSUCHADRESSE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSUCHADRESSE_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGSUCHADRESSE : public DLGSUCHADRESSE_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // owner: the address page; its server is searched. Without one the dialog searches nothing.
    explicit DLGSUCHADRESSE(gui::Window* owner);
    ~DLGSUCHADRESSE() override;

    void PSHSUCHEN();
    void PSHUEBERNEHMEN();
    void PSHABBRECHEN();
    void EDITCHANGE(const gui::ControlEvent& event) override;
    bool QUERYCLOSE(const gui::Event& event) override;
    void CELLSELECT(const grid::BrowserEvent& event) override;
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    void CAPTIONCLICK(const grid::BrowserEvent& event) override;

    void ANZEIGESUCHERGEBNIS();
    void GEHEZUADRESSE();
    // Hands the record over; false (after message 3) when another station holds its lock.
    bool ANZEIGEN(std::uint32_t record);
    void AUSGABENOTFOUND(AddressCriterion criterion, std::string_view text);
    void SORTIERUNG(std::string_view key);
    // Gives the owner's server back (unless a record was handed over) and ends the dialog.
    void DESTRUCT();

    dbf::DbServer* ownerServer() const { return server_; }
    grid::Browser* BBADRESSEN() const;
    const std::vector<AddressHit>& hits() const { return hits_; }
    // The record handed over, 0 while none was.
    std::uint32_t handedOver() const { return handedOver_; }

private:
    void giveBack();

    dbf::DbServer* server_ = nullptr;
    std::unique_ptr<SeekServerHold> hold_;
    std::vector<AddressHit> hits_;
    std::unique_ptr<grid::ArrayServer> list_;
    std::uint32_t chosen_ = 0;
    std::uint32_t handedOver_ = 0;
};

// The dialog for the address page, as the page's search command opens it. Its RESULT: 1 after
// a hand-over, else 0.
int runCustomerSearch(gui::Window* owner);

}  // namespace search
