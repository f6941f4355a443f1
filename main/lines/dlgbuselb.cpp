// The occupational disability line page: the yearly pension, durations, waiting period, rules.
#include "main/lines/dlgbuselb.h"

#include "main/contracts/dlgtabvertraege.h"
#include "main/customers/lookuplists.h"
#include "platform/gui/combobox.h"

namespace lines {

namespace {

using B = Bind;

// In the order the page saves them.
constexpr FieldBinding kDlgbuselbFields[] = {
    {"SLEBURENTE", "BURENTE", B::Number, 10, 2}, {"SLEEINTRITT", "EINTRITT", B::Number, 3, 0},
    {"SLEVDAUER", "VDAUER", B::Number, 3, 0},    {"SLELDAUER", "LDAUER", B::Number, 3, 0},
    {"SLEBDAUER", "BDAUER", B::Number, 3, 0},    {"SLEKARENZ", "KARENZ", B::Number, 3, 0},
    {"SLEDYNAMIK", "DYNAMIK", B::Number, 6, 2},  {"CMBREGEL", "REGEL", B::Choice},
    {"CMBVERWENDUNG", "VERWEND", B::Choice},
};

constexpr const char* kDlgbuselbAmounts[] = {"BURENTE"};

}  // namespace

TARVIK_COMMAND_TABLE(DLGBUSELB_VO, LinePage)

DLGBUSELB_VO::DLGBUSELB_VO(gui::Window* owner)
    : LinePage(owner, form(), {"VBUSelb.dbf", kDlgbuselbFields}) {}

TARVIK_COMMAND_TABLE(DLGBUSELB, DLGBUSELB_VO)

DLGBUSELB::DLGBUSELB(const contracts::LinePageContext& context) : DLGBUSELB_VO(&context.dialog) {
    if (auto* rule = control<gui::ComboBox>("CMBREGEL")) customers::limitInput(*rule, 10);
    if (auto* use = control<gui::ComboBox>("CMBVERWENDUNG")) customers::limitInput(*use, 30);
    start(context,
          {.indexes = {"VBUSelb.ntx"}, .line = "Berufsunfähigkeit", .amounts = kDlgbuselbAmounts});
}

// "50%" is chosen first; the stored rule then takes its place, a blank one included, so that
// the page shows what the row holds.
void DLGBUSELB::fillLists() {
    fillList("CMBREGEL", {" ", "33 1/3%", "50%", "66 2/3%", "25/75%"});
    fillList("CMBVERWENDUNG", {"Beitragsverrechnung", "Rentenzuwachs", "Verzinsliche Ansammlung"});
    if (auto* rule = control<gui::ComboBox>("CMBREGEL")) rule->setCurrentItem(2);
}

}  // namespace lines
