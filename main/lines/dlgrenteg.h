#pragma once
// DLGRENTEG: the line page "  Daten zu Rente-gesetzlich  " of statutory pension contracts
// over the contract's row of VRenteg.dbf: for husband (M...) and wife (F...) the seven kinds
// of pension as estimated at a date and as projected to a year of life, a grid of 28 amounts,
// two dates and two years of life. Nothing is computed; the 28 amounts switch between DM and
// euro. The line text the dialog hands over is not used: the row's line is "Rente-gesetzlich".

#include "main/lines/linepage.h"

namespace lines {

// Form "dlgRenteg_vo": row labels under "Rentenart", the husband's columns under "Ehemann",
// the wife's under "Ehefrau", each as "geschätzte Ansprüche" and "Hochrechnung".
class DLGRENTEG_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGRENTEG_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGRENTEG : public DLGRENTEG_VO {
    TARVIK_COMMANDS
public:
    explicit DLGRENTEG(const contracts::LinePageContext& context);
};

}  // namespace lines
