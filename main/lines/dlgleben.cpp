// The life and private pension line page: tariff, sums, benefits, dynamics, beneficiary texts.
#include "main/lines/dlgleben.h"

#include "main/contracts/dlgtabvertraege.h"
#include "main/lines/lebenlines.h"
#include "platform/gui/control.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

using B = Bind;

// In the order the page saves them.
constexpr FieldBinding kDlglebenFields[] = {
    {"SLETARIFBEZ", "TARIFBEZ"},
    {"SLEVERSSUMME", "VERSSUMME", B::Number, 11, 2},
    {"SLEABLAUF", "ABLAUF", B::Number, 11, 2},
    {"SLEKAPABF", "KAPABF", B::Number, 11, 2},
    {"SLEUNFALLTOD", "UNFALLTOD", B::Number, 11, 2},
    {"SLEBEFREIUNG", "BEFREIUNG", B::Number, 2, 0},
    {"SLEBURENTEPRO", "BURENTEPRO", B::Number, 2, 0},
    {"SLEBURENTE", "BURENTE", B::Number, 9, 2},
    {"SLEDYNAMIK", "DYNAMIK", B::Number, 5, 2},
    {"SLEBEITRDAUER", "BEITRDAUER", B::Date},
    {"SLEEINMALZAHL", "EINMALZAHL", B::Number, 11, 2},
    {"SLEGARRENTE", "GARRENTE", B::Number, 9, 2},
    {"SLEGARRENTEG", "GARRENTEG", B::Number, 9, 2},
    {"SLEGARANTIE", "GARANTIE", B::Number, 2, 0},
    {"CHKVERZICHT", "VERZICHT", B::Check},
    {"SLEBEZUG", "BEZUG"},
    {"SLEVEREINBAR", "VEREINBAR"},
    {"SLEABTRETUNG", "ABTRETUNG"},
};

// The per-cent, year and date fields stay as they are.
constexpr const char* kDlglebenAmounts[] = {"VERSSUMME", "ABLAUF",     "KAPABF",   "UNFALLTOD",
                                            "BURENTE",   "EINMALZAHL", "GARRENTE", "GARRENTEG"};

}  // namespace

// Neither this level nor DLGLEBEN binds a command: the page has no buttons of its own to handle.
TARVIK_COMMAND_TABLE(DLGLEBEN_VO, LinePage)

DLGLEBEN_VO::DLGLEBEN_VO(gui::Window* owner)
    : LinePage(owner, form(), {"VLV.dbf", kDlglebenFields}) {}

TARVIK_COMMAND_TABLE(DLGLEBEN, DLGLEBEN_VO)

DLGLEBEN::DLGLEBEN(const contracts::LinePageContext& context)
    : DLGLEBEN_VO(&context.dialog), line_(rt::rtrim(context.line)) {
    // line_ is the line name without trailing blanks, set in the initializer list because both
    // this call and the loop below use it. A padded name would no longer compare equal to a plain
    // one.
    start(context, {.indexes = {"VLV.ntx"}, .line = line_, .amounts = kDlglebenAmounts});
    // The same form serves different life lines, and the controls a line has no use for are greyed
    // out. This follows start(), so that the page is set up before they are disabled. A listed
    // name without a control on this form is skipped, so the list may name more than the form has.
    for (const char* name : unusedLifeControls(line_))
        if (gui::Control* c = control(name)) c->disable();
}

}  // namespace lines
