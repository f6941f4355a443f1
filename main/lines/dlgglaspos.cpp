#include "main/lines/dlgglaspos.h"

#include "framework/slenumeric.h"
#include "main/lines/glasscover.h"
#include "main/shell/iconclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/control.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

// The numeric edits with their places and decimals, in the order they are prepared.
struct NumberEdit {
    const char* edit;
    const char* field;
    unsigned places;
    unsigned decimals;
};

constexpr NumberEdit kNumbers[] = {
    {"SLEHOEHE", "HOEHE", 6, 2}, {"SLEBREITE", "BREITE", 6, 2}, {"SLEFLAECHE", "FLAECHE", 7, 2},
    {"SLEPSATZ", "PSATZ", 6, 4}, {"SLEPWERT", "PWERT", 10, 2},  {"SLEPNETTO", "PNETTO", 10, 2},
};

}  // namespace

// --- DLGGLASPOS_VO --------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGGLASPOS_VO, gui::DialogWindow)

DLGGLASPOS_VO::DLGGLASPOS_VO(gui::Window* owner) : gui::DialogWindow(owner, false) {
    gui::buildForm(*this, form());
    ATARVIK().applyTo(*this);
}

// --- DLGGLASPOS -----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGGLASPOS, DLGGLASPOS_VO, {"PSHOK", &DLGGLASPOS::PSHOK},
                     {"PSHABBRUCH", &DLGGLASPOS::PSHABBRUCH},
                     {"PSHANLEGEN", &DLGGLASPOS::PSHANLEGEN},
                     {"PSHBEARBEITEN", &DLGGLASPOS::PSHBEARBEITEN})

DLGGLASPOS::DLGGLASPOS(gui::Window* owner, dbf::DbServer& panes, std::uint32_t contractNumber,
                       std::uint32_t recordNumber, const std::string& mode)
    : DLGGLASPOS_VO(owner),
      panes_(&panes),
      recordNumber_(recordNumber),
      contractNumber_(contractNumber),
      mode_(mode) {
    control<fw::SLENUMERIC>("SLEGPOSIT")->SETLEN(5, 0);
    setNumber("SLEGPOSIT", 0);
    control("SLEGART")->setText("");
    for (const NumberEdit& n : kNumbers) {
        control<fw::SLENUMERIC>(n.edit)->SETLEN(n.places, n.decimals);
        setNumber(n.edit, 0);
    }
    control("SLEGART")->setFocus();
    if (mode_ == "AEND") {
        if (recordNumber_ != 0 && panes_->used() && panes_->goTo(recordNumber_)) PSHBEARBEITEN();
    } else {
        PSHANLEGEN();
    }
}

double DLGGLASPOS::number(const char* edit) const {
    return control<fw::SLENUMERIC>(edit)->VALUE();
}

void DLGGLASPOS::setNumber(const char* edit, double value) {
    control<fw::SLENUMERIC>(edit)->VALUE(value);
}

void DLGGLASPOS::PSHANLEGEN() {
    double last = 0;
    if (panes_->used()) {
        panes_->setOrder(1);
        panes_->seek(rt::Value(double(contractNumber_)));
        while (!panes_->eof() && panes_->fieldGet("V_NR").asNumber() == contractNumber_) {
            last = panes_->fieldGet("GPOSIT").asNumber();
            panes_->skip(1);
        }
    }
    setNumber("SLEGPOSIT", last + 1);
}

void DLGGLASPOS::PSHBEARBEITEN() {
    setNumber("SLEGPOSIT", panes_->fieldGet("GPOSIT").asNumber());
    control("SLEGART")->setText(rt::trim(panes_->fieldGet("GART").asString()));
    for (const NumberEdit& n : kNumbers) setNumber(n.edit, panes_->fieldGet(n.field).asNumber());
}

bool DLGGLASPOS::PSHSPEICHERN() {
    if (!panes_->used()) return false;
    if (mode_ == "NEU") {
        panes_->goBottom();
        if (!panes_->append()) return false;
        panes_->fieldPut("V_NR", rt::Value(double(contractNumber_)));
        panes_->fieldPut("GPOSIT", rt::Value(number("SLEGPOSIT")));
        // From now on the dialog edits the row it made: a second save changes it.
        mode_ = "AEND";
        recordNumber_ = panes_->recNo();
    } else {
        if (recordNumber_ == 0 || !panes_->goTo(recordNumber_)) return false;
    }
    panes_->fieldPut("GART", rt::Value(control("SLEGART")->text()));
    for (const NumberEdit& n : kNumbers) panes_->fieldPut(n.field, rt::Value(number(n.edit)));
    return panes_->commit();
}

void DLGGLASPOS::refreshOwner() {
    if (gui::Window* page = owner(); page != nullptr && page->hasCommand("REFRESH"))
        page->runCommand("REFRESH");
}

void DLGGLASPOS::PSHOK() {
    PSHSPEICHERN();
    refreshOwner();
    endDialog(1);
}

void DLGGLASPOS::PSHABBRUCH() {
    refreshOwner();
    endDialog(0);
}

void DLGGLASPOS::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DLGGLASPOS_VO::EDITFOCUSCHANGE(event);
    if (event.gotFocus || event.control == nullptr) return;
    const std::string& name = event.control->name();
    if (name == "SLEHOEHE" || name == "SLEBREITE") {
        double area = paneArea(number("SLEHOEHE"), number("SLEBREITE"));
        // The area field holds 9999.99: a larger area is reported, never shown or stored cut.
        if (rt::str(area, 7, 2).find('*') != std::string::npos) {
            gui::infoBox(this, "Hinweis",
                         "Die Fläche des Glases ist größer als 9999.99 qm!\r\nBitte überprüfen "
                         "Sie Höhe und Breite.");
            area = 0;
        }
        setNumber("SLEFLAECHE", area);
        if (name == "SLEBREITE") control("SLEPWERT")->setFocus();
    } else if (name == "SLEPSATZ") {
        setNumber("SLEPNETTO", glassPremium(number("SLEPWERT"), number("SLEPSATZ")));
    }
}

}  // namespace lines
