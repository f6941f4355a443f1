// The contract list page's print choice: sheets, lists, letters and claims, handed to the page.
#include "main/reports/dlgdruckvertraege.h"

#include "framework/aatarvik.h"
#include "main/reports/choiceforms.h"
#include "framework/dlgspaltenwahl.h"
#include "main/shell/programvariables.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

using namespace choiceform;

// Hides the helper of the same name from choiceform for this file and fixes the left edge at 11
// and the width at 306. The last two arguments are therefore top and height: GRP4 with 38, 38 runs
// from 38 to 76, where GRP5 begins.
constexpr gui::ControlRow group(int id, const char* name, const char* text, int y, int h) {
    return choiceform::group(id, name, text, 11, y, 306, h);
}

// The Group style starts a new set of radio buttons that reaches to the next row carrying it, so
// the order of the rows matters. Without it on RDBEINWURF, choosing the kind of registered letter
// would clear the choice between "verw.Stelle" and "HV" just above. There are five such sets, and
// the constructor presets one button in each.
constexpr gui::ControlRow kDlgdruckvertraegeRows[] = {
    group(100, "GRP1", "Einzeldruck", 0, 38),
    check(101, "CHKVERTRAG", "aktuell markierter Vertrag", 22, 9, 116),
    check(102, "CHKVERTRAGALLE", "alle selektierten Verträge", 185, 9, 126),
    check(103, "CHKRISIKOSCHLUESSEL", "Risikoschlüssel", 22, 24, 170),
    group(104, "GRP4", "Kündigung", 38, 38),
    check(105, "CHKKUENDVN", "VN an VR", 22, 48, 170),
    check(106, "CHKKUENDMAKLER", "Makler an VR", 22, 62, 72),
    radio(107, "RDBVERWSTELLEKUEND", "verw.Stelle", 196, 48, 63, 11, gui::style::Group),
    radio(108, "RDBHVKUEND", "HV", 268, 48, 32),
    radio(109, "RDBEINWURF", "Einschreiben Einwurf", 96, 62, 100, 11, gui::style::Group),
    radio(110, "RDBRUECKSCHEIN", "Einschreiben Rückschein", 196, 62, 117),
    group(111, "GRP2", "Listendruck", 181, 45),
    check(112, "CHKSCHADEN", "Schaden des aktuell markierten Vertrages (interne Info)", 22, 137,
          237),
    check(113, "CHKSCHADENMELDUNG", "Schadensmeldung an Versicherer", 22, 151, 151),
    radio(114, "RDBVERWSTELLE", "verw.Stelle", 196, 151, 63, 11, gui::style::Group),
    radio(115, "RDBHV", "HV", 268, 151, 32),
    check(116, "CHKSCHADENALLE", "alle Schäden", 22, 164, 156),
    group(117, "GRP3", "Schäden", 129, 51),
    check(118, "CHKLISTE", "Druckliste ", 22, 193, 170),
    radio(119, "RDBSPALTEN1", "1", 20, 208, 21, 12, gui::style::Group),
    radio(120, "RDBSPALTEN2", "2", 44, 208, 21, 12),
    radio(121, "RDBSPALTEN3", "3", 68, 208, 21, 12),
    radio(122, "RDBSPALTEN4", "4", 92, 208, 21, 12),
    push(123, "PSHSPALTENWAHL", "Drucklistenwahl", 117, 208, 68),
    push(124, "PSHDRUCKEN", "&Drucken", 47, 232, 66),
    push(125, "PSHPREVIEW", "&Vorschau", 131, 232, 66),
    push(126, "PSHABBRUCH", "&Abbruch", 215, 232, 66),
    group(127, "GRP5", "Deckungsbestätigung/Bestandsübertragung/Policenversand", 76, 52),
    check(128, "CHKDECK", "an VN ", 22, 86, 58),
    radio(129, "RDBZUSTELLUNGVR", "Vers.-schein - Zustellung durch VR", 85, 86, 153, 11,
          gui::style::Group),
    radio(130, "RDBZUSTELLUNGMAKLER", "durch Makler", 242, 86, 71),
    check(131, "CHKBESTUBER", "Anforderung/Bestandsübertragung an VR", 22, 99, 182),
    check(132, "CHKPOLICENVERSAND", "Übersendung der Versicherungspolice", 22, 112, 182),
};

constexpr gui::FormSpec kDlgdruckvertraegeForm{.name = "dlgDruckVertraege",
                                               .caption = "Druckauswahl Verträge",
                                               .width = 327,
                                               .height = 249,
                                               .font = {"MS Sans Serif", 8},
                                               .controls = kDlgdruckvertraegeRows};

