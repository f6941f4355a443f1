#pragma once
// DLGPHV: "  Haftpflichtdaten  ", the line page of private liability contracts, over the
// contract's row of VPHV.dbf: the lump-sum cover and the deductible, the separate cover sums,
// the builder-owner's cover, the included risks and the previous insurance.
//
// Cover sums are texts ("1 Mio", "unbegrenzt"), chosen from a list or typed. A DM contract
// offers fixed DM lists for the lump-sum, rented-property and builder-owner covers (their "..."
// buttons hidden); any other contract offers the cover-sum lookup table (TabDeck) in all six,
// maintained through the "..." buttons. A currency switch turns the DM texts of those three
// fields into their euro texts and back (coversums.h), converts the three amounts and ends
// with a "Hinweis" to check the deductible and the cover sums.

#include "main/lines/linepage.h"

namespace lines {

// The layout: form "dlgPHV_vo".
class DLGPHV_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGPHV_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGPHV : public DLGPHV_VO {
    TARVIK_COMMANDS
public:
    explicit DLGPHV(const contracts::LinePageContext& context);

    // The six cover lists from TabDeck, each keeping the text it shows.
    void DECKREFRESH();
    // The lookup-table dialog of the cover sums (key "DECK"); the buttons beside the other
    // covers do the same.
    void PSHDECK();
    void PSHDECK1() { PSHDECK(); }
    void PSHDECK2() { PSHDECK(); }
    void PSHDECK3() { PSHDECK(); }
    void PSHDECK4() { PSHDECK(); }
    void PSHDECK5() { PSHDECK(); }

    // The conversion of the base, then the "Hinweis" to check deductible and cover sums.
    void PSHDEM2EUR() override;
    void PSHEUR2DEM() override;

    // The contract is kept in DM (WAEHRUNG "DEM").
    bool inDm() const;

protected:
    void fillLists() override;
    // The paired cover texts turned into the other currency's texts.
    void convertExtras(bool toEuro) override;
};

}  // namespace lines
