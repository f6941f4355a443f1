// The claims dialog of one contract: its three pages, and when a shown claim is saved or dropped.
#include "main/contracts/dlgtabschaden.h"

#include <string>
#include <string_view>
#include <vector>

#include "framework/changedelsewhere.h"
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

DLGTABSCHADEN::ClaimSave DLGTABSCHADEN::saveShownClaim(bool ask, bool create) {
    // A date that does not exist is said so and stays in its field, never stored as no date.
    if (!gui::acceptDates(*page1_)) return ClaimSave::Refused;
    const bool created = page1_->isNewClaim();
    // A new claim only looked at leaves nothing behind.
    if (created && !create && pagesBlank()) return ClaimSave::Dropped;
    // Nothing is written while one entry is refused: the clerk corrects it and saves again.
    if (gui::Control* box = page1_->refusedEntry(created)) {
        showRefused("DLGSCHADEN1", *box);
        return ClaimSave::Refused;
    }
    if (gui::Control* box = page2_->refusedEntry(created)) {
        showRefused("DLGSCHADEN2", *box);
        return ClaimSave::Refused;
    }
    if (gui::Control* box = page3_->refusedEntry(created)) {
        showRefused("DLGSCHADEN3", *box);
        return ClaimSave::Refused;
    }
    if (created) {
        if (!page1_->createRow()) return ClaimSave::Dropped;
    } else {
        // The row as the pages read it stays in the buffer, so that the write can tell what
        // another workstation changed in it meanwhile.
        if (claims_.eof() || claims_.recNo() != page1_->claimRow())
            claims_.goTo(page1_->claimRow());
        page1_->writeKeys(false);
    }
    if (!page1_->putEntries(created) || !page2_->putEntries(created) ||
        !page3_->putEntries(created)) {
        claims_.discardChanges();
        return ClaimSave::Refused;
    }
    if (!claims_.commit()) return ClaimSave::Refused;
    if (tellChangedElsewhere()) {
        // The pages show the claim as stored.
        page1_->PSHEINLESEN();
        readPages();
    } else {
        page1_->noteShown();
        page2_->noteShown();
        page3_->noteShown();
    }
    if (ask && rt::trim(claims_.fieldGet("SCHADENNR").asString()).empty() &&
        gui::questionBoxNo(this, "QUENDOR",
                           "Sie haben die Schadennummer leer gelassen! Soll dieser Schaden "
                           "trotzdem gespeichert werden?") != gui::BoxAnswer::Yes) {
        claims_.deleteRecord();
        claims_.commit();
        page1_->forgetRow();
        return ClaimSave::Dropped;
    }
    if (created && !ask) {
        // The new claim is in the list now, and the next one is offered as new.
        page1_->PSHANLEGEN();
        readPages();
    }
    return ClaimSave::Kept;
}

void DLGTABSCHADEN::showRefused(const char* tab, gui::Control& box) {
    control<gui::TabControl>("TABSCHADEN")->selectTab(tab);
    box.setFocus();
}

bool DLGTABSCHADEN::tellChangedElsewhere() {
    const auto label = [](std::string_view field) {
        std::string named = DLGSCHADEN1::boxLabel(field);
        if (named.empty()) named = DLGSCHADEN2::boxLabel(field);
        if (named.empty()) named = DLGSCHADEN3::boxLabel(field);
        return named;
    };
    std::vector<dbf::WriteConflict> lost = claims_.takeWriteConflicts();
    // The key data and the change date are no input of the clerk's.
    std::erase_if(lost, [&](const dbf::WriteConflict& c) { return label(c.field).empty(); });
    fw::reportChangedElsewhere(this, "Schäden", "Der Schaden", fw::lostInputs(lost, label));
    return !lost.empty();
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
    const ClaimSave saved = saveShownClaim(true);
    if (saved == ClaimSave::Refused) return;
    const bool kept = saved == ClaimSave::Kept;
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
