// The print choice of the insurer window: current, marked or all insurers, and the department.
#include "main/insurers/dlgdruckausgesell.h"

#include "framework/aatarvik.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/strings.h"

namespace insurers {

namespace {

using gui::ControlKind;

// All department buttons share one column inside GRP3: they run from x 160 to 240, and the frame
// from 154 to 246. Only the first passes a style, Group, which opens the radio group.
constexpr gui::ControlRow radio(int id, const char* name, const char* text, int y,
                                std::uint32_t style = 0) {
    return {.id = id,
            .kind = ControlKind::RadioButton,
            .name = name,
            .text = text,
            .x = 160,
            .y = y,
            .width = 80,
            .height = 10,
            .style = style};
}
// The width of 140 fits the frames GRP1 and GRP2: a box at x 258 ends at 398, the frame at 402.
constexpr gui::ControlRow check(int id, const char* name, const char* text, int x, int y) {
    return {.id = id,
            .kind = ControlKind::CheckBox,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = 140,
            .height = 10};
}
constexpr gui::ControlRow button(int id, const char* name, const char* text, int x, int y) {
    return {.id = id,
            .kind = ControlKind::PushButton,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = 92,
            .height = 14};
}

// The names are the link to the rest of the class: kGroups, the department table, the command
// table and the control() calls find the controls by them, so a renamed control has to be changed
// in all of these.
constexpr gui::ControlRow kDlgdruckausgesellRows[] = {
    {.id = 100,
     .kind = ControlKind::ListBox,
     .name = "LSTGES",
     .x = 8,
     .y = 8,
     .width = 140,
     .height = 150},
    {.id = 101,
     .kind = ControlKind::GroupBox,
     .name = "GRP3",
     .text = "an Abteilung",
     .x = 154,
     .y = 4,
     .width = 92,
     .height = 100},
    {.id = 102,
     .kind = ControlKind::GroupBox,
     .name = "GRP1",
     .text = "Stammdaten",
     .x = 252,
     .y = 4,
     .width = 150,
     .height = 50},
    radio(103, "RDBKEINEABTEILUNG", "keine Abteilung", 14, gui::style::Group),
    radio(104, "RDBVERTRIEB", "Vertrieb", 25),
    radio(105, "RDBMATERIAL", "Material", 36),
    radio(106, "RDBANGEBOT", "Angebot", 47),
    radio(107, "RDBSOFTWARE", "Software", 58),
    radio(108, "RDBANTRAG", "Antrag", 69),
    radio(109, "RDBPROVISION", "Provision", 80),
    radio(110, "RDBSCHADEN", "Schaden", 91),
    check(111, "CHKSTAMMDATEN", "aktuelle Gesellschaft", 258, 14),
    check(112, "CHKSTAMMSELEKTION", "gewählte Gesellschaften", 258, 26),
    check(113, "CHKSTAMMALLE", "Alle", 258, 38),
    {.id = 114,
     .kind = ControlKind::GroupBox,
     .name = "GRP2",
     .text = "KV-Tarife",
     .x = 252,
     .y = 58,
     .width = 150,
     .height = 50},
    check(115, "CHKTARIFE", "aktuelle Gesellschaft", 258, 68),
    check(116, "CHKTARIFESELEKTION", "gewählte Gesellschaften", 258, 80),
    check(117, "CHKTARIFEALLE", "Alle", 258, 92),
    button(118, "PSHALLE", "alle Gesellschaften", 8, 162),
    button(119, "PSHALLENICHT", "nicht alle Gesellschaften", 8, 178),
    button(120, "PSHAENDERN", "Gesellschaft wählen", 104, 162),
    button(121, "PSHDRUCKEN", "&Drucken", 310, 146),
    button(122, "PSHABBRUCH", "&Abbruch", 310, 178),
    button(123, "PSHPREVIEW", "&Vorschau", 310, 162),
};

constexpr gui::FormSpec kDlgdruckausgesellForm{.name = "dlgDruckAusGesell_vo",
                                               .caption = "Druckauswahl Gesellschaften",
                                               .width = 410,
                                               .height = 198,
                                               .font = {"MS Sans Serif", 8},
                                               .controls = kDlgdruckausgesellRows};

// Pairs a radio button with the word the owner receives for it, which can differ from the caption:
// "keine Abteilung" is reported as "kein".
struct Department {
    const char* radio;
    const char* text;
};
constexpr Department kDlgdruckausgesellDepartments[] = {
    {"RDBKEINEABTEILUNG", "kein"}, {"RDBVERTRIEB", "Vertrieb"}, {"RDBMATERIAL", "Material"},
    {"RDBANGEBOT", "Angebot"},     {"RDBSOFTWARE", "Software"}, {"RDBANTRAG", "Antrag"},
    {"RDBPROVISION", "Provision"}, {"RDBSCHADEN", "Schaden"},
};

// The first row holds the Stammdaten boxes, the second the KV-Tarife boxes, each in the order
// current, marked, all. PSHRUECKGABE sends the ticks in this order, so elements 0 to 2 and 3 to 5
// of the choice depend on it.
constexpr const char* kGroups[2][3] = {{"CHKSTAMMDATEN", "CHKSTAMMSELEKTION", "CHKSTAMMALLE"},
                                       {"CHKTARIFE", "CHKTARIFESELEKTION", "CHKTARIFEALLE"}};

}  // namespace

TARVIK_COMMAND_TABLE(DLGDRUCKAUSGESELL_VO, gui::DialogWindow)

const gui::FormSpec& DLGDRUCKAUSGESELL_VO::form() {
    return kDlgdruckausgesellForm;
}

// The controls are built here, in the base, because the constructor of DLGDRUCKAUSGESELL looks
// them up by name at once.
DLGDRUCKAUSGESELL_VO::DLGDRUCKAUSGESELL_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgdruckausgesellForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGDRUCKAUSGESELL, DLGDRUCKAUSGESELL_VO,
                     {"PSHALLE", &DLGDRUCKAUSGESELL::PSHALLE},
                     {"PSHALLENICHT", &DLGDRUCKAUSGESELL::PSHALLENICHT},
                     {"PSHAENDERN", &DLGDRUCKAUSGESELL::PSHAENDERN},
                     {"PSHDRUCKEN", &DLGDRUCKAUSGESELL::PSHDRUCKEN},
                     {"PSHPREVIEW", &DLGDRUCKAUSGESELL::PSHPREVIEW},
                     {"PSHABBRUCH", &DLGDRUCKAUSGESELL::PSHABBRUCH},
                     {"REFRESHLST", &DLGDRUCKAUSGESELL::REFRESHLST})

