// The modeless dialog of the fourteen persons named by a motor contract's occupant accident cover.
#include "main/lines/dlgkfznamen.h"

#include "framework/changedelsewhere.h"
#include "main/shell/iconclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/control.h"
#include "platform/gui/fieldput.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

// Each place in the message of what was not saved.
constexpr fw::FieldLabel kDlgkfznamenLabels[] = {
    {"IUNAME01", "Person 01"}, {"IUNAME02", "Person 02"}, {"IUNAME03", "Person 03"},
    {"IUNAME04", "Person 04"}, {"IUNAME05", "Person 05"}, {"IUNAME06", "Person 06"},
    {"IUNAME07", "Person 07"}, {"IUNAME08", "Person 08"}, {"IUNAME09", "Person 09"},
    {"IUNAME10", "Person 10"}, {"IUNAME11", "Person 11"}, {"IUNAME12", "Person 12"},
    {"IUNAME13", "Person 13"}, {"IUNAME14", "Person 14"}};

}  // namespace

// --- DLGKFZNAMEN_VO -------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGKFZNAMEN_VO, gui::DialogWindow)

DLGKFZNAMEN_VO::DLGKFZNAMEN_VO(gui::Window* owner) : gui::DialogWindow(owner, false) {
    gui::buildForm(*this, form());
    ATARVIK().applyTo(*this);
}

// --- DLGKFZNAMEN ----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGKFZNAMEN, DLGKFZNAMEN_VO, {"PSHOK", &DLGKFZNAMEN::PSHOK},
                     {"PSHEINLESEN", &DLGKFZNAMEN::PSHEINLESEN})

DLGKFZNAMEN::DLGKFZNAMEN(gui::Window* owner, dbf::DbServer& motor, std::uint32_t recordNumber)
    : DLGKFZNAMEN_VO(owner), motor_(&motor), recordNumber_(recordNumber) {
    if (motor_->used()) gui::tieToFields(*this, *motor_);
    PSHEINLESEN();
}

bool DLGKFZNAMEN::onRow() {
    if (recordNumber_ == 0 || !motor_->used()) return false;
    if (motor_->recNo() == recordNumber_ && !motor_->eof()) return true;
    return motor_->goTo(recordNumber_);
}

void DLGKFZNAMEN::PSHEINLESEN() {
    const bool row = onRow();
    for (const FieldBinding& place : kNameBindings)
        control(place.control)
            ->setText(row ? rt::trim(motor_->fieldGet(place.field).asString()) : "");
    read_.remember(*this, kNameBindings, row ? motor_ : nullptr);
}

bool DLGKFZNAMEN::PSHSPEICHERN() {
    if (!onRow()) return false;
    if (!gui::acceptTiedTexts(*this, *motor_)) return false;
    // Only the names the clerk changed go in: a name another workstation saved otherwise since
    // the dialog read the row keeps theirs, and the clerk is told.
    const RowAsRead::Saved saved =
        read_.save(*this, kNameBindings, *motor_, "Namensnennung",
                   "Die Liste der benannten Personen", kDlgkfznamenLabels);
    if (saved.lost) PSHEINLESEN();
    return saved.written;
}

void DLGKFZNAMEN::PSHOK() {
    const bool written = PSHSPEICHERN();
    if (gui::Window* page = owner(); written && page != nullptr) {
        if (page->hasCommand("PSHSPEICHERN")) page->runCommand("PSHSPEICHERN");
        if (page->hasCommand("REFRESHNAMEN")) page->runCommand("REFRESHNAMEN");
    }
    endDialog(1);
}

}  // namespace lines
