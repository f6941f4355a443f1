// The protocols' small dialogs: state selection, text-block editor, archive signature and notice.
#include "main/protocols/protocoldialogs.h"

#include <optional>

#include "framework/aatarvik.h"
#include "main/protocols/protocolrules.h"
#include "main/reports/choiceforms.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/strings.h"

namespace protocols {

namespace {

using namespace reports::choiceform;
using gui::ControlKind;

// Holds the layouts and the behaviour of four small dialogs, and the yes/no question confirm. Each
// constructor builds its form from a constant table, applies fw::AATARVIK and then fills controls
// by name; the command tables tie the buttons to methods by the same names. The state selection
// and the text editor work directly on a server lent by the caller, on its current record, so that
// server must outlive the dialog. The other two touch no table and answer through the dialog
// result, the broker choice also through chosen_.
constexpr gui::ControlRow bitmapRow(int id, const char* bitmap, int y) {
    return {.id = id,
            .kind = ControlKind::FixedBitmap,
            .x = 24,
            .y = y,
            .width = 10,
            .height = 10,
            .bitmap = bitmap};
}

// Thirteen rows of box, picture and label, 14 dialog units apart.
constexpr gui::ControlRow kSelectionRows[] = {
    group(100, "GRPAUSWAHL", "Auswahl", 6, 4, 150, 212),
    check(105, "CHKVTYP1", "", 12, 16, 10),
    fixed(106, "TXTVTYP1", "nicht versichert", 38, 16, 114, 10),
    check(108, "CHKVTYP2", "", 12, 30, 10),
    bitmapRow(131, "BSPARTEEIGEN", 30),
    fixed(107, "TXTVTYP2", "Eigen", 38, 30, 114, 10),
    check(109, "CHKVTYP3", "", 12, 44, 10),
    bitmapRow(132, "BSPARTEFREMD", 44),
    fixed(120, "TXTVTYP3", "Fremd", 38, 44, 114, 10),
    check(110, "CHKVTYP4", "", 12, 58, 10),
    bitmapRow(133, "BSPARTEFRAGE", 58),
    fixed(121, "TXTVTYP4", "nicht bekannt", 38, 58, 114, 10),
    check(111, "CHKVTYP5", "", 12, 72, 10),
    bitmapRow(134, "BSPARTEANTRAG", 72),
    fixed(122, "TXTVTYP5", "Antrag", 38, 72, 114, 10),
    check(112, "CHKVTYP6", "", 12, 86, 10),
    bitmapRow(135, "BSPARTEDECK", 86),
    fixed(123, "TXTVTYP6", "Deckungsauftrag", 38, 86, 114, 10),
    check(113, "CHKVTYP7", "", 12, 100, 10),
    bitmapRow(136, "BSPARTEANTRAGN", 100),
    fixed(124, "TXTVTYP7", "nicht zustandegekommen", 38, 100, 114, 10),
    check(114, "CHKVTYP8", "", 12, 114, 10),
    bitmapRow(137, "BSPARTEANTRAGX", 114),
    fixed(125, "TXTVTYP8", "beendet", 38, 114, 114, 10),
    check(115, "CHKVTYP9", "", 12, 128, 10),
    bitmapRow(138, "BSPARTESTORNOG", 128),
    fixed(126, "TXTVTYP9", "Stornogefahr", 38, 128, 114, 10),
    check(116, "CHKVTYP10", "", 12, 142, 10),
    bitmapRow(139, "BSPARTESTORNO", 142),
    fixed(127, "TXTVTYP10", "Storno", 38, 142, 114, 10),
    check(117, "CHKVTYP11", "", 12, 156, 10),
    bitmapRow(140, "BSPARTEALTVERTRAG", 156),
    fixed(128, "TXTVTYP11", "Altvertrag", 38, 156, 114, 10),
    check(118, "CHKVTYP12", "", 12, 170, 10),
    bitmapRow(141, "BSPARTERUHTA", 170),
    fixed(129, "TXTVTYP12", "ruht-Anwartschaft", 38, 170, 114, 10),
    check(119, "CHKVTYP13", "", 12, 184, 10),
    bitmapRow(142, "BSPARTERUHTB", 184),
    fixed(130, "TXTVTYP13", "ruht-beitragsfrei", 38, 184, 114, 10),
    push(101, "PSHOK", "&Schließen", 164, 226, 100),
    group(103, "GRPSELEKTION", "Selektion", 160, 4, 108, 212),
    push(102, "PSHALLESETZEN", "alle Markierungen &setzen", 164, 18, 100),
    push(104, "PSHALLEAUFHEBEN", "alle Markierungen &aufheben", 164, 34, 100),
    push(143, "PSHSTANDARD", "Standard&einstellung", 164, 198, 100),
};

constexpr gui::FormSpec kSelectionForm{.name = "dlgProtokollSelektion_vo",
                                       .caption = "Protokoll - Benutzerdefinierte Selektion",
                                       .width = 271,
                                       .height = 249,
                                       .font = {"MS Sans Serif", 8},
                                       .controls = kSelectionRows};

constexpr gui::ControlRow kTextEditRows[] = {
    {.id = 100,
     .kind = ControlKind::MultiLineEdit,
     .name = "MLE1",
     .x = 6,
     .y = 6,
     .width = 250,
     .height = 103},
    push(101, "PSHOK", "Schließen", 200, 114, 56),
    push(102, "PSHLOESCHEN", "Text Löschen", 6, 114, 56),
};

// The caption here is only a filler; the constructor of DLGTEXTEDIT sets the real one from the
// table row and the block number.
constexpr gui::FormSpec kTextEditForm{.name = "dlgTextEdit_vo",
                                      .caption = "Dialog Caption",
                                      .width = 262,
                                      .height = 132,
                                      .font = {"MS Sans Serif", 8},
                                      .controls = kTextEditRows};

// The combo box is sorted, so the numbers appear in sorted order whatever their order in the
// global list.
constexpr gui::ControlRow kBrokerRows[] = {
    fixed(100, "TXT1", "Wählen Sie Ihre Vermittler-Nummer / Kennzeichen aus.", 8, 8, 200),
    push(101, "PSHOK", "Weiter", 150, 70, 56),
    {.id = 102,
     .kind = ControlKind::ComboBox,
     .name = "CMBVERMITTNR",
     .x = 8,
     .y = 24,
     .width = 120,
     .height = 60,
     .style = gui::style::Sorted},
};

constexpr gui::FormSpec kBrokerForm{.name = "dlgArchivVermittNr",
                                    .caption = "Protokollarchivierung",
                                    .width = 214,
                                    .height = 90,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = kBrokerRows};

constexpr gui::FontSpec kBold10{"MS Sans Serif", 10, true};
// The text of TXT1 is a preset that the constructor replaces with the message it is given.
constexpr gui::ControlRow kDoneRows[] = {
    push(100, "PSHOK", "Schließen", 136, 40, 70),
    push(101, "PSHZEIGEN", "Archiv zeigen / Druckvorschau", 8, 40, 120),
    {.id = 102,
     .kind = ControlKind::FixedText,
     .name = "TXT1",
     .text = "Protokoll wurde archiviert !",
     .x = 8,
     .y = 10,
     .width = 198,
     .height = 20,
     .font = &kBold10},
};

constexpr gui::FormSpec kDoneForm{.name = "dlgArchivierenOK",
                                  .caption = "Protokollarchivierung",
                                  .width = 214,
                                  .height = 60,
                                  .font = {"MS Sans Serif", 8},
                                  .controls = kDoneRows};

// States are counted from 0 but the boxes from 1: index 0 gives CHKVTYP1 and index 12 gives
// CHKVTYP13. The loops over kStateCount dereference the box found under this name, so each state
// needs its row in kSelectionRows.
std::string boxName(std::size_t i) {
    return "CHKVTYP" + std::to_string(i + 1);
}

}  // namespace

// "No" is the default button, so confirming without reading changes nothing. Any answer other than
// Yes counts as a refusal.
bool confirm(gui::Window* owner, const std::string& title, const std::string& text) {
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = title;
    question.text = text;
    question.buttons = gui::BoxButtons::YesNo;
    question.defaultButton = gui::BoxAnswer::No;
    return gui::modalDriver().messageBox(owner, question) == gui::BoxAnswer::Yes;
}

// --- DLGPROTOKOLLSELEKTION ----------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGPROTOKOLLSELEKTION_VO, gui::DialogWindow)

const gui::FormSpec& DLGPROTOKOLLSELEKTION_VO::form() {
    return kSelectionForm;
}

DLGPROTOKOLLSELEKTION_VO::DLGPROTOKOLLSELEKTION_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kSelectionForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGPROTOKOLLSELEKTION, DLGPROTOKOLLSELEKTION_VO,
                     {"PSHOK", &DLGPROTOKOLLSELEKTION::PSHOK},
                     {"PSHALLESETZEN", &DLGPROTOKOLLSELEKTION::PSHALLESETZEN},
                     {"PSHALLEAUFHEBEN", &DLGPROTOKOLLSELEKTION::PSHALLEAUFHEBEN},
                     {"PSHSTANDARD", &DLGPROTOKOLLSELEKTION::PSHSTANDARD})

