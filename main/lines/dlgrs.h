#pragma once
// DLGRS: "  Rechtsschutz  ", the line page of legal protection contracts, over the contract's
// row of VRS.dbf: the cover sum or unlimited cover, the deductible, six features of the cover,
// the traffic-cover discount and the previous insurance. The cover-sum edit takes input
// exactly while "Deckung unbegrenzt" is clear; the sum it shows is kept either way.

#include "main/lines/linepage.h"

namespace lines {

// The layout: form "dlgRS_vo".
class DLGRS_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGRS_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGRS : public DLGRS_VO {
    TARVIK_COMMANDS
public:
    explicit DLGRS(const contracts::LinePageContext& context);

    // A click on "Deckung unbegrenzt" enables or disables the cover sum.
    void BUTTONCLICK(const gui::ControlEvent& event) override;

protected:
    void afterRead() override;

private:
    void followUnlimited();
};

}  // namespace lines
