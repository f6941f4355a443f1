#pragma once
// The words a window labels a control with, for a notice that names a box to the clerk: a
// field's name ("GEBUEHR") means nothing to someone who sees "Gebühr:" beside the box.

#include <string>
#include <string_view>

namespace gui {

class Control;

// The control's label as the form shows it: a check box's, radio button's or button's own
// caption; else the caption the window gave it (a data window's field description); else the
// label, check box or button standing right before it on its line (the nearest that holds a
// letter, so that a "-" or "%" beside an amount is passed over), else the label right above it
// (never a heading over the whole line), else the caption of the innermost group box around it;
// looked for in its own form first, then in the page or window its panel is shown in. Access
// marks, blanks and a closing colon or "=" are taken off ("&Gebühr:" gives "Gebühr"). Empty
// when the form has none.
std::string controlLabel(const Control& control);

// A caption as a label names its field: its lines joined by one blank (none behind a hyphen),
// without access marks, surrounding blanks and a closing colon or "=" (a grid column's
// "\r\nVermittler\r\nProvision:" gives "Vermittler Provision", "Kfz-\r\nSteuer" "Kfz-Steuer",
// a word split over two lines is one again: "Storno-\r\nreserve %" gives "Stornoreserve %").
// Empty when it holds no letter.
std::string labelName(std::string_view caption);

}  // namespace gui
