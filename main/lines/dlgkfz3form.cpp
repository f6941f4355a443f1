// The form of motor page III: liability, the two own-damage blocks and the occupant accident
// cover, with their controls, places and German texts.

#include "main/lines/dlgkfz3.h"
#include "main/lines/formrows.h"

namespace lines {

namespace {

using formrows::edit;
using formrows::group;
using formrows::label;
using formrows::pick;
namespace st = gui::style;

constexpr gui::ControlRow dots(int id, const char* name, int x, int y) {
    return formrows::button(id, name, "...", x, y, 14, 12);
}

// The label column and the field column of a group that starts at x.
constexpr int kLabel = 6;
constexpr int kField = 78;
constexpr int kWideField = 86;  // beside the long labels of the occupant sums
constexpr int kLeft = 6;        // left half of the page
constexpr int kRight = 204;     // right half

constexpr gui::ControlRow kRows[] = {
    // Liability.
    label(100, "TXTHSFRKLASSE", "SFR-Klasse:", kLeft + kLabel, 16, 66),
    pick(101, "CMBHSFRKLASSE", kLeft + kField, 16, 120),
    pick(102, "CMBHPROZENT", kLeft + kField + 124, 16, 40),
    edit(103, "SLEHSFRDAT", kLeft + kField + 206, 16, 52, "PEDATESLE"),
    label(104, "TXTDECKSUMME", "Deckungssumme:", kLeft + kLabel, 32, 66),
    pick(105, "CMBDECKSUMME", kLeft + kField, 32, 120),
    // Previous tariff.
    pick(107, "CMBKASKOTYP", kLeft + kField, 68, 74, st::Sorted),
    pick(109, "CMBSBVK", kLeft + kField, 84, 40),
    pick(110, "CMBSBTK", kLeft + kField + 58, 84, 40),
    pick(112, "CMBFSFRKLASSE", kLeft + kField, 100, 72),
    pick(113, "CMBFPROZENT", kLeft + kField + 76, 100, 34),
    edit(114, "SLEFSFRDAT", kLeft + kField, 116, 52, "PEDATESLE"),
    // New tariff.
    pick(115, "CMBKASKOGRUND", kRight + kField, 68, 100),
    pick(116, "CMBSBGRUND", kRight + kField, 84, 40, st::Editable),
    pick(117, "CMBSBUNFALL", kRight + kField + 58, 84, 40, st::Editable),
    pick(118, "CMBSFRGRUND", kRight + kField, 100, 72, st::Editable),
    pick(119, "CMBSFRGRUNDP", kRight + kField + 76, 100, 34, st::Editable),
    edit(120, "SLESFRGRUNDD", kRight + kField, 116, 52, "PEDATESLE"),
    group(121, "GRPKASKOALT", "Fahrzeug (bisherige Tarifierung)", kLeft, 56, 194, 78),
    group(122, "GRP1", "Haftpflicht", kLeft, 4, 392, 48),
    group(125, "GRP3", "Insassenunfall", kLeft, 138, 392, 84),
    // Occupant accident.
    pick(133, "CMBIUART", kLeft + kField, 150, 124, st::Sorted),
    edit(134, "SLEIUNAMEN", kRight + 72, 150, 70, "SLESELECTION0", nullptr, st::ReadOnly),
    dots(135, "PSHNAMEN", kRight + 146, 150),
    edit(136, "SLEIUVSTOD", kLeft + kWideField, 166, 60, "SLENUMERIC"),
    edit(137, "SLEIUVSINV", kRight + 72, 166, 60, "SLENUMERIC"),
    edit(138, "SLEIUKHTG", kLeft + kWideField, 182, 56, "SLENUMERIC"),
    edit(139, "SLEIUKTG", kRight + 72, 182, 56, "SLENUMERIC"),
    edit(140, "SLEIUGEN", kLeft + kWideField, 198, 56, "SLENUMERIC"),
    {.id = 141,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHNAMENJA",
     .x = kRight + 146,
     .y = 149,
     .width = 17,
     .height = 14,
     .style = st::Hidden,
     .bitmap = "plus2"},
    group(142, "GRPKASKONEU", "Fahrzeug (neue Tarifierung)", kRight, 56, 194, 78),
    dots(147, "PSHDECK", kLeft + kField + 124, 32),
    dots(148, "PSHSB1", kLeft + kField + 41, 84),
    dots(149, "PSHSB2", kLeft + kField + 99, 84),
    dots(150, "PSHSB3", kRight + kField + 41, 84),
    dots(151, "PSHSB4", kRight + kField + 99, 84),
    // Labels without resource numbers of their own.
    label(152, "FIXEDTEXT6", "am:", kLeft + kField + 188, 16, 16),
    label(153, "TXTKASKOALT", "Kasko-Typ:", kLeft + kLabel, 68, 66),
    label(154, "TXTSBVKTK", "SB VK: / TK:", kLeft + kLabel, 84, 66),
    label(155, "TXTSFRALT", "SFR-Klasse:", kLeft + kLabel, 100, 66),
    label(156, "TXTAMALT", "am:", kLeft + kLabel, 116, 66),
    label(157, "TXTKASKONEU", "Kasko-Typ:", kRight + kLabel, 68, 66),
    label(158, "TXTSBGRUND", "SB Grund / Unfall:", kRight + kLabel, 84, 68),
    label(159, "TXTSFRNEU", "SFR-Klasse:", kRight + kLabel, 100, 66),
    label(160, "TXTAMNEU", "am:", kRight + kLabel, 116, 66),
    label(161, "TXTART", "Art:", kLeft + kLabel, 150, 66),
    label(162, "TXTNAMEN", "Namen:", kRight + kLabel, 150, 60),
    label(163, "TXTVSTOD", "VS bei Tod:", kLeft + kLabel, 166, 70),
    label(164, "TXTVSTOD1", "VS bei Invalidität:", kRight + kLabel, 166, 64),
    label(165, "TXTKHTG", "Krankenhaustagegeld:", kLeft + kLabel, 182, 78),
    label(166, "TXTKTG", "Krankentagegeld:", kRight + kLabel, 182, 64),
    label(167, "TXTGEN", "Genesungsgeld:", kLeft + kLabel, 198, 70),
};

constexpr gui::FormSpec kForm{.name = "dlgKFZ3_vo",
                              .caption = nullptr,
                              .width = 406,
                              .height = 282,
                              .font = {"MS Sans Serif", 8},
                              .controls = kRows};

}  // namespace

const gui::FormSpec& DLGKFZ3_VO::form() {
    return kForm;
}

}  // namespace lines