DLGPROTOKOLLSELEKTION::DLGPROTOKOLLSELEKTION(gui::Window* owner, dbf::DbServer& selekt,
                                             const std::string& kind)
    : DLGPROTOKOLLSELEKTION_VO(owner), selekt_(selekt), kind_(kind) {
    // The place in this array fixes the record of the selection table: "AdressVertrag" has index 2
    // and so selects record 3. Reordering the names would make each kind read and overwrite
    // another kind's selection. An unknown kind leaves the server on the record where the caller
    // put it.
    const char* kinds[] = {"GesellVertrag", "VermittVertrag", "AdressVertrag", "AdressProtokoll"};
    for (std::uint32_t record = 1; record <= 4; ++record)
        if (kind_ == kinds[record - 1] && selekt_.used()) selekt_.goTo(record);
    // Must follow the goTo above, because it reads whichever record is current.
    READSELEKTION();
}

// Changes the boxes only; callers that want the flags stored write them to the table themselves.
void DLGPROTOKOLLSELEKTION::tick(const StateSelection& flags) {
    for (std::size_t i = 0; i < kStateCount; ++i)
        control<gui::CheckBox>(boxName(i))->setChecked(flags[i]);
}

void DLGPROTOKOLLSELEKTION::READSELEKTION() {
    tick(readSelection(selekt_));
}

