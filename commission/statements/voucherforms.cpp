// The forms of the voucher dialog and the voucher search dialog.

#include "commission/statements/statementsforms.h"

namespace prov::detail {

namespace {

using K = gui::ControlKind;

// Lays out the voucher dialog and the voucher search as constant tables of control rows, which the
// two accessor functions at the end hand out. The small row functions fill in what controls of a
// kind have in common; rows that differ are written out in full. Controls are addressed by name,
// as addStatementForms does for its sample texts, so a name cannot be changed here alone. Group
// rows point at the font below, which therefore has to be a constant at namespace scope.
constexpr gui::FontSpec kVoucherformsBold{"MS Sans Serif", 8, true};

// Puts the label 2 units below the y given, so a caption 8 high is centred on an edit 12 high with
// the same y: for 36 the label covers 38 to 46 and the edit 36 to 48.
constexpr gui::ControlRow text(int id, const char* name, const char* caption, int x, int y,
                               int width) {
    return {.id = id,
            .kind = K::FixedText,
            .name = name,
            .text = caption,
            .x = x,
            .y = y + 2,
            .width = width,
            .height = 8};
}

// The class is passed per row: in these tables PEDATESLE goes with dates, SLENUMERIC with amounts
// and SLESTANDARD with the rest. No length is set here; kVoucherTies links four of the texts to
// their table fields.
constexpr gui::ControlRow edit(int id, const char* name, int x, int y, int width,
                               const char* className, std::uint32_t style = 0) {
    return {.id = id,
            .kind = K::SingleLineEdit,
            .name = name,
            .x = x,
            .y = y,
            .width = width,
            .height = 12,
            .style = style,
            .className = className};
}

// The height takes in the opened list, not just the closed box: CMBGESELL at y 36 reaches 136 by
// these numbers, across the controls at 52, 68 and 84 beneath it.
constexpr gui::ControlRow list(int id, const char* name, int x, int y, int width,
                               std::uint32_t style = 0) {
    return {.id = id,
            .kind = K::ComboBox,
            .name = name,
            .x = x,
            .y = y,
            .width = width,
            .height = 100,
            .style = style};
}

// Stores a pointer to the bold font, not a copy. GROUPBOX1 is written out instead because it has
// neither caption nor bold font.
constexpr gui::ControlRow group(int id, const char* name, const char* caption, int x, int y,
                                int width, int height) {
    return {.id = id,
            .kind = K::GroupBox,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = width,
            .height = height,
            .font = &kVoucherformsBold};
}

// Fixed at 14 high; the search dialog's buttons are 12 high and so are written out.
constexpr gui::ControlRow buttonVoucherforms(int id, const char* name, const char* caption, int x,
                                             int y, std::uint32_t style = 0) {
    return {.id = id,
            .kind = K::PushButton,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = 53,
            .height = 14,
            .style = style};
}

// Takes the id 100 itself, so a form can hold one title bar and numbers its other controls from
// 101. The control is made by class name, so that class must be registered before the form is
// built.
constexpr gui::ControlRow titleBar(int x, int y, int width) {
    return {.id = 100,
            .kind = K::CustomControl,
            .name = "CCUEBERSCHRIFT",
            .x = x,
            .y = y,
            .width = width,
            .height = 18,
            .className = "MLGRADIENTTITEL"};
}

// The groups fill the form's width of 398: the left one ends at 2 + 183 = 185, the right one
// starts at 187 and ends at 396, level with the title bar. Widening one means moving the other.
// Ids need to be unique but not in order, as 138 between 131 and 132 shows.
constexpr gui::ControlRow kVoucherRows[] = {
    titleBar(2, 2, 394),
    group(101, "GRPBELEGGESELL", "Belegdaten Gesellschaft", 2, 24, 183, 80),
    text(102, "TXTGESELL", "Gesellschaft:", 8, 36, 62),
    list(103, "CMBGESELL", 74, 36, 105, gui::style::Sorted),
    text(104, "TXTSPARTE", "Sparte:", 8, 52, 62),
    list(105, "CMBSPARTE", 74, 52, 105),
    text(106, "TXTGESBELEGNR", "Belegnummer:", 8, 68, 62),
    edit(107, "SLEGESBELEGNR", 74, 68, 105, "SLESTANDARD"),
    text(108, "TXTGESDATUM", "Belegdatum:", 8, 84, 62),
    edit(109, "SLEGESDATUM", 74, 84, 53, "PEDATESLE"),
    group(110, "GRPBELEGINTERN", "Belegdaten intern", 187, 24, 209, 80),
    text(111, "TXTEINGANGDAT", "Datum Belegeingang:", 193, 36, 84),
    edit(112, "SLEEINGANGDAT", 280, 36, 53, "PEDATESLE"),
    text(113, "TXTZAHLDATUM", "Datum Zahlungseingang:", 193, 52, 84),
    edit(114, "SLEZAHLDATUM", 280, 52, 53, "PEDATESLE"),
    text(115, "TXTKTOBEZEICH", "Abrechnungskonto:", 193, 68, 84),
    list(116, "CMBKTOBEZEICH", 280, 68, 110, gui::style::Sorted),
    text(117, "TXTKTOAUSNR", "Kontoauszug Nr.:", 193, 84, 84),
    edit(118, "SLEKTOAUSNR", 280, 84, 40, "SLESTANDARD"),
    text(119, "TXTKTOAUSSEIT", "Seite:", 326, 84, 22),
    edit(120, "SLEKTOAUSSEIT", 350, 84, 40, "SLESTANDARD"),
    group(121, "GRPPROVISION", "Provisionsdaten", 2, 106, 394, 74),
    text(122, "TXTVONDATUM", "Für den Zeitraum von:", 8, 120, 84),
    edit(123, "SLEVONDATUM", 96, 120, 53, "PEDATESLE"),
    text(124, "TXTBISDATUM", "bis:", 155, 120, 16),
    edit(125, "SLEBISDATUM", 174, 120, 53, "PEDATESLE"),
    text(126, "TXTPROVSUMME", "Provisionssumme:", 8, 138, 84),
    edit(127, "SLEPROVSUMME", 96, 138, 65, "SLENUMERIC"),
    text(128, "TXTPROVSTORES", "hierin Stornoreserve:", 8, 156, 84),
    edit(129, "SLEPROVSTORES", 96, 156, 65, "SLENUMERIC"),
    text(130, "TXTPROVBETRAG", "Auszahlungsbetrag:", 240, 138, 75),
    edit(131, "SLEPROVBETRAG", 318, 138, 70, "SLENUMERIC"),
    // Says why the amounts cannot be changed; empty while they can.
    {.id = 138,
     .kind = K::FixedText,
     .name = "TXTBETRAEGEGESPERRT",
     .x = 170,
     .y = 154,
     .width = 220,
     .height = 24},
    group(132, "GRPBEMERKUNG", "Bemerkung", 2, 182, 394, 30),
    edit(133, "SLEBEMERKUNG", 8, 194, 382, "SLESTANDARD"),
    text(134, "TXTBELEGID", "Beleg:", 4, 216, 24),
    edit(135, "SLEBELEGID", 30, 216, 45, "SLESTANDARD", gui::style::ReadOnly),
    buttonVoucherforms(136, "PSHABBRECHEN", "&Abbrechen", 285, 216),
    buttonVoucherforms(137, "PSHOK", "&OK", 342, 216, gui::style::DefaultButton),
};

// The voucher's texts as typed, each held to its field (stored scrambled, a character for a
// character).
constexpr gui::FieldTie kVoucherTies[] = {
    {"SLEGESBELEGNR", "ProvGB.dbf", "GesBelegNr"},
    {"SLEKTOAUSNR", "ProvGB.dbf", "KtoAusNr"},
    {"SLEKTOAUSSEIT", "ProvGB.dbf", "KtoAusSeit"},
    {"SLEBEMERKUNG", "ProvGB.dbf", "Bemerkung"},
};

constexpr gui::FormSpec kVoucherForm{.name = "DLGPROVGESELL_VO",
                                     .caption = "Gesellschaft Provisionsbeleg",
                                     .width = 398,
                                     .height = 233,
                                     .font = {"MS Sans Serif", 8},
                                     .controls = kVoucherRows,
                                     .fields = kVoucherTies};

// Labels are given a y one less than their edit (82 and 83, for instance), so after the 2 added by
// text() they sit 1 below its top. SLEBELEGID takes at most 7 characters and its picture has the
// same seven places; change both together.
constexpr gui::ControlRow kSearchRows[] = {
    titleBar(1, 1, 225),
    {.id = 101,
     .kind = K::GroupBox,
     .name = "GROUPBOX1",
     .x = 1,
     .y = 23,
     .width = 224,
     .height = 44},
    text(102, "TXTBELEGID", "Beleg-ID:", 4, 30, 53),
    {.id = 103,
     .kind = K::SingleLineEdit,
     .name = "SLEBELEGID",
     .x = 108,
     .y = 31,
     .width = 53,
     .height = 12,
     .picture = "9999999",
     .maxLength = 7,
     .className = "SLESTANDARD"},
    text(104, "TXTGESELL", "Gesellschaft:", 4, 46, 53),
    {.id = 105,
     .kind = K::ComboBox,
     .name = "CMBGESELL",
     .x = 108,
     .y = 46,
     .width = 113,
     .height = 105,
     .style = gui::style::Sorted},
    group(106, "GROUPBOX2", "Belegdaten Gesellschaft", 1, 71, 224, 60),
    text(107, "TXTBELEGNUMMER", "Belegnummer:", 4, 82, 53),
    edit(108, "SLEGESBELEGNR", 108, 83, 113, "SLESTANDARD"),
    text(109, "TXTBELEGDATUM", "Belegdatum:", 4, 98, 53),
    edit(110, "SLEGESDATUM", 108, 99, 53, "PEDATESLE"),
    text(111, "TXTAUSZAHLUNGSBETRAG", "Auszahlungsbetrag:", 4, 113, 70),
    edit(112, "SLEPROVBETRAG", 108, 114, 113, "SLENUMERIC"),
    {.id = 113,
     .kind = K::PushButton,
     .name = "PSHSCHLIESSEN",
     .text = "&Schliessen",
     .x = 172,
     .y = 137,
     .width = 53,
     .height = 12},
    {.id = 114,
     .kind = K::PushButton,
     .name = "PSHSUCHEN",
     .text = "S&uchen",
     .x = 112,
     .y = 137,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
};

// Has no field ties, unlike kVoucherForm, although SLEGESBELEGNR occurs in both; a control name
// needs to be unique within one form.
constexpr gui::FormSpec kSearchForm{.name = "DLGSUCHENBELEG_VO",
                                    .caption = "Suchen...",
                                    .width = 227,
                                    .height = 152,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = kSearchRows};

}  // namespace

// Returns a reference to a constant that lives as long as the program, so callers may keep it.
const gui::FormSpec& dlgProvGesellForm() {
    return kVoucherForm;
}

const gui::FormSpec& dlgSuchenBelegForm() {
    return kSearchForm;
}

}  // namespace prov::detail
