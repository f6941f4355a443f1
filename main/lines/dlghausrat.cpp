// The household contents line page: living space, sum insured, extra risks, the glass choice.
#include "main/lines/dlghausrat.h"

#include "main/contracts/dlgtabvertraege.h"
#include "main/lines/formrows.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/control.h"

namespace lines {

namespace {

using namespace formrows;
using K = gui::ControlKind;
namespace st = gui::style;

// Two columns of label and field, the extra risks below, the previous insurance last.
constexpr int kDlghausratL = 8, kLF = 100, kDlghausratR = 212, kDlghausratRF = 312;

// Control names are the link to the rest of the page: kDlghausratFields, fillLists and BUTTONCLICK
// find controls by these strings, so a rename has to be made there too. Offsets from kDlghausratRF
// put several fields on one line: the bicycle fields start at 312, 335 and 383, and the last ends
// at 383 + 20 = 403, just inside the form width of 410.
constexpr gui::ControlRow kDlghausratRows[] = {
    label(100, nullptr, "Wohnfläche qm", kDlghausratL, 8, 90),
    text(101, "SLEQM", kLF, 8, 30, "9999"),
    label(102, nullptr, "Versicherungssumme:", kDlghausratL, 22, 90),
    number(103, "SLEHVERSSUMME", kLF, 22, 50),
    label(104, nullptr, "Bedingungen:", kDlghausratL, 36, 90),
    pick(105, "CMBBEDINGUNG", kLF, 36, 55),
    label(106, nullptr, "Untervers.verzicht bis:", kDlghausratL, 50, 90),
    number(107, "SLEUVERZICHTD", kLF, 50, 45),
    label(108, "TXT4", "Selbstbeteiligung:", kDlghausratL, 64, 90),
    number(109, "SLESB", kLF, 64, 50),
    label(110, "TXT11", "Eigentümer o.Mieter", kDlghausratL, 78, 90),
    pick(111, "CMBWOHNUNG", kLF, 78, 65, st::Sorted),
    label(112, "TXT12", "Ein- o.Mehrfamilienhaus", kDlghausratL, 92, 90),
    pick(113, "CMBHAUS", kLF, 92, 65, st::Sorted),
    label(114, "TXT13", "Bauartklasse/Tarifzone:", kDlghausratL, 106, 90),
    pick(115, "CMBBAUART", kLF, 106, 32),
    pick(116, "CMBTARIFZONE", kLF + 36, 106, 32, st::Sorted),
    label(117, "TXT5", "Wertsachen Anteil in %:", kDlghausratR, 8, 96),
    number(118, "SLEWERTSACHEN", kDlghausratRF, 8, 20),
    label(119, "TXT6", "Räder/Anz./Wert/%VSu.:", kDlghausratR, 22, 96),
    number(120, "SLEFAHRRAEDER", kDlghausratRF, 22, 20),
    number(121, "SLEFAHRWERT", kDlghausratRF + 23, 22, 45),
    number(122, "SLEFAHRPROVSU", kDlghausratRF + 71, 22, 20),
    label(123, "TXT7", "Aquarien Anzahl/Liter:", kDlghausratR, 36, 96),
    number(124, "SLEAQUARIUM", kDlghausratRF, 36, 20),
    number(125, "SLELITER", kDlghausratRF + 23, 36, 30),
    label(126, "TXT20", "Überspannungsschäden:", kDlghausratR, 50, 96),
    number(127, "SLEUBER", kDlghausratRF, 50, 22),
    label(128, "TXT10", "% der VSu.", kDlghausratRF + 26, 50, 50),
    check(129, "CHKGLAS", "Glasversicherung pauschal", kDlghausratR, 66, 110),
    check(130, "CHKGLASINDI", "individuell", kDlghausratR + 116, 66, 60),
    label(131, nullptr, "Kochkeramikflächen Anzahl:", kDlghausratR, 78, 96),
    number(132, "SLEKERAMIK", kDlghausratRF, 78, 16),
    label(133, nullptr, "KFZ-Außenversicherung %", kDlghausratR, 92, 96),
    number(134, "SLEKFZAUSSENP", kDlghausratRF, 92, 20),
    check(135, "CHKTELMISSBR", "Telefonmißbrauch ?", kDlghausratL, 126, 110),
    check(136, "CHKELEMENTAR", "Elementarschäden ?", 128, 126, 110),
    check(137, "CHKIMPLOSION", "Implosionsschäden ?", 248, 126, 110),
    check(138, "CHKARBEITSZIM", "Mitversicherung von rein beruflich genutzten Arbeitszimmern ?",
          kDlghausratL, 140, 330),
    check(139, "CHKGEFRIER", "Gefriergutschäden durch Unterbrechung an Energiezufuhr ?",
          kDlghausratL, 154, 330),
    {.id = 140,
     .kind = K::GroupBox,
     .name = "GRP1",
     .text = "Vorversicherung",
     .x = kDlghausratL,
     .y = 170,
     .width = 394,
     .height = 62},
    label(141, "TXT17", "Gesellschaft:", kDlghausratL + 8, 182, 84),
    text(142, "SLEVORGES", kLF, 182, 80, "XXXXXXXXXXXXXXX"),
    label(143, "TXT18", "Vers. #:", kDlghausratL + 8, 197, 84),
    text(144, "SLEVORVERSNR", kLF, 197, 120, "XXXXXXXXXXXXXXXXXXXXXXXXX"),
    label(145, "TXT19", "Schäden Zahl/Art/Höhe:", kDlghausratL + 8, 212, 84),
    text(146, "SLEVORSCHAD", kLF, 212, 140, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"),
};

// The size has to enclose the lowest row: the group box ends at 170 + 62 = 232 of 240, so a row
// added below it needs a larger height.
constexpr gui::FormSpec kDlghausratForm{.name = "dlgHausrat_vo",
                                        .caption = "",
                                        .width = 410,
                                        .height = 240,
                                        .font = {"MS Sans Serif", 8},
                                        .controls = kDlghausratRows};

using B = Bind;

// In the order the page saves them.
constexpr FieldBinding kDlghausratFields[] = {
    {"SLEQM", "QM"},
    {"SLEHVERSSUMME", "HVERSSUMME", B::Number, 8, 0},
    {"CMBBEDINGUNG", "BEDINGUNG", B::Choice},
    {"SLEUVERZICHTD", "UVERZICHTD", B::Number, 6, 0},
    {"SLESB", "SB", B::Number, 8, 2},
    {"CMBWOHNUNG", "WOHNUNG", B::Choice},
    {"CMBHAUS", "HAUS", B::Choice},
    {"CMBBAUART", "BAUART", B::Choice},
    {"CMBTARIFZONE", "TARIFZONE", B::Choice},
    {"SLEWERTSACHEN", "WERTSACHEN", B::Number, 2, 0},
    {"SLEFAHRRAEDER", "FAHRRAEDER", B::Number, 2, 0},
    {"SLEFAHRWERT", "FAHRWERT", B::Number, 8, 2},
    {"SLEFAHRPROVSU", "FAHRPROVSU", B::Number, 2, 0},
    {"SLEAQUARIUM", "AQUARIUM", B::Number, 2, 0},
    {"SLELITER", "LITER", B::Number, 5, 0},
    {"SLEUBER", "UBER", B::Number, 3, 0},
    {"CHKGLAS", "GLAS", B::Check},
    {"CHKGLASINDI", "GLASINDI", B::Check},
    {"SLEKERAMIK", "KERAMIK", B::Number, 1, 0},
    {"SLEKFZAUSSENP", "KFZAUSSENP", B::Number, 2, 0},
    {"CHKTELMISSBR", "TELMISSBR", B::Check},
    {"CHKELEMENTAR", "ELEMENTAR", B::Check},
    {"CHKARBEITSZIM", "ARBEITSZIM", B::Check},
    {"CHKIMPLOSION", "IMPLOSION", B::Check},
    {"CHKGEFRIER", "GEFRIER", B::Check},
    {"SLEVORGES", "VORGES"},
    {"SLEVORVERSNR", "VORVERSNR"},
    {"SLEVORSCHAD", "VORSCHAD"},
};

// Table fields that hold money, named by field and not by control, for the currency switch. Counts
// and percentages such as LITER or WERTSACHEN are bound as numbers too but must stay out, since
// converting them would falsify them.
constexpr const char* kDlghausratAmounts[] = {"HVERSSUMME", "UVERZICHTD", "SB", "FAHRWERT"};

}  // namespace

TARVIK_COMMAND_TABLE(DLGHAUSRAT_VO, LinePage)

const gui::FormSpec& DLGHAUSRAT_VO::form() {
    return kDlghausratForm;
}

// Starting the page is left to DLGHAUSRAT, because a virtual call made while this constructor runs
// would not reach overrides such as fillLists.
DLGHAUSRAT_VO::DLGHAUSRAT_VO(gui::Window* owner)
    : LinePage(owner, kDlghausratForm, {"VHausr.dbf", kDlghausratFields}) {}

TARVIK_COMMAND_TABLE(DLGHAUSRAT, DLGHAUSRAT_VO)

DLGHAUSRAT::DLGHAUSRAT(const contracts::LinePageContext& context) : DLGHAUSRAT_VO(&context.dialog) {
    // The page names its own index files, where the motor pages hand over a shared server instead.
    // It asks for a commit on saving and so relies on no other page to get its row into the file.
    start(context, {.indexes = {"VHausr.ntx", "VHausr2.ntx"},
                    .line = "Hausrat",
                    .amounts = kDlghausratAmounts,
                    .commitOnSave = true});
}

void DLGHAUSRAT::fillLists() {
    // Listed by year, and the box is not created with st::Sorted: sorting as text would put "VHB
    // 2000" before "VHB 74".
    fillList("CMBBEDINGUNG",
             {"VHB 74", "VHB 84", "VHB 92", "VHB 95", "VHB 96", "VHB 98", "VHB 2000"});
    fillList("CMBWOHNUNG", {"Eigentümer", "Mieter"});
    fillList("CMBHAUS", {"Einfamilien", "Mehrfamilien"});
    // The leading blanks belong to the entries: "  I" is three characters long, so code that
    // compares the text with "I" has to trim it first.
    fillList("CMBBAUART", {"  I", " II", "III", "IV"});
    // This box sorts its entries itself. The order given here is already the alphabetical one; an
    // added "IX" would appear between "IV" and "V", not at the end.
    fillList("CMBTARIFZONE", {"A", "B", "I", "II", "III", "IV", "V", "VI"});
}

// Acts after the base class has handled the click, and only on the two glass boxes. Both may be
// off at once. With the flat box ticked, a click on "individuell" clears the flat box and shows
// the glass page; a second click hides the page and leaves both off.
void DLGHAUSRAT::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGHAUSRAT_VO::BUTTONCLICK(event);
    const std::string name = event.name();
    auto* flat = control<gui::CheckBox>("CHKGLAS");
    auto* individual = control<gui::CheckBox>("CHKGLASINDI");
    contracts::DLGTABVERTRAEGE* owner = dialog();
    // The flat box's own state needs no test: as the two exclude each other, a ticked individual
    // box means that this click has just ticked the flat one.
    if (name == "CHKGLAS") {
        // Flat-rate glass cover replaces individual cover and its page.
        if (individual->isChecked()) {
            individual->setChecked(false);
            if (owner != nullptr) owner->PSHTABGLASNEIN();
        }
    } else if (name == "CHKGLASINDI") {
        if (flat->isChecked()) flat->setChecked(false);
        // Comes after the flat box is cleared, so the boxes exclude each other even on a page
        // without a contract dialog.
        if (owner == nullptr) return;
        if (individual->isChecked())
            owner->PSHTABGLASJA();
        else
            owner->PSHTABGLASNEIN();
    }
}

}  // namespace lines
