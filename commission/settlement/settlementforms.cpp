// The settlement window's layout, for the catalogue that checks every form.

#include "commission/settlement/settlementforms.h"

#include "commission/settlement/dtaprovvermittlerpa.h"

namespace prov {

namespace {

using K = gui::ControlKind;

// The title, the list, both combo boxes and the close button end at x = 459, for example 344 + 115
// and 406 + 53, so a change of width has to move them together. Book, single vouchers, print and
// the cover letter box lie within the group box, which spans 6 to 372; the close button stands
// outside it. The combo boxes are 72 high although the list begins at 46: as usual in Windows
// dialogs, that height takes in the dropped list. The letters after the ampersands, B, D, S and E,
// are distinct and must stay so to work as shortcuts.
constexpr gui::ControlRow kWindowRows[] = {
    {.id = 100,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 6,
     .y = 5,
     .width = 453,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = K::CustomControl,
     .name = "BBBELEGE",
     .x = 5,
     .y = 46,
     .width = 454,
     .height = 236,
     .className = "bBrowser"},
    {.id = 102,
     .kind = K::GroupBox,
     .name = "GRPFUNKTIONEN",
     .x = 6,
     .y = 281,
     .width = 366,
     .height = 24},
    {.id = 103,
     .kind = K::PushButton,
     .name = "PSHBUCHEN",
     .text = "&Buchen",
     .x = 12,
     .y = 289,
     .width = 53,
     .height = 12},
    {.id = 104,
     .kind = K::PushButton,
     .name = "PSHDRUCKEN",
     .text = "&Drucken",
     .x = 192,
     .y = 289,
     .width = 53,
     .height = 12},
    {.id = 105,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Schliessen",
     .x = 406,
     .y = 289,
     .width = 53,
     .height = 12},
    {.id = 106,
     .kind = K::PushButton,
     .name = "PSHEINZELBELEGE",
     .text = "&Einzelbelege",
     .x = 72,
     .y = 290,
     .width = 92,
     .height = 12},
    {.id = 107,
     .kind = K::ComboBox,
     .name = "CMBVERMITTLER",
     .x = 344,
     .y = 30,
     .width = 115,
     .height = 72},
    {.id = 108,
     .kind = K::FixedText,
     .name = "TXTVERMITTLER",
     .text = "Vermittler",
     .x = 276,
     .y = 32,
     .width = 60,
     .height = 12,
     .style = gui::style::AlignRight},
    {.id = 109,
     .kind = K::FixedText,
     .name = "TXTBELEGSTATUS",
     .text = "Belegstatus:",
     .x = 5,
     .y = 32,
     .width = 41,
     .height = 12},
    {.id = 110,
     .kind = K::ComboBox,
     .name = "CMBBELEGSTATUS",
     .x = 49,
     .y = 30,
     .width = 115,
     .height = 72},
    {.id = 111,
     .kind = K::CheckBox,
     .name = "CHKANSCHREIBEN",
     .text = "mit Anschreiben",
     .x = 255,
     .y = 290,
     .width = 104,
     .height = 11},
};

// The width leaves 6 units to the right of the controls' common edge at 459, and the height 7
// below the group box, which ends at 281 + 24 = 305. A control moved past these figures would be
// cut off.
constexpr gui::FormSpec kWindowForm{.name = "DTAPROVVERMITTLERPA_VO",
                                    .caption = "Vermittler [Provisionsabrechnung]",
                                    .width = 465,
                                    .height = 312,
                                    .font = {"MS Shell Dlg", 8},
                                    .controls = kWindowRows};

}  // namespace

namespace detail {

// Refers to a constant with static storage, so a caller may keep the reference.
const gui::FormSpec& dtaProvVermittlerPaForm() {
    return kWindowForm;
}

}  // namespace detail

// The entry carries the same name as kWindowForm, so a rename has to touch both.
void addSettlementForms(gui::FormCatalog& forms) {
    forms.push_back({"DTAPROVVERMITTLERPA_VO", gui::withOwner<DTAPROVVERMITTLERPA_VO>, {}});
}

}  // namespace prov
