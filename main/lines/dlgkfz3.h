#pragma once
// DLGKFZ3: " Haftpflicht/Fahrzeug/Insassenunfall ", the third motor page of the contract dialog.
// It edits the cover part of the contract's motor row in VKFZ.dbf: the liability class with
// percentage, date and cover sum; own damage in the previous tariff (Vollkasko, Teilkasko) or
// the new one (Grundkasko, Unfallkasko), only one of them open once its cover type is chosen;
// and the occupant accident cover with its sums and, for "Namentlich benannte Personen", the
// names kept by the occupants dialog DLGKFZNAMEN.
//
// The motor server belongs to the contract dialog and is shared with motor pages I and II.
// The page finds the contract's row once, when it is made: the row the server stands on when
// it carries the contract number (motor page I put it there), else the one motor page I
// published as KFZAKTSATZ, else the contract's row found by its number. It goes back to that
// row before every read and write; without one it shows empty controls and writes nothing.
//
// Cover sums and deductibles: a DM contract picks from fixed DM lists, any other from the
// lookup tables TabDeck.dbf and TabSB.dbf (with their "..." maintenance buttons). A stored
// text the list does not offer is kept and shown, so that saving writes it back unchanged.
// The currency switch converts the stored texts by their fixed DM/euro pairs (a text without
// pair becomes empty) and the five amounts, writes the row at once, and asks the user to check
// the texts.

#include <cstdint>
#include <string>

#include "main/lines/linepage.h"

namespace dbf {
class DbServer;
}

namespace lines {

// The layout: form "dlgKFZ3_vo", a page embedded in the contract dialog's tab control.
class DLGKFZ3_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGKFZ3_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGKFZ3 : public DLGKFZ3_VO {
    TARVIK_COMMANDS
public:
    // The context's motor server (the dialog's VKFZ.dbf) must be there; the contract row's
    // WAEHRUNG chooses the lists.
    explicit DLGKFZ3(const contracts::LinePageContext& context);
    ~DLGKFZ3() override;

    void PSHEINLESEN() override;
    void PSHSPEICHERN() override;
    void PSHDEM2EUR() override;
    void PSHEUR2DEM() override;
    void PSHNAMEN();
    void PSHNAMENJA() { PSHNAMEN(); }
    void REFRESHNAMEN();
    void PSHDECK();
    void PSHSB();
    void PSHSB1() { PSHSB(); }
    void PSHSB2() { PSHSB(); }
    void PSHSB3() { PSHSB(); }
    void PSHSB4() { PSHSB(); }
    void DECKREFRESH();
    void SBREFRESH();
    void KFZREFRESH() {}
    void LISTBOXSELECT(const gui::ControlEvent& event) override;

    // The record number of the contract's motor row, 0 for none.
    std::uint32_t motorRecord() const { return record_; }

protected:
    void fillLists() override;
    void afterRead() override;
    // The cover-sum and deductible texts by their DM/euro pairs (none: empty).
    void convertExtras(bool toEuro) override;

private:
    bool onRow();
    bool euroLists() const;
    void occupantRule();
    void ownDamageOnReading();
    void enablePrevious(bool on);
    void enableNew(bool on);
    bool chosen(const char* box) const;
    void convert(bool toEuro);

    dbf::DbServer* motor_;
    double contractNumber_ = 0;
    std::uint32_t record_ = 0;
};

// The motor row of the contract: the row the server stands on when it carries the number,
// else the row KFZAKTSATZ names when it does, else the row found by the number (the server's
// order on "V_NR"; the controlling order is kept). 0 for none; the server stands on the row
// found.
std::uint32_t contractMotorRow(dbf::DbServer& motor, double contractNumber);

}  // namespace lines
