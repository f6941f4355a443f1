#pragma once
// The form check: every caption on a built form fits its control, measured with the fonts and
// the style the controls are shown with.
//
// Measured are fixed texts (wrapped to their width, so a text that needs one line more than its
// height holds is clipped), check boxes and radio buttons (indicator and spacing included),
// push buttons with a caption (the style's button margin and frame included), group box titles
// (the style's title indent on both sides), and the columns of grids and lists: the caption and
// the widest value the column was made for (an amount or a date as wide as its field) fit the
// column. A picture must fit its box, and no edit, text, button or list may lie over it
// (pictures may share a place: the window shows one of them). A fixed text, check box or radio
// button whose text, with a blank after it, runs into a neighbouring control is reported too
// (a text hidden behind a button, two texts run together), as is a control that lies partly
// outside its form and a caption whose font family is not installed. A dialog's caption must fit
// its title bar beside the close box.

#include <string>
#include <vector>

#include "platform/gui/geometry.h"

namespace gui {
class DialogWindow;
class Window;
}  // namespace gui

namespace gui::test {

struct Misfit {
    std::string control;  // the control's name, "#id" when it has none; a grid's column: "GRID[2]";
                          // "(title)" for a dialog's caption
    std::string text;     // the caption as shown, "(picture)" for a picture
    std::string problem;  // "clipped", "value clipped", "runs into NAME", "outside the form",
                          // "drawn in ..."
    Size needed;          // pixels
    Size available;
};

// Every caption of the window's controls that does not fit.
std::vector<Misfit> misfits(const Window& window);

// The dialog shown on a screen of that size, all of it available (fitted to it as showing it
// does): "larger than the screen" when its frame with the desktop's title bar would reach
// beyond the screen, "out of reach" for a control the dialog neither shows nor can scroll to.
std::vector<Misfit> screenMisfits(DialogWindow& dialog, Size screen);

// A document window shown in its main window (the window kept inside the main window's area,
// fitted as the main window does it): "cut by the main window" when its frame reaches beyond
// the area, "out of reach" for a control the window neither shows inside the area nor can
// scroll to.
std::vector<Misfit> areaMisfits(const Window& child);

// "tabPfade_vo: #101 \"In welchem ...\" clipped: needs 243x36, has 243x28".
std::string describe(const std::string& form, const Misfit& misfit);

// The name of the form the window was built from (empty when none).
std::string formName(const Window& window);

}  // namespace gui::test
