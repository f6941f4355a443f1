// The claims dialog of one contract: its three pages, and when a shown claim is saved or dropped.
#include "main/contracts/dlgtabschaden.h"

#include "main/contracts/claimrecords.h"
#include "main/contracts/dlgschaden1.h"
#include "main/contracts/dlgschaden2.h"
#include "main/contracts/dlgschaden3.h"
#include "main/contracts/tabvertraege.h"
#include "main/shell/iconclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

using gui::ControlKind;

constexpr gui::ControlRow kDlgtabschadenRows[] = {
    {.id = 100,
     .kind = ControlKind::TabControl,
     .name = "TABSCHADEN",
     .x = 4,
     .y = 4,
     .width = 428,
     .height = 222},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&Schließen",
     .x = 372,
     .y = 230,
     .width = 60,
     .height = 14},
};

constexpr gui::FormSpec kDlgtabschadenForm{.name = "dlgTabSchaden_vo",
                                           .caption = "Schäden",
                                           .width = 436,
                                           .height = 248,
                                           .font = {"MS Sans Serif", 8},
                                           .controls = kDlgtabschadenRows};

}  // namespace

TARVIK_COMMAND_TABLE(DLGTABSCHADEN_VO, gui::DialogWindow)

const gui::FormSpec& DLGTABSCHADEN_VO::form() {
    return kDlgtabschadenForm;
}

DLGTABSCHADEN_VO::DLGTABSCHADEN_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgtabschadenForm);
}

TARVIK_COMMAND_TABLE(DLGTABSCHADEN, DLGTABSCHADEN_VO, {"PSHOK", &DLGTABSCHADEN::PSHOK},
                     {"SCHADEN2EINLESEN", &DLGTABSCHADEN::SCHADEN2EINLESEN},
                     {"SCHADEN2SPEICHERN", &DLGTABSCHADEN::SCHADEN2SPEICHERN},
                     {"SCHADEN3EINLESEN", &DLGTABSCHADEN::SCHADEN3EINLESEN},
                     {"SCHADEN3SPEICHERN", &DLGTABSCHADEN::SCHADEN3SPEICHERN})

DLGTABSCHADEN::DLGTABSCHADEN(gui::Window* owner, dbf::DbServer& claims, ClaimKey key)
    : DLGTABSCHADEN_VO(owner), claims_(claims), key_(std::move(key)) {
    auto& tabs = *control<gui::TabControl>("TABSCHADEN");
    tabs.addImage(::SCHADEN().pixmap());
    page1_ = new DLGSCHADEN1(*this, claims_, key_);
    tabs.appendTab("DLGSCHADEN1", " Schaden ", page1_);
    tabs.setTabImage("DLGSCHADEN1", 1);
    tabs.selectTab("DLGSCHADEN1");
    page2_ = new DLGSCHADEN2(this, claims_);
    tabs.appendTab("DLGSCHADEN2", " Hergang / Notizen ", page2_);
    tabs.setTabImage("DLGSCHADEN2", 1);
    page3_ = new DLGSCHADEN3(this, claims_);
    tabs.appendTab("DLGSCHADEN3", " Sachverständigen Büro / Polizei ", page3_);
    tabs.setTabImage("DLGSCHADEN3", 1);
}

DLGTABSCHADEN::~DLGTABSCHADEN() {
    delete page3_;
    delete page2_;
    delete page1_;
}

bool DLGTABSCHADEN::pagesBlank() const {
    return page1_->isBlank() && page2_->isBlank() && page3_->isBlank();
}

bool DLGTABSCHADEN::saveShownClaim(bool ask, bool create) {
    // A date that does not exist is said so and stays in its field, never stored as no date.
    if (!gui::acceptDates(*page1_)) return false;
    const bool created = page1_->isNewClaim();
    if (created) {
        // A new claim only looked at leaves nothing behind.
        if (!create && pagesBlank()) return false;
        if (!page1_->createRow()) return false;
    } else {
        claims_.goTo(page1_->claimRow());
        page1_->writeKeys(false);
    }
    page1_->PSHSPEICHERN();
    page2_->PSHSPEICHERN();
    page3_->PSHSPEICHERN();
    claims_.commit();
    if (ask && rt::trim(claims_.fieldGet("SCHADENNR").asString()).empty() &&
        gui::questionBoxNo(this, "QUENDOR",
                           "Sie haben die Schadennummer leer gelassen! Soll dieser Schaden "
                           "trotzdem gespeichert werden?") != gui::BoxAnswer::Yes) {
        claims_.deleteRecord();
        claims_.commit();
        page1_->forgetRow();
        return false;
    }
    if (created && !ask) {
        // The new claim is in the list now, and the next one is offered as new.
        page1_->PSHANLEGEN();
        readPages();
    }
    return true;
}

void DLGTABSCHADEN::readPages() {
    page2_->PSHEINLESEN();
    page3_->PSHEINLESEN();
}

void DLGTABSCHADEN::SCHADEN2EINLESEN() {
    page2_->PSHEINLESEN();
}
void DLGTABSCHADEN::SCHADEN2SPEICHERN() {
    page2_->PSHSPEICHERN();
}
void DLGTABSCHADEN::SCHADEN3EINLESEN() {
    page3_->PSHEINLESEN();
}
void DLGTABSCHADEN::SCHADEN3SPEICHERN() {
    page3_->PSHSPEICHERN();
}

void DLGTABSCHADEN::MOVE(const gui::Event&) {
    auto& tabs = *control<gui::TabControl>("TABSCHADEN");
    tabs.selectTab(tabs.selectedIndex());
    setFocus();
}

void DLGTABSCHADEN::PSHOK() {
    if (!gui::acceptDates(*page1_)) return;
    const bool kept = saveShownClaim(true);
    const ClaimCounts counts = countClaims(claims_, key_.addressNumber, key_.contractNumber);
    open_ = counts.open;
    all_ = counts.all;
    if (auto* list = dynamic_cast<TABVERTRAEGE*>(owner())) {
        list->DWSCHADZAHLENOFFEN(open_);
        list->DWSCHADZAHLENGESAMT(all_);
    }
    // The server stands on the claim shown last, at its end when that one has no row.
    if (kept && page1_->claimRow() != 0) {
        claims_.goTo(page1_->claimRow());
    } else {
        claims_.goBottom();
        if (!claims_.eof()) claims_.skip(1);
    }
    endDialog(1);
}

}  // namespace contracts
