// The evaluation window's layout, with each line group's count and sum fields, for the catalogue.

#include "commission/evaluation/evaluationforms.h"

#include "commission/evaluation/dtaprovgesellaus.h"

namespace prov {

namespace {

using K = gui::ControlKind;

// Describes the evaluation window as constant data: small helpers fill the rows that repeat, the
// row table lists the controls, and the form description joins them with size and font. The
// window's base class builds itself from it through dtaProvGesellAusForm(), then code finds the
// controls by name and INIT2 by id, so both are fixed points between form and window. The group
// boxes refer to this font by address, so it must stay an object that lives as long as the rows.
constexpr gui::FontSpec kBold{"MS Sans Serif", 8, true};

// Makes a fixed text. Members not named keep their defaults, and C++ demands that the named ones
// follow the order of their declaration.
constexpr gui::ControlRow text(int id, const char* name, const char* caption, int x, int y,
                               int width, int height) {
    return {.id = id,
            .kind = K::FixedText,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = width,
            .height = height};
}

// One line group's count (a number field) and sum (a text field) of the group
// "Abrechnung Eingang/Gutschrift", read-only.
constexpr gui::ControlRow count(int id, const char* name, int y) {
    // Only id, name and height on the form differ between the groups. The window looks these
    // fields up as fw::SLENUMERIC, so the class name must stay the numeric one. The field ends at
    // 351 + 26 = 377, four units before the sum.
    return {.id = id,
            .kind = K::SingleLineEdit,
            .name = name,
            .x = 351,
            .y = y,
            .width = 26,
            .height = 12,
            .style = gui::style::ReadOnly,
            .className = "SLENUMERIC"};
}
// Takes a finished text, as the window sets the formatted sum with setText. It ends at 381 + 73 =
// 454, inside the group box, which reaches to 264 + 196 = 460.
constexpr gui::ControlRow sum(int id, const char* name, int y) {
    return {.id = id,
            .kind = K::SingleLineEdit,
            .name = name,
            .x = 381,
            .y = y,
            .width = 73,
            .height = 12,
            .style = gui::style::ReadOnly,
            .className = "SLESTANDARD"};
}

// Ids run on without gaps from 100 to 136, and INIT2 addresses them in ranges. Count and sum of a
// line share one y, so KV has both at 38. The two combo boxes end at the form's lower edge: 38 +
// 274 and 53 + 259 both give 312.
constexpr gui::ControlRow kDtaprovgesellausRows[] = {
    {.id = 100,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .text = "Gesellschaften [Auswertung]",
     .x = 6,
     .y = 5,
     .width = 453,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = K::GroupBox,
     .name = "GRPGESELL",
     .text = "Selektion",
     .x = 6,
     .y = 27,
     .width = 255,
     .height = 106,
     .font = &kBold},
    {.id = 102,
     .kind = K::GroupBox,
     .name = "GRPABRECHNUNG",
     .text = "Abrechnung Eingang/Gutschrift",
     .x = 264,
     .y = 27,
     .width = 196,
     .height = 132,
     .font = &kBold},
    text(103, "TXTSPARTE", "Sparte:", 12, 39, 26, 12),
    {.id = 104,
     .kind = K::ComboBox,
     .name = "CMBSPARTE",
     .x = 59,
     .y = 38,
     .width = 93,
     .height = 274},
    text(105, "TXTGESELL", "Gesellschaft:", 12, 54, 43, 12),
    {.id = 106,
     .kind = K::ComboBox,
     .name = "CMBGESELL",
     .x = 59,
     .y = 53,
     .width = 93,
     .height = 259},
    text(107, "TXTZEITRAUM", "Zeitraum...", 12, 70, 42, 12),
    text(108, "TXTVOM", "vom:", 59, 70, 19, 12),
    {.id = 109,
     .kind = K::SingleLineEdit,
     .name = "SLEDATUMVON",
     .x = 82,
     .y = 68,
     .width = 70,
     .height = 12,
     .className = "PEDATESLE"},
    text(110, "TXTBIS", "bis:", 59, 85, 19, 12),
    {.id = 111,
     .kind = K::SingleLineEdit,
     .name = "SLEDATUMBIS",
     .x = 82,
     .y = 84,
     .width = 70,
     .height = 12,
     .className = "PEDATESLE"},
    {.id = 112,
     .kind = K::PushButton,
     .name = "PSHSELEKTIONSTARTEN",
     .text = "Selektion starten",
     .x = 6,
     .y = 137,
     .width = 93,
     .height = 12},
    text(113, "TXTSPARTEKV", "KV:", 270, 39, 21, 12),
    count(114, "SLEANZAHLKV", 38),
    sum(115, "SLESUMMEZAHLUNGKV", 38),
    text(116, "TXTSPARTELV", "LV:", 270, 54, 21, 12),
    count(117, "SLEANZAHLLV", 53),
    sum(118, "SLESUMMEZAHLUNGLV", 53),
    text(119, "TXTSPARTESACH", "Sach:", 270, 70, 21, 12),
    count(120, "SLEANZAHLSACH", 68),
    sum(121, "SLESUMMEZAHLUNGSACH", 68),
    text(122, "TXTSPARTEINVEST", "Invest:", 270, 85, 24, 12),
    count(123, "SLEANZAHLINVEST", 84),
    sum(124, "SLESUMMEZAHLUNGINVEST", 84),
    text(125, "TXTSPARTEBAUSPAR", "Bauspar:", 270, 100, 32, 9),
    count(126, "SLEANZAHLBAUSPAR", 99),
    sum(127, "SLESUMMEZAHLUNGBAUSPAR", 99),
    text(128, "TXTSPARTEOHNE", "ohne Spartenzuordnung", 270, 116, 62, 18),
    count(129, "SLEANZAHLOHNE", 115),
    sum(130, "SLESUMMEZAHLUNGOHNE", 115),
    text(131, "TXTOFFEN", "offene Forderung:", 270, 144, 60, 12),
    sum(132, "SLESUMMEZAHLUNGOFFEN", 142),
    {.id = 133,
     .kind = K::CustomControl,
     .name = "BBBELEGE",
     .x = 5,
     .y = 164,
     .width = 454,
     .height = 118,
     .className = "bBrowser"},
    {.id = 134,
     .kind = K::GroupBox,
     .name = "GRPFUNKTION",
     .x = 6,
     .y = 281,
     .width = 186,
     .height = 24},
    {.id = 135,
     .kind = K::PushButton,
     .name = "PSHDRUCKEN",
     .text = "&Drucken",
     .x = 9,
     .y = 289,
     .width = 53,
     .height = 12},
    {.id = 136,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Schliessen",
     .x = 406,
     .y = 289,
     .width = 53,
     .height = 12},
};

// The name is the one under which the catalogue lists the form.
constexpr gui::FormSpec kDtaprovgesellausForm{.name = "DTAPROVGESELLAUS_VO",
                                              .caption = "Gesellschaft [Auswertung]",
                                              .width = 465,
                                              .height = 312,
                                              .font = {"MS Sans Serif", 8},
                                              .controls = kDtaprovgesellausRows};

}  // namespace

namespace detail {

// The reference stays valid for the whole program, since the form is a constant with static
// storage.
const gui::FormSpec& dtaProvGesellAusForm() {
    return kDtaprovgesellausForm;
}

}  // namespace detail

// Lists the base class, which needs only an owner and opens no table; the derived window would
// need a data folder and its files.
void addEvaluationForms(gui::FormCatalog& forms) {
    forms.push_back({"DTAPROVGESELLAUS_VO", gui::withOwner<DTAPROVGESELLAUS_VO>, {}});
}

}  // namespace prov
