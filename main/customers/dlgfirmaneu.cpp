// The dialog in which a firm's contact persons are created, edited, browsed and deleted.
#include "main/customers/dlgfirmaneu.h"

#include "framework/changedelsewhere.h"

#include "main/customers/lookuplists.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

using gui::ControlKind;

// The salutation, title and function boxes share this style. Being editable, they take a typed
// text that is not in their list as well as a chosen one.
constexpr std::uint32_t kCombo = gui::style::Sorted | gui::style::Editable;

// The names are the keys by which the methods fetch a control, so a renamed row must be renamed in
// kDlgfirmaneuTies, enableBoxes, PSHEINLESEN and saveShown too. The pictures of SLEVNAME and
// SLENNAME are each one place shorter than kFirstName and kLastName, which PSHEINLESEN puts in
// their place.
constexpr gui::ControlRow kDlgfirmaneuRows[] = {
    {.id = 100,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "Schließen",
     .x = 195,
     .y = 112,
     .width = 60,
     .height = 14},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHNEU",
     .text = "Neu",
     .x = 7,
     .y = 92,
     .width = 40,
     .height = 14},
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHLOESCHEN",
     .text = "Löschen",
     .x = 50,
     .y = 92,
     .width = 40,
     .height = 14},
    {.id = 103,
     .kind = ControlKind::PushButton,
     .name = "PSHGOTOP",
     .text = "<<",
     .x = 159,
     .y = 92,
     .width = 22,
     .height = 14},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHRUECK",
     .text = "<",
     .x = 183,
     .y = 92,
     .width = 22,
     .height = 14},
    {.id = 105,
     .kind = ControlKind::PushButton,
     .name = "PSHVOR",
     .text = ">",
     .x = 207,
     .y = 92,
     .width = 22,
     .height = 14},
    {.id = 106,
     .kind = ControlKind::PushButton,
     .name = "PSHGOBOTTOM",
     .text = ">>",
     .x = 231,
     .y = 92,
     .width = 22,
     .height = 14},
    {.id = 107,
     .kind = ControlKind::FixedText,
     .name = "TXT6",
     .text = "Anrede/Titel:",
     .x = 7,
     .y = 8,
     .width = 55,
     .height = 8},
    {.id = 108,
     .kind = ControlKind::FixedText,
     .name = "TXT7",
     .text = "Funktion:",
     .x = 7,
     .y = 24,
     .width = 55,
     .height = 8},
    {.id = 109,
     .kind = ControlKind::FixedText,
     .name = "TXT8",
     .text = "Vorname:",
     .x = 7,
     .y = 40,
     .width = 55,
     .height = 8},
    {.id = 110,
     .kind = ControlKind::FixedText,
     .name = "TXT9",
     .text = "Nachname:",
     .x = 7,
     .y = 56,
     .width = 55,
     .height = 8},
    {.id = 111,
     .kind = ControlKind::FixedText,
     .name = "TXT10",
     .text = "GebDat:",
     .x = 7,
     .y = 72,
     .width = 55,
     .height = 8},
    {.id = 112,
     .kind = ControlKind::ComboBox,
     .name = "CMBANREDE",
     .x = 65,
     .y = 6,
     .width = 45,
     .height = 12,
     .style = kCombo},
    {.id = 113,
     .kind = ControlKind::ComboBox,
     .name = "CMBTITEL",
     .x = 113,
     .y = 6,
     .width = 122,
     .height = 12,
     .style = kCombo},
    {.id = 114,
     .kind = ControlKind::ComboBox,
     .name = "CMBFUNKTION",
     .x = 65,
     .y = 22,
     .width = 170,
     .height = 12,
     .style = kCombo},
    {.id = 115,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEVNAME",
     .x = 65,
     .y = 38,
     .width = 100,
     .height = 12,
     .picture = "!XXXXXXXXXXXXXXXXXX",
     .className = "SLESELECTION0"},
    {.id = 116,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLENNAME",
     .x = 65,
     .y = 54,
     .width = 120,
     .height = 12,
     .picture = "!XXXXXXXXXXXXXXXXXXXXXXX",
     .className = "SLESELECTION0"},
    {.id = 117,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEGEBDAT",
     .x = 65,
     .y = 70,
     .width = 50,
     .height = 12,
     .className = "PEDATESLE"},
    {.id = 118,
     .kind = ControlKind::PushButton,
     .name = "PSHTITEL",
     .text = "...",
     .x = 238,
     .y = 6,
     .width = 14,
     .height = 12},
    {.id = 119,
     .kind = ControlKind::PushButton,
     .name = "PSHFUNKTION",
     .text = "...",
     .x = 238,
     .y = 22,
     .width = 14,
     .height = 12},
};

