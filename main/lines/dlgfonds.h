#pragma once
// DLGFONDS: the line page "  Daten zu Fonds  " of investment fund contracts over the
// contract's row of VFonds.dbf: securities identification numbers, form of investment,
// readiness to take risks, personal aims and the information letter. The page holds no
// amounts, so the contract's currency switch leaves its row alone.

#include "main/lines/linepage.h"

namespace lines {

// Form "dlgFonds_vo": one column, each edit or list right of its label, the check box last.
class DLGFONDS_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGFONDS_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGFONDS : public DLGFONDS_VO {
    TARVIK_COMMANDS
public:
    explicit DLGFONDS(const contracts::LinePageContext& context);

protected:
    void fillLists() override;
};

}  // namespace lines
