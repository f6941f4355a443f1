// The investment fund line page: securities numbers, form of investment, risk, aims, info letter.
#include "main/lines/dlgfonds.h"

#include "main/contracts/dlgtabvertraege.h"

#include "main/lines/formrows.h"

namespace lines {

namespace {

using namespace formrows;

constexpr int kL = 5, kLW = 90, kF = 100;

constexpr gui::ControlRow kRows[] = {
    label(100, nullptr, "Wertpapierkennnummern:", kL, 6, kLW),
    text(101, "SLEKENNNR", kF, 6, 130, kX30),
    label(102, "TXT4", "Anlageform:", kL, 20, kLW),
    choice(103, "CMBANLAGEFORM", kF, 20, 70),
    label(104, "TXT5", "Risikobereitschaft:", kL, 34, kLW),
    choice(105, "CMBRISIKO", kF, 34, 50),
    label(106, "TXT6", "persönliche Ziele:", kL, 48, kLW),
    text(107, "SLEZIELE", kF, 48, 210, kX50),
    leftCheck(108, "CHKINFOBRIEF", "Info-Brief", kL, 62, 60),
};

constexpr gui::FormSpec kForm{.name = "dlgFonds_vo",
                              .caption = nullptr,
                              .width = 406,
                              .height = 282,
                              .font = {"MS Sans Serif", 8},
                              .controls = kRows};

constexpr FieldBinding kFields[] = {
    {"SLEKENNNR", "KENNNR"},
    {"CMBANLAGEFORM", "ANLAGEFORM", Bind::Choice},
    {"CMBRISIKO", "RISIKO", Bind::Choice},
    {"SLEZIELE", "ZIELE"},
    {"CHKINFOBRIEF", "INFOBRIEF", Bind::Check},
};

}  // namespace

TARVIK_COMMAND_TABLE(DLGFONDS_VO, LinePage)

const gui::FormSpec& DLGFONDS_VO::form() {
    return kForm;
}

DLGFONDS_VO::DLGFONDS_VO(gui::Window* owner) : LinePage(owner, kForm) {}

TARVIK_COMMAND_TABLE(DLGFONDS, DLGFONDS_VO)

DLGFONDS::DLGFONDS(const contracts::LinePageContext& context) : DLGFONDS_VO(&context.dialog) {
    // No amounts: the currency switch passes the page by.
    start(context,
          {.table = "VFonds.dbf", .indexes = {"VFonds.ntx"}, .line = "Fonds", .fields = kFields});
}

void DLGFONDS::fillLists() {
    fillList("CMBANLAGEFORM", {"Einmalzahlung", "Sparplan", "Entnahmeplan"});
    fillList("CMBRISIKO", {"gering", "mittel", "groß"});
}

}  // namespace lines
