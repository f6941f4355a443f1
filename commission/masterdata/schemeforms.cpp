// The layouts of the broker agreements and commission scheme windows, for the form catalogue.

#include "commission/masterdata/schemeforms.h"

#include "commission/masterdata/dtaprovschema.h"
#include "commission/masterdata/dtastammvermittler.h"

namespace prov {

namespace {

using K = gui::ControlKind;

// Describes two windows as constant tables and enters them in the form catalogue. Each window has
// a list of control rows and a FormSpec that points to it; the functions in detail hand out the
// specs, and addSchemeForms adds the names with their makers. This label font is shared by
// address, so it has to live as long as the rows that refer to it.
constexpr gui::FontSpec kLabelFont{"MS Sans Serif", 10};

// Title, grid and OK button end at the same right edge: 6 + 453 = 459 and 406 + 53 = 459. With a
// form width of 465 this leaves 6 units on either side, so a change of width has to move all of
// them.
constexpr gui::ControlRow kBrokerRows[] = {
    {.id = 100,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .text = "Stammdaten [Vermittler]",
     .x = 6,
     .y = 5,
     .width = 453,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = K::CustomControl,
     .name = "BBVERMITTLER",
     .x = 6,
     .y = 36,
     .width = 453,
     .height = 244,
     .className = "bBrowser"},
    {.id = 102,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 406,
     .y = 291,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
    {.id = 103,
     .kind = K::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 346,
     .y = 291,
     .width = 53,
     .height = 12},
};

constexpr gui::FormSpec kBrokerForm{.name = "DTASTAMMVERMITTLER_VO",
                                    .caption = "Vermittlerstammdaten Provisionsvereinbarungen",
                                    .width = 465,
                                    .height = 312,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = kBrokerRows};

// Tree and grid stand side by side: the tree ends at 6 + 116 = 122, and the grid starts 4 units
// further at 126 and ends at 459. Both run from 39 to 285, and the text line above the grid ends
// at 26 + 12 = 38, just clear of it.
constexpr gui::ControlRow kSchemeRows[] = {
    {.id = 100,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .text = "Stammdaten [Provisionsschema]",
     .x = 6,
     .y = 5,
     .width = 453,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = K::CustomControl,
     .name = "BBSCHEMA",
     .x = 126,
     .y = 39,
     .width = 333,
     .height = 246,
     .className = "bBrowser"},
    {.id = 102,
     .kind = K::PushButton,
     .name = "PSHDRUCKEN",
     .text = "&Drucken",
     .x = 126,
     .y = 291,
     .width = 53,
     .height = 12},
    {.id = 103,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 406,
     .y = 292,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
    {.id = 104,
     .kind = K::TreeView,
     .name = "TVGESELLSPARTE",
     .x = 6,
     .y = 39,
     .width = 116,
     .height = 246,
     .className = "TRVSTANDARD"},
    {.id = 105,
     .kind = K::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 348,
     .y = 292,
     .width = 53,
     .height = 12},
    {.id = 106,
     .kind = K::FixedText,
     .name = "TXTGESELLSPARTE",
     .text = "...",
     .x = 126,
     .y = 26,
     .width = 331,
     .height = 12,
     .font = &kLabelFont},
};

constexpr gui::FormSpec kSchemeForm{.name = "DTAPROVSCHEMA_VO",
                                    .caption = "Stammdaten [Provisionsschema]",
                                    .width = 465,
                                    .height = 312,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = kSchemeRows};

}  // namespace

namespace detail {
// Both functions return a reference to a constant that lasts for the whole program, so a caller
// may keep it.
const gui::FormSpec& dtaStammVermittlerForm() {
    return kBrokerForm;
}
const gui::FormSpec& dtaProvSchemaForm() {
    return kSchemeForm;
}
}  // namespace detail

// The names repeat those in the two FormSpecs above; a renamed form has to be changed in both
// places.
void addSchemeForms(gui::FormCatalog& forms) {
    forms.push_back({"DTASTAMMVERMITTLER_VO", gui::withOwner<DTASTAMMVERMITTLER_VO>, {}});
    forms.push_back({"DTAPROVSCHEMA_VO", gui::withOwner<DTAPROVSCHEMA_VO>, {}});
}

}  // namespace prov
