// The investment fund line page: securities numbers, form of investment, risk, aims, info letter.
#include "main/lines/dlgfonds.h"

#include "main/contracts/dlgtabvertraege.h"

#include "main/lines/formrows.h"

namespace lines {

namespace {

using namespace formrows;

// Labels end at 95, 5 before the field column at 100. The rows below are written out by hand in
// steps of 14, from 6 to 62.
constexpr int kDlgfondsL = 5, kDlgfondsLW = 90, kDlgfondsF = 100;

constexpr gui::ControlRow kDlgfondsRows[] = {
    label(100, nullptr, "Wertpapierkennnummern:", kDlgfondsL, 6, kDlgfondsLW),
    text(101, "SLEKENNNR", kDlgfondsF, 6, 130, kX30),
    label(102, "TXT4", "Anlageform:", kDlgfondsL, 20, kDlgfondsLW),
    choice(103, "CMBANLAGEFORM", kDlgfondsF, 20, 70),
    label(104, "TXT5", "Risikobereitschaft:", kDlgfondsL, 34, kDlgfondsLW),
    choice(105, "CMBRISIKO", kDlgfondsF, 34, 50),
    label(106, "TXT6", "persönliche Ziele:", kDlgfondsL, 48, kDlgfondsLW),
    text(107, "SLEZIELE", kDlgfondsF, 48, 210, kX50),
    leftCheck(108, "CHKINFOBRIEF", "Info-Brief", kDlgfondsL, 62, 60),
};

// The form has no caption of its own.
constexpr gui::FormSpec kDlgfondsForm{.name = "dlgFonds_vo",
                                      .caption = nullptr,
                                      .width = 406,
                                      .height = 282,
                                      .font = {"MS Sans Serif", 8},
                                      .controls = kDlgfondsRows};

// Rows without a kind use the default of FieldBinding, here for the two plain text fields. The
// first string must match a control name in kDlgfondsRows.
constexpr FieldBinding kDlgfondsFields[] = {
    {"SLEKENNNR", "KENNNR"},
    {"CMBANLAGEFORM", "ANLAGEFORM", Bind::Choice},
    {"CMBRISIKO", "RISIKO", Bind::Choice},
    {"SLEZIELE", "ZIELE"},
    {"CHKINFOBRIEF", "INFOBRIEF", Bind::Check},
};

}  // namespace

TARVIK_COMMAND_TABLE(DLGFONDS_VO, LinePage)

const gui::FormSpec& DLGFONDS_VO::form() {
    return kDlgfondsForm;
}

// The table name and bindings are fixed here, while the index and line name follow in the start
// call of DLGFONDS.
DLGFONDS_VO::DLGFONDS_VO(gui::Window* owner)
    : LinePage(owner, kDlgfondsForm, {"VFonds.dbf", kDlgfondsFields}) {}

TARVIK_COMMAND_TABLE(DLGFONDS, DLGFONDS_VO)

DLGFONDS::DLGFONDS(const contracts::LinePageContext& context) : DLGFONDS_VO(&context.dialog) {
    // No amounts: the currency switch passes the page by.
    start(context, {.indexes = {"VFonds.ntx"}, .line = "Fonds"});
}

// An override is reached only once construction has got to DLGFONDS itself; called from the
// constructor of LinePage or DLGFONDS_VO, the base version would run and the lists would stay
// empty. That is why start belongs in the last constructor.
void DLGFONDS::fillLists() {
    // Neither list offers an empty choice, and unlike the disability page nothing is preselected
    // here.
    fillList("CMBANLAGEFORM", {"Einmalzahlung", "Sparplan", "Entnahmeplan"});
    fillList("CMBRISIKO", {"gering", "mittel", "groß"});
}

}  // namespace lines