// Reads all boxes back into flags, with the same index-to-name rule as tick, and stores them in
// the current record.
void DLGPROTOKOLLSELEKTION::WRITESELEKTION() {
    StateSelection flags{};
    for (std::size_t i = 0; i < kStateCount; ++i)
        flags[i] = control<gui::CheckBox>(boxName(i))->isChecked();
    writeSelection(selekt_, flags);
}

void DLGPROTOKOLLSELEKTION::PSHOK() {
    // Ticks set by hand reach the table only here. The three buttons for all, none and standard
    // write at once, so their effect stays even if the dialog is left another way.
    WRITESELEKTION();
    endDialog(1);
}

void DLGPROTOKOLLSELEKTION::PSHALLESETZEN() {
    StateSelection all;
    all.fill(true);
    tick(all);
    writeSelection(selekt_, all);
}

void DLGPROTOKOLLSELEKTION::PSHALLEAUFHEBEN() {
    // A value-initialised StateSelection has every flag false, which is the "none" selection.
    tick(StateSelection{});
    writeSelection(selekt_, StateSelection{});
}

void DLGPROTOKOLLSELEKTION::PSHSTANDARD() {
    // Boxes and table get the same standard flags, so the display and the stored record agree
    // without reading the record again.
    tick(standardSelection());
    writeSelection(selekt_, standardSelection());
}

// --- DLGTEXTEDIT -------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGTEXTEDIT_VO, gui::DialogWindow)

const gui::FormSpec& DLGTEXTEDIT_VO::form() {
    return kTextEditForm;
}

DLGTEXTEDIT_VO::DLGTEXTEDIT_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kTextEditForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGTEXTEDIT, DLGTEXTEDIT_VO, {"PSHOK", &DLGTEXTEDIT::PSHOK},
                     {"PSHLOESCHEN", &DLGTEXTEDIT::PSHLOESCHEN})

