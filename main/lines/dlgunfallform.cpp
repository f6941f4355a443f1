// The form of the accident page: its controls, their places and texts.

#include "main/lines/dlgunfall.h"

#include "main/lines/formrows.h"

namespace lines {

namespace {

using namespace formrows;

// Left: limb table, danger group, the sums and the allowances with their notes; right: the
// cost benefits, the accident pension and the previous insurance.
constexpr gui::ControlRow kDlgunfallformRows[] = {
    leftCheck(100, "CHKGLIEDERTAX", "verbesserte Gliedertaxe", 8, 10, 110),
    label(101, nullptr, "Gefahrengruppe:", 8, 24, 84),
    pick(102, "CMBGEFAHREN", 94, 24, 30, gui::style::Sorted),
    label(103, nullptr, "Todesf.-/Übergangssum.:", 8, 40, 84),
    number(104, "SLETODESFALL", 94, 40, 52),
    number(105, "SLEUBERGELD", 148, 40, 52),
    label(106, nullptr, "Invaliditätssumme:", 8, 56, 84),
    number(107, "SLEINVALID", 94, 56, 52),
    label(108, nullptr, "Zahlung ab %:", 8, 72, 84),
    number(109, "SLEZAHLUNG", 94, 72, 22),
    label(110, nullptr, "Progression %:", 8, 88, 84),
    number(111, "SLEPROGRESS", 94, 88, 22),
    label(112, nullptr, "Progression/Notiz:", 8, 104, 84),
    text(113, "SLEBEM1", 94, 104, 106, kX50),
    label(114, nullptr, "Genesungsgeld:", 8, 120, 84),
    number(115, "SLEGENESUNG", 94, 120, 36),
    label(116, nullptr, "Dauer/Tage:", 8, 136, 84),
    number(117, "SLEGENESTAGE", 94, 136, 22),
    label(118, nullptr, "Dauer-Tage/Notiz:", 8, 152, 84),
    text(119, "SLEBEM2", 94, 152, 106, kX50),
    label(120, nullptr, "Krankenhaustagegeld:", 8, 168, 84),
    number(121, "SLEKHT", 94, 168, 40),
    label(122, nullptr, "Dauer/Tage:", 8, 184, 84),
    number(123, "SLEKHTTAGE", 94, 184, 22),
    label(124, nullptr, "Dauer-Tage/Notiz:", 8, 200, 84),
    text(125, "SLEBEM3", 94, 200, 106, kX50),
    label(126, nullptr, "Kosmetische Op.:", 210, 10, 84),
    number(127, "SLEKOSMETISCH", 296, 10, 48),
    label(128, nullptr, "Überführung:", 210, 26, 84),
    number(129, "SLETODUNDWEG", 296, 26, 48),
    label(130, nullptr, "Kurkostenbeihilfe:", 210, 42, 84),
    number(131, "SLEKURKOSTEN", 296, 42, 48),
    label(132, nullptr, "Bergungskosten:", 210, 58, 84),
    number(133, "SLEBERGUNG", 296, 58, 48),
    label(134, nullptr, "Unfallrente 1/12:", 210, 74, 84),
    number(135, "SLEUNFRENTE", 296, 74, 48),
    label(136, nullptr, "Dynamik %:", 210, 90, 84),
    number(137, "SLEDYNAMIK", 296, 90, 18),
    label(138, nullptr, "Zahlung ab%:", 210, 106, 84),
    number(139, "SLEZAHLUNGAB", 296, 106, 18),
    label(140, nullptr, "Dauer/Tage:", 210, 122, 84),
    number(141, "SLEDAUERTAGE", 296, 122, 22),
    label(142, nullptr, "Dauer/Tage/Notiz:", 210, 138, 84),
    text(143, "SLEBEM4", 296, 138, 104, kX50),
    group(144, "GRP1", "Vorversicherung", 210, 160, 190, 66),
    label(145, "TXT17", "Gesellschaft:", 218, 172, 86),
    text(146, "SLEVORGES", 306, 172, 80, kX15),
    label(147, "TXT18", "Vers. #:", 218, 188, 86),
    text(148, "SLEVORVERSNR", 306, 188, 90, kX25),
    label(149, "TXT19", "Schäden Zahl/Art/Höhe:", 218, 204, 86),
    text(150, "SLEVORSCHAD", 306, 204, 80, kX15),
};

// Unlike a form that carries its own field ties, this one sets no fields: kDlgunfallFields in
// dlgunfall.cpp joins controls and table by control name, so a control renamed in the rows must be
// renamed there too. The rows use the width up to 400 of 406, for example SLEBEM4 with 296 + 104
// and the group with 210 + 190. Below the first check box, rows in each column follow at steps of
// 16, so an added row means moving those beneath it.
constexpr gui::FormSpec kDlgunfallformForm{.name = "dlgUnfall_vo",
                                           .caption = nullptr,
                                           .width = 406,
                                           .height = 282,
                                           .font = {"MS Sans Serif", 8},
                                           .controls = kDlgunfallformRows};

}  // namespace

// Has to stay static: the constructor of DLGUNFALL_VO calls it while passing arguments to
// LinePage, before any base of the object exists.
const gui::FormSpec& DLGUNFALL_VO::form() {
    // The form lies in this file's unnamed namespace, so this function is the only way to it from
    // outside. It has static storage duration, and the reference stays valid for as long as the
    // program runs.
    return kDlgunfallformForm;
}

}  // namespace lines
