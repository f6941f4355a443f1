// Removes register entries of a page's owner: the marked one, all, or those up to a day.
#include "main/documents/dlgdokloeschen.h"

#include <vector>

#include "framework/changegroups.h"
#include "framework/windowchange.h"
#include "main/documents/register.h"
#include "main/shell/iconclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/radiobuttongroup.h"
#include "platform/os/files.h"
#include "platform/runtime/strings.h"

namespace documents {

namespace {

using gui::ControlKind;

// The names are the keys by which the constructors, the command table and the handlers below find
// their controls, so a renamed row needs the same change there.
constexpr gui::ControlRow kDlgdokloeschenRows[] = {
    {.id = 100,
     .kind = ControlKind::PushButton,
     .name = "PSHLOESCHEN",
     .text = "&Löschen",
     .x = 235,
     .y = 97,
     .width = 53,
     .height = 12},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbrechen",
     .x = 172,
     .y = 97,
     .width = 53,
     .height = 12},
    {.id = 102,
     .kind = ControlKind::RadioButtonGroup,
     .name = "RADIOBUTTONGROUP1",
     .x = 38,
     .y = 4,
     .width = 249,
     .height = 66},
    {.id = 103,
     .kind = ControlKind::RadioButton,
     .name = "RDBAKTUELL",
     .text = "Aktuell markiertes Dokument löschen?",
     .x = 58,
     .y = 14,
     .width = 206,
     .height = 11},
    {.id = 104,
     .kind = ControlKind::RadioButton,
     .name = "RDBALLE",
     .text = "Alle Dokumente löschen?",
     .x = 58,
     .y = 33,
     .width = 200,
     .height = 11},
    {.id = 105,
     .kind = ControlKind::RadioButton,
     .name = "RDBDATUM",
     .text = "Löschen der Dokumente bis einschließlich ...",
     .x = 58,
     .y = 51,
     .width = 163,
     .height = 11},
    {.id = 106,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEDOKDATUM",
     .x = 222,
     .y = 49,
     .width = 53,
     .height = 12,
     .className = "PEDATESLE"},
    {.id = 107,
     .kind = ControlKind::FixedBitmap,
     .name = "PAPIERKORB",
     .x = 9,
     .y = 9,
     .width = 21,
     .height = 19,
     .bitmap = "Papierkorb"},
    {.id = 108,
     .kind = ControlKind::CheckBox,
     .name = "CHKABLAGEN",
     .text = "Löschen einschließlich aller weiteren Ablagen",
     .x = 59,
     .y = 75,
     .width = 228,
     .height = 11},
};

constexpr gui::FormSpec kDlgdokloeschenForm{.name = "DLGDOKLOESCHEN_VO",
                                            .caption = "Löschen ...",
                                            .width = 295,
                                            .height = 119,
                                            .controls = kDlgdokloeschenRows};

}  // namespace

// No command is bound at this level; the two buttons get their handlers in the table of
// DLGDOKLOESCHEN.
TARVIK_COMMAND_TABLE(DLGDOKLOESCHEN_VO, gui::DialogWindow)

const gui::FormSpec& DLGDOKLOESCHEN_VO::form() {
    return kDlgdokloeschenForm;
}

// The controls are built first, because the group and its three buttons are then fetched by name.
// Which button starts checked is settled later, in the derived constructor, from the request.
DLGDOKLOESCHEN_VO::DLGDOKLOESCHEN_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgdokloeschenForm);
    ATARVIK().applyTo(*this);
    auto* group = control<gui::RadioButtonGroup>("RADIOBUTTONGROUP1");
    group->addButton(*control<gui::RadioButton>("RDBAKTUELL"), rt::Value("rdbAktuell"));
    group->addButton(*control<gui::RadioButton>("RDBALLE"), rt::Value("rdbAlle"));
    group->addButton(*control<gui::RadioButton>("RDBDATUM"), rt::Value("rdbDatum"));
}

TARVIK_COMMAND_TABLE(DLGDOKLOESCHEN, DLGDOKLOESCHEN_VO,
                     {"PSHLOESCHEN", &DLGDOKLOESCHEN::PSHLOESCHEN},
                     {"PSHABBRUCH", &DLGDOKLOESCHEN::PSHABBRUCH})

