#pragma once
// DLGUNFALL: "  Unfall  ", the line page of accident contracts, over the contract's row of
// VUnfall.dbf: the sums and benefits of the cover with a note beside each group, the danger
// group, the improved limb table and the previous insurance. Every control shows one field and
// is saved back into it; the ten amounts follow the contract's currency.

#include "main/lines/linepage.h"

namespace lines {

// The layout: form "dlgUnfall_vo".
class DLGUNFALL_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGUNFALL_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGUNFALL : public DLGUNFALL_VO {
    TARVIK_COMMANDS
public:
    explicit DLGUNFALL(const contracts::LinePageContext& context);

protected:
    void fillLists() override;
};

}  // namespace lines
