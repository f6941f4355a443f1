#pragma once
// DLGBAUSP: the line page "  Bausparen  " of building savings contracts over the contract's
// row of VBausp.dbf: contract sum, option tariff, regular savings rate, repayment rate (per
// mille of the sum), minimum savings credit (%), target rating number, closing and account
// fees, credit and loan interest and the expected allocation date. Nothing is computed; the
// sum, the savings rate and the two fees switch between DM and euro.

#include "main/lines/linepage.h"

namespace lines {

// Form "dlgBausp_vo", one column of labels and fields, the check box on top.
class DLGBAUSP_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGBAUSP_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGBAUSP : public DLGBAUSP_VO {
    TARVIK_COMMANDS
public:
    explicit DLGBAUSP(const contracts::LinePageContext& context);
};

}  // namespace lines
