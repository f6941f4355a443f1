#pragma once
// DLGHAUSRAT: "  Hausratdaten  ", the line page of household contents contracts. It edits the
// contract's row of VHausr.dbf: living space, sum insured, conditions, deductible, dwelling,
// construction class and tariff zone, valuables, bicycles, aquariums, surge damage, included
// extra risks and the previous insurance. Its two glass check boxes exclude each other, and
// "individuell" has the contract dialog show the glass page exactly while it is ticked.

#include "main/lines/linepage.h"

namespace lines {

// The layout: form "dlgHausrat_vo".
class DLGHAUSRAT_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGHAUSRAT_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGHAUSRAT : public DLGHAUSRAT_VO {
    TARVIK_COMMANDS
public:
    explicit DLGHAUSRAT(const contracts::LinePageContext& context);

    void BUTTONCLICK(const gui::ControlEvent& event) override;

protected:
    void fillLists() override;
};

}  // namespace lines
