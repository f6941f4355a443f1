#pragma once
// DLGLEBEN: the line page of life insurance ("  Daten zu Leben  ") and private pension
// ("  Daten zu Rente-privat  ") contracts. Both keep their row in VLV.dbf, told apart by the
// line text in VERSSPARTE, which is the text the page was made with. The page edits the tariff
// name, sums and benefits, premium waiver and disability pension, dynamics, the end of premium
// payment, single payment, the guaranteed pension with its guarantee period, the waiver of the
// lump-sum option and the texts for beneficiary, special agreement and assignment. The
// controls the contract's line does not use (lebenlines.h) stay shown and take no input.

#include "main/lines/linepage.h"

namespace lines {

// The layout: form "dlgLeben_vo".
class DLGLEBEN_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGLEBEN_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGLEBEN : public DLGLEBEN_VO {
    TARVIK_COMMANDS
public:
    // context.line: "Leben" or "Rente-privat" (the contract's line), kept as the row's line.
    explicit DLGLEBEN(const contracts::LinePageContext& context);

    const std::string& line() const { return line_; }

private:
    std::string line_;
};

}  // namespace lines
