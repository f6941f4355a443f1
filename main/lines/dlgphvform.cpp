// The form of the private liability page: its controls, their places and texts.

#include "main/lines/dlgphv.h"

#include "main/lines/formrows.h"

namespace lines {

namespace {

using namespace formrows;

// Describes the private liability page as constant data: one style constant, the control table,
// the form spec and the accessor through which the page gets it. The page finds its controls by
// the names given here, in its field bindings, its list filling and its button commands, so a name
// changed here has to change there as well. The style constant makes the six cover combos
// editable, which lets a user type a sum that no list offers; CMBOBERUNTER does without it and is
// a sorted pick list.
constexpr std::uint32_t kCover = gui::style::Editable;

// Left: the cover sums with their "..." buttons, the deductible and two included risks;
// right: the risks with amounts; below: the long check boxes and the previous insurance.
constexpr gui::ControlRow kDlgphvformRows[] = {
    label(100, nullptr, "pauschale Deckungssumme:", 8, 10, 100),
    pick(101, "CMBDECKSUMME", 110, 10, 70, kCover),
    label(102, nullptr, "Selbstbeteiligung:", 8, 26, 100),
    label(103, nullptr, "Personenschäden:", 8, 42, 100),
    label(104, nullptr, "Sachschäden:", 8, 58, 100),
    label(105, nullptr, "Vermögensschäden:", 8, 74, 100),
    label(106, nullptr, "Mietsachschäden:", 8, 90, 100),
    text(107, "SLESB", 110, 26, 70, kX12),
    pick(108, "CMBPERSONENS", 110, 42, 70, kCover),
    pick(109, "CMBSACHSCHAD", 110, 58, 70, kCover),
    pick(110, "CMBVERMOEGENS", 110, 74, 70, kCover),
    pick(111, "CMBMIETSCHAD", 110, 90, 70, kCover),
    label(112, nullptr, "Surfbretter Anzahl:", 8, 138, 100),
    number(113, "SLESURFBRETT", 110, 138, 20),
    check(114, "CHKFREMDHUND", "Hüten fremder Hunde ?", 210, 122, 190),
    check(115, "CHKFERIENWHG", "Ferienwohnung EW-Ausland ?", 210, 138, 190),
    label(116, nullptr, "Bauherrenhaftpflicht:", 8, 106, 100),
    pick(117, "CMBBAUHERREN", 110, 106, 70, kCover),
    label(118, nullptr, "Allmählichkeitschäden:", 8, 122, 100),
    edit(119, "SLEALLMAEHL", 110, 122, 70, nullptr, kX10),
    check(120, "CHKRASENM", "Selbstfahrende Rasenmäher, Schneeräumgeräte u. Kehrmaschinen", 8, 160,
          392),
    label(121, nullptr, "Öltank-Liter/Ort:", 210, 10, 80),
    number(122, "SLEOELTANK", 292, 10, 40),
    pick(123, "CMBOBERUNTER", 336, 10, 64, gui::style::Sorted),
    tallLabel(124, nullptr, "Gewässerschädenhaftpflicht für Kleingebinde bis Wert:", 210, 26, 130,
              18),
    number(125, "SLEKLEINGEBIN", 344, 30, 56),
    tallLabel(126, nullptr, "Ferngesteuerte Modell- spielzeugfahrzeuge bis Km/H", 210, 50, 130, 18),
    number(127, "SLESPIELZEUG", 344, 54, 20),
    check(128, "CHKELTERNTEIL",
          "In häuslicher Gemeinschaft mit VN lebender alleinstehender Elternteil", 8, 172, 392),
    check(129, "CHKTAGESMUTTI", "Einschluß der Haftpflicht für Tagesmutter", 8, 184, 392),
    label(130, nullptr, "Schlüsselschäden bis Wert:", 210, 74, 130),
    number(131, "SLESCHLUESSEL", 344, 74, 56),
    label(132, nullptr, "Vorsorgeversicherung bis Wert:", 210, 90, 130),
    number(133, "SLEVORSORGE", 344, 90, 56),
    group(134, "GRP1", "Vorversicherung", 8, 200, 392, 66),
    label(135, "TXT17", "Gesellschaft:", 16, 212, 100),
    text(136, "SLEVORGES", 120, 212, 80, kX15),
    label(137, "TXT18", "Vers. #:", 16, 228, 100),
    text(138, "SLEVORVERSNR", 120, 228, 120, kX25),
    label(139, "TXT19", "Schäden Zahl/Art/Höhe:", 16, 244, 100),
    text(140, "SLEVORSCHAD", 120, 244, 140, kX30),
    button(141, "PSHDECK", "...", 184, 10, 14),
    button(142, "PSHDECK1", "...", 184, 90, 14),
    button(143, "PSHDECK2", "...", 184, 106, 14),
    button(144, "PSHDECK3", "...", 184, 42, 14),
    button(145, "PSHDECK4", "...", 184, 58, 14),
    button(146, "PSHDECK5", "...", 184, 74, 14),
};

// All places must stay inside 406 by 282. The widest rows end at 400, as in 8 + 392 for the long
// check boxes, 344 + 56 for the amounts and 336 + 64 for CMBOBERUNTER. The group box is the lowest
// control and ends at 200 + 66 = 266, which leaves 16 units below it.
constexpr gui::FormSpec kDlgphvformForm{.name = "dlgPHV_vo",
                                        .caption = nullptr,
                                        .width = 406,
                                        .height = 282,
                                        .font = {"MS Sans Serif", 8},
                                        .controls = kDlgphvformRows};

}  // namespace

// Static because the constructor of DLGPHV_VO calls it in its initializer list, to pass the form
// to LinePage before any part of the page object exists. It returns a reference to a constant that
// lives for the whole run, so the base may go on using it.
const gui::FormSpec& DLGPHV_VO::form() {
    return kDlgphvformForm;
}

}  // namespace lines
