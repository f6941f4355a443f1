// The firm's own insurers of GesellEi.dbf, edited row by row and put back into the working list.
#include "main/insurers/dlgeigenevr.h"

#include "framework/changegroups.h"
#include "framework/aatarvik.h"
#include "framework/windowchange.h"
#include "framework/changedelsewhere.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace insurers {

namespace {

using gui::ControlKind;

// Lets the clerk page through GesellEi.dbf one row at a time and, on closing, swaps the own rows
// of the working list for the rows of that file. PSHEINLESEN copies the current row of own_ into
// the boxes and storeShown copies the boxes back. The commands that move to another row or add one
// call storeShown first and stay where they are when it returns false. Deleting runs as one change
// over own_ and the caller's agencies_ table. finish stores, closes own_ and then rebuilds the own
// rows in list_.
constexpr gui::ControlRow kDlgeigenevrRows[] = {
    {.id = 100,
     .kind = ControlKind::FixedText,
     .text = "Gesellschafts-Nr.:",
     .x = 8,
     .y = 10,
     .width = 100,
     .height = 8},
    {.id = 101,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEGESNR",
     .x = 112,
     .y = 8,
     .width = 30,
     .height = 12,
     .style = gui::style::ReadOnly},
    {.id = 102,
     .kind = ControlKind::FixedText,
     .text = "Kurzbezeichnung (3 Zeichen):",
     .x = 8,
     .y = 26,
     .width = 100,
     .height = 8},
    {.id = 103,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEGKURZ",
     .x = 112,
     .y = 24,
     .width = 30,
     .height = 12,
     .picture = "XXX"},
    {.id = 104,
     .kind = ControlKind::FixedText,
     .text = "Gesellschaft(15 Zeichen):",
     .x = 8,
     .y = 42,
     .width = 100,
     .height = 8},
    {.id = 105,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEGESELL",
     .x = 112,
     .y = 40,
     .width = 80,
     .height = 12,
     .picture = "XXXXXXXXXXXXXXX"},
    {.id = 106,
     .kind = ControlKind::FixedText,
     .text = "Sparte:",
     .x = 8,
     .y = 58,
     .width = 100,
     .height = 8},
    {.id = 107,
     .kind = ControlKind::ComboBox,
     .name = "CMBSPARTE",
     .x = 112,
     .y = 56,
     .width = 60,
     .height = 50,
     .style = gui::style::Sorted | gui::style::Editable},
    {.id = 108,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "Schließen",
     .x = 150,
     .y = 96,
     .width = 50,
     .height = 14},
    {.id = 109,
     .kind = ControlKind::PushButton,
     .name = "PSHNEU",
     .text = "Neu",
     .x = 8,
     .y = 96,
     .width = 40,
     .height = 14},
    {.id = 110,
     .kind = ControlKind::PushButton,
     .name = "PSHLOESCHEN",
     .text = "Löschen",
     .x = 52,
     .y = 96,
     .width = 40,
     .height = 14},
    {.id = 111,
     .kind = ControlKind::PushButton,
     .name = "PSHGOTOP",
     .text = "<<",
     .x = 8,
     .y = 76,
     .width = 20,
     .height = 14},
    {.id = 112,
     .kind = ControlKind::PushButton,
     .name = "PSHRUECK",
     .text = "<",
     .x = 30,
     .y = 76,
     .width = 20,
     .height = 14},
    {.id = 113,
     .kind = ControlKind::PushButton,
     .name = "PSHVOR",
     .text = ">",
     .x = 52,
     .y = 76,
     .width = 20,
     .height = 14},
    {.id = 114,
     .kind = ControlKind::PushButton,
     .name = "PSHGOBOTTOM",
     .text = ">>",
     .x = 74,
     .y = 76,
     .width = 20,
     .height = 14},
};

// What the dialog stores into the own insurer's row as the clerk typed or chose it.
constexpr gui::FieldTie kDlgeigenevrTies[] = {{"SLEGESNR", "GesellEi.dbf", "GESNR"},
                                              {"SLEGKURZ", "GesellEi.dbf", "GKURZ"},
                                              {"SLEGESELL", "GesellEi.dbf", "GESELL"},
                                              {"CMBSPARTE", "GesellEi.dbf", "SPARTE"}};

// Joins the boxes and their field ties; a box renamed in the rows must be renamed in the ties, in
// kFields and in the control() calls below too.
constexpr gui::FormSpec kDlgeigenevrForm{.name = "dlgEigeneVR_vo",
                                         .caption = "Eigene Versicherer eingeben",
                                         .width = 208,
                                         .height = 118,
                                         .font = {"MS Sans Serif", 8},
                                         .controls = kDlgeigenevrRows,
                                         .fields = kDlgeigenevrTies};

// The boxes PSHEINLESEN enables only while a row is shown. SLEGESNR is left out because it is
// read-only: its number comes from PSHNEU, not from typing.
constexpr const char* kFields[] = {"SLEGKURZ", "SLEGESELL", "CMBSPARTE"};

}  // namespace

