// The family page's children panel: one column per child, profession codes derived from status.
#include "main/customers/subkinder.h"

#include <string>

#include "main/customers/pagerules.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

using gui::ControlKind;
// Class name shared by the edit fields of the five columns, so that they are all created as the
// same kind of field.
constexpr const char* kSubkinderEdit = "SLESELECTION0";
// Distance from one child's column to the next. It must stay larger than kWidth or neighbouring
// columns overlap; 49 against 46 leaves a gap of 3.
constexpr int kColumn = 49;
// Width of a column. The contract value shares its line with the check box, so it starts 12
// further right and is 12 narrower: 14 + 34 ends at 48, the same edge as 2 + 46.
constexpr int kWidth = 46;

// One child's thirteen controls; rows line up with the family page's row labels.
#define TARVIK_CHILD(n)                                                                          \
    {.id = 100 + 13 * ((n)-1),                                                                   \
     .kind = ControlKind::GroupBox,                                                              \
     .name = "RDG" #n,                                                                           \
     .x = 2 + kColumn * ((n)-1),                                                                 \
     .y = 0,                                                                                     \
     .width = kWidth,                                                                            \
     .height = 26},                                                                              \
        {.id = 101 + 13 * ((n)-1),                                                               \
         .kind = ControlKind::RadioButton,                                                       \
         .name = "RDBGESCHL" #n "W",                                                             \
         .text = "weibl.",                                                                       \
         .x = 5 + kColumn * ((n)-1),                                                             \
         .y = 5,                                                                                 \
         .width = 40,                                                                            \
         .height = 9,                                                                            \
         .style = gui::style::Group},                                                            \
        {.id = 102 + 13 * ((n)-1),                                                               \
         .kind = ControlKind::RadioButton,                                                       \
         .name = "RDBGESCHL" #n "M",                                                             \
         .text = "männl.",                                                                       \
         .x = 5 + kColumn * ((n)-1),                                                             \
         .y = 15,                                                                                \
         .width = 40,                                                                            \
         .height = 9},                                                                           \
        {.id = 103 + 13 * ((n)-1),                                                               \
         .kind = ControlKind::SingleLineEdit,                                                    \
         .name = "KIND" #n,                                                                      \
         .x = 2 + kColumn * ((n)-1),                                                             \
         .y = 28,                                                                                \
         .width = kWidth,                                                                        \
         .height = 12,                                                                           \
         .className = kSubkinderEdit},                                                           \
        {.id = 104 + 13 * ((n)-1),                                                               \
         .kind = ControlKind::SingleLineEdit,                                                    \
         .name = "KIND" #n "NNAME",                                                              \
         .x = 2 + kColumn * ((n)-1),                                                             \
         .y = 42,                                                                                \
         .width = kWidth,                                                                        \
         .height = 12,                                                                           \
         .className = kSubkinderEdit},                                                           \
        {.id = 105 + 13 * ((n)-1),                                                               \
         .kind = ControlKind::SingleLineEdit,                                                    \
         .name = "KIND" #n "GEB",                                                                \
         .x = 2 + kColumn * ((n)-1),                                                             \
         .y = 56,                                                                                \
         .width = kWidth,                                                                        \
         .height = 12,                                                                           \
         .className = kSubkinderEdit},                                                           \
        {.id = 106 + 13 * ((n)-1),                                                               \
         .kind = ControlKind::ComboBox,                                                          \
         .name = "KI" #n "_BSTAT1",                                                              \
         .x = 2 + kColumn * ((n)-1),                                                             \
         .y = 70,                                                                                \
         .width = kWidth,                                                                        \
         .height = 12},                                                                          \
        {.id = 107 + 13 * ((n)-1),                                                               \
         .kind = ControlKind::ComboBox,                                                          \
         .name = "KI" #n "_BSTAT2",                                                              \
         .x = 2 + kColumn * ((n)-1),                                                             \
         .y = 84,                                                                                \
         .width = kWidth,                                                                        \
         .height = 12},                                                                          \
        {.id = 108 + 13 * ((n)-1),                                                               \
         .kind = ControlKind::SingleLineEdit,                                                    \
         .name = "K" #n "VEREIN",                                                                \
         .x = 2 + kColumn * ((n)-1),                                                             \
         .y = 112,                                                                               \
         .width = kWidth,                                                                        \
         .height = 12,                                                                           \
         .className = kSubkinderEdit},                                                           \
        {.id = 109 + 13 * ((n)-1),                                                               \
         .kind = ControlKind::SingleLineEdit,                                                    \
         .name = "K" #n "VERBAND",                                                               \
         .x = 2 + kColumn * ((n)-1),                                                             \
         .y = 126,                                                                               \
         .width = kWidth,                                                                        \
         .height = 12,                                                                           \
         .className = kSubkinderEdit},                                                           \
        {.id = 110 + 13 * ((n)-1),                                                               \
         .kind = ControlKind::SingleLineEdit,                                                    \
         .name = "K" #n "HOBBY",                                                                 \
         .x = 2 + kColumn * ((n)-1),                                                             \
         .y = 140,                                                                               \
         .width = kWidth,                                                                        \
         .height = 12,                                                                           \
         .className = kSubkinderEdit},                                                           \
        {.id = 111 + 13 * ((n)-1),                                                               \
         .kind = ControlKind::CheckBox,                                                          \
         .name = "K" #n "FAV",                                                                   \
         .x = 2 + kColumn * ((n)-1),                                                             \
         .y = 156,                                                                               \
         .width = 10,                                                                            \
         .height = 10},                                                                          \
    {                                                                                            \
        .id = 112 + 13 * ((n)-1), .kind = ControlKind::SingleLineEdit, .name = "K" #n "FAVWERT", \
        .x = 14 + kColumn * ((n)-1), .y = 155, .width = kWidth - 12, .height = 12,               \
        .className = kSubkinderEdit                                                              \
    }