DLGTEXTEDIT::DLGTEXTEDIT(gui::Window* owner, dbf::DbServer& table, long block, bool general)
    : DLGTEXTEDIT_VO(owner), table_(table), block_(block), general_(general) {
    control("PSHOK")->setFocus();
    std::string caption;
    // Position 0 means the table has no such field; the caption then starts without a name. With
    // "Hausrat" in VERSSPARTE and block 3 it becomes "Hausrat   Textbaustein3".
    if (table_.used() && !table_.eof() && table_.fieldPos("VERSSPARTE") != 0)
        caption = rt::trim(table_.fieldGet("VERSSPARTE").asString());
    caption += "   Textbaustein";
    // A general block cannot be emptied with the button. The same flag also goes into blockField,
    // which picks the field to edit, so loading and saving must pass the same value.
    if (general_) control("PSHLOESCHEN")->disable();
    // Only blocks 1 to 8 have a field. For any other number the caption stays without a number and
    // the editor stays empty.
    if (block_ >= 1 && block_ <= 8) {
        caption += std::to_string(block_);
        const std::string field = blockField(int(block_), general_);
        if (table_.used() && !table_.eof() && table_.fieldPos(field) != 0) {
            // A text block is a memo; a table that keeps it in a text field holds the clerk to
            // that field's width while typing, and shows it without the blanks that fill it.
            gui::limitToField(*control("MLE1"), table_, field);
            const rt::Value v = table_.fieldGet(field);
            const std::optional<dbf::FieldSpec> spec = table_.fieldInfo(table_.fieldPos(field));
            // A value that is not a string is shown as an empty text.
            const std::string text = v.isString() ? v.asString() : std::string();
            control("MLE1")->setText(spec && spec->type == 'C' ? rt::rtrim(text) : text);
        }
    }
    setCaption(caption);
}

void DLGTEXTEDIT::PSHOK() {
    // Repeats the constructor's conditions, so a block that could not be loaded for lack of a row
    // or a valid number is not written either. The dialog still ends with 1 in that case.
    if (block_ >= 1 && block_ <= 8 && table_.used() && !table_.eof()) {
        // If the text cannot be stored, the dialog stays open with the text still in the editor,
        // and neither the commit nor endDialog is reached.
        if (!gui::putControlText(*control("MLE1"), table_, blockField(int(block_), general_)))
            return;
        table_.commit();
    }
    endDialog(1);
}

void DLGTEXTEDIT::PSHLOESCHEN() {
    // Empties the editor only. The stored block changes when PSHOK writes the empty text; leaving
    // the dialog another way keeps it.
    control("MLE1")->setText("");
}

// --- DLGARCHIVVERMITTNR ------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGARCHIVVERMITTNR, gui::DialogWindow, {"PSHOK", &DLGARCHIVVERMITTNR::PSHOK})

const gui::FormSpec& DLGARCHIVVERMITTNR::form() {
    return kBrokerForm;
}

DLGARCHIVVERMITTNR::DLGARCHIVVERMITTNR(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kBrokerForm);
    fw::AATARVIK().applyTo(*this);
    auto* box = control<gui::ComboBox>("CMBVERMITTNR");
    const rt::Value list = GETSETGLOBAL("VERMITTLER");
    // The global value is expected to be an array of strings. Anything else leaves the box empty,
    // and entries that are not strings are passed over.
    if (list.isArray())
        for (const rt::Value& v : *list.asArray())
            if (v.isString()) box->addItem(v.asString());
    // Nothing is preselected, so the clerk has to choose; PSHOK refuses a blank text.
    box->setCurrentItem(-1);
}

void DLGARCHIVVERMITTNR::PSHOK() {
    const std::string number = control("CMBVERMITTNR")->text();
    if (rt::isBlank(number)) {
        gui::infoBox(this, "QUENDOR", "Bitte wählen Sie Ihre Vermittler-Nummer.");
        return;
    }
    // Stored before the dialog ends, so the caller finds the number in place once it sees the
    // result 1. A refused blank leaves chosen_ as it was.
    chosen_ = number;
    endDialog(1);
}

// --- DLGARCHIVIERENOK --------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGARCHIVIERENOK, gui::DialogWindow, {"PSHOK", &DLGARCHIVIERENOK::PSHOK},
                     {"PSHZEIGEN", &DLGARCHIVIERENOK::PSHZEIGEN})

const gui::FormSpec& DLGARCHIVIERENOK::form() {
    return kDoneForm;
}

DLGARCHIVIERENOK::DLGARCHIVIERENOK(gui::Window* owner, const std::string& message)
    : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDoneForm);
    fw::AATARVIK().applyTo(*this);
    control("TXT1")->setText(message);
}

void DLGARCHIVIERENOK::PSHOK() {
    endDialog(0);
}

void DLGARCHIVIERENOK::PSHZEIGEN() {
    // The dialog opens no archive itself: 1 tells the caller that the archive is to be shown,
    // while PSHOK ends with 0.
    endDialog(1);
}

}  // namespace protocols