// Counts on from the given number: "7004" gives "7005", while an empty text or one without a
// leading number has the value 0 and gives "7000".
std::string nextOwnNumber(const std::string& last) {
    const int value = static_cast<int>(rt::val(last));
    return value == 0 ? std::string("7000") : rt::str(value + 1, 4);
}

TARVIK_COMMAND_TABLE(DLGEIGENEVR_VO, gui::DialogWindow)

const gui::FormSpec& DLGEIGENEVR_VO::form() {
    return kDlgeigenevrForm;
}

DLGEIGENEVR_VO::DLGEIGENEVR_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgeigenevrForm);
    fw::AATARVIK().applyTo(*this);
}

// The strings repeat the push button names of the form rows. PSHEINLESEN and PSHSPEICHERN have no
// button there and are also called directly by the code below.
TARVIK_COMMAND_TABLE(DLGEIGENEVR, DLGEIGENEVR_VO, {"PSHEINLESEN", &DLGEIGENEVR::PSHEINLESEN},
                     {"PSHSPEICHERN", &DLGEIGENEVR::PSHSPEICHERN}, {"PSHNEU", &DLGEIGENEVR::PSHNEU},
                     {"PSHLOESCHEN", &DLGEIGENEVR::PSHLOESCHEN},
                     {"PSHGOTOP", &DLGEIGENEVR::PSHGOTOP}, {"PSHRUECK", &DLGEIGENEVR::PSHRUECK},
                     {"PSHVOR", &DLGEIGENEVR::PSHVOR}, {"PSHGOBOTTOM", &DLGEIGENEVR::PSHGOBOTTOM},
                     {"PSHOK", &DLGEIGENEVR::PSHOK})

DLGEIGENEVR::DLGEIGENEVR(gui::Window* owner, dbf::DbServer& list, dbf::DbServer& agencies)
    : DLGEIGENEVR_VO(owner),
      list_(list),
      agencies_(agencies),
      own_(std::make_unique<dbf::DbServer>()) {
    // When the file is missing or does not open, the dialog still comes up, with own_ closed. The
    // methods below therefore test own_->used() before they touch a row.
    const std::string path = os::joinPath(PROGRAMMPFAD, "GesellEi.dbf");
    if (!os::fileExists(path) || !own_->open(path)) {
        gui::infoBox(this, "QUENDOR",
                     "Die Datei GesellEi.dbf der eigenen Gesellschaften fehlt oder lässt sich "
                     "nicht öffnen.");
    } else {
        own_->setIndex(os::joinPath(PROGRAMMPFAD, "GesellEi.ntx"));
        own_->goTop();
        gui::tieToFields(*this, *own_);
    }
    // The list is filled before PSHEINLESEN puts the first row's category into the box.
    auto* box = control<gui::ComboBox>("CMBSPARTE");
    for (const char* entry : {"KV", "Sach", "LV", "Bausp", "Invest"}) box->addItem(entry);
    PSHEINLESEN();
    control("PSHNEU")->setFocus();
}

// finish normally closes own_ already; this covers a dialog destroyed without passing through it.
DLGEIGENEVR::~DLGEIGENEVR() {
    if (own_->used()) own_->close();
}

