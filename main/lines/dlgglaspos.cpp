// The modeless editor of one pane of a glass contract, working out its area and net premium.
#include "main/lines/dlgglaspos.h"

#include "framework/changedelsewhere.h"
#include "framework/slenumeric.h"
#include "main/lines/glasscover.h"
#include "main/lines/linepage.h"
#include "main/shell/iconclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/control.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

// The pane's boxes in the words of the dialog, for what another workstation kept out.
constexpr fw::FieldLabel kDlgglasposLabels[] = {
    {"GART", "Glas-Art"},
    {"HOEHE", "Höhe des Glases"},
    {"BREITE", "Breite des Glases"},
    {"FLAECHE", "Fläche des Glases"},
    {"PSATZ", "Prämiensatz"},
    {"PWERT", "Wert des Glases"},
    {"PNETTO", "Jahresnetto-Beitrag"},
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
      PositionEditor(panes),
      recordNumber_(recordNumber),
      contractNumber_(contractNumber),
      mode_(mode) {
    control<fw::SLENUMERIC>("SLEGPOSIT")->SETLEN(5, 0);
    setNumber("SLEGPOSIT", 0);
    showRow(*this, bindings(), nullptr);
    control("SLEGART")->setFocus();
    if (mode_ == "AEND") {
        if (recordNumber_ != 0 && positions() != nullptr && panes.goTo(recordNumber_))
            PSHBEARBEITEN();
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
    double next = 1;
    if (dbf::DbServer* panes = positions())
        next = nextPositionNumber({*panes, 1}, contractNumber_, "GPOSIT");
    setNumber("SLEGPOSIT", next);
}

void DLGGLASPOS::PSHBEARBEITEN() {
    dbf::DbServer* panes = positions();
    if (panes == nullptr) return;
    setNumber("SLEGPOSIT", panes->fieldGet("GPOSIT").asNumber());
    const auto unreadable = showRow(*this, bindings(), panes);
    read_.remember(*this, bindings(), panes);
    unreadableTold_.tell(*this, *panes, unreadable);
}

bool DLGGLASPOS::PSHSPEICHERN() {
    dbf::DbServer* panes = positions();
    if (panes == nullptr) return false;
    // A text the table cannot take is said before anything is written: no pane without it.
    if (!acceptRow(*this, bindings(), *panes)) return false;
    if (mode_ == "NEU") {
        panes->goBottom();
        // The pane goes into the table with its values in one step, or not at all.
        if (!panes->appendOnWrite()) return false;
        panes->fieldPut("V_NR", rt::Value(double(contractNumber_)));
        panes->fieldPut("GPOSIT", rt::Value(number("SLEGPOSIT")));
        putRow(*this, bindings(), *panes);
        if (!panes->commit()) {
            panes->discardChanges();
            return false;
        }
        // From now on the dialog edits the row it made: a second save changes it.
        mode_ = "AEND";
        recordNumber_ = panes->recNo();
        read_.remember(*this, bindings(), panes);
        return true;
    }
    // The pane read again: only what the clerk changed goes in, and the dialog then shows the
    // pane as stored.
    if (recordNumber_ == 0 || !panes->goTo(recordNumber_) || panes->eof()) return false;
    const RowAsRead::Saved saved = read_.save(*this, bindings(), *panes, "Glasversicherung",
                                              "Die Glasposition", kDlgglasposLabels);
    if (saved.written) PSHBEARBEITEN();
    return saved.written;
}

void DLGGLASPOS::PSHOK() {
    // A refused entry keeps the dialog open for the clerk to correct it.
    const dbf::DbServer* panes = positions();
    if (panes != nullptr && !acceptRow(*this, bindings(), *panes)) return;
    PSHSPEICHERN();
    refreshPage(owner());
    endDialog(1);
}

void DLGGLASPOS::PSHABBRUCH() {
    refreshPage(owner());
    endDialog(0);
}

void DLGGLASPOS::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DLGGLASPOS_VO::EDITFOCUSCHANGE(event);
    if (event.gotFocus || event.control == nullptr) return;
    const std::string& name = event.control->name();
    // Nothing is worked out from a value that could not be read.
    if (name == "SLEHOEHE" || name == "SLEBREITE") {
        if (unreadableShown(*this, {"SLEHOEHE", "SLEBREITE"})) return;
        double area = paneArea(number("SLEHOEHE"), number("SLEBREITE"));
        // The area field holds 9999.99: a larger area is reported, never shown or stored cut.
        if (rt::str(area, 7, 2).find('*') != std::string::npos) {
            gui::infoBox(this, "Hinweis",
                         "Die Fläche des Glases ist größer als 9.999,99 qm!\r\nBitte überprüfen "
                         "Sie Höhe und Breite.");
            area = 0;
        }
        setNumber("SLEFLAECHE", area);
        if (name == "SLEBREITE") control("SLEPWERT")->setFocus();
    } else if (name == "SLEPSATZ" && !unreadableShown(*this, {"SLEPWERT", "SLEPSATZ"})) {
        setNumber("SLEPNETTO", glassPremium(number("SLEPWERT"), number("SLEPSATZ")));
    }
}

}  // namespace lines
