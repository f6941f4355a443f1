// The forms of individual glass cover: the glass page with its pane list, and the position
// dialog of one pane.

#include "main/lines/dlgglas.h"
#include "main/lines/dlgglaspos.h"
#include "main/lines/formrows.h"

namespace lines {

namespace {

using K = gui::ControlKind;
using formrows::kBold;
namespace st = gui::style;

// The name matters even for a label: modeRule() looks up TXTPSATZ and TXTGLASWERT by name to
// enable or disable them together with their edits, so renaming one here means changing it there
// too. A null font is handed on as it is; kBold marks a few captions, such as those of the pane's
// area and annual premium.
constexpr gui::ControlRow text(int id, const char* name, const char* caption, int x, int y, int w,
                               const gui::FontSpec* font = nullptr) {
    // The caption goes in as given, so a sign can be pieced together from two labels: on the glass
    // page "o" at y 45 beside "/oo:" at y 48 reads as a raised per mille sign.
    return formrows::label(id, name, caption, x, y, w, font);
}
// An edit for a figure. Its length and decimals are not set here: they stand in the field
// bindings, such as 7 and 2 for SLEFLAECHE, or come from SETLEN(5, 0) for SLEGPOSIT. Figures the
// code supplies itself, like SLEGPNETTO and SLEFLAECHE, take st::ReadOnly, which bars typing while
// VALUE() can still set them.
constexpr gui::ControlRow number(int id, const char* name, int x, int y, int w,
                                 std::uint32_t style = 0) {
    // The class name has to stay SLENUMERIC, because the page and the pane dialog fetch these
    // edits as fw::SLENUMERIC to read and set them through VALUE().
    return formrows::edit(id, name, x, y, w, "SLENUMERIC", nullptr, style);
}
// A drop-down combo with an edit field, its entries sorted.
constexpr gui::ControlRow combo(int id, const char* name, int x, int y, int w) {
    // Sorted means the place of an entry in the list need not be its place in glassForms(),
    // glassBases() or glassKinds(), so a choice must be told by its text, as paneMode() does, and
    // not by its index. Editable lets the clerk type a text outside the list, which is why the
    // page's constructor gives each combo an input limit.
    return formrows::pick(id, name, x, y, w, st::Editable | st::Sorted);
}
// The name ties a button to its handler: PSHGLASPOSNEU, PSHOK and the others stand under the same
// names in the command tables of their classes. The "&" in a caption marks the access key.
constexpr gui::ControlRow button(int id, const char* name, const char* caption, int x, int y,
                                 std::uint32_t style = 0) {
    // With the size fixed at 54 by 14, rows are laid out by hand: the page's buttons at x 6, 64
    // and 122 keep a gap of 4, since 6 + 54 + 4 = 64.
    return formrows::button(id, name, caption, x, y, 54, 14, style);
}

// --- the glass page ----------------------------------------------------------------------------

constexpr gui::ControlRow kPageRows[] = {
    formrows::group(100, "GRPGLASVERSICHERUNG", "Individuelle Glasversicherung", 6, 4, 394, 86),
    text(101, "TXTFORM", "Form:", 12, 16, 42),
    text(102, "TXTBERECHNUNG", "Berechnung:", 12, 32, 42),
    text(103, "TXTART3", "Art:", 204, 16, 24),
    combo(104, "CMBFORM", 58, 16, 110),
    combo(105, "CMBBERECHNUNG", 58, 32, 140),
    combo(106, "CMBART", 232, 16, 160),
    text(107, "TXTSBPROZENT", "SB %:", 204, 32, 24),
    text(108, "TXTSBDM", "SB Wert:", 276, 32, 32),
    number(109, "SLESBPROZ", 232, 32, 36),
    text(110, "TXTGLASWERT", "Glaswert:", 12, 48, 42),
    number(111, "SLESBDM", 310, 32, 60),
    number(112, "SLEGPWERT", 58, 48, 60),
    number(113, "SLEGPSATZ", 198, 48, 40),
    number(114, "SLEGPNETTO", 310, 48, 60, st::ReadOnly),
    {.id = 115,
     .kind = K::SingleLineEdit,
     .name = "SLEAUSSCHLUSS",
     .x = 58,
     .y = 66,
     .width = 334,
     .height = 12,
     .picture = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
     .maxLength = 60,
     .className = "SLESELECTION0"},
    {.id = 116,
     .kind = K::RadioButtonGroup,
     .name = "RDBGPA",
     .text = "Glaspreisangleichung",
     .x = 6,
     .y = 94,
     .width = 394,
     .height = 30,
     .font = &kBold},
    {.id = 117,
     .kind = K::RadioButton,
     .name = "RDBJA",
     .text = "Ja",
     .x = 14,
     .y = 107,
     .width = 26,
     .height = 10,
     .style = st::Group},
    {.id = 118,
     .kind = K::RadioButton,
     .name = "RDBNEIN",
     .text = "Nein",
     .x = 44,
     .y = 107,
     .width = 32,
     .height = 10},
    text(119, "TXTGPAPROZENT", "%:", 88, 106, 10),
    number(120, "SLEGPAPROZ", 100, 106, 36),
    text(121, "TXTGPADM", "Wert:", 144, 106, 22),
    number(122, "SLEGPADM", 168, 106, 60),
    text(123, "TXTGPALETZTE", "letzte Anpassung:", 236, 106, 62),
    {.id = 124,
     .kind = K::SingleLineEdit,
     .name = "SLEGPALETZTE",
     .x = 300,
     .y = 106,
     .width = 52,
     .height = 12,
     .className = "SLEDATUM"},
    {.id = 125,
     .kind = K::ListView,
     .name = "LVGLASPOS",
     .x = 6,
     .y = 128,
     .width = 394,
     .height = 130},
    button(126, "PSHGLASPOSLOESCHEN", "&Löschen", 122, 262),
    button(127, "PSHGLASPOSBEARBEITEN", "&Bearbeiten", 64, 262),
    button(128, "PSHGLASPOSNEU", "&Neu", 6, 262, st::DefaultButton),
    text(129, "TXTPSATZ", "Prämiensatz", 126, 48, 44),
    text(130, "TXTPROM1", "o", 172, 45, 6),
    text(131, "TXTPROM2", "/oo:", 180, 48, 16),
    text(132, "TXTNETTO", "Netto-Beitrag:", 256, 48, 52),
    text(133, "TXTAUSSCHLUESSE", "Ausschlüsse:", 12, 66, 44),
};

// No caption, as the page sits inside the contract dialog's tab control. No fields are tied here
// either: DLGGLAS_VO hands its bindings for VGlas.dbf to LinePage instead. The size follows the
// rows with a margin of 6: 6 + 394 + 6 = 406 across, and the buttons end at 262 + 14 = 276, giving
// 282 down. A row moved or added below them needs a greater height.
constexpr gui::FormSpec kPageForm{.name = "dlgGlas_vo",
                                  .caption = nullptr,
                                  .width = 406,
                                  .height = 282,
                                  .font = {"MS Sans Serif", 8},
                                  .controls = kPageRows};

// --- the position dialog -----------------------------------------------------------------------

constexpr gui::ControlRow kPaneRows[] = {
    formrows::group(100, "GRPGLASBEZEICHNUNG", "Glasbezeichnung", 6, 4, 318, 46),
    text(101, "TXTPOS", "laufende Position:", 12, 16, 90),
    text(102, "TXTART", "Glas-Art oder Bezeichung:", 12, 32, 90),
    text(103, "TXTHOEHE", "Höhe des Glases:", 12, 62, 70),
    text(104, "TXTBREITE", "Breite des Glases:", 100, 62, 70),
    text(105, "TXTFLAECHE", "Fläche des Glases:", 196, 62, 70, &kBold),
    number(106, "SLEGPOSIT", 106, 16, 30, st::ReadOnly),
    {.id = 107,
     .kind = K::SingleLineEdit,
     .name = "SLEGART",
     .x = 106,
     .y = 32,
     .width = 210,
     .height = 12,
     .picture = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
     .maxLength = 35,
     .className = "SLESELECTION0"},
    number(108, "SLEHOEHE", 12, 72, 44),
    number(109, "SLEBREITE", 100, 72, 44),
    number(110, "SLEFLAECHE", 196, 72, 50, st::ReadOnly),
    number(111, "SLEPWERT", 12, 100, 64),
    number(112, "SLEPSATZ", 100, 100, 44),
    number(113, "SLEPNETTO", 196, 100, 64, st::ReadOnly),
    text(114, "TXTWERT", "Wert des Glases:", 12, 90, 70),
    formrows::group(115, "GRPBERECHNUNF", "Berechnung", 6, 52, 318, 66),
    text(116, "TXTPRAEMIENSATZ", "Prämiensatz:", 100, 90, 70),
    text(117, "TXTNETTO", "Jahresnetto-Beitrag:", 196, 90, 84, &kBold),
    text(118, "TXTM1", "m", 58, 72, 8),
    text(119, "TXTM2", "m", 146, 72, 8),
    text(120, "TXTQM", "qm", 248, 72, 12, &kBold),
    text(121, "FIXEDTEXT15", "x", 88, 72, 8),
    text(122, "FIXEDTEXT16", "=", 180, 72, 8, &kBold),
    button(123, "PSHOK", "&Schließen", 330, 104),
    button(124, "PSHABBRUCH", "&Abbrechen", 330, 86),
    text(125, "FIXEDTEXT17", "x", 88, 100, 8),
    text(126, "FIXEDTEXT18", "=", 180, 100, 8, &kBold),
    text(127, "TXTO", "o", 145, 99, 6),
    text(128, "TXTO1", "/oo", 152, 100, 14),
};

// The pane's edits and fields, shown and written one to one (the running number apart: it is
// written only with a new pane).
constexpr FieldBinding kPaneBindings[] = {
    {"SLEGART", "GART"},
    {"SLEHOEHE", "HOEHE", Bind::Number, 6, 2},
    {"SLEBREITE", "BREITE", Bind::Number, 6, 2},
    {"SLEFLAECHE", "FLAECHE", Bind::Number, 7, 2},
    {"SLEPSATZ", "PSATZ", Bind::Number, 6, 4},
    {"SLEPWERT", "PWERT", Bind::Number, 10, 2},
    {"SLEPNETTO", "PNETTO", Bind::Number, 10, 2},
};

// The texts the pane dialog stores as the clerk typed them, tied to their fields.
constexpr auto kPaneTies = textTies<textBindingCount(kPaneBindings)>(kPaneBindings, "VGlasP.dbf");

// A window of its own, hence the caption. The ties cover only the text box SLEGART, since the
// other six bindings are numbers. The buttons set the width: 330 + 54 + 6 = 390; the lower group
// and PSHOK both end at 118, which leaves 6 of the height of 124.
constexpr gui::FormSpec kPaneForm{.name = "dlgGlasPos_vo",
                                  .caption = "Glasversicherung individuell",
                                  .width = 390,
                                  .height = 124,
                                  .font = {"MS Sans Serif", 8},
                                  .controls = kPaneRows,
                                  .fields = kPaneTies};

}  // namespace

// The layout is local to this source file, so the constructor in dlgglas.cpp reaches it through
// here. It calls this while its LinePage base is still being set up, which works because the
// function is static and needs no object.
const gui::FormSpec& DLGGLAS_VO::form() {
    return kPageForm;
}

// Passed to gui::buildForm() in the DLGGLASPOS_VO constructor, so the controls exist by the time
// the DLGGLASPOS constructor looks them up by name.
const gui::FormSpec& DLGGLASPOS_VO::form() {
    return kPaneForm;
}

// One table serves showing, checking, appending and comparing a pane, so a box added to it takes
// part in each of these steps. It then also needs its control in kPaneRows and its wording in
// kDlgglasposLabels, which is kept by field name.
std::span<const FieldBinding> DLGGLASPOS_VO::bindings() {
    // The span only views the constant array, which lasts as long as the program, so callers may
    // keep it.
    return kPaneBindings;
}

}  // namespace lines