// What the dialog stores into the contact row as the clerk typed or chose it. FUNKTION holds 20
// characters while the function list offers 30: the box takes no more than the field keeps.
constexpr gui::FieldTie kDlgfirmaneuTies[] = {
    {"CMBANREDE", "AdressG.dbf", "ANREDE"},     {"CMBTITEL", "AdressG.dbf", "TITEL"},
    {"CMBFUNKTION", "AdressG.dbf", "FUNKTION"}, {"SLEVNAME", "AdressG.dbf", "VNAME"},
    {"SLENNAME", "AdressG.dbf", "NNAME"},
};

// SLEGEBDAT has no entry among the field ties: the birth date needs a conversion and a check of
// its own, so PSHEINLESEN and saveShown handle it by hand.
constexpr gui::FormSpec kDlgfirmaneuForm{.name = "DLGFIRMANEU_VO",
                                         .caption = "Ansprechpartner",
                                         .width = 262,
                                         .height = 133,
                                         .font = {"MS Sans Serif", 8},
                                         .controls = kDlgfirmaneuRows,
                                         .fields = kDlgfirmaneuTies};

// The names' pictures are as wide as VNAME (20) and NNAME (25): a name may use the whole field.
constexpr const char* kFirstName = "!XXXXXXXXXXXXXXXXXXX";
constexpr const char* kLastName = "!XXXXXXXXXXXXXXXXXXXXXXXX";

}  // namespace

// --- DLGFIRMANEU_VO -----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGFIRMANEU_VO, gui::DialogWindow)

const gui::FormSpec& DLGFIRMANEU_VO::form() {
    return kDlgfirmaneuForm;
}

// The controls are built here, in the base constructor, so that the constructor of DLGFIRMANEU can
// already look them up by name.
DLGFIRMANEU_VO::DLGFIRMANEU_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    setFieldKeys(true);
    gui::buildForm(*this, kDlgfirmaneuForm);
}

// --- DLGFIRMANEU --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGFIRMANEU, DLGFIRMANEU_VO, {"PSHEINLESEN", &DLGFIRMANEU::PSHEINLESEN},
                     {"PSHSPEICHERN", &DLGFIRMANEU::PSHSPEICHERN},
                     {"PSHGOTOP", &DLGFIRMANEU::PSHGOTOP},
                     {"PSHGOBOTTOM", &DLGFIRMANEU::PSHGOBOTTOM}, {"PSHVOR", &DLGFIRMANEU::PSHVOR},
                     {"PSHRUECK", &DLGFIRMANEU::PSHRUECK}, {"PSHNEU", &DLGFIRMANEU::PSHNEU},
                     {"PSHLOESCHEN", &DLGFIRMANEU::PSHLOESCHEN}, {"PSHOK", &DLGFIRMANEU::PSHOK},
                     {"TITELREFRESH", &DLGFIRMANEU::TITELREFRESH},
                     {"FUNKTIONREFRESH", &DLGFIRMANEU::FUNKTIONREFRESH},
                     {"PSHTITEL", &DLGFIRMANEU::PSHTITEL},
                     {"PSHFUNKTION", &DLGFIRMANEU::PSHFUNKTION})

DLGFIRMANEU::DLGFIRMANEU(gui::Window* owner, dbf::DbServer& contacts, std::string_view number,
                         const fw::TableFolders& folders)
    : DLGFIRMANEU_VO(owner), contacts_(contacts), number_(number), folders_(folders) {
    // Only these two salutations are offered. They are fixed in the code, unlike the titles and
    // functions, which come from lookup tables.
    auto* salutation = control<gui::ComboBox>("CMBANREDE");
    salutation->addItem("Herr");
    salutation->addItem("Frau");
    gui::tieToFields(*this, contacts_);
    // A hit of seek is not enough. sameFirm compares the whole number, so a row whose ADRESSNR
    // merely begins with the firm's number does not count. Without a row of the firm the boxes
    // stay locked until PSHNEU unlocks them.
    if (!contacts_.seek(rt::Value(number_)) || !sameFirm()) {
        enableBoxes(false);
        contacts_.goBottom();
    }
    // Both lists are filled before the row is read in, so that the texts PSHEINLESEN puts into the
    // boxes are the last ones set.
    TITELREFRESH();
    FUNKTIONREFRESH();
    PSHEINLESEN();
    // PSHNEU is not among the controls enableBoxes switches, so it can take the focus whether or
    // not the firm has a contact.
    control("PSHNEU")->setFocus();
}