// Holds the twelve check boxes of the form. BUTTONCLICK releases the print buttons only for names
// found here, so a new check box has to be added to this list as well. The names are in capitals
// because they are compared with the upper-cased event name.
constexpr const char* kCheckBoxes[] = {
    "CHKVERTRAG",     "CHKVERTRAGALLE",    "CHKLISTE",       "CHKKUENDVN",
    "CHKKUENDMAKLER", "CHKDECK",           "CHKBESTUBER",    "CHKPOLICENVERSAND",
    "CHKSCHADEN",     "CHKSCHADENMELDUNG", "CHKSCHADENALLE", "CHKRISIKOSCHLUESSEL"};

}  // namespace

TARVIK_COMMAND_TABLE(DLGDRUCKVERTRAEGE_VO, gui::DialogWindow)

const gui::FormSpec& DLGDRUCKVERTRAEGE_VO::form() {
    return kDlgdruckvertraegeForm;
}

DLGDRUCKVERTRAEGE_VO::DLGDRUCKVERTRAEGE_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgdruckvertraegeForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGDRUCKVERTRAEGE, DLGDRUCKVERTRAEGE_VO,
                     {"PSHDRUCKEN", &DLGDRUCKVERTRAEGE::PSHDRUCKEN},
                     {"PSHPREVIEW", &DLGDRUCKVERTRAEGE::PSHPREVIEW},
                     {"PSHABBRUCH", &DLGDRUCKVERTRAEGE::PSHABBRUCH},
                     {"PSHSPALTENWAHL", &DLGDRUCKVERTRAEGE::PSHSPALTENWAHL})

DLGDRUCKVERTRAEGE::DLGDRUCKVERTRAEGE(gui::Window* owner, int selected, std::string kind)
    : DLGDRUCKVERTRAEGE_VO(owner), kind_(rt::upper(kind)) {
    // One button of each radio set is on from the start. BUILDARRAY passes on just one button of
    // each pair, so false has to mean that the other one was chosen.
    for (const char* name :
         {"RDBSPALTEN1", "RDBHV", "RDBHVKUEND", "RDBRUECKSCHEIN", "RDBZUSTELLUNGMAKLER"})
        control<gui::RadioButton>(name)->setChecked(true);
    auto disable = [this](std::initializer_list<const char*> names) {
        for (const char* name : names) control(name)->disable();
    };
    // Without a marked contract, whatever refers to a single contract is switched off. Four check
    // boxes stay usable: all selected contracts, the risk keys, all claims and the list.
    if (selected == 0)
        disable({"CHKVERTRAG", "CHKKUENDVN", "CHKKUENDMAKLER", "RDBVERWSTELLEKUEND", "RDBEINWURF",
                 "RDBRUECKSCHEIN", "RDBHVKUEND", "CHKDECK", "RDBZUSTELLUNGVR",
                 "RDBZUSTELLUNGMAKLER", "CHKBESTUBER", "CHKPOLICENVERSAND", "CHKSCHADEN",
                 "CHKSCHADENMELDUNG", "RDBVERWSTELLE", "RDBHV"});
    // The restrictions add up, and nothing disabled by an earlier step is enabled again here. For
    // SCHADEN the claim boxes, the risk keys and the list remain; for GESELL and VERMITT only the
    // risk keys and the list. Disabling does not clear a button, so the preset radio buttons still
    // report their state to BUILDARRAY.
    const bool insurerOrBroker = kind_ == "GESELL" || kind_ == "VERMITT";
    if (insurerOrBroker || kind_ == "SCHADEN")
        disable({"CHKVERTRAG", "CHKVERTRAGALLE", "CHKKUENDVN", "CHKKUENDMAKLER",
                 "RDBVERWSTELLEKUEND", "RDBHVKUEND", "RDBEINWURF", "RDBRUECKSCHEIN", "CHKDECK",
                 "RDBZUSTELLUNGVR", "RDBZUSTELLUNGMAKLER", "CHKBESTUBER", "CHKPOLICENVERSAND"});
    if (insurerOrBroker)
        disable({"CHKSCHADEN", "CHKSCHADENMELDUNG", "RDBVERWSTELLE", "RDBHV", "CHKSCHADENALLE"});
    // Nothing is ticked yet, so printing and preview wait for the first click on a check box;
    // "&Abbruch" works from the start.
    disable({"PSHPREVIEW", "PSHDRUCKEN"});
}