// The macro argument has to be a plain digit, because it is also pasted as text into the control
// names: TARVIK_CHILD(3) gives "KIND3" and "K3HOBBY". Child 1 takes the ids 100 to 112, child 2
// 113 to 125 and child 5 152 to 164, without gaps. A control added to the macro therefore means
// changing the factor 13 in every id, or the ids of neighbouring children collide.
constexpr gui::ControlRow kSubkinderRows[] = {TARVIK_CHILD(1), TARVIK_CHILD(2), TARVIK_CHILD(3),
                                              TARVIK_CHILD(4), TARVIK_CHILD(5)};
#undef TARVIK_CHILD

// The fifth column starts at 2 + 4 * 49 = 198 and ends at 244, inside the width of 248; a sixth
// child would need a wider form. The lowest field ends at 155 + 12 = 167 of 170.
constexpr gui::FormSpec kSubkinderForm{.name = "SubKinder_vo",
                                       .width = 248,
                                       .height = 170,
                                       .font = {"MS Sans Serif", 8},
                                       .controls = kSubkinderRows};

// The child's number as text, used to put together the names of controls and fields. Numbers run
// from 1 to 5, not from 0.
std::string n(int child) {
    return std::to_string(child);
}
// Names both the combo box and the record field of status 1, for example "KI2_BSTAT1" for child 2.
// Code here relies on the two being the same, so renaming one alone breaks reading and writing.
std::string status1(int c) {
    return "KI" + n(c) + "_BSTAT1";
}
// As with status 1, one name serves for the box and for the field.
std::string status2(int c) {
    return "KI" + n(c) + "_BSTAT2";
}

// The child (1 .. 5) a control of the panel belongs to, by the digit in its name; 0 for none.
int childOf(const std::string& name, std::string_view prefix) {
    // rfind with position 0 can match just at the start, so this is a "begins with" test. The size
    // check makes sure that a character follows the prefix before it is read; a name equal to the
    // prefix gives 0.
    if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size()) return 0;
    const char d = name[prefix.size()];
    // "RDBGESCHL3W" with the prefix "RDBGESCHL" gives 3, while "KIND1" with the prefix "KI" gives
    // 0 because an N follows. What comes after the digit is not looked at: "KIND2GEB" with the
    // prefix "KIND" also gives 2. A caller that means one particular control or field has to
    // compare the full name as well.
    return d >= '1' && d <= '5' ? d - '0' : 0;
}

}  // namespace

TARVIK_COMMAND_TABLE(SUBKINDER_VO, fw::SUBWINDOW)

const gui::FormSpec& SUBKINDER_VO::form() {
    return kSubkinderForm;
}

// Sets up the layout and, if a server is given, attaches it. Filling the lists and showing the
// gender is left to the derived class.
SUBKINDER_VO::SUBKINDER_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : fw::SUBWINDOW(owner, id) {
    // The controls must exist before the buttons are paired and before the server is attached.
    gui::buildForm(*this, kSubkinderForm);
    // Each child's two buttons form a pair of their own, so that a choice for one child leaves the
    // other four alone.
    for (int c = 1; c <= 5; ++c)
        control<gui::RadioButton>("RDBGESCHL" + n(c) + "W")
            ->groupWith(*control<gui::RadioButton>("RDBGESCHL" + n(c) + "M"));
    // A null server is allowed: the panel then starts unattached, and the methods below that read
    // the record test for it.
    if (server != nullptr) use(server);
}