// The end of the file is tested first, because there is no row there to compare. Both numbers are
// trimmed, since a DBF character field is padded with blanks: "200001" and "200001  " are the same
// firm.
bool DLGFIRMANEU::sameFirm() {
    return !contacts_.eof() && rt::trim(contacts_.fieldText("ADRESSNR")) == rt::trim(number_);
}

// Covers the edit boxes and the two "..." buttons. The browse buttons, "Neu", "Löschen" and
// "Schließen" are left out and stay usable without a row.
void DLGFIRMANEU::enableBoxes(bool enable) {
    for (const char* name : {"CMBANREDE", "CMBTITEL", "PSHTITEL", "CMBFUNKTION", "PSHFUNKTION",
                             "SLEVNAME", "SLENNAME", "SLEGEBDAT"})
        control(name)->setEnabled(enable);
}

// Overwrites whatever stands in the boxes, so a caller that wants to keep the clerk's input must
// have run saveShown before it moved the server. The texts are trimmed, because the padding of the
// fields would otherwise fill the boxes.
void DLGFIRMANEU::PSHEINLESEN() {
    control("CMBANREDE")->setText(rt::trim(contacts_.fieldText("ANREDE")));
    control("CMBTITEL")->setText(rt::trim(contacts_.fieldText("TITEL")));
    control("CMBFUNKTION")->setText(rt::trim(contacts_.fieldText("FUNKTION")));
    auto* first = control<gui::SingleLineEdit>("SLEVNAME");
    // The picture is set before the text, so that the text already meets the full field width. A
    // first name of 20 characters would not fit the picture of the form.
    first->setPicture(kFirstName);
    first->setText(rt::trim(contacts_.fieldText("VNAME")));
    auto* last = control<gui::SingleLineEdit>("SLENNAME");
    last->setPicture(kLastName);
    last->setText(rt::trim(contacts_.fieldText("NNAME")));
    const rt::Value born = contacts_.fieldGet("GEBDAT");
    // A value that is no date is shown as an empty date. Whether the field was blank or held
    // something unreadable is settled below.
    control("SLEGEBDAT")->setValue(born.isDate() ? born : rt::Value(rt::Date()));
    // A stored birth date that is none shows as unreadable and stays as stored.
    const bool readable = contacts_.eof() || contacts_.fieldReadable("GEBDAT");
    // The mark is more than display: saveShown asks for it and then leaves GEBDAT alone. Without
    // it the next move would replace the stored content with an empty date.
    if (!readable) gui::showUnreadable(*control("SLEGEBDAT"));
    // Called on each read, with an empty list when the date is readable. The end of the file
    // counts as readable, so a firm without contacts brings no notice.
    unreadableTold_.tell(*this, contacts_,
                         readable
                             ? std::vector<gui::UnreadableField>{}
                             : std::vector<gui::UnreadableField>{{"GEBDAT", control("SLEGEBDAT")}});
}

// The command form of saveShown, which drops the result. The moves call saveShown directly,
// because they must stop when it returns false.
void DLGFIRMANEU::PSHSPEICHERN() {
    saveShown();
}

bool DLGFIRMANEU::saveShown() {
    // Comes before the test for a row, so a refused date holds the dialog even when there is
    // nothing to write.
    if (!gui::acceptDates(*this)) return false;
    // Without a row there is nothing to save, and that counts as success. Otherwise "Neu" and
    // "Schließen" would be blocked for a firm without contacts.
    if (contacts_.eof()) return true;
    // The texts all or none: one its field cannot take is refused in words naming its box.
    if (!gui::putTiedTexts(*this, contacts_)) return false;
    // acceptDates has passed the text by now. An emptied box gives an empty date, which clears the
    // stored birth date, unless the box still carries the unreadable mark.
    const rt::Date born = rt::ctod(rt::alltrim(control("SLEGEBDAT")->text()));
    if (!gui::showsUnreadable(*control("SLEGEBDAT"))) contacts_.fieldPut("GEBDAT", rt::Value(born));
    // Written now, so that a box another clerk changed meanwhile is told before the row is left.
    if (!contacts_.commit()) return false;
    // Names each field written above by the label the clerk sees in the dialog. A field added to
    // the ties needs a line here too, so that a conflict on it can be told in the same words.
    static constexpr fw::FieldLabel kDlgfirmaneuLabels[] = {
        {"ANREDE", "Anrede"}, {"TITEL", "Titel"},    {"FUNKTION", "Funktion"},
        {"VNAME", "Vorname"}, {"NNAME", "Nachname"}, {"GEBDAT", "GebDat"}};
    // After a reported conflict the row holds the other clerk's values, so the boxes are read
    // again to match it. The result is still true: the save is done and the move goes on.
    if (fw::reportWriteConflicts(this, contacts_, "Ansprechpartner", "Der Ansprechpartner",
                                 kDlgfirmaneuLabels))
        PSHEINLESEN();
    return true;
}

