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

// Every such button is 14 by 12. Callers choose x so that it starts just right of its field:
// PSHSB1 at kField + 41 follows CMBSBVK, which is 40 wide from kField, with a gap of one unit.
constexpr gui::ControlRow dots(int id, const char* name, int x, int y) {
    return formrows::button(id, name, "...", x, y, 14, 12);
}

// The label column and the field column of a group that starts at x.
constexpr int kLabel = 6;
// In the left half a label starts at 6 + 6 = 12 and its field at 6 + 78 = 84. The usual label
// width of 66 ends at 78; a label wider than 72 would run into the field.
constexpr int kField = 78;
// TXTKHTG runs from 12 to 90, past the ordinary field start at 84. This start, 6 + 86 = 92, clears
// it, and the other occupant sums on the left use it too, so their edits line up.
constexpr int kWideField = 86;          // beside the long labels of the occupant sums
constexpr int kDlgkfz3formLeft = 6;     // left half of the page
// The tariff groups are 194 wide: 6 to 200 on the left, 204 to 398 on the right. The full-width
// groups, 392 wide from 6, end at the same 398. Changing a start means checking these widths and
// the page width of 406.
constexpr int kDlgkfz3formRight = 204;  // right half

// The buttons PSHDECK, PSHSB1 to PSHSB4, PSHNAMEN and PSHNAMENJA carry the names of DLGKFZ3
// methods, so a rename has to be made on both sides. PSHNAMENJA starts hidden and lies over
// PSHNAMEN: both begin at x 350, and its y range of 149 to 163 covers 150 to 162. Its method calls
// PSHNAMEN(), so either button leads to the same action. SLEIUNAMEN is read-only because the names
// are edited in the occupants dialog.
constexpr gui::ControlRow kDlgkfz3formRows[] = {
    // Liability.
    label(100, "TXTHSFRKLASSE", "SFR-Klasse:", kDlgkfz3formLeft + kLabel, 16, 66),
    pick(101, "CMBHSFRKLASSE", kDlgkfz3formLeft + kField, 16, 120),
    pick(102, "CMBHPROZENT", kDlgkfz3formLeft + kField + 124, 16, 40),
    edit(103, "SLEHSFRDAT", kDlgkfz3formLeft + kField + 206, 16, 52, "PEDATESLE"),
    label(104, "TXTDECKSUMME", "Deckungssumme:", kDlgkfz3formLeft + kLabel, 32, 66),
    pick(105, "CMBDECKSUMME", kDlgkfz3formLeft + kField, 32, 120),
    // Previous tariff.
    pick(107, "CMBKASKOTYP", kDlgkfz3formLeft + kField, 68, 74, st::Sorted),
    pick(109, "CMBSBVK", kDlgkfz3formLeft + kField, 84, 40),
    pick(110, "CMBSBTK", kDlgkfz3formLeft + kField + 58, 84, 40),
    pick(112, "CMBFSFRKLASSE", kDlgkfz3formLeft + kField, 100, 72),
    pick(113, "CMBFPROZENT", kDlgkfz3formLeft + kField + 76, 100, 34),
    edit(114, "SLEFSFRDAT", kDlgkfz3formLeft + kField, 116, 52, "PEDATESLE"),
    // New tariff.
    pick(115, "CMBKASKOGRUND", kDlgkfz3formRight + kField, 68, 100),
    pick(116, "CMBSBGRUND", kDlgkfz3formRight + kField, 84, 40, st::Editable),
    pick(117, "CMBSBUNFALL", kDlgkfz3formRight + kField + 58, 84, 40, st::Editable),
    pick(118, "CMBSFRGRUND", kDlgkfz3formRight + kField, 100, 72, st::Editable),
    pick(119, "CMBSFRGRUNDP", kDlgkfz3formRight + kField + 76, 100, 34, st::Editable),
    edit(120, "SLESFRGRUNDD", kDlgkfz3formRight + kField, 116, 52, "PEDATESLE"),
    group(121, "GRPKASKOALT", "Fahrzeug (bisherige Tarifierung)", kDlgkfz3formLeft, 56, 194, 78),
    group(122, "GRP1", "Haftpflicht", kDlgkfz3formLeft, 4, 392, 48),
    group(125, "GRP3", "Insassenunfall", kDlgkfz3formLeft, 138, 392, 84),
    // Occupant accident.
    pick(133, "CMBIUART", kDlgkfz3formLeft + kField, 150, 124, st::Sorted),
    edit(134, "SLEIUNAMEN", kDlgkfz3formRight + 72, 150, 70, "SLESELECTION0", nullptr,
         st::ReadOnly),
    dots(135, "PSHNAMEN", kDlgkfz3formRight + 146, 150),
    edit(136, "SLEIUVSTOD", kDlgkfz3formLeft + kWideField, 166, 60, "SLENUMERIC"),
    edit(137, "SLEIUVSINV", kDlgkfz3formRight + 72, 166, 60, "SLENUMERIC"),
    edit(138, "SLEIUKHTG", kDlgkfz3formLeft + kWideField, 182, 56, "SLENUMERIC"),
    edit(139, "SLEIUKTG", kDlgkfz3formRight + 72, 182, 56, "SLENUMERIC"),
    edit(140, "SLEIUGEN", kDlgkfz3formLeft + kWideField, 198, 56, "SLENUMERIC"),
    {.id = 141,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHNAMENJA",
     .x = kDlgkfz3formRight + 146,
     .y = 149,
     .width = 17,
     .height = 14,
     .style = st::Hidden,
     .bitmap = "plus2"},
    group(142, "GRPKASKONEU", "Fahrzeug (neue Tarifierung)", kDlgkfz3formRight, 56, 194, 78),
    dots(147, "PSHDECK", kDlgkfz3formLeft + kField + 124, 32),
    dots(148, "PSHSB1", kDlgkfz3formLeft + kField + 41, 84),
    dots(149, "PSHSB2", kDlgkfz3formLeft + kField + 99, 84),
    dots(150, "PSHSB3", kDlgkfz3formRight + kField + 41, 84),
    dots(151, "PSHSB4", kDlgkfz3formRight + kField + 99, 84),
    // Labels without resource numbers of their own.
    label(152, "FIXEDTEXT6", "am:", kDlgkfz3formLeft + kField + 188, 16, 16),
    label(153, "TXTKASKOALT", "Kasko-Typ:", kDlgkfz3formLeft + kLabel, 68, 66),
    label(154, "TXTSBVKTK", "SB VK: / TK:", kDlgkfz3formLeft + kLabel, 84, 66),
    label(155, "TXTSFRALT", "SFR-Klasse:", kDlgkfz3formLeft + kLabel, 100, 66),
    label(156, "TXTAMALT", "am:", kDlgkfz3formLeft + kLabel, 116, 66),
    label(157, "TXTKASKONEU", "Kasko-Typ:", kDlgkfz3formRight + kLabel, 68, 66),
    label(158, "TXTSBGRUND", "SB Grund / Unfall:", kDlgkfz3formRight + kLabel, 84, 68),
    label(159, "TXTSFRNEU", "SFR-Klasse:", kDlgkfz3formRight + kLabel, 100, 66),
    label(160, "TXTAMNEU", "am:", kDlgkfz3formRight + kLabel, 116, 66),
    label(161, "TXTART", "Art:", kDlgkfz3formLeft + kLabel, 150, 66),
    label(162, "TXTNAMEN", "Namen:", kDlgkfz3formRight + kLabel, 150, 60),
    label(163, "TXTVSTOD", "VS bei Tod:", kDlgkfz3formLeft + kLabel, 166, 70),
    label(164, "TXTVSTOD1", "VS bei Invalidität:", kDlgkfz3formRight + kLabel, 166, 64),
    label(165, "TXTKHTG", "Krankenhaustagegeld:", kDlgkfz3formLeft + kLabel, 182, 78),
    label(166, "TXTKTG", "Krankentagegeld:", kDlgkfz3formRight + kLabel, 182, 64),
    label(167, "TXTGEN", "Genesungsgeld:", kDlgkfz3formLeft + kLabel, 198, 70),
};

// The page is embedded and has no title of its own, hence no caption. Unlike the occupants form,
// it lists no field ties. The lowest group ends at 138 + 84 = 222, within the height of 282.
constexpr gui::FormSpec kDlgkfz3formForm{.name = "dlgKFZ3_vo",
                                         .caption = nullptr,
                                         .width = 406,
                                         .height = 282,
                                         .font = {"MS Sans Serif", 8},
                                         .controls = kDlgkfz3formRows};

}  // namespace

// Returns a constant with static storage, so the reference stays valid for every page made from
// it.
const gui::FormSpec& DLGKFZ3_VO::form() {
    return kDlgkfz3formForm;
}

}  // namespace lines