void DLGDRUCKVERTRAEGE::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGDRUCKVERTRAEGE_VO::BUTTONCLICK(event);
    const std::string name = rt::upper(event.name());
    if (name == "CHKVERTRAG") {
        const bool ticked = control<gui::CheckBox>("CHKVERTRAG")->isChecked();
        // The single contract sheet excludes the list. The tick is removed before the box is
        // disabled, because BUILDARRAY reads the tick even of a disabled box and would otherwise
        // still ask for the list. Clearing CHKVERTRAG enables the list controls again but does not
        // restore the tick.
        if (ticked) control<gui::CheckBox>("CHKLISTE")->setChecked(false);
        for (const char* other : {"GRP2", "RDBSPALTEN1", "RDBSPALTEN2", "RDBSPALTEN3",
                                  "RDBSPALTEN4", "PSHSPALTENWAHL", "CHKLISTE"})
            control(other)->setEnabled(!ticked);
    }
    // The click itself counts, whether it sets or clears the box. Clicks on radio buttons are not
    // in the list and leave the print buttons as they are.
    for (const char* box : kCheckBoxes) {
        if (name == box) {
            control("PSHPREVIEW")->enable();
            control("PSHDRUCKEN")->enable();
            break;
        }
    }
}

// Turns the button number 1 to 4 into a column set number that is distinct for each kind of owner:
// SCHADEN gives 5 to 8, ADRESS 13 to 16, GESELL 17 to 20 and VERMITT 21 to 24. Button 3 for
// GESELL, for example, gives 16 + 3 = 19. With no button checked or another kind, columnSet_ keeps
// its value.
void DLGDRUCKVERTRAEGE::WELCHESPALTE() {
    int n = 0;
    for (int i = 1; i <= 4; ++i)
        if (control<gui::RadioButton>("RDBSPALTEN" + std::to_string(i))->isChecked()) n = i;
    if (n == 0) return;
    if (kind_ == "ADRESS")
        columnSet_ = 12 + n;
    else if (kind_ == "GESELL")
        columnSet_ = 16 + n;
    else if (kind_ == "VERMITT")
        columnSet_ = 20 + n;
    else if (kind_ == "SCHADEN")
        columnSet_ = 4 + n;
}

void DLGDRUCKVERTRAEGE::BUILDARRAY() {
    WELCHESPALTE();
    auto box = [this](const char* name) {
        return rt::Value(control<gui::CheckBox>(name)->isChecked());
    };
    auto radio = [this](const char* name) {
        return rt::Value(control<gui::RadioButton>(name)->isChecked());
    };
    // The page reads the elements by position, so new ones must not be put in between. Counted
    // from 1, the column set is element 15. The "HV" button for the claim notice is element 16,
    // apart from its check box at element 12. Element 18 is always nil here.
    choice_ = rt::Value::array(
        {box("CHKVERTRAG"), box("CHKVERTRAGALLE"), box("CHKRISIKOSCHLUESSEL"), box("CHKKUENDVN"),
         box("CHKKUENDMAKLER"), radio("RDBHVKUEND"), radio("RDBRUECKSCHEIN"), box("CHKDECK"),
         radio("RDBZUSTELLUNGVR"), box("CHKBESTUBER"), box("CHKSCHADEN"), box("CHKSCHADENMELDUNG"),
         box("CHKSCHADENALLE"), box("CHKLISTE"), rt::Value(columnSet_), radio("RDBHV"),
         box("CHKPOLICENVERSAND"), rt::Value()});
}

void DLGDRUCKVERTRAEGE::PSHDRUCKEN() {
    BUILDARRAY();
    endDialog(1);
}

void DLGDRUCKVERTRAEGE::PSHPREVIEW() {
    BUILDARRAY();
    endDialog(2);
}

// The choice is built on cancel too; only the result 0 tells the page not to print.
void DLGDRUCKVERTRAEGE::PSHABBRUCH() {
    BUILDARRAY();
    endDialog(0);
}

void DLGDRUCKVERTRAEGE::PSHSPALTENWAHL() {
    WELCHESPALTE();
    // Claims keep their column sets under a name of their own. The other kinds share one name and
    // are kept apart by the number ranges from WELCHESPALTE, which is why that call has to come
    // first.
    fw::DLGSPALTENWAHL chooser(this, std::uint32_t(columnSet_),
                               kind_ == "SCHADEN" ? "SCHADEN" : "DLGDRUCKVERTRAEGE",
                               shell::programFolders());
    chooser.show();
}

}  // namespace reports
