// The accident line page: sums and benefits with notes, danger group, limb table, prior cover.
#include "main/lines/dlgunfall.h"

#include "main/contracts/dlgtabvertraege.h"
namespace lines {

namespace {

using B = Bind;

// In form order, the order the page saves them.
constexpr FieldBinding kDlgunfallFields[] = {
    {"CHKGLIEDERTAX", "GLIEDERTAX", B::Check},
    {"CMBGEFAHREN", "GEFAHREN", B::Choice},
    {"SLETODESFALL", "TODESFALL", B::Number, 11, 2},
    {"SLEUBERGELD", "UBERGELD", B::Number, 11, 2},
    {"SLEINVALID", "INVALID", B::Number, 11, 2},
    {"SLEZAHLUNG", "ZAHLUNG", B::Number, 4, 0},
    {"SLEPROGRESS", "PROGRESS", B::Number, 4, 0},
    {"SLEBEM1", "BEM1"},
    {"SLEGENESUNG", "GENESUNG", B::Number, 6, 2},
    {"SLEGENESTAGE", "GENESTAGE", B::Number, 3, 0},
    {"SLEBEM2", "BEM2"},
    {"SLEKHT", "KHT", B::Number, 7, 2},
    {"SLEKHTTAGE", "KHTTAGE", B::Number, 4, 0},
    {"SLEBEM3", "BEM3"},
    {"SLEKOSMETISCH", "KOSMETISCH", B::Number, 9, 2},
    {"SLETODUNDWEG", "TODUNDWEG", B::Number, 9, 2},
    {"SLEKURKOSTEN", "KURKOSTEN", B::Number, 9, 2},
    {"SLEBERGUNG", "BERGUNG", B::Number, 9, 2},
    {"SLEUNFRENTE", "UNFRENTE", B::Number, 9, 2},
    {"SLEDYNAMIK", "DYNAMIK", B::Number, 2, 0},
    {"SLEZAHLUNGAB", "ZAHLUNGAB", B::Number, 2, 0},
    {"SLEDAUERTAGE", "DAUERTAGE", B::Number, 3, 0},
    {"SLEBEM4", "BEM4"},
    {"SLEVORGES", "VORGES"},
    {"SLEVORVERSNR", "VORVERSNR"},
    {"SLEVORSCHAD", "VORSCHAD"},
};

// Percentages, day counts, texts and flags stay as they are.
constexpr const char* kDlgunfallAmounts[] = {"UBERGELD", "TODESFALL",  "INVALID",   "GENESUNG",
                                             "KHT",      "KOSMETISCH", "TODUNDWEG", "KURKOSTEN",
                                             "BERGUNG",  "UNFRENTE"};

}  // namespace

TARVIK_COMMAND_TABLE(DLGUNFALL_VO, LinePage)

DLGUNFALL_VO::DLGUNFALL_VO(gui::Window* owner)
    : LinePage(owner, form(), {"VUnfall.dbf", kDlgunfallFields}) {}

// Neither class of this page adds a command of its own; the empty tables only link the page to
// LinePage.
TARVIK_COMMAND_TABLE(DLGUNFALL, DLGUNFALL_VO)

DLGUNFALL::DLGUNFALL(const contracts::LinePageContext& context) : DLGUNFALL_VO(&context.dialog) {
    // Called here and not in DLGUNFALL_VO because virtual calls made while a base class is being
    // constructed do not reach the fillLists of this class. The names in amounts are table fields,
    // not controls, and each of them also has its row in kDlgunfallFields.
    start(context, {.indexes = {"VUnfall.ntx"}, .line = "Unfall", .amounts = kDlgunfallAmounts});
}

// Supplies the entries of the page's only choice box. The form gives that box the Sorted style, so
// the order written here does not decide the order shown; a new group can be added at any place in
// the list.
void DLGUNFALL::fillLists() {
    fillList("CMBGEFAHREN", {"A", "B", "E", "K"});
}

}  // namespace lines