DLGDRUCKAUSGESELL::DLGDRUCKAUSGESELL(gui::Window* owner, PrintChoiceOwner* choiceOwner,
                                     const std::string& insurer, dbf::DbServer& table,
                                     const std::string& category, const std::string& mode,
                                     bool departments)
    : DLGDRUCKAUSGESELL_VO(owner),
      choiceOwner_(choiceOwner),
      table_(table),
      remembered_(table.recNo()),
      category_(category),
      mail_(mode == "Mail"),
      departments_(departments) {
    for (const char* name : kGroups[1]) control(name)->disable();
    auto* current = control<gui::CheckBox>("CHKSTAMMDATEN");
    current->setText("Stammdaten der " + insurer);
    current->setChecked(true);
    control("CHKTARIFE")->setText("KV-Tarife der " + insurer);
    if (category != "KV") control("GRP2")->disable();
    // Runs after the general texts are set, because for a serial letter the first box shows the
    // bare insurer name instead of "Stammdaten der ...".
    if (mail_) {
        setCaption("Druckauswahl Gesellschaften für Serienbriefe");
        control("GRP1")->setText("Serienbrief an");
        current->setText(insurer);
        control("GRP2")->hide();
        for (const char* name : kGroups[1]) control(name)->hide();
    }
    // Hiding is only half of it: PSHRUECKGABE also tests departments_ and then reports no
    // department, although a hidden button stays pressed.
    if (!departments_) {
        control("GRP3")->hide();
        for (const Department& d : kDlgdruckausgesellDepartments) control(d.radio)->hide();
    }
    control<gui::RadioButton>("RDBKEINEABTEILUNG")->setChecked(true);
    // Comes last because filling the list relies on mail_, category_ and remembered_.
    REFRESHLST();
}