DLGDOKLOESCHEN::DLGDOKLOESCHEN(gui::Window* owner, const DeleteRequest& request,
                               const fw::TableFolders& folders)
    : DLGDOKLOESCHEN_VO(owner), request_(request), folders_(folders) {
    // The keys are trimmed once here and used as they are from then on. removeWhere compares them
    // with a trimmed field, so a key with trailing blanks would match no row, and one of blanks
    // alone would pass the tests for an empty key.
    request_.customer = rt::trim(request_.customer);
    request_.insurer = rt::trim(request_.insurer);
    request_.betreuer = rt::trim(request_.betreuer);
    auto* current = control<gui::RadioButton>("RDBAKTUELL");
    auto* all = control<gui::RadioButton>("RDBALLE");
    auto* upTo = control<gui::RadioButton>("RDBDATUM");
    // A marked row offers just its own removal; without one, the choice is between all entries and
    // those up to a day. PSHLOESCHEN later reads the buttons, not rowSelected, so the states set
    // here decide which branch it can take.
    if (request_.rowSelected) {
        current->setChecked(true);
        all->disable();
        upTo->disable();
    } else {
        current->disable();
        all->setChecked(true);
    }
    // The date starts disabled, since neither starting choice is RDBDATUM; BUTTONCLICK opens it.
    control("SLEDOKDATUM")->disable();
    const std::string& kind = request_.kind;
    // The choice for all entries names the kind of owner. Another kind keeps the neutral text of
    // the form.
    if (kind == "Adress")
        all->setText("Alle Dokumente zum Kunden löschen?");
    else if (kind == "Gesell")
        all->setText("Alle Dokumente zur Gesellschaft löschen?");
    else if (kind == "Vermitt")
        all->setText("Alle Dokumente zum Betreuer löschen?");
}

// The date field follows the last click reported: RDBDATUM enables it, an event with another name
// disables it again.
void DLGDOKLOESCHEN::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGDOKLOESCHEN_VO::BUTTONCLICK(event);
    control("SLEDOKDATUM")->setEnabled(event.name() == "RDBDATUM");
}

// Gives the register field that holds the owner's key. Null for an unknown kind is a signal:
// removeWhere then removes nothing, and PSHLOESCHEN has no field to blank. ownerOrder and ownerKey
// have no such case and treat an unknown kind like "Vermitt", so a bulk removal has to test this
// null first.
const char* DLGDOKLOESCHEN::ownerField() const {
    return request_.kind == "Adress"    ? "ADRESSNR"
           : request_.kind == "Gesell"  ? "GESELL"
           : request_.kind == "Vermitt" ? "VERMITTNR"
                                        : nullptr;
}

// The order must be the one sorted by the field that ownerField names: removeWhere stops at the
// first row of another owner and would miss rows if the owner's entries did not stand together.
int DLGDOKLOESCHEN::ownerOrder() const {
    return request_.kind == "Adress" ? 1 : request_.kind == "Gesell" ? 3 : 4;
}

std::string DLGDOKLOESCHEN::ownerKey() const {
    return request_.kind == "Adress"   ? request_.customer
           : request_.kind == "Gesell" ? request_.insurer
                                       : request_.betreuer;
}

// A customer who is not found gives no name, which makes confirm refuse the removal. A Betreuer
// who is not found still gives one, the key followed by blanks, so those entries can be removed
// all the same.
std::optional<std::string> DLGDOKLOESCHEN::ownerName() const {
    if (request_.kind == "Adress") {
        dbf::DbServer addresses;
        if (!seekCustomer(addresses, folders_, request_.customer)) return std::nullopt;
        return request_.customer + " " + addresses.fieldTrimmed("ANREDE") + " " +
               addresses.fieldTrimmed("VNAME") + " " + addresses.fieldTrimmed("NNAME");
    }
    if (request_.kind == "Gesell") return request_.insurer;
    std::string names = " ";
    dbf::DbServer brokers;
    if (seekBetreuer(brokers, folders_, request_.betreuer))
        names = brokers.fieldTrimmed("VNAME") + " " + brokers.fieldTrimmed("NNAME");
    return request_.betreuer + " " + names;
}

// Puts the question and returns true on a plain Yes. An empty scope means all entries. For
// "Adress" without the other filings it reads "Möchten Sie wirklich alle Dokumente zum Kunden",
// then on the next line "200001 Herr Hans Müller löschen?".
bool DLGDOKLOESCHEN::confirm(const std::string& scope, bool everywhere) {
    const std::optional<std::string> name = ownerName();
    if (!name) return false;
    const std::string whose = request_.kind == "Adress"   ? "des Kunden"
                              : request_.kind == "Gesell" ? "zur Gesellschaft"
                                                          : "zum Betreuer";
    std::string text;
    if (scope.empty()) {
        // All documents: "des Kunden" only with the other filings, "zum Kunden" without.
        const std::string owner = request_.kind == "Adress" && !everywhere ? "zum Kunden" : whose;
        text = "Möchten Sie wirklich alle Dokumente " + owner + "\r\n" + *name +
               (everywhere ? "\r\neinschließlich weiterer Ablagen löschen?" : " löschen?");
    } else {
        // A scope, such as the day chosen, gets a line of its own below the owner's name.
        text = "Möchten Sie wirklich die Dokumente " + whose + "\r\n" + *name + "\r\n" + scope +
               (everywhere ? "\r\neinschließlich weiterer Ablagen löschen?" : " löschen?");
    }
    // No is the default button, so a hasty Enter removes nothing.
    gui::MessageBoxRequest box{.kind = gui::BoxKind::Question,
                               .title = "Löschen",
                               .text = text,
                               .buttons = gui::BoxButtons::YesNo,
                               .defaultButton = gui::BoxAnswer::No};
    return gui::modalDriver().messageBox(this, box) == gui::BoxAnswer::Yes;
}

