// The two dialogs that give a registered document or a text template a new title.
#include "main/documents/dlgdokrename.h"

#include "framework/changedelsewhere.h"

#include <array>

#include "main/shell/iconclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/control.h"
#include "platform/gui/fieldput.h"
#include "platform/runtime/strings.h"

namespace documents {

namespace {

using gui::ControlKind;

// The one geometry of both dialogs, with the texts of each.
struct RenameTexts {
    // The two group members are captions on the screen; the two edit members are control names, by
    // which the field ties and TitleRename find the edits.
    const char* oldGroup;
    const char* newGroup;
    const char* oldEdit;
    const char* newEdit;
};

// Builds the rows at compile time from one set of texts. The two forms differ in the captions and
// in the names of their edits, so a position changed here moves in both dialogs.
constexpr std::array<gui::ControlRow, 6> renameRows(const RenameTexts& t) {
    return {{
        {.id = 100,
         .kind = ControlKind::SingleLineEdit,
         .name = t.newEdit,
         .x = 7,
         .y = 59,
         .width = 248,
         .height = 12,
         .className = "SLESELECTION0"},
        {.id = 101,
         .kind = ControlKind::GroupBox,
         .name = "GRPNEU",
         .text = t.newGroup,
         .x = 4,
         .y = 46,
         .width = 254,
         .height = 33},
        {.id = 102,
         .kind = ControlKind::GroupBox,
         .name = "GRPALT",
         .text = t.oldGroup,
         .x = 4,
         .y = 7,
         .width = 254,
         .height = 33},
        {.id = 103,
         .kind = ControlKind::SingleLineEdit,
         .name = t.oldEdit,
         .x = 6,
         .y = 19,
         .width = 248,
         .height = 12,
         .className = "SLESELECTION0"},
        {.id = 104,
         .kind = ControlKind::PushButton,
         .name = "PSHABBRUCH",
         .text = "&Abbrechen",
         .x = 144,
         .y = 87,
         .width = 53,
         .height = 12},
        {.id = 105,
         .kind = ControlKind::PushButton,
         .name = "PSHOK",
         .text = "Über&nehmen",
         .x = 204,
         .y = 87,
         .width = 53,
         .height = 12},
    }};
}

// The values go by position: old caption, new caption, old edit, new edit. All four are plain
// strings, so two of them swapped would still compile.
constexpr RenameTexts kDocument{"Titel des aktuell gewählten Dokuments",
                                "Neuer Titel des aktuell gewählten Dokuments", "SLEDOKTITELALT",
                                "SLEDOKTITELNEU"};
constexpr RenameTexts kTemplate{"Titel der aktuell gewählten Textvorlage",
                                "Neuer Titel der aktuell gewählten Textvorlage",
                                "SLEVORLAGETITELALT", "SLEVORLAGETITELNEU"};

// The rows are named constants and not temporaries, since the form specs below refer to them for
// as long as the program runs.
constexpr auto kDocumentRows = renameRows(kDocument);
constexpr auto kTemplateRows = renameRows(kTemplate);

// The new title, held to the register's title while typed.
constexpr gui::FieldTie kDocumentTies[] = {{"SLEDOKTITELNEU", "DokVW.dbf", "DOKTITEL"}};
// TitleRename takes its title field from this tie; no other place tells it which field to write.
constexpr gui::FieldTie kTemplateTies[] = {{"SLEVORLAGETITELNEU", "TextVor.dbf", "TXTVLTITEL"}};

constexpr gui::FormSpec kDocumentForm{.name = "DLGDOKRENAME_VO",
                                      .caption = "Umbennen ...",
                                      .width = 262,
                                      .height = 105,
                                      .controls = kDocumentRows,
                                      .fields = kDocumentTies};
constexpr gui::FormSpec kTemplateForm{.name = "DLGVORLAGERENAME_VO",
                                      .caption = "Umbennen Textvorlage ...",
                                      .width = 262,
                                      .height = 105,
                                      .controls = kTemplateRows,
                                      .fields = kTemplateTies};

// Shared by both _VO constructors. All controls must exist when it returns, because the rename_
// member of the derived dialogs is set up next and fetches its edits by name.
void buildRenameForm(gui::DialogWindow& dialog, const gui::FormSpec& form) {
    gui::buildForm(dialog, form);
    ATARVIK().applyTo(dialog);
}

}  // namespace

// Prepares the lent table and leaves it standing on the entry, where take later writes. The dialog
// and the table are kept by reference and must outlive this object. If the form has no tie for
// this table or the number is missing, found_ stays false, the old edit stays empty and enabled,
// and take writes nothing.
TitleRename::TitleRename(gui::DialogWindow& dialog, dbf::DbServer& table, int numberOrder,
                         const char* oldEdit, const char* newEdit, std::uint32_t number)
    : dialog_(dialog), table_(table), newEdit_(newEdit) {
    gui::tieToFields(dialog_, table_);
    if (const gui::FieldTie* tie = gui::tieOf(dialog_, newEdit_, table_)) titleField_ = tie->field;
    // The order must be set before the seek, which looks for the number in the current order's
    // key.
    table_.setOrder(numberOrder);
    table_.goTop();
    // Without a title field the seek is skipped and found_ is false, so fieldGet below is not
    // reached with a null name.
    found_ = titleField_ != nullptr && table_.seek(rt::Value(number));
    if (found_) {
        dialog_.control(oldEdit)->setText(rt::alltrim(table_.fieldGet(titleField_).asString()));
        dialog_.control(oldEdit)->disable();
    }
}

// Writes to the row on which the constructor left the table, without seeking again, so nothing may
// move the lent table while the dialog is open. The dialog ends with 1 also when no entry was
// found.
void TitleRename::take() {
    if (found_ && !table_.eof()) {
        const std::string title = rt::alltrim(dialog_.control(newEdit_)->text());
        // A title that is refused leaves the dialog open, so the clerk can change it and press the
        // button again.
        if (!gui::putTiedText(dialog_, table_, newEdit_, title)) return;
        // Another workstation renamed the entry meanwhile: its title stays, and the clerk is told.
        const fw::FieldLabel labels[] = {{titleField_, "Neuer Titel"}};
        // Conflicts are looked at after a commit that went through; the label gives the field a
        // name the clerk can read.
        if (table_.commit())
            fw::reportWriteConflicts(&dialog_, table_, "Umbenennen", "Der Titel", labels);
    }
    dialog_.endDialog(1);
}

TARVIK_COMMAND_TABLE(DLGDOKRENAME_VO, gui::DialogWindow)

const gui::FormSpec& DLGDOKRENAME_VO::form() {
    return kDocumentForm;
}

// Runs before DLGDOKRENAME sets up its rename_.
DLGDOKRENAME_VO::DLGDOKRENAME_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    buildRenameForm(*this, kDocumentForm);
}