// Tests the record the table stands on. Outside mail mode every record is listed; for serial
// letters only those whose SPARTE matches category_ and whose name is not blank.
bool DLGDRUCKAUSGESELL::listed() {
    if (!mail_) return true;
    return rt::equalsPrefix(table_.fieldGet("SPARTE").asString(), category_) &&
           !rt::trim(table_.fieldGet("GESELL").asString()).empty();
}

// Reads the current record, so the table must be positioned first. A marked insurer gives "X", two
// blanks and the name; an unmarked one gives four blanks and the name.
std::string DLGDRUCKAUSGESELL::lineOf() {
    return std::string(table_.fieldGet("AUSW").asLogic() ? "X" : "  ") + "  " +
           table_.fieldGet("GESELL").asString();
}

// Adds a box line and a record number together, so line i always belongs to rows_[i]. It only
// appends, so both must be empty beforehand, as PSHALLEGES sees to.
void DLGDRUCKAUSGESELL::REFRESHLST() {
    auto* box = control<gui::ListBox>("LSTGES");
    // Notifications are held back so that the walk through the table is not announced record by
    // record.
    table_.suspendNotification();
    for (table_.goTop(); !table_.eof(); table_.skip(1)) {
        if (!listed()) continue;
        box->addItem(lineOf());
        rows_.push_back(table_.recNo());
    }
    // Returns to the record that was current when the dialog was made; 0 stands for none.
    if (remembered_ != 0) table_.goTo(remembered_);
    table_.resetNotification();
}

// Marks with how equal to 1 and clears the marks with any other value. The marks are stored in the
// table's AUSW field, not in the dialog, and the list is then rebuilt from it.
void DLGDRUCKAUSGESELL::PSHALLEGES(int how) {
    table_.suspendNotification();
    for (table_.goTop(); !table_.eof(); table_.skip(1)) {
        if (mail_ && !rt::equalsPrefix(table_.fieldGet("SPARTE").asString(), category_)) continue;
        table_.fieldPut("AUSW", rt::Value(how == 1));
    }
    table_.commit();
    // Box and record numbers are emptied together, because a leftover in either would shift the
    // lines against their records. REFRESHLST then also brings the table back to the remembered
    // record.
    control<gui::ListBox>("LSTGES")->clear();
    rows_.clear();
    table_.resetNotification();
    REFRESHLST();
}

void DLGDRUCKAUSGESELL::PSHALLE() {
    control<gui::CheckBox>("CHKSTAMMDATEN")->setChecked(false);
    control<gui::CheckBox>("CHKSTAMMSELEKTION")->setChecked(true);
    PSHALLEGES(1);
}

// Takes away the marks but leaves the ticked scope as it is, unlike PSHALLE.
void DLGDRUCKAUSGESELL::PSHALLENICHT() {
    PSHALLEGES(2);
}

void DLGDRUCKAUSGESELL::selectionChosen() {
    control<gui::CheckBox>("CHKSTAMMDATEN")->setChecked(false);
    control<gui::CheckBox>("CHKSTAMMSELEKTION")->setChecked(true);
}

void DLGDRUCKAUSGESELL::PSHAENDERN() {
    auto* box = control<gui::ListBox>("LSTGES");
    const int line = box->currentItem();
    // Without a selected line the index is negative; that is tested before the cast, which would
    // make it a huge positive number.
    if (line >= 0 && static_cast<std::size_t>(line) < rows_.size()) {
        table_.suspendNotification();
        // If the record cannot be reached any more, neither the mark nor the line is changed.
        if (table_.goTo(rows_[static_cast<std::size_t>(line)]) && !table_.eof()) {
            table_.fieldPut("AUSW", rt::Value(!table_.fieldGet("AUSW").asLogic()));
            table_.commit();
            // The line is replaced at the same index, so rows_ stays valid without a rebuild.
            box->deleteItem(line);
            box->insertItem(line, lineOf());
            box->setCurrentItem(line + 1 < box->itemCount() ? line + 1 : -1);
        }
        // The table stays on the toggled record here; PSHRUECKGABE and PSHABBRUCH go back to the
        // remembered one before they tell the owner.
        table_.resetNotification();
    }
    selectionChosen();
}

