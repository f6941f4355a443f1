// The forms of the voucher list, the payment receipts and the voucher selection windows.

#include "commission/statements/statementsforms.h"

namespace prov::detail {

namespace {

using K = gui::ControlKind;

// Group box rows take their font by address, so this must stay a namespace-scope constant that
// outlives the rows; a local or temporary would leave kReceiptRows pointing at nothing.
constexpr gui::FontSpec kVoucherlistformsBold{"MS Sans Serif", 8, true};

// Fixes the size at 53 by 12, so callers choose only the position. With the step of 60 used in the
// button rows, 12 + 53 = 65 and the next button starts at 72, a gap of 7. The letter after "&" is
// the keyboard shortcut and must differ within a window: "S&uchen" takes the u because
// "&Schliessen" has the S.
constexpr gui::ControlRow buttonVoucherlistforms(int id, const char* name, const char* caption,
                                                 int x, int y) {
    // Designated initialisers must follow the order in which the struct declares its members; a
    // member left out keeps its default.
    return {.id = id,
            .kind = K::PushButton,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = 53,
            .height = 12};
}

// Takes id 100 in whichever table uses it, so the rows beside it number from 101.
constexpr gui::ControlRow titleBar(int width) {
    return {.id = 100,
            .kind = K::CustomControl,
            .name = "CCUEBERSCHRIFT",
            .x = 6,
            .y = 5,
            .width = width,
            .height = 18,
            .className = "MLGRADIENTTITEL"};
}

constexpr gui::ControlRow grid(int id, int x, int y, int width, int height) {
    // The kind says only that the control is a custom one; className selects which.
    return {.id = id,
            .kind = K::CustomControl,
            .name = "BBBELEGE",
            .x = x,
            .y = y,
            .width = width,
            .height = height,
            .className = "bBrowser"};
}

// Ids need to be unique only within one table: 103 is a button here and the grid in kReceiptRows.
// The combo boxes start at y 30 with height 72 and so reach past the grid's top at 46, because a
// combo box's height includes its dropped-down list. The two combo boxes and two date fields offer
// the same four criteria that voucherListFilter tests.
constexpr gui::ControlRow kListRows[] = {
    titleBar(453),
    grid(101, 5, 46, 506, 236),
    {.id = 102,
     .kind = K::GroupBox,
     .name = "GRPFUNKTIONEN",
     .x = 6,
     .y = 281,
     .width = 366,
     .height = 24},
    buttonVoucherlistforms(103, "PSHNEU", "&Neu", 12, 289),
    buttonVoucherlistforms(104, "PSHBEARBEITEN", "&Bearbeiten", 72, 289),
    buttonVoucherlistforms(105, "PSHLOESCHEN", "&Löschen", 132, 289),
    buttonVoucherlistforms(106, "PSHDRUCKEN", "&Drucken", 192, 289),
    buttonVoucherlistforms(107, "PSHZUORDNEN", "&Zuordnen", 252, 289),
    buttonVoucherlistforms(108, "PSHSUCHEN", "S&uchen", 312, 289),
    buttonVoucherlistforms(109, "PSHOK", "&Schliessen", 459, 289),
    {.id = 110,
     .kind = K::ComboBox,
     .name = "CMBGESELLSCHAFT",
     .x = 396,
     .y = 30,
     .width = 115,
     .height = 72},
    {.id = 111,
     .kind = K::FixedText,
     .name = "TXTGESELLSCHAFT",
     .text = "Gesellschaft:",
     .x = 350,
     .y = 32,
     .width = 44,
     .height = 12,
     .style = gui::style::AlignRight},
    {.id = 112,
     .kind = K::FixedText,
     .name = "TXTBELEGSTATUS",
     .text = "Belegstatus:",
     .x = 5,
     .y = 32,
     .width = 41,
     .height = 12},
    {.id = 113,
     .kind = K::ComboBox,
     .name = "CMBBELEGSTATUS",
     .x = 49,
     .y = 30,
     .width = 115,
     .height = 72},
    {.id = 114,
     .kind = K::FixedText,
     .name = "TXTBELEGDATUMVON",
     .text = "Belegdatum von:",
     .x = 168,
     .y = 32,
     .width = 56,
     .height = 12},
    {.id = 115,
     .kind = K::SingleLineEdit,
     .name = "SLEBELEGDATUMVON",
     .x = 226,
     .y = 31,
     .width = 53,
     .height = 12,
     .className = "PEDATESLE"},
    {.id = 116,
     .kind = K::SingleLineEdit,
     .name = "SLEBELEGDATUMBIS",
     .x = 296,
     .y = 31,
     .width = 53,
     .height = 12,
     .className = "PEDATESLE"},
    {.id = 117,
     .kind = K::FixedText,
     .name = "TXTBELEGDATUMBIS",
     .text = "bis:",
     .x = 281,
     .y = 32,
     .width = 13,
     .height = 12},
};

// The size must cover the outermost rows: the grid ends at 5 + 506 = 511 of 518, the group box at
// 281 + 24 = 305 of 313.
constexpr gui::FormSpec kListForm{.name = "DTAPROVGESELLPA_VO",
                                  .caption = "Gesellschaft [Provisionsabrechnung]",
                                  .width = 518,
                                  .height = 313,
                                  .font = {"MS Shell Dlg", 8},
                                  .controls = kListRows};

// The group box spans x 6 to 132 and so frames the first two buttons, which end at 125; the search
// button at 142 stands outside it. Moving one means checking the other.
constexpr gui::ControlRow kReceiptRows[] = {
    titleBar(453),
    {.id = 101,
     .kind = K::FixedText,
     .name = "TXTGESELL",
     .text = "Gesellschaft:",
     .x = 302,
     .y = 31,
     .width = 43,
     .height = 12},
    {.id = 102,
     .kind = K::ComboBox,
     .name = "CMBGESELL",
     .x = 348,
     .y = 30,
     .width = 111,
     .height = 250},
    grid(103, 5, 47, 454, 232),
    {.id = 104,
     .kind = K::GroupBox,
     .name = "GRPZAHLUNGSEINGANG",
     .text = "Zahlungseingang",
     .x = 6,
     .y = 280,
     .width = 126,
     .height = 30,
     .font = &kVoucherlistformsBold},
    buttonVoucherlistforms(105, "PSHBUCHEN", "&Buchen", 12, 292),
    buttonVoucherlistforms(106, "PSHMAHNUNG", "&Mahnung", 72, 292),
    buttonVoucherlistforms(107, "PSHSUCHEN", "S&uchen", 142, 292),
    buttonVoucherlistforms(108, "PSHDRUCKEN", "&Drucken", 202, 292),
    buttonVoucherlistforms(109, "PSHOK", "&Schliessen", 406, 292),
};

// Little room is left below: the group box ends at 280 + 30 = 310 of 312, so a taller box needs a
// taller form.
constexpr gui::FormSpec kReceiptForm{.name = "DTAPROVGESELLPE_VO",
                                     .caption = "Gesellschaft [Provisionseingang buchen]",
                                     .width = 465,
                                     .height = 312,
                                     .font = {"MS Sans Serif", 8},
                                     .controls = kReceiptRows};

// The button ends at 253 + 53 = 306, flush with the title bar's 6 + 300.
constexpr gui::ControlRow kSelectionRows[] = {
    titleBar(300),
    buttonVoucherlistforms(101, "PSHOK", "&Schliessen", 253, 30),
};

constexpr gui::FormSpec kSelectionForm{.name = "DTAPROVGESELLSEL_VO",
                                       .caption = "Gesellschaft [Selektion]",
                                       .width = 312,
                                       .height = 48,
                                       .font = {"MS Sans Serif", 8},
                                       .controls = kSelectionRows};

}  // namespace

// The specification has internal linkage, so other source files reach it through this function.
// The reference stays valid for the whole run, and as the constant is built at compile time it can
// be used even during static initialisation.
const gui::FormSpec& dtaProvGesellPaForm() {
    return kListForm;
}

// Differs from the list's function by one letter and has the same type, so a mix-up compiles and
// yields the wrong window.
const gui::FormSpec& dtaProvGesellPeForm() {
    return kReceiptForm;
}

const gui::FormSpec& dtaProvGesellSelForm() {
    return kSelectionForm;
}

}  // namespace prov::detail
