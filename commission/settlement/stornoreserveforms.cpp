// The layout of the cancellation-reserve lines dialog, for the form catalogue.

#include "commission/settlement/stornoreserveforms.h"

#include "commission/settlement/dlgstornoreserve.h"

namespace prov {

namespace {

using K = gui::ControlKind;

// The group box row holds this font by address, so it must be a constant at namespace scope and
// not a temporary.
constexpr gui::FontSpec kBold{"MS Sans Serif", 8, true};

// Gives the dialog's buttons one size, 53 by 12, so a row states only what differs. Being
// constexpr, it can be used inside the constant table.
constexpr gui::ControlRow button(int id, const char* name, const char* text, int x, int y,
                                 std::uint32_t style = 0) {
    return {.id = id,
            .kind = K::PushButton,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = 53,
            .height = 12,
            .style = style};
}

// The four marking buttons stand in a column at x = 264, in two pairs: 19 units within a pair, 27
// between them. The last row starts at 168, below the group box, which ends at 26 + 137 = 163, and
// OK ends flush with it at 271 + 53 = 324. The shortcut letters S, h, l, b, A and O are all
// different; a new button needs a free one.
constexpr gui::ControlRow kDlgstornoreserveRows[] = {
    {.id = 100,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .text = "Stornoreserve auf...",
     .x = 4,
     .y = 1,
     .width = 320,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = K::GroupBox,
     .name = "GRPSPARTEN",
     .text = "Versicherungssparten",
     .x = 4,
     .y = 26,
     .width = 320,
     .height = 137,
     .font = &kBold},
    {.id = 102,
     .kind = K::CustomControl,
     .name = "BBSTORNORESERVE",
     .x = 11,
     .y = 38,
     .width = 234,
     .height = 116,
     .className = "bBrowser"},
    button(103, "PSHMARK", "&Setzen", 264, 38),
    button(104, "PSHDEMARK", "Auf&heben", 264, 57),
    button(105, "PSHMARKALL", "a&lle setzen", 264, 84),
    button(106, "PSHDEMARKALL", "alle aufhe&ben", 264, 103),
    button(107, "PSHABBRECHEN", "&Abbrechen", 211, 168),
    button(108, "PSHOK", "&OK", 271, 168, gui::style::DefaultButton),
};

// The size leaves 5 units beside the group box (324) and 6 below the last buttons (168 + 12 =
// 180).
constexpr gui::FormSpec kDlgstornoreserveForm{.name = "DLGSTORNORESERVE_VO",
                                              .caption = "Stornoreserve anwenden auf...",
                                              .width = 329,
                                              .height = 186,
                                              .font = {"MS Sans Serif", 8},
                                              .controls = kDlgstornoreserveRows};

}  // namespace

namespace detail {

const gui::FormSpec& dlgStornoReserveForm() {
    return kDlgstornoreserveForm;
}

}  // namespace detail

// The name is the one in kDlgstornoreserveForm; change both together.
void addStornoReserveForms(gui::FormCatalog& forms) {
    forms.push_back({"DLGSTORNORESERVE_VO", gui::withOwner<DLGSTORNORESERVE_VO>, {}});
}

}  // namespace prov
