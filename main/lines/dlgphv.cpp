// The private liability line page: cover sums as texts in DM or euro, included risks, prior cover.
#include "main/lines/dlgphv.h"

#include "main/contracts/dlgtabvertraege.h"
#include "main/customers/lookuplists.h"
#include "main/lines/coversums.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/control.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

using B = Bind;

// In the order the page saves them. The three amounts keep their cents on the page.
constexpr FieldBinding kDlgphvFields[] = {
    {"CMBDECKSUMME", "DECKSUMME", B::Choice},
    {"SLESB", "SB"},
    {"CMBPERSONENS", "PERSONENS", B::Choice},
    {"CMBSACHSCHAD", "SACHSCHAD", B::Choice},
    {"CMBVERMOEGENS", "VERMOEGENS", B::Choice},
    {"CMBMIETSCHAD", "MIETSCHAD", B::Choice},
    {"SLESURFBRETT", "SURFBRETT", B::Number, 2, 0},
    {"CHKFREMDHUND", "FREMDHUND", B::Check},
    {"CHKFERIENWHG", "FERIENWHG", B::Check},
    {"CMBBAUHERREN", "BAUHERREN", B::Choice},
    {"SLEALLMAEHL", "ALLMAEHL"},
    {"CHKRASENM", "RASENM", B::Check},
    {"SLESPIELZEUG", "SPIELZEUG", B::Number, 2, 0},
    {"CHKELTERNTEIL", "ELTERNTEIL", B::Check},
    {"SLEOELTANK", "OELTANK", B::Number, 5, 0},
    {"CMBOBERUNTER", "OBERUNTER", B::Choice},
    {"SLEKLEINGEBIN", "KLEINGEBIN", B::Number, 10, 2},
    {"CHKTAGESMUTTI", "TAGESMUTTI", B::Check},
    {"SLESCHLUESSEL", "SCHLUESSEL", B::Number, 10, 2},
    {"SLEVORSORGE", "VORSORGE", B::Number, 10, 2},
    {"SLEVORGES", "VORGES"},
    {"SLEVORVERSNR", "VORVERSNR"},
    {"SLEVORSCHAD", "VORSCHAD"},
};

// Field names, not control names. These are the amounts bound with 10 places and 2 decimals;
// start() gets them as the fields the currency switch converts. The cover sums are missing here
// because they are texts and go through convertExtras instead.
constexpr const char* kDlgphvAmounts[] = {"KLEINGEBIN", "SCHLUESSEL", "VORSORGE"};

// The cover combos in the order the lookup list refills them, with their field widths.
constexpr struct {
    const char* box;
    int width;
} kCovers[] = {{"CMBDECKSUMME", 15}, {"CMBMIETSCHAD", 15}, {"CMBBAUHERREN", 10},
               {"CMBPERSONENS", 15}, {"CMBSACHSCHAD", 15}, {"CMBVERMOEGENS", 15}};

// The covers whose DM texts have euro counterparts, and their DM lists.
constexpr const char* kPairedFields[] = {"DECKSUMME", "MIETSCHAD", "BAUHERREN"};

// Shown after a switch in either direction. SB is a text field and PERSONENS, SACHSCHAD and
// VERMOEGENS have no pair list in convertExtras, so this class leaves those four as they were
// typed and the user has to look at them.
constexpr const char* kCheckCovers =
    "Bitte überprüfen Sie Selbstbeteiligung und Deckungssummen,\r\nda einzelne Werte nicht "
    "umgestellt werden konnten!";

}  // namespace

TARVIK_COMMAND_TABLE(DLGPHV_VO, LinePage)

DLGPHV_VO::DLGPHV_VO(gui::Window* owner) : LinePage(owner, form(), {"VPHV.dbf", kDlgphvFields}) {}

// The PSHDECK names are those of the six "..." buttons in the form. A button renamed there must be
// renamed here too.
TARVIK_COMMAND_TABLE(DLGPHV, DLGPHV_VO, {"DECKREFRESH", &DLGPHV::DECKREFRESH},
                     {"PSHDECK", &DLGPHV::PSHDECK}, {"PSHDECK1", &DLGPHV::PSHDECK1},
                     {"PSHDECK2", &DLGPHV::PSHDECK2}, {"PSHDECK3", &DLGPHV::PSHDECK3},
                     {"PSHDECK4", &DLGPHV::PSHDECK4}, {"PSHDECK5", &DLGPHV::PSHDECK5})

