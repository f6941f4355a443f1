// The modeless dialog of the fourteen persons named by a motor contract's occupant accident cover.
#include "main/lines/dlgkfznamen.h"

#include "main/lines/formrows.h"
#include "main/shell/iconclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/control.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"

namespace lines {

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
    PSHEINLESEN();
}

bool DLGKFZNAMEN::onRow() {
    if (recordNumber_ == 0 || !motor_->used()) return false;
    if (motor_->recNo() == recordNumber_ && !motor_->eof()) return true;
    return motor_->goTo(recordNumber_);
}

void DLGKFZNAMEN::PSHEINLESEN() {
    const bool row = onRow();
    for (std::size_t n = 0; n < std::size(kNameEdits); ++n) {
        auto* edit = control<gui::SingleLineEdit>(kNameEdits[n]);
        edit->setPicture(formrows::kX30);
        edit->setText(row ? rt::trim(motor_->fieldGet(kNameFields[n]).asString()) : "");
    }
}

bool DLGKFZNAMEN::PSHSPEICHERN() {
    if (!onRow()) return false;
    for (std::size_t n = 0; n < std::size(kNameEdits); ++n)
        if (!gui::putControlText(*control(kNameEdits[n]), *motor_, kNameFields[n])) return false;
    return motor_->commit();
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