// Selecting a line only switches the scope to the marked insurers; the mark itself changes in
// LISTBOXCLICK or by the PSHAENDERN button.
void DLGDRUCKAUSGESELL::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGDRUCKAUSGESELL_VO::LISTBOXSELECT(event);
    if (event.name() == "LSTGES") selectionChosen();
}

void DLGDRUCKAUSGESELL::LISTBOXCLICK(const gui::ControlEvent& event) {
    DLGDRUCKAUSGESELL_VO::LISTBOXCLICK(event);
    if (event.name() == "LSTGES") PSHAENDERN();
}

void DLGDRUCKAUSGESELL::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGDRUCKAUSGESELL_VO::BUTTONCLICK(event);
    const std::string name = event.name();
    // Keeps at most one tick per group. Ticking CHKSTAMMALLE clears the two other Stammdaten boxes
    // and leaves the tariff group alone; removing a tick clears nothing else, so a group may end
    // up empty.
    for (const auto& group : kGroups) {
        for (const char* box : group) {
            if (name != box || !control<gui::CheckBox>(box)->isChecked()) continue;
            for (const char* other : group)
                if (other != box) control<gui::CheckBox>(other)->setChecked(false);
        }
    }
}

// Builds six ticks in kGroups order plus the mode, 1 for printing and 2 for the preview. A preview
// of only the current insurer's Stammdaten gives true, five times false, then 2.
void DLGDRUCKAUSGESELL::PSHRUECKGABE(int mode) {
    rt::Array choice;
    for (const auto& group : kGroups)
        for (const char* box : group) choice.emplace_back(control<gui::CheckBox>(box)->isChecked());
    choice.emplace_back(mode);
    // A serial letter to the marked insurers needs at least one mark in the category. Without one,
    // the message appears, the dialog stays open and the owner gets nothing.
    if (mail_ && control<gui::CheckBox>("CHKSTAMMSELEKTION")->isChecked()) {
        bool any = false;
        table_.suspendNotification();
        // The skip still runs once after a hit, so the table stands behind the marked record; only
        // the flag counts, and the position is restored below.
        for (table_.goTop(); !table_.eof() && !any; table_.skip(1))
            any = table_.fieldGet("AUSW").asLogic() &&
                  rt::equalsPrefix(table_.fieldGet("SPARTE").asString(), category_);
        if (remembered_ != 0) table_.goTo(remembered_);
        table_.resetNotification();
        if (!any) {
            gui::infoBox(this, "QUENDOR", "Bitte zuerst mind. eine Gesellschaft auswählen!");
            return;
        }
    }
    // The table is put back before the owner is called, so an owner that reads the current insurer
    // from it finds the one the dialog was opened on.
    if (remembered_ != 0) table_.goTo(remembered_);
    if (choiceOwner_ != nullptr) {
        choiceOwner_->ADRUCKAUSWAHL(rt::Value::array(std::move(choice)));
        // The department follows in a second call, so it is not yet known to the owner while
        // ADRUCKAUSWAHL runs.
        if (departments_) {
            for (const Department& d : kDlgdruckausgesellDepartments) {
                if (control<gui::RadioButton>(d.radio)->isChecked()) {
                    choiceOwner_->CDRUCKAUSWAHLABTEILUNG(d.text);
                    break;
                }
            }
        }
    }
    // The mode is also the dialog's result: 1 or 2 after a choice, against 0 from PSHABBRUCH.
    endDialog(mode);
}

void DLGDRUCKAUSGESELL::PSHDRUCKEN() {
    PSHRUECKGABE(1);
}

void DLGDRUCKAUSGESELL::PSHPREVIEW() {
    PSHRUECKGABE(2);
}

// Marks already set or removed stay, since they were committed to the table at once; cancelling
// only restores the record position.
void DLGDRUCKAUSGESELL::PSHABBRUCH() {
    if (remembered_ != 0) table_.goTo(remembered_);
    // Six false ticks without a mode element, so an owner must not count on a seventh element
    // here.
    if (choiceOwner_ != nullptr)
        choiceOwner_->ADRUCKAUSWAHL(rt::Value::array(rt::Array(6, rt::Value(false))));
    endDialog(0);
}

}  // namespace insurers