DLGPHV::DLGPHV(const contracts::LinePageContext& context) : DLGPHV_VO(&context.dialog) {
    // A combo that the form lacks is skipped. The limit matters because these combos also take
    // typed text, which has to fit the field behind them.
    for (const auto& cover : kCovers)
        if (auto* box = control<gui::ComboBox>(cover.box)) customers::limitInput(*box, cover.width);
    // Runs in this constructor's body, where virtual calls already reach DLGPHV's own fillLists
    // and convertExtras; from the constructor of DLGPHV_VO they would still end in the base
    // versions.
    start(context, {.indexes = {"VPHV.ntx"}, .line = "Haftpflicht", .amounts = kDlgphvAmounts});
}

// The text is trimmed before it is compared, since a dBASE character field is padded with blanks
// to its width. Any other content, an empty field included, counts as not DM.
bool DLGPHV::inDm() const {
    return rt::trim(contracts().fieldGet("WAEHRUNG").asString()) == "DEM";
}

// Chooses the source of the lists by the contract's currency: fixed DM texts for three combos, or
// the lookup table for all six through DECKREFRESH.
void DLGPHV::fillLists() {
    const bool dm = inDm();
    if (dm) {
        const std::pair<const char*, const std::vector<std::string>*> lists[] = {
            {"CMBDECKSUMME", &liabilityDmCovers()},
            {"CMBMIETSCHAD", &liabilityDmRented()},
            {"CMBBAUHERREN", &liabilityDmBuilder()}};
        // Each combo is emptied before it is filled, so a second run does not list the entries
        // twice.
        for (const auto& [name, entries] : lists) {
            auto* box = control<gui::ComboBox>(name);
            if (box == nullptr) continue;
            box->clear();
            for (const std::string& entry : *entries) box->addItem(entry);
        }
    } else {
        DECKREFRESH();
    }
    // Set in both directions, so the buttons come back when the lists are filled again for a
    // contract no longer in DM. These three sit beside the combos with fixed DM lists; PSHDECK3 to
    // PSHDECK5 are left alone.
    for (const char* button : {"PSHDECK", "PSHDECK1", "PSHDECK2"})
        if (gui::Control* c = control(button)) c->setVisible(!dm);
    fillList("CMBOBERUNTER", {"Oberirdisch", "Unterirdisch"});
}

void DLGPHV::DECKREFRESH() {
    refreshPickLists("TabDeck", {"CMBDECKSUMME", "CMBMIETSCHAD", "CMBBAUHERREN", "CMBPERSONENS",
                                 "CMBSACHSCHAD", "CMBVERMOEGENS"});
}

void DLGPHV::PSHDECK() {
    customers::openLookupMaintenance(*this, "DECK", dialog()->folders());
}

// Rewrites the texts in the contract's detail row, not in the combos. Without a table there is
// nothing to convert.
void DLGPHV::convertExtras(bool toEuro) {
    dbf::DbServer* table = detail();
    if (table == nullptr) return;
    // From euro back to DM the pairs are read the other way, so that no euro text stays in a
    // DM contract.
    for (const char* field : kPairedFields) {
        // Each field has its own pairs, and the same pairs serve both directions; only the side
        // that is looked up changes.
        const auto pairs = liabilityCoverPairs(field);
        const std::string stored = table->fieldGet(field).asString();
        table->fieldPut(field,
                        rt::Value(toEuro ? coverToEuro(pairs, stored) : coverToDm(pairs, stored)));
    }
}

// The base converts first and the notice follows, so the user is asked to check values that have
// already been switched.
void DLGPHV::PSHDEM2EUR() {
    DLGPHV_VO::PSHDEM2EUR();
    gui::infoBox(nullptr, "Hinweis", kCheckCovers);
}

void DLGPHV::PSHEUR2DEM() {
    DLGPHV_VO::PSHEUR2DEM();
    gui::infoBox(nullptr, "Hinweis", kCheckCovers);
}

}  // namespace lines