// Fills the boxes from the current row, or blanks and disables them when the file is closed or
// stands at its end. Callers move own_ first and then call this, since it never moves the row
// itself. The name, short name and category lose the blanks that pad a dbf field, so the clerk can
// type on directly behind the text.
void DLGEIGENEVR::PSHEINLESEN() {
    const bool row = own_->used() && !own_->eof();
    control("SLEGESNR")->setText(row ? own_->fieldGet("GESNR").asString() : std::string());
    control("SLEGKURZ")->setText(row ? rt::rtrim(own_->fieldGet("GKURZ").asString()) : "");
    control("SLEGESELL")->setText(row ? rt::rtrim(own_->fieldGet("GESELL").asString()) : "");
    control("CMBSPARTE")->setText(row ? rt::rtrim(own_->fieldGet("SPARTE").asString()) : "");
    for (const char* name : kFields) control(name)->setEnabled(row);
    // This depends on the open file and not on a row, so that the first insurer can be entered
    // into an empty file.
    control("PSHNEU")->setEnabled(own_->used());
}

void DLGEIGENEVR::PSHSPEICHERN() {
    storeShown();
}

// Writes the boxes into the current row. True means the caller may go on, which includes the cases
// with nothing to store: a closed file or no current row.
bool DLGEIGENEVR::storeShown() {
    if (!own_->used() || own_->eof()) return true;
    // The texts all or none: one its field cannot take is refused in words naming its box.
    if (!gui::putTiedTexts(*this, *own_)) return false;
    // Set on each store, because finish recognises own rows in the working list by EIGENE alone.
    own_->fieldPut("EIGENE", rt::Value(true));
    // The commit comes before the unlock, so that another workstation does not get at the row
    // before its new values are written.
    const bool written = own_->commit();
    own_->unlock();
    if (!written) return true;
    static constexpr fw::FieldLabel kDlgeigenevrLabels[] = {{"GESNR", "Nummer"},
                                                            {"GKURZ", "Kurzname"},
                                                            {"GESELL", "Gesellschaft"},
                                                            {"SPARTE", "Sparte"}};
    // After a reported conflict the boxes may differ from the stored row, so they are read again
    // from the table.
    if (fw::reportWriteConflicts(this, *own_, "Eigene Versicherer", "Die eigene Gesellschaft",
                                 kDlgeigenevrLabels))
        PSHEINLESEN();
    return true;
}

// Stores the row shown, then appends a row with the next number and leaves the clerk in the short
// name box. A refused text stops it before anything is appended.
void DLGEIGENEVR::PSHNEU() {
    if (!own_->used() || !storeShown()) return;
    // The new number follows that of the last row, so it is read here: after the append the
    // current row would be the new, blank one. With no rows at all the empty text leads to "7000".
    own_->goBottom();
    const std::string number =
        nextOwnNumber(own_->eof() ? std::string() : own_->fieldGet("GESNR").asString());
    if (!own_->append()) return;
    own_->fieldPut("GESNR", rt::Value(number));
    own_->fieldPut("EIGENE", rt::Value(true));
    own_->commit();
    own_->unlock();
    PSHEINLESEN();
    control("SLEGKURZ")->setFocus();
}

void DLGEIGENEVR::PSHLOESCHEN() {
    if (!own_->used() || own_->eof()) return;
    // Both keys are taken from the own row before anything is deleted. Trimmed and in capitals, a
    // stored "Sach " matches "SACH" in the agency table.
    const std::string name = rt::upper(rt::trim(own_->fieldText("GESELL")));
    const std::string category = rt::upper(rt::trim(own_->fieldText("SPARTE")));
    const std::string text = "Die eigene Gesellschaft " +
                             rt::trim(own_->fieldGet("GESNR").asString()) + " " +
                             rt::trim(own_->fieldGet("GESELL").asString()) + "  löschen ?";
    // Any answer but Yes leaves both tables untouched; the question is asked before the change
    // begins, so nothing is held open while the clerk decides.
    if (gui::questionBoxNo(this, "Löschen", text) != gui::BoxAnswer::Yes) return;
    // The insurer's agency record and its own row go as one change.
    fw::WindowChange change(this, fw::contractChanges(PROGRAMMPFAD),
                            "Die eigene Gesellschaft wurde nicht gelöscht.");
    if (!change.ready()) return;
    // A deletion mark the table refuses (a record held elsewhere) leaves the change short: it
    // deletes neither.
    const std::uint32_t remembered = agencies_.recNo();
    // The walk below moves the caller's table through many rows; windows attached to it should not
    // follow each step.
    agencies_.suspendNotification();
    for (agencies_.goTop(); !agencies_.eof(); agencies_.skip(1)) {
        // Name and category must both match, because one insurer may have a record for "KV" and
        // another for "LV". The walk ends at the first match, so at most one agency record goes;
        // finding none does not stop the deletion of the own row.
        if (rt::upper(rt::trim(agencies_.fieldText("GESELL"))) == name &&
            rt::upper(rt::trim(agencies_.fieldText("SPARTE"))) == category) {
            agencies_.deleteRecord();
            agencies_.commit();
            break;
        }
    }
    // Puts the caller's table back on its earlier record before notification resumes. If that
    // leaves it at the end of the table, the last row is taken instead.
    if (remembered != 0) agencies_.goTo(remembered);
    if (agencies_.eof()) agencies_.goBottom();
    agencies_.resetNotification();
    own_->deleteRecord();
    own_->commit();
    // Nothing counts as deleted until this succeeds; own_ therefore moves on only afterwards.
    if (!change.commit()) {
        // Taken back: the dialog shows the own insurer as it is stored again.
        PSHEINLESEN();
        return;
    }
    // Shows the row after the deleted one, or the last row when there is none behind it.
    own_->skip(1);
    if (own_->eof()) own_->goBottom();
    PSHEINLESEN();
}