TARVIK_COMMAND_TABLE(SUBKINDER, SUBKINDER_VO)

SUBKINDER::SUBKINDER(gui::Window* owner, int id, dbf::DbServer* server)
    : SUBKINDER_VO(owner, id, server), codes_(childProfessionCodes()) {
    // The choices for status 1 are the same for the five children and do not depend on the record,
    // so they are filled once here. The choices for status 2 depend on status 1 and are refilled
    // by fillStatus2.
    for (int c = 1; c <= 5; ++c) {
        auto* list = control<gui::ComboBox>(status1(c));
        for (const std::string& entry : childStatusA()) list->addItem(entry);
    }
    // The base constructor has already attached the server, but while it runs, virtual calls do
    // not reach this class's NOTIFY. The first record therefore has to be shown explicitly, and at
    // this point codes_, which fillStatus2 needs, is ready.
    showRecord();
}

// Brings the parts that hang on more than one plain field into line with the current record: the
// status boxes and the gender buttons. It only reads the record and writes nothing back. Without a
// server the gender buttons are cleared and the status 2 lists are built for an empty status 1.
void SUBKINDER::showRecord() {
    dbf::DbServer* db = server();
    for (int c = 1; c <= 5; ++c) {
        const std::string s1 = db != nullptr ? db->fieldTrimmed(status1(c)) : "";
        if (!s1.empty()) control(status1(c))->setText(s1);
        // Runs for each child on each record, because the status 1 of the new record may call for
        // other choices than that of the record before.
        fillStatus2(c);
        auto* w = control<gui::RadioButton>("RDBGESCHL" + n(c) + "W");
        auto* m = control<gui::RadioButton>("RDBGESCHL" + n(c) + "M");
        // Both buttons are released first. A record with a blank gender then shows neither
        // pressed, instead of keeping the choice of the previous record.
        w->setChecked(false);
        m->setChecked(false);
        const std::string gender = db != nullptr ? db->fieldText("KIND" + n(c) + "GESCH") : "";
        // Looks at the first character alone, so a value padded with blanks to the length of the
        // field still counts. The letters are the lower-case ones that chosenGender returns.
        if (gender.rfind('m', 0) == 0)
            m->setChecked(true);
        else if (gender.rfind('w', 0) == 0)
            w->setChecked(true);
    }
}

// Takes status 1 from the record, not from its box, so a new choice must be written to the field
// before this is called. LISTBOXSELECT keeps to that order.
void SUBKINDER::fillStatus2(int child) {
    auto* list = control<gui::ComboBox>(status2(child));
    dbf::DbServer* db = server();
    const std::string s1 = db != nullptr ? db->fieldText(status1(child)) : "";
    // Without emptying the list first, the entries for the former status 1 would stay and the new
    // ones be added below them.
    list->clear();
    for (const std::string& entry : statusBEntries(s1, codes_)) list->addItem(entry);
    // Comes after the refill, so that the box shows the record's status 2 once its new entries are
    // in place. Without a server no text is set.
    if (db != nullptr) list->setText(db->fieldTrimmed(status2(child)));
}

// Reads the buttons and not the record. The two can differ while a child has no first name, and
// nameWritten depends on that difference.
std::string SUBKINDER::chosenGender(int child) {
    if (control<gui::RadioButton>("RDBGESCHL" + n(child) + "M")->isChecked()) return "m";
    if (control<gui::RadioButton>("RDBGESCHL" + n(child) + "W")->isChecked()) return "w";
    return {};
}

// Stores the gender directly, since the buttons are not bound to a field. The base handler runs
// first, and the buttons are read after it.
void SUBKINDER::BUTTONCLICK(const gui::ControlEvent& event) {
    SUBKINDER_VO::BUTTONCLICK(event);
    const std::string name = event.name();
    // Clicks on other controls, such as the check box "K1FAV", give 0 here and end with the base's
    // handling.
    const int c = childOf(name, "RDBGESCHL");
    if (c == 0 || server() == nullptr) return;
    std::string gender = chosenGender(c);
    // A child without a first name gets a blank gender in the record, while the button stays
    // pressed. If "männl." is clicked for child 2 with KIND2 empty, KIND2GESCH becomes a single
    // blank; once a name is written to KIND2, nameWritten replaces the blank with "m".
    if (server()->fieldTrimmed("KIND" + n(c)).empty()) gender = " ";
    server()->fieldPut("KIND" + n(c) + "GESCH", rt::Value(gender));
}

