// The form of the general contract page: its controls, their places and the German texts.

#include "main/contracts/dlgvertraege1.h"

namespace contracts {

namespace {

using K = gui::ControlKind;
namespace st = gui::style;

// The form's own font is the same face and size without the bold flag; this one is handed to a
// single control, CMBVERSSPARTE, so that the line stands out. Rows keep a pointer to it, not a
// copy, so it has to stay a constant with static storage.
constexpr gui::FontSpec kDlgvertraege1formBold{"MS Sans Serif", 8, true};

// Takes the y of the field the label belongs to, so that both calls in a line of the form can
// carry the same number. The label is then set 2 lower and made 9 high: for y = 18 it covers 20 to
// 29, inside the 12-high field at 18 to 30. Rows written out by hand have to add the 2 themselves,
// as TXTANGELEGT does with 176 beside its label called with 174.
constexpr gui::ControlRow labelDlgvertraege1form(int id, const char* name, const char* caption,
                                                 int x, int y, int w) {
    // Designated initialisers must follow the order in which ControlRow declares its members, here
    // and in the helpers below; a member added out of order does not compile. Members not named
    // take their defaults.
    return {.id = id,
            .kind = K::FixedText,
            .name = name,
            .text = caption,
            .x = x,
            .y = y + 2,
            .width = w,
            .height = 9};
}
// Without a style the box is neither sorted nor open to typing, as with CMBPERSON, whose entries
// therefore keep the order in which they are filled in. CMBABGGRUND and CMBKUEGRUND are editable
// but unsorted, while CMBVERMITTLER is both editable and sorted. A null font leaves the row
// without a font of its own.
constexpr gui::ControlRow pick(int id, const char* name, int x, int y, int w,
                               std::uint32_t style = 0, const gui::FontSpec* font = nullptr) {
    return {.id = id,
            .kind = K::ComboBox,
            .name = name,
            .x = x,
            .y = y,
            .width = w,
            .height = 12,
            .font = font,
            .style = style};
}
// The class name selects the kind of edit control, so it decides how the field behaves and has no
// default: SLENUMERIC for numbers such as SLERUECKSTAND, PEDATESLE for dates, SLESELECTION0 for
// the rest. A picture limits what can be typed, one X for each character: the eight X of
// SLELZJAHRE just hold "99 Jahre".
constexpr gui::ControlRow edit(int id, const char* name, int x, int y, int w, const char* className,
                               const char* picture = nullptr, std::uint32_t style = 0) {
    return {.id = id,
            .kind = K::SingleLineEdit,
            .name = name,
            .x = x,
            .y = y,
            .width = w,
            .height = 12,
            .style = style,
            .picture = picture,
            .className = className};
}
// Fixes width and class so that the date fields look and act alike. It passes no style, which is
// why SLEKUENDZUM, a date that starts disabled, is written out in the table with the same width of
// 50, height of 12 and class; a change here has to be repeated there.
constexpr gui::ControlRow date(int id, const char* name, int x, int y) {
    return edit(id, name, x, y, 50, "PEDATESLE");
}
// The caption is the button's face; the height is a parameter because the buttons differ, 12
// beside a field and 14 for the currency switch.
constexpr gui::ControlRow button(int id, const char* name, const char* caption, int x, int y, int w,
                                 int h, const char* tooltip = nullptr, std::uint32_t style = 0) {
    return {.id = id,
            .kind = K::PushButton,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = w,
            .height = h,
            .style = style,
            .tooltip = tooltip};
}
// Carries a bitmap name and no text, so the tooltip is the only wording the clerk gets. It is a
// required argument here, whereas button() lets it default to null.
constexpr gui::ControlRow picture(int id, const char* name, const char* bitmap, int x, int y, int w,
                                  int h, const char* tooltip, std::uint32_t style = 0) {
    return {.id = id,
            .kind = K::PushButton,
            .name = name,
            .x = x,
            .y = y,
            .width = w,
            .height = h,
            .style = style,
            .bitmap = bitmap,
            .tooltip = tooltip};
}
// Goes directly to the right of the edit it steps, one unit apart: SLEKUEFRIST runs from 278 to
// 298 and its spinner starts at 299; SLELZJAHRE runs from 348 to 386 and its spinner starts at
// 387. Widening either edit means moving its spinner too.
constexpr gui::ControlRow spinner(int id, const char* name, int x, int y) {
    return {.id = id,
            .kind = K::CustomControl,
            .name = name,
            .x = x,
            .y = y,
            .width = 10,
            .height = 12,
            .className = "VERTICALSPINNER"};
}
// The width covers the box and its caption together, so a longer caption needs a larger value.
constexpr gui::ControlRow check(int id, const char* name, const char* caption, int x, int y, int w,
                                std::uint32_t style = 0) {
    return {.id = id,
            .kind = K::CheckBox,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = w,
            .height = 12,
            .style = style};
}

// Pictures for the text fields, named by their number of X and so by the characters that can be
// typed. When a field in the contract table changes its length, the picture of its edit has to
// follow.
constexpr const char* kX25 = "XXXXXXXXXXXXXXXXXXXXXXXXX";
constexpr const char* kX30 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
constexpr const char* kX35 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
constexpr const char* kX40 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";

// Left column: labels at 5, fields at 90. Right column: labels at 216, fields at 278.
constexpr int kL = 5, kLW = 83, kF = 90, kFW = 118;
// kRF2 is the second field in a row of the right column. A date at 278 ends at 328, which leaves
// room for a short label at 332 to 347 before 348. Fields there end at 398, as does SLEBEITRAG,
// which starts at 322 with a width of 76.
constexpr int kR = 216, kRW = 60, kRF = 278, kRF2 = 348;

// Three pairs of buttons share one place, and the second state of each starts hidden: PSHORTE1
// with PSHORTE2, PSHVERLJA with PSHVERLNEIN, PSHDEM2EUR with PSHEUR2DEM. Showing one must hide its
// partner, and both need the same rectangle. SLEKUENDZUM and CMBKUEGRUND start disabled beside the
// unticked CHKKUENDIGUNG. CMBRISIKO and SLEORT_S_FZKZ are 17 narrower than their column, so they
// end at 191 and leave 194 to 208 for the small button. Names have to stay unique and unchanged,
// since the ties below refer to controls by them.
constexpr gui::ControlRow kDlgvertraege1formRows[] = {
    pick(101, "CMBVERSSPARTE", kF, 4, kFW, st::Sorted, &kDlgvertraege1formBold),
    pick(103, "CMBRISIKO", kF, 18, kFW - 17, st::Sorted),
    pick(105, "CMBGESELL", kF, 32, kFW, st::Sorted),
    pick(107, "CMBVERTRAG", kF, 46, kFW, st::Sorted),
    pick(109, "CMBVERMITTLER", kF, 60, kFW, st::Sorted | st::Editable),
    edit(111, "SLEVERSNR", kF, 74, kFW, "SLESELECTION0", kX25),
    labelDlgvertraege1form(112, "TXTABGGRUND", "Abgangsgrund:", kL, 88, kLW),
    pick(113, "CMBABGGRUND", kF, 88, kFW, st::Editable),
    edit(114, "SLETARIFBEZ", kF, 102, kFW, "SLESELECTION0", kX30),
    pick(116, "CMBVRSTATUS", kF, 116, 80, st::Sorted),
    edit(117, "SLEVRPRO", kF + 84, 116, 22, "SLENUMERIC"),
    edit(119, "SLEORT_S_FZKZ", kF, 130, kFW - 17, "SLESELECTION0", kX40),
    pick(120, "CMBPERSON", kF, 144, kFW),
    date(123, "SLEVORLDECKAM", kRF, 4),
    date(124, "SLEVORLDECKV", kRF, 18),
    date(125, "SLEVORLDECKB", kRF2, 18),
    date(126, "SLEDATANTRAG", kRF, 32),
    date(127, "SLEDATFRIST", kRF2, 32),
    date(128, "SLEBEGINN", kRF, 46),
    edit(129, "SLELZJAHRE", kRF2, 46, 38, "SLESELECTION0", "XXXXXXXX"),
    date(130, "SLEENDE", kRF, 60),
    edit(135, "SLEBEITRAG", kRF + 44, 74, 76, "SLESELECTION0", nullptr, st::ReadOnly),
    date(137, "SLERUECKDAT", kRF, 102),
    edit(138, "SLERUECKSTAND", kRF2, 102, 50, "SLENUMERIC"),
    edit(139, "SLEKUEFRIST", kRF, 116, 20, "SLENUMERIC"),
    spinner(140, "VSPKUEFRIST", kRF + 21, 116),
    check(141, "CHKKUENDIGUNG", "Vertrag wird gekündigt zum", kR, 130, 110),
    {.id = 142,
     .kind = K::SingleLineEdit,
     .name = "SLEKUENDZUM",
     .x = kRF2,
     .y = 130,
     .width = 50,
     .height = 12,
     .style = st::Disabled,
     .className = "PEDATESLE"},
    pick(143, "CMBKUEGRUND", kRF, 144, 120, st::Editable | st::Disabled),
    edit(145, "SLEFELD1", kF, 160, kFW, "SLESELECTION0", kX35),
    edit(146, "SLEFELD2", kF, 174, kFW, "SLESELECTION0", kX35),
    edit(147, "SLEFELD3", kF, 188, kFW, "SLESELECTION0", kX35),
    edit(148, "SLEFELD4", kF, 202, kFW, "SLESELECTION0", kX35),
    {.id = 150,
     .kind = K::MultiLineEdit,
     .name = "MLENOTIZEN",
     .x = kL,
     .y = 232,
     .width = 395,
     .height = 44,
     .className = "MLEFIELDKEYS"},
    button(151, "PSHRISIKOSCHLUESSEL", "...", kF + kFW - 14, 18, 14, 12,
           "hier können Sie eigene Risikoschlüssel anlegen."),
    {.id = 153,
     .kind = K::FixedText,
     .name = "TXTGEAENDERT",
     .text = "00.00.0000",
     .x = 350,
     .y = 176,
     .width = 48,
     .height = 9},
    {.id = 154,
     .kind = K::FixedText,
     .name = "TXTANGELEGT",
     .text = "00.00.0000",
     .x = 256,
     .y = 176,
     .width = 46,
     .height = 9},
    picture(156, "PSHDATUM", "DatTime", kF, 215, 16, 15,
            "fügt in die Notizen das aktuelle Datum ein"),
    button(157, "PSHBEITRAG", "Beitrag =", kRF, 74, 42, 12),
    picture(158, "PSHORTE2", "plus2", kF + kFW - 14, 129, 14, 14,
            "hier können Sie weitere Orte etc. eingeben.", st::Hidden),
    picture(159, "PSHORTE1", "plus1", kF + kFW - 14, 129, 14, 14,
            "hier können Sie weitere Orte etc. eingeben."),
    edit(161, "SLEDATNAECHST", kRF2, 88, 50, "SLESELECTION0", nullptr, st::ReadOnly),
    edit(162, "SLEDATHAUPT", kRF, 88, 50, "SLESELECTION0", nullptr, st::ReadOnly),
    spinner(164, "VSPLAUFZEIT", kRF2 + 39, 46),
    picture(171, "PSHVERLJA", "VERLJA", kR, 192, 26, 22, "Der Vertrag wird automatisch verlängert"),
    picture(172, "PSHVERLNEIN", "VERLNEIN", kR, 192, 26, 22,
            "Der Vertrag wird nicht automatisch verlängert", st::Hidden),
    check(173, "CHKEURO", "Vertrag ist in EURO geführt", kR + 28, 197, 108),
    button(174, "PSHDEM2EUR", "DEM -> EUR", 352, 196, 50, 14, "Umrechnung DM in Euro"),
    button(175, "PSHEUR2DEM", "EUR -> DEM", 352, 196, 50, 14, "Umrechnung Euro in DM", st::Hidden),
    // Labels.
    labelDlgvertraege1form(201, "TXTVERSSPARTE", "Sparte:", kL, 4, kLW),
    labelDlgvertraege1form(202, "TXTRISIKO", "Risikoschlüssel:", kL, 18, kLW),
    labelDlgvertraege1form(203, "TXTGESELL", "Gesellschaft:", kL, 32, kLW),
    labelDlgvertraege1form(204, "TXTVERTRAG", "Vertrag:", kL, 46, kLW),
    labelDlgvertraege1form(205, "TXTVERMITTLER", "Vermittler:", kL, 60, kLW),
    labelDlgvertraege1form(206, "TXTVERSNR", "Vertrags.#", kL, 74, kLW),
    labelDlgvertraege1form(207, "TXTABGGRUND1", "Tarifbezeichn.:", kL, 102, kLW),
    labelDlgvertraege1form(208, "TXTVRSTATUS", "VR-Status:", kL, 116, kLW),
    labelDlgvertraege1form(209, "TXTVRPRO", "%", kF + 108, 116, 9),
    labelDlgvertraege1form(210, "TXTORT", "Ort/Sache - FZ/Kennz.:", kL, 130, kLW),
    labelDlgvertraege1form(211, "TXTPERSON", "versicherte Person/en:", kL, 144, kLW),
    labelDlgvertraege1form(212, "TXTVORLDECK", "Vorl.Deckung am", kR, 4, kRW),
    labelDlgvertraege1form(213, "TXTVOM", "vom:", kR, 18, kRW),
    labelDlgvertraege1form(214, "TXTBIS", "bis:", kRF2 - 16, 18, 15),
    labelDlgvertraege1form(215, "TXTANTRAG", "Antrag/Frist:", kR, 32, kRW),
    labelDlgvertraege1form(216, "TXTBEGINN", "Beginn:", kR, 46, kRW),
    labelDlgvertraege1form(217, "TXTLZ", "LZ:", kRF2 - 16, 46, 15),
    labelDlgvertraege1form(218, "TXTENDE", "Ende:", kR, 60, kRW),
    labelDlgvertraege1form(219, "TXTBERECHNUNG", "Berechnung:", kR, 74, kRW),
    labelDlgvertraege1form(220, "TXTFAELLIG", "Fälligkeit:", kR, 88, kRW),
    labelDlgvertraege1form(221, "TXTRUECKSTAND", "Rückstand:", kR, 102, kRW),
    labelDlgvertraege1form(222, "TXTFRIST", "Kündigung:", kR, 116, kRW),
    labelDlgvertraege1form(223, "FIXEDTEXT32", "Monat(e) zum Ablauf", kRF + 34, 116, 84),
    labelDlgvertraege1form(224, "TXTKUEGRUND", "Grund:", kR, 144, kRW),
    labelDlgvertraege1form(225, "TXTFELD", "Feld 1-4:", kL, 160, kLW),
    labelDlgvertraege1form(226, "TXTNOTIZEN", "Notizen:", kL, 217, kLW),
    labelDlgvertraege1form(227, "TXTANGELEGT1", "Angelegt:", kR, 174, 38),
    labelDlgvertraege1form(228, "TXTGEAENDERT1", "Geändert:", 306, 174, 40),
};

// What the page stores into the contract as the clerk typed or chose it.
constexpr gui::FieldTie kDlgvertraege1formTies[] = {
    {"CMBVERTRAG", "Vertrag.dbf", "VERTRAG"},       {"CMBGESELL", "Vertrag.dbf", "GESELL"},
    {"CMBVERMITTLER", "Vertrag.dbf", "VERMITTLER"}, {"SLEVERSNR", "Vertrag.dbf", "VERSNR"},
    {"CMBABGGRUND", "Vertrag.dbf", "ABGGRUND"},     {"SLELZJAHRE", "Vertrag.dbf", "LAUFZEIT"},
    {"CMBKUEGRUND", "Vertrag.dbf", "KUEGRUND"},     {"SLEORT_S_FZKZ", "Vertrag.dbf", "ORT_S_FZKZ"},
    {"SLETARIFBEZ", "Vertrag.dbf", "TARIFBEZ"},     {"CMBPERSON", "Vertrag.dbf", "PERSON"},
    {"CMBVRSTATUS", "Vertrag.dbf", "VRSTATUS"},     {"MLENOTIZEN", "Vertrag.dbf", "NOTIZEN"},
    {"SLEFELD1", "Vertrag.dbf", "FELD1"},           {"SLEFELD2", "Vertrag.dbf", "FELD2"},
    {"SLEFELD3", "Vertrag.dbf", "FELD3"},           {"SLEFELD4", "Vertrag.dbf", "FELD4"},
};

// There is no caption because the page sits inside a tab. The size leaves a margin of 6 around the
// notes, which end at 400 across and 276 down. Only controls listed in the ties are bound to a
// table field here; dates, numbers, CMBRISIKO and CMBVERSSPARTE are not among them.
constexpr gui::FormSpec kDlgvertraege1formForm{.name = "dlgVertraege1_vo",
                                               .caption = nullptr,
                                               .width = 406,
                                               .height = 282,
                                               .font = {"MS Sans Serif", 8},
                                               .controls = kDlgvertraege1formRows,
                                               .fields = kDlgvertraege1formTies};

}  // namespace

// Hands out the one constant description, which lives as long as the program, so callers may keep
// the reference. The tables have internal linkage, and this is the way to reach them from other
// source files.
const gui::FormSpec& DLGVERTRAEGE1_VO::form() {
    return kDlgvertraege1formForm;
}

}  // namespace contracts