void DLGEIGENEVR::PSHGOTOP() {
    if (!storeShown()) return;
    if (own_->used()) own_->goTop();
    PSHEINLESEN();
}

// Going back from the first row sets the begin-of-file state; goTop then settles on the first row
// again, so the button has no further effect there.
void DLGEIGENEVR::PSHRUECK() {
    if (!storeShown()) return;
    if (own_->used()) {
        own_->skip(-1);
        if (own_->bof()) own_->goTop();
    }
    PSHEINLESEN();
}

// Without the step back from the end of the file, a click on the last row would blank and disable
// the boxes.
void DLGEIGENEVR::PSHVOR() {
    if (!storeShown()) return;
    if (own_->used()) {
        own_->skip(1);
        if (own_->eof()) own_->goBottom();
    }
    PSHEINLESEN();
}

void DLGEIGENEVR::PSHGOBOTTOM() {
    if (!storeShown()) return;
    if (own_->used()) own_->goBottom();
    PSHEINLESEN();
}

// Ends the editing and rebuilds the own rows of list_. Both PSHOK and QUERYCLOSE come here, and
// the flag makes a second call do nothing. Without it the list would be rebuilt again for one
// closing.
void DLGEIGENEVR::finish() {
    if (finished_) return;
    finished_ = true;
    // Stored and closed before appendFrom reads the same file by its path, so that the last row
    // edited is part of what it reads.
    PSHSPEICHERN();
    const bool had = own_->used();
    if (had) own_->close();
    // If own_ was not open, the list keeps the own rows it has.
    if (!had) return;
    // Every own row of the list goes, also those a category filter hides, and the file's rows
    // come in once.
    list_.suspendNotification();
    const std::uint32_t recno = list_.recNo();
    // The caller sets the category filter again afterwards.
    list_.clearFilter();
    // The rows are found by their EIGENE mark and not by number or name, so a renamed insurer does
    // not leave its old row behind.
    for (list_.goTop(); !list_.eof(); list_.skip(1))
        if (list_.fieldGet("EIGENE").asLogic()) list_.deleteRecord();
    list_.appendFrom(os::joinPath(PROGRAMMPFAD, "GesellEi.dbf"));
    list_.commit();
    // Deleting only marks rows and appending adds them at the end, so the remembered record number
    // still means the same row.
    if (recno != 0) list_.goTo(recno);
    // The row in front may have been an own insurer just deleted: then the first real row.
    if (list_.eof() || list_.deleted()) {
        list_.goTop();
        if (!list_.eof() && list_.recNo() == 1) list_.skip(1);
    }
    list_.resetNotification();
}

void DLGEIGENEVR::PSHOK() {
    finish();
    endDialog(1);
}

// The close box takes the same way as "Schließen"; the list is rebuilt before the base class
// answers.
bool DLGEIGENEVR::QUERYCLOSE(const gui::Event& event) {
    finish();
    return DLGEIGENEVR_VO::QUERYCLOSE(event);
}

}  // namespace insurers
