#pragma once
// The forms of the motor pages and of the special accessory dialog: controls, places and the
// German texts, as data.

#include "platform/gui/form.h"

namespace lines {

// "dlgKFZ_vo": motor page I (vehicle data, cards, maker and type).
const gui::FormSpec& motorPageOneForm();
// "DLGKFZ2_VO": motor page II (use, drivers, parking, previous insurance, accessories).
const gui::FormSpec& motorPageTwoForm();
// "DLGKFZSZB_VO": "Tabelle KFZ-Sonderzubehör".
const gui::FormSpec& accessoryDialogForm();

}  // namespace lines