// There is no sameFirm test here or in PSHGOBOTTOM. Both take the outermost row the server offers
// and so depend on its being restricted to the firm.
void DLGFIRMANEU::PSHGOTOP() {
    if (!saveShown()) return;
    contacts_.goTop();
    PSHEINLESEN();
}

void DLGFIRMANEU::PSHGOBOTTOM() {
    if (!saveShown()) return;
    contacts_.goBottom();
    PSHEINLESEN();
}

// On the last contact the skip runs to the end of the file and goBottom comes back, so ">" on the
// third of three rows shows the third again. The row of another firm is treated like the end.
void DLGFIRMANEU::PSHVOR() {
    if (!saveShown()) return;
    contacts_.skip(1);
    if (contacts_.eof() || !sameFirm()) contacts_.goBottom();
    PSHEINLESEN();
}

// The mirror of PSHVOR: a step before the first row, or onto another firm's row, ends on the first
// row.
void DLGFIRMANEU::PSHRUECK() {
    if (!saveShown()) return;
    contacts_.skip(-1);
    if (contacts_.bof() || !sameFirm()) contacts_.goTop();
    PSHEINLESEN();
}

// The shown row is saved first, because append moves the server away from it.
void DLGFIRMANEU::PSHNEU() {
    if (!saveShown()) return;
    enableBoxes(true);
    // Notifications are held back until the new row carries its ADRESSNR, so that no listener is
    // told of a row that does not yet belong to the firm.
    contacts_.suspendNotification();
    // If append fails, the number is not written, since fieldPut would then hit whatever row the
    // server stands on.
    const bool appended = contacts_.append() && contacts_.fieldPut("ADRESSNR", rt::Value(number_));
    contacts_.resetNotification();
    contacts_.commit();
    if (!appended) return;
    // Remembered because the second append moves the server off the new contact.
    const std::uint32_t created = contacts_.recNo();
    // The program has always left one deleted blank row behind each new contact person.
    if (contacts_.append()) {
        contacts_.deleteRecord();
        contacts_.commit();
    }
    // Back to the contact just created. Left on the deleted blank row, the next save would put the
    // clerk's input there.
    contacts_.goTo(created);
    PSHEINLESEN();
}

// Does not call saveShown: unsaved input in the boxes is dropped along with the row, and a refused
// birth date does not prevent deleting. Of the contacts 1, 2 and 3, deleting 2 shows 3. Deleting 3
// runs to the end of the file and shows the last row the server offers.
void DLGFIRMANEU::PSHLOESCHEN() {
    if (!contacts_.eof()) {
        contacts_.deleteRecord();
        contacts_.commit();
    }
    contacts_.skip(1);
    if (contacts_.eof()) contacts_.goBottom();
    PSHEINLESEN();
}

// A refused date or a failed write keeps the dialog open. The commit here also runs when saveShown
// returned early for want of a row.
void DLGFIRMANEU::PSHOK() {
    if (!saveShown()) return;
    contacts_.commit();
    endDialog(1);
}

// Also listed in the command table, so the titles can be read again by command while the dialog is
// open. FUNKTIONREFRESH works the same way.
void DLGFIRMANEU::TITELREFRESH() {
    refillLookup(*control<gui::ComboBox>("CMBTITEL"), folders_, "TabTitel");
}

void DLGFIRMANEU::FUNKTIONREFRESH() {
    refillLookup(*control<gui::ComboBox>("CMBFUNKTION"), folders_, "TabFunk");
}

// The maintenance is addressed by the kind "TITEL", while TITELREFRESH names the table "TabTitel".
// The two must go on meaning the same list, and likewise for the functions.
void DLGFIRMANEU::PSHTITEL() {
    openLookupMaintenance(*this, "TITEL", folders_);
}

void DLGFIRMANEU::PSHFUNKTION() {
    openLookupMaintenance(*this, "FUNKTION", folders_);
}

// Acts only when a name box loses the focus. A blank ADRESSNR there means that no contact row
// stands behind the box, so the clerk is told to press "Neu" first.
void DLGFIRMANEU::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DLGFIRMANEU_VO::EDITFOCUSCHANGE(event);
    if (event.gotFocus || event.control == nullptr) return;
    const std::string& name = event.control->name();
    if ((name == "SLEVNAME" || name == "SLENNAME") &&
        rt::trim(contacts_.fieldText("ADRESSNR")).empty())
        gui::infoBox(this, "QUENDOR",
                     "Zum Anlegen eines neuen Geschäftsführers bitte zuerst auf 'NEU' drücken!");
}

}  // namespace customers
