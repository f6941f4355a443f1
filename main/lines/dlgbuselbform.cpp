// The form of the occupational disability page: its controls, their places and texts.

#include "main/lines/dlgbuselb.h"

#include "main/lines/formrows.h"

namespace lines {

namespace {

using namespace formrows;

// Rows are 16 apart, from 10 to 138. Units stand 4 right of their field: 106 + 22 + 4 = 132 for
// years and months, 106 + 36 + 4 = 146 for the percent sign. The SLE and CMB names must equal
// those in kDlgbuselbFields. The constructor of DLGBUSELB also looks up both combo boxes by name
// and skips the input limit without a message when one is not found.
constexpr gui::ControlRow kDlgbuselbformRows[] = {
    label(100, nullptr, "BU-Jahresrente:", 8, 10, 96),
    number(101, "SLEBURENTE", 106, 10, 56),
    label(102, "TXTEINTRITT", "Eintrittsalter:", 8, 26, 96),
    number(103, "SLEEINTRITT", 106, 26, 22),
    label(104, "TXTJAHRE1", "Jahre", 132, 26, 30),
    label(105, "TXTVDAUER", "Versicherungsdauer:", 8, 42, 96),
    number(106, "SLEVDAUER", 106, 42, 22),
    label(107, "TXTJAHRE2", "Jahre", 132, 42, 30),
    label(108, "TXTLDAUER", "Leistungsdauer:", 8, 58, 96),
    number(109, "SLELDAUER", 106, 58, 22),
    label(110, "TXTJAHRE3", "Jahre", 132, 58, 30),
    label(111, "TXTBDAUER", "Beitragszahlungsdauer:", 8, 74, 96),
    number(112, "SLEBDAUER", 106, 74, 22),
    label(113, "TXTJAHRE4", "Jahre", 132, 74, 30),
    label(114, "TXTKARENZ", "Karenzzeit:", 8, 90, 96),
    number(115, "SLEKARENZ", 106, 90, 22),
    label(116, "TXTMONATE", "Monate", 132, 90, 30),
    label(117, "TXTDYNAMIK", "Dynamik:", 8, 106, 96),
    number(118, "SLEDYNAMIK", 106, 106, 36),
    label(119, "TXTPROZENT", "%", 146, 106, 12),
    label(120, "TXTREGELUNG", "Leistung, Regelung:", 8, 122, 96),
    pick(121, "CMBREGEL", 106, 122, 60, gui::style::Editable),
    label(122, "TXTVERWENDUNG", "Überschußverwendung:", 8, 138, 96),
    pick(123, "CMBVERWENDUNG", 106, 138, 120, gui::style::Editable),
};

// The specification refers to the row table above, so both need static storage.
constexpr gui::FormSpec kDlgbuselbformForm{.name = "dlgBUSelb_vo",
                                           .caption = nullptr,
                                           .width = 406,
                                           .height = 282,
                                           .font = {"MS Sans Serif", 8},
                                           .controls = kDlgbuselbformRows};

}  // namespace

// The constructor in dlgbuselb.cpp calls this while LinePage is not yet built, so it has to stay
// static and use no page state.
const gui::FormSpec& DLGBUSELB_VO::form() {
    return kDlgbuselbformForm;
}

}  // namespace lines