TARVIK_COMMAND_TABLE(DLGVORLAGERENAME_VO, gui::DialogWindow)

const gui::FormSpec& DLGVORLAGERENAME_VO::form() {
    return kTemplateForm;
}

DLGVORLAGERENAME_VO::DLGVORLAGERENAME_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    buildRenameForm(*this, kTemplateForm);
}

TARVIK_COMMAND_TABLE(DLGDOKRENAME, DLGDOKRENAME_VO, {"PSHOK", &DLGDOKRENAME::PSHOK},
                     {"PSHABBRUCH", &DLGDOKRENAME::PSHABBRUCH})

DLGDOKRENAME::DLGDOKRENAME(gui::Window* owner, dbf::DbServer& register_, std::uint32_t number)
    : DLGDOKRENAME_VO(owner),
      rename_(*this, register_, 7, kDocument.oldEdit, kDocument.newEdit, number) {}

// take ends the dialog itself, or keeps it open for a refused title, so nothing may be added here
// that counts on the dialog being closed.
void DLGDOKRENAME::PSHOK() {
    rename_.take();
}

// Ends with 0 and writes nothing. The lent table keeps the number order and the row to which the
// constructor moved it.
void DLGDOKRENAME::PSHABBRUCH() {
    endDialog(0);
}

// The template dialog mirrors the document dialog with its own table, order and edits. A change to
// the flow belongs in TitleRename, so that both follow it.
TARVIK_COMMAND_TABLE(DLGVORLAGERENAME, DLGVORLAGERENAME_VO, {"PSHOK", &DLGVORLAGERENAME::PSHOK},
                     {"PSHABBRUCH", &DLGVORLAGERENAME::PSHABBRUCH})

DLGVORLAGERENAME::DLGVORLAGERENAME(gui::Window* owner, dbf::DbServer& templates,
                                   std::uint32_t number)
    : DLGVORLAGERENAME_VO(owner),
      rename_(*this, templates, 4, kTemplate.oldEdit, kTemplate.newEdit, number) {}

void DLGVORLAGERENAME::PSHOK() {
    rename_.take();
}

void DLGVORLAGERENAME::PSHABBRUCH() {
    endDialog(0);
}

}  // namespace documents
