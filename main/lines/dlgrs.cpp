// The legal protection line page: cover sum or unlimited cover, deductible, features, discount.
#include "main/lines/dlgrs.h"

#include "main/contracts/dlgtabvertraege.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/control.h"

namespace lines {

namespace {

using B = Bind;

// In the order the page reads and saves them.
constexpr FieldBinding kDlgrsFields[] = {
    {"SLEDECKSUMME", "DECKSUMME", B::Number, 11, 2},
    {"CHKUNBEGRENZT", "UNBEGRENZT", B::Check},
    {"SLESB", "SB", B::Number, 8, 2},
    {"CHKANWALT", "ANWALT", B::Check},
    {"CHKWELTWEIT", "WELTWEIT", B::Check},
    {"CHKPAUSCHAL", "PAUSCHAL", B::Check},
    {"SLENACHLASS", "NACHLASS", B::Number, 5, 2},
    {"CHKMITVERS", "MITVERS", B::Check},
    {"CHKPARKVERBOT", "PARKVERBOT", B::Check},
    {"CHKMIETERRS", "MIETERRS", B::Check},
    {"SLEVORGES", "VORGES"},
    {"SLEVORVERSNR", "VORVERSNR"},
    {"SLEVORSCHAD", "VORSCHAD"},
};

// The discount is a percentage and stays as it is.
constexpr const char* kDlgrsAmounts[] = {"DECKSUMME", "SB"};

}  // namespace

TARVIK_COMMAND_TABLE(DLGRS_VO, LinePage)

DLGRS_VO::DLGRS_VO(gui::Window* owner) : LinePage(owner, form(), {"VRS.dbf", kDlgrsFields}) {}

TARVIK_COMMAND_TABLE(DLGRS, DLGRS_VO)

DLGRS::DLGRS(const contracts::LinePageContext& context) : DLGRS_VO(&context.dialog) {
    start(context, {.indexes = {"VRS.ntx"}, .line = "Rechtsschutz", .amounts = kDlgrsAmounts});
}

void DLGRS::followUnlimited() {
    const auto* unlimited = control<gui::CheckBox>("CHKUNBEGRENZT");
    gui::Control* sum = control("SLEDECKSUMME");
    if (unlimited == nullptr || sum == nullptr || readOnly()) return;
    sum->setEnabled(!unlimited->isChecked());
}

void DLGRS::afterRead() {
    followUnlimited();
}

void DLGRS::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGRS_VO::BUTTONCLICK(event);
    if (event.name() == "CHKUNBEGRENZT") followUnlimited();
}

}  // namespace lines
