// The calendar's print choice: a range of days, preset or typed, checked before it is taken.
#include "main/reports/dlgdrucktermin.h"

#include "framework/aatarvik.h"
#include "main/reports/choiceforms.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

using namespace choiceform;

// Lets the user pick a range of days and hands it on only after a check. The preset buttons merely
// fill the two date fields, which can also be typed into, so the fields and not the buttons decide
// the range. Print and preview both go through PSHDATUM, which reads the fields, reports what is
// wrong and stores from_ and to_ when the range is usable. Cancelling empties both dates before
// the dialog ends.
constexpr gui::ControlRow dateField(int id, const char* name, int x) {
    return {.id = id,
            .kind = gui::ControlKind::SingleLineEdit,
            .name = name,
            .x = x,
            .y = 81,
            .width = 53,
            .height = 12,
            .className = "PEDATESLE"};
}

constexpr gui::ControlRow kDlgdruckterminRows[] = {
    group(100, "GRP1", "", 8, 3, 240, 105),
    push(101, "PSHDRUCKEN", "&Drucken", 37, 114, 53),
    push(102, "PSHPREVIEW", "&Vorschau", 104, 114, 53),
    push(103, "PSHABBRUCH", "&Abbruch", 172, 114, 53),
    radio(104, "RDB1TAG", "heute", 15, 13, 158, 11, gui::style::Group),
    radio(105, "RDB2TAGE", "heute und morgen", 15, 28, 158),
    radio(106, "RDB10TAGE", "die nächsten 10 Tage", 15, 43, 158),
    radio(107, "RDB30TAGE", "die nächsten 30 Tage", 15, 57, 158),
    fixed(108, nullptr, "vom:", 18, 81, 19),
    fixed(109, nullptr, "bis:", 98, 81, 14),
    dateField(110, "SLEDATUM1", 38),
    dateField(111, "SLEDATUM2", 114),
};

constexpr gui::FormSpec kDlgdruckterminForm{.name = "dlgDruckTermin",
                                            .caption = "Druckauswahl Termine/Wiedervorlagen/Todos",
                                            .width = 262,
                                            .height = 132,
                                            .font = {"MS Sans Serif", 8},
                                            .controls = kDlgdruckterminRows};

}  // namespace

TARVIK_COMMAND_TABLE(DLGDRUCKTERMIN_VO, gui::DialogWindow)

const gui::FormSpec& DLGDRUCKTERMIN_VO::form() {
    return kDlgdruckterminForm;
}

DLGDRUCKTERMIN_VO::DLGDRUCKTERMIN_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgdruckterminForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGDRUCKTERMIN, DLGDRUCKTERMIN_VO, {"PSHDRUCKEN", &DLGDRUCKTERMIN::PSHDRUCKEN},
                     {"PSHPREVIEW", &DLGDRUCKTERMIN::PSHPREVIEW},
                     {"PSHABBRUCH", &DLGDRUCKTERMIN::PSHABBRUCH})

DLGDRUCKTERMIN::DLGDRUCKTERMIN(gui::Window* owner) : DLGDRUCKTERMIN_VO(owner) {
    // The dates are written here as well, to match the preset "heute" without relying on a click
    // event.
    control<gui::RadioButton>("RDB1TAG")->setChecked(true);
    control("SLEDATUM1")->setText(rt::dtoc(rt::today()));
    control("SLEDATUM2")->setText(rt::dtoc(rt::today()));
}

void DLGDRUCKTERMIN::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGDRUCKTERMIN_VO::BUTTONCLICK(event);
    const std::string name = rt::upper(event.name());
    // Stays -1 for a click on anything but a preset, and the fields are then left alone. Zero
    // cannot serve for this, as it is the offset for "heute".
    int days = -1;
    if (name == "RDB1TAG")
        days = 0;
    else if (name == "RDB2TAGE")
        days = 1;
    else if (name == "RDB10TAGE")
        days = 10;
    else if (name == "RDB30TAGE")
        days = 30;
    if (days < 0) return;
    // Read once, so both fields start from the same day even if midnight passes in between. A
    // preset overwrites typed dates: "die nächsten 10 Tage" on 25 January gives 25 January and 4
    // February.
    const rt::Date today = rt::today();
    control("SLEDATUM1")->setText(rt::dtoc(today));
    control("SLEDATUM2")->setText(rt::dtoc(today + days));
}

// Answers true only when both fields hold a date and the range does not run backwards. Otherwise
// it shows a message and leaves from_ and to_ as they were.
bool DLGDRUCKTERMIN::PSHDATUM() {
    const rt::Date from = rt::ctod(rt::alltrim(control("SLEDATUM1")->text()));
    const rt::Date to = rt::ctod(rt::alltrim(control("SLEDATUM2")->text()));
    if (from.isEmpty() || to.isEmpty()) {
        gui::infoBox(this, "QUENDOR",
                     "Bitte geben Sie ein gültiges Anfangs- und Enddatum des Zeitraums ein!");
        return false;
    }
    // Equal dates pass, so a range of a single day is allowed; that is what the preset "heute"
    // produces.
    if (to < from) {
        gui::infoBox(this, "QUENDOR",
                     "Das Enddatum liegt vor dem Anfangsdatum.\r\nBitte korrigieren Sie den "
                     "Zeitraum!");
        return false;
    }
    from_ = from;
    to_ = to;
    return true;
}

// When the check fails the dialog stays open, so the user can correct the dates and press again.
void DLGDRUCKTERMIN::PSHDRUCKEN() {
    if (PSHDATUM()) endDialog(1);
}

void DLGDRUCKTERMIN::PSHPREVIEW() {
    if (PSHDATUM()) endDialog(2);
}

// Skips the check, so the dialog can be left with unusable dates in the fields. Both members are
// emptied, and no range goes with the result 0.
void DLGDRUCKTERMIN::PSHABBRUCH() {
    from_ = rt::Date();
    to_ = rt::Date();
    endDialog(0);
}

}  // namespace reports
