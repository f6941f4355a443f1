#pragma once
// DLGBUSELB: "  Daten zu Berufsunfähigkeit  ", the line page of stand-alone occupational
// disability contracts, over the contract's row of VBUSelb.dbf: the yearly disability pension,
// entry age, the durations of insurance, benefit and premium payment, waiting period,
// dynamics, the benefit rule and the use of surpluses. Rule and surplus use are chosen from
// their lists or typed (at most as long as their fields).

#include "main/lines/linepage.h"

namespace lines {

// The layout: form "dlgBUSelb_vo".
class DLGBUSELB_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGBUSELB_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGBUSELB : public DLGBUSELB_VO {
    TARVIK_COMMANDS
public:
    explicit DLGBUSELB(const contracts::LinePageContext& context);

protected:
    void fillLists() override;
};

}  // namespace lines