// A gender chosen while the child had no first name was stored blank; the name's arrival in
// the record stores the choice the buttons still show, so that it is not lost with the record.
void SUBKINDER::nameWritten(int child) {
    // Needs an attached server and does not test for it; NOTIFY makes that check before calling.
    dbf::DbServer& db = *server();
    const std::string genderField = "KIND" + n(child) + "GESCH";
    // Leaves the record alone in two cases: the name was cleared rather than entered, or a gender
    // is already stored. Correcting a first name therefore never overwrites a stored gender.
    if (db.fieldTrimmed("KIND" + n(child)).empty() || !db.fieldTrimmed(genderField).empty()) return;
    const std::string gender = chosenGender(child);
    // With neither button pressed there is nothing to store, and the field stays blank. Otherwise
    // the buttons belong to this record, because showRecord resets them when NOTIFY reports a
    // record change.
    if (!gender.empty()) db.fieldPut(genderField, rt::Value(gender));
}

// Writes the choice, then the code derived from it, and refills the dependent list last. Each step
// builds on the one before, so the order matters.
void SUBKINDER::LISTBOXSELECT(const gui::ControlEvent& event) {
    SUBKINDER_VO::LISTBOXSELECT(event);
    const std::string name = event.name();
    // The prefix "KI" must be followed directly by the digit, which holds for "KI1_BSTAT1" but not
    // for a name such as "KIND1".
    const int c = childOf(name, "KI");
    if (c == 0 || server() == nullptr) return;
    const bool first = name == status1(c);
    // The digit alone does not prove that the control is a status box, so the full name is
    // compared with both names of that child.
    if (!first && name != status2(c)) return;
    dbf::DbServer& db = *server();
    // If the text is not put into the field, the method stops here, so that no profession code is
    // stored for a status the record did not take.
    if (!gui::putControlText(*control(name), db, name, rt::alltrim(control(name)->text()))) return;
    // The code depends on the pair of texts, so both boxes are read whichever of them was changed.
    // codes_ is the same table that supplies the status 2 entries.
    const std::string code =
        GETBERUFNR(control(status1(c))->text(), control(status2(c))->text(), codes_);
    // For child 2 the code goes to KI2_BNR. The form has no control of that name, so this line is
    // where the panel sets it.
    db.fieldPut("KI" + n(c) + "_BNR", rt::Value(code));
    // Needed just after a change of status 1; a new status 2 does not alter its own list of
    // choices. It has to follow the write above, because fillStatus2 reads status 1 back from the
    // record.
    if (first) fillStatus2(c);
}

// Adds two reactions to the base's handling: a move to another record shows the panel afresh, and
// a written first name may complete a gender that was held back. The base's answer is returned
// unchanged.
bool SUBKINDER::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = SUBKINDER_VO::NOTIFY(code, description);
    using N = dbf::Notification;
    // A jump to the top or bottom and an appended record also put another record in front, so they
    // are handled like a plain record change. Leaving one out would let the buttons show the
    // gender of the record before.
    if (code == N::RecordChange || code == N::GoBottom || code == N::GoTop || code == N::Append)
        showRecord();
    // The description is read as a field name only if it is a symbol. The server test is required
    // here because nameWritten uses the server without checking it.
    if (code == N::FieldChange && description.isSymbol() && server() != nullptr) {
        const std::string& field = description.asSymbol().name();
        const int c = childOf(field, "KIND");
        // KIND1NNAME, KIND1GEB and KIND1GESCH also give child 1, so the full name must match for
        // the first name alone to count. This also keeps the gender that nameWritten stores from
        // setting off nameWritten again.
        if (c != 0 && field == "KIND" + n(c)) nameWritten(c);
    }
    return answer;
}

// Locks the panel's controls without touching their contents or the record.
void SUBKINDER::FIRMA() {
    for (gui::Control* c : controls()) c->disable();
}

// Undoes FIRMA by enabling every control of the panel. It does not remember earlier states, so a
// control disabled singly for another reason would be enabled too.
void SUBKINDER::FAMILIE() {
    for (gui::Control* c : controls()) c->enable();
}

}  // namespace customers