// Removes the owner's rows that take accepts and returns their number, or 0 when a check, the
// opening or the change fails. It works in two passes, collecting and then writing. take is called
// with the table on the row to judge and must leave it there, because the walk goes on from that
// place.
int DLGDOKLOESCHEN::removeWhere(const std::function<bool(dbf::DbServer&)>& take) {
    const char* field = ownerField();
    const std::string key = ownerKey();
    if (field == nullptr || key.empty()) return 0;
    const bool everywhere = control<gui::CheckBox>("CHKABLAGEN")->isChecked();
    // The rows go as one change: all of them or, after a kill or a row that cannot be written,
    // none.
    fw::WindowChange change(this, fw::documentChanges(folders_.programFolder()),
                            "Die Dokumente wurden nicht aus dem Register entfernt.");
    // From here on a return before change.commit leaves the change uncommitted. The table is
    // declared after the change, so it is also destroyed before it.
    if (!change.ready()) return 0;
    dbf::DbServer table;
    if (!openDocumentRegister(table, folders_)) return 0;
    table.setOrder(ownerOrder());
    // The rows are collected first: blanking the owner key moves a row in this order.
    std::vector<std::uint32_t> rows;
    // Whatever row the seek stops on, the end of the table or a row of another owner ends the loop
    // before take is asked. With key "12" and rows "12", "12", "123" two rows are looked at; "123"
    // shares the beginning but is not equal. A row that take declines does not end the walk.
    for (table.seek(rt::Value(key));
         !table.eof() && rt::trim(table.fieldGet(field).asString()) == key; table.skip())
        if (take(table)) rows.push_back(table.recNo());
    // The second pass goes by record number, which stays the same when blanking the key moves the
    // row within the order.
    for (std::uint32_t recno : rows) {
        table.goTo(recno);
        if (everywhere)
            table.deleteRecord();
        else
            table.fieldPut(field, rt::Value(""));
    }
    // The table's writes go first and the change is closed after them. If the change fails the
    // answer is 0, not the number collected, as no row has gone.
    table.commit();
    if (!change.commit()) return 0;
    return static_cast<int>(rows.size());
}

// Carries out the choice made. The marked entry goes without a question, the two bulk choices
// after confirm. Apart from a missing date, the dialog ends with 1 even if the clerk said No or
// nothing matched, so a caller learns from removed() whether rows went.
void DLGDOKLOESCHEN::PSHLOESCHEN() {
    const bool everywhere = control<gui::CheckBox>("CHKABLAGEN")->isChecked();
    // Reset first, so that a press that ends early at the date check does not report an older
    // count.
    removed_ = 0;
    if (control<gui::RadioButton>("RDBAKTUELL")->isChecked()) {
        dbf::DbServer table;
        // Number 0 stands for no row and is not looked up.
        if (request_.number != 0 && openDocumentRegister(table, folders_)) {
            table.setOrder(kDocumentNumberOrder);
            if (table.seek(rt::Value(request_.number))) {
                // Deleting the row needs no owner field and works for any kind. Blanking does need
                // one: for an unknown kind the row stays as it is and removed_ stays 0.
                if (everywhere) {
                    table.deleteRecord();
                    removed_ = 1;
                } else if (const char* field = ownerField()) {
                    table.fieldPut(field, rt::Value(""));
                    removed_ = 1;
                }
                table.commit();
            }
        }
    } else if (control<gui::RadioButton>("RDBALLE")->isChecked()) {
        // The empty key is tested before the question, so the clerk is not asked about a removal
        // that removeWhere would refuse.
        if (!ownerKey().empty() && confirm({}, everywhere))
            removed_ = removeWhere([](dbf::DbServer&) { return true; });
    } else if (control<gui::RadioButton>("RDBDATUM")->isChecked()) {
        const rt::Date upTo = rt::ctod(control("SLEDOKDATUM")->text());
        // The dialog stays open here, so the date can be corrected and the button pressed again.
        if (upTo.isEmpty()) {
            gui::infoBox(this, "Löschen", "Bitte geben Sie ein gültiges Datum ein.");
            return;
        }
        // The question shows the date as it was understood, converted back from the parsed value,
        // not the text as typed.
        if (!ownerKey().empty() && confirm("bis einschließlich " + rt::dtoc(upTo), everywhere))
            removed_ = removeWhere([upTo](dbf::DbServer& t) {
                // The comparison includes the chosen day: up to 31 December takes an entry of 31
                // December and leaves one of 1 January.
                const rt::Date day = t.fieldGet("DATUM").asDate();
                return !day.isEmpty() && !(upTo < day);
            });
    }
    endDialog(1);
}

void DLGDOKLOESCHEN::PSHABBRUCH() {
    endDialog(0);
}

}  // namespace documents
