// The reminders' horizon and notice lead, kept in Memo.ini; saving rebuilds the reminders.
#include "main/memo/dlgmemokalender.h"

#include "framework/editclasses.h"
#include "framework/inifile.h"
#include "main/memo/memosettings.h"
#include "main/shell/iconclasses.h"
#include "main/shell/programvariables.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace {

using K = gui::ControlKind;

// Edits the horizon and the notice lead of Memo.ini through check boxes that exclude each other.
// The constructor reads the keys into string members and sets the controls from them. After that
// BUTTONCLICK keeps the three flag members in step with the boxes, and PSHSPEICHERN writes the
// flags from the members but the date, the day count and the lead from the controls. PSHOK checks
// the date, saves, ends the dialog and only then sends commands to the owner, so the file is up to
// date before the reminders are rebuilt.
constexpr gui::FontSpec kDlgmemokalenderBold{"MS Sans Serif", 8, true};

// Of the two combo boxes only CMBZEITRAUMPERSAUSWAHL is Editable, so a day count outside the list,
// such as 10, can be typed. The lead has no such style.
constexpr gui::ControlRow kDlgmemokalenderRows[] = {
    {.id = 100,
     .kind = K::GroupBox,
     .name = "GRPANZEIGEZEITRAUM",
     .text = "Anzeigezeitraum allgemein",
     .x = 3,
     .y = 1,
     .width = 257,
     .height = 93,
     .font = &kDlgmemokalenderBold},
    {.id = 101,
     .kind = K::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbrechen",
     .x = 147,
     .y = 136,
     .width = 53,
     .height = 12},
    {.id = 102,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Übernehmen",
     .x = 206,
     .y = 136,
     .width = 53,
     .height = 12},
    {.id = 103,
     .kind = K::CheckBox,
     .name = "CHKSTANDARD",
     .text = "Standard-Einstellung",
     .x = 11,
     .y = 63,
     .width = 106,
     .height = 11,
     .font = &kDlgmemokalenderBold},
    {.id = 104,
     .kind = K::FixedText,
     .name = "TXTSTANDARD",
     .text = "(es wird der Zeitraum bis zum letzten Tag des aktuellen Monats selektiert)",
     .x = 24,
     .y = 76,
     .width = 232,
     .height = 16},
    {.id = 105,
     .kind = K::CheckBox,
     .name = "CHKPERS",
     .text = "Persönliche Einstellung",
     .x = 11,
     .y = 14,
     .width = 106,
     .height = 11,
     .font = &kDlgmemokalenderBold},
    {.id = 106,
     .kind = K::SingleLineEdit,
     .name = "SLEZEITRAUMPERSBIS",
     .x = 129,
     .y = 24,
     .width = 50,
     .height = 12,
     .className = "PEDATESLE"},
    {.id = 107,
     .kind = K::FixedText,
     .name = "TXTSELEKTIEREN",
     .text = "selektieren.",
     .x = 184,
     .y = 27,
     .width = 53,
     .height = 12},
    {.id = 108,
     .kind = K::CheckBox,
     .name = "CHKZEITRAUMPERSBIS",
     .text = "Zeitraum bis einschließlich",
     .x = 22,
     .y = 25,
     .width = 107,
     .height = 11},
    {.id = 109,
     .kind = K::CheckBox,
     .name = "CHKZEITRAUMPERSAUSWAHL",
     .text = "Zeitraum für die nächsten",
     .x = 22,
     .y = 41,
     .width = 107,
     .height = 11},
    {.id = 110,
     .kind = K::ComboBox,
     .name = "CMBZEITRAUMPERSAUSWAHL",
     .x = 130,
     .y = 41,
     .width = 50,
     .height = 12,
     .style = gui::style::Editable},
    {.id = 111,
     .kind = K::FixedText,
     .name = "TXTAUSWAEHLEN",
     .text = "Tage auswählen.",
     .x = 184,
     .y = 42,
     .width = 57,
     .height = 12},
    {.id = 112,
     .kind = K::GroupBox,
     .name = "GRPVERTRAGKUENDIGUNGEN",
     .text = "Anzeigezeitraum für 'anstehende Kündigungen'",
     .x = 3,
     .y = 95,
     .width = 257,
     .height = 36,
     .font = &kDlgmemokalenderBold},
    {.id = 113,
     .kind = K::FixedText,
     .name = "FIXEDTEXT3",
     .text = "Kündigungen werden ",
     .x = 11,
     .y = 108,
     .width = 74,
     .height = 12},
    {.id = 114,
     .kind = K::ComboBox,
     .name = "CMBKUENDIGUNGAUSWAHL",
     .x = 86,
     .y = 107,
     .width = 50,
     .height = 12},
    {.id = 115,
     .kind = K::FixedText,
     .name = "FIXEDTEXT4",
     .text = "vor der Kündigungsfrist angezeigt.",
     .x = 139,
     .y = 107,
     .width = 115,
     .height = 12},
};

constexpr gui::FormSpec kDlgmemokalenderForm{.name = "dlgMemoKalender_vo",
                                             .caption = "Memo - Kalendereinstellungen",
                                             .width = 264,
                                             .height = 151,
                                             .font = {"MS Sans Serif", 8},
                                             .controls = kDlgmemokalenderRows};

// The blank first entry stands for no count. BUTTONCLICK sets the same " " when it leaves the days
// mode, and saving trims it to "".
constexpr const char* kDayCounts[] = {" ", "7", "14", "21", "30"};
// The text itself is what gets stored, so "7 Tage" and "1 Woche" are separate entries although
// they cover the same span. A changed wording here would no longer match the values in existing
// files.
constexpr const char* kLeads[] = {
    " ",       "1 Tag",    "2 Tage",   "3 Tage",   "4 Tage",   "5 Tage",   "6 Tage",   "7 Tage",
    "1 Woche", "2 Wochen", "3 Wochen", "4 Wochen", "5 Wochen", "6 Wochen", "7 Wochen", "8 Wochen"};

// The dots of dd.mm.yyyy with blanks for the digits, ten characters in all. Saving trims the four
// blanks at the end, which leaves "  .  .".
constexpr const char* kEmptyDate = "  .  .    ";

// The constructor and PSHSPEICHERN both take the path from here, so they read and write the same
// file.
std::string memoIni() {
    return shell::programFolders().inProgram(memo::kMemoIni);
}

}  // namespace

// --- DLGMEMOKALENDER_VO -------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGMEMOKALENDER_VO, gui::DialogWindow)

const gui::FormSpec& DLGMEMOKALENDER_VO::form() {
    return kDlgmemokalenderForm;
}

DLGMEMOKALENDER_VO::DLGMEMOKALENDER_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    // The row of SLEZEITRAUMPERSBIS names its class, PEDATESLE, as a string, so the edit classes
    // are registered before the form is built.
    fw::registerEditClasses();
    gui::buildForm(*this, kDlgmemokalenderForm);
    ATARVIK().applyTo(*this);
}

// --- DLGMEMOKALENDER ----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGMEMOKALENDER, DLGMEMOKALENDER_VO, {"PSHOK", &DLGMEMOKALENDER::PSHOK},
                     {"PSHABBRUCH", &DLGMEMOKALENDER::PSHABBRUCH})

DLGMEMOKALENDER::DLGMEMOKALENDER(gui::Window* owner, int) : DLGMEMOKALENDER_VO(owner) {
    const fw::INIFILE ini(memoIni());
    // The values are kept as read. The flags are trimmed where they are compared and again when
    // they are written.
    standard_ = ini.GETSTRING("Kalender", "Standard");
    datum_ = ini.GETSTRING("Kalender", "Datum");
    datumBis_ = ini.GETSTRING("Kalender", "Datumbis");
    persAuswahl_ = ini.GETSTRING("Kalender", "PersAuswahl");
    auswahl_ = ini.GETSTRING("Kalender", "Auswahl");
    kuendigung_ = ini.GETSTRING("Vertrag", "Kuendigung");

    auto* days = control<gui::ComboBox>("CMBZEITRAUMPERSAUSWAHL");
    for (const char* entry : kDayCounts) days->addItem(entry);
    auto* lead = control<gui::ComboBox>("CMBKUENDIGUNGAUSWAHL");
    for (const char* entry : kLeads) lead->addItem(entry);
    // The date starts empty in every mode; only the date mode below puts the stored date in.
    emptyDate();
    // The lead does not depend on the horizon, so it is set before the early return of the
    // standard mode.
    lead->setText(kuendigung_);

    auto* standard = control<gui::CheckBox>("CHKSTANDARD");
    auto* pers = control<gui::CheckBox>("CHKPERS");
    auto* until = control<gui::CheckBox>("CHKZEITRAUMPERSBIS");
    auto* next = control<gui::CheckBox>("CHKZEITRAUMPERSAUSWAHL");
    gui::Control* date = control("SLEZEITRAUMPERSBIS");
    // Standard is tested first and wins: with "Ja" here the method returns without looking at
    // Datum or PersAuswahl.
    if (rt::trim(standard_) == "Ja") {
        standard->enable();
        standard->setChecked(true);
        pers->setChecked(false);
        pers->disable();
        for (gui::Control* c : {static_cast<gui::Control*>(until), date,
                                static_cast<gui::Control*>(next), static_cast<gui::Control*>(days)})
            c->disable();
        return;
    }
    // Reached for every value of Standard other than "Ja", an empty one included.
    standard->setChecked(false);
    standard->disable();
    pers->enable();
    pers->setChecked(true);
    if (rt::trim(datum_) == "Ja") {
        until->enable();
        until->setChecked(true);
        date->enable();
        date->setText(datumBis_);
        next->setChecked(false);
        next->disable();
        days->disable();
    }
    // This is not an else branch. If the file has both Datum and PersAuswahl at "Ja", this block
    // runs last, takes back the boxes set above, and the days mode wins.
    if (rt::trim(persAuswahl_) == "Ja") {
        until->disable();
        date->disable();
        until->setChecked(false);
        next->enable();
        days->enable();
        next->setChecked(true);
        days->setText(auswahl_);
    }
}

void DLGMEMOKALENDER::emptyDate() {
    // Writes the mask rather than "", so the field keeps its dots.
    control("SLEZEITRAUMPERSBIS")->setText(kEmptyDate);
}

void DLGMEMOKALENDER::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGMEMOKALENDER_VO::BUTTONCLICK(event);
    // Clicks on the push buttons arrive here too. The cast gives nullptr for them, and only check
    // boxes go on to the mode switch.
    auto* box = dynamic_cast<gui::CheckBox*>(event.control);
    if (box == nullptr) return;
    auto* standard = control<gui::CheckBox>("CHKSTANDARD");
    auto* pers = control<gui::CheckBox>("CHKPERS");
    auto* until = control<gui::CheckBox>("CHKZEITRAUMPERSBIS");
    auto* next = control<gui::CheckBox>("CHKZEITRAUMPERSAUSWAHL");
    gui::Control* date = control("SLEZEITRAUMPERSBIS");
    gui::Control* days = control("CMBZEITRAUMPERSAUSWAHL");
    gui::Control* selectText = control("TXTSELEKTIEREN");
    gui::Control* chooseText = control("TXTAUSWAEHLEN");
    // The branches take this as the state after the click: an unchecked box is one the user has
    // just switched off.
    const bool checked = box->isChecked();

    if (box == standard && !checked) {
        // Switching the standard off leads to the date mode, not to an open choice: the flags
        // become Standard "Nein", Datum "Ja", PersAuswahl "Nein". The field still holds the empty
        // mask at this point, so PSHOK will ask for a date.
        standard_ = "Nein";
        datum_ = "Ja";
        persAuswahl_ = "Nein";
        control("TXTSTANDARD")->disable();
        standard->disable();
        pers->enable();
        pers->setChecked(true);
        until->enable();
        until->setChecked(true);
        date->enable();
        selectText->enable();
        next->disable();
        days->disable();
        chooseText->disable();
        days->setText(" ");
    } else if (box == pers && !checked) {
        // Back to the standard from either personal mode. Both sub-flags go to "Nein", and the
        // date and the count are cleared, since PSHSPEICHERN writes those two fields whatever the
        // mode.
        standard_ = "Ja";
        datum_ = "Nein";
        persAuswahl_ = "Nein";
        standard->enable();
        standard->setChecked(true);
        control("TXTSTANDARD")->enable();
        pers->disable();
        until->setChecked(false);
        until->disable();
        date->disable();
        selectText->disable();
        emptyDate();
        next->setChecked(false);
        next->disable();
        days->disable();
        chooseText->disable();
        days->setText(" ");
    } else if (box == until && checked) {
        // The box can only be newly checked from the open personal setting: in the date mode it is
        // already checked, in the days mode it is disabled. Like the three branches after it, this
        // one leaves standard_ alone, because the setting stays personal.
        datum_ = "Ja";
        persAuswahl_ = "Nein";
        date->enable();
        selectText->enable();
        next->setChecked(false);
        next->disable();
        days->setText(" ");
        days->disable();
        chooseText->disable();
    } else if (box == until) {
        // Switching the date off chooses the days mode, so Datum "Ja" and PersAuswahl "Nein"
        // change places in one click.
        datum_ = "Nein";
        persAuswahl_ = "Ja";
        // The text has to go as well as the enabled state: saving reads the field even when it is
        // disabled, and an old date would end up in the file.
        emptyDate();
        date->disable();
        selectText->disable();
        until->setChecked(false);
        until->disable();
        next->enable();
        next->setChecked(true);
        days->enable();
        chooseText->enable();
    } else if (box == next && checked) {
        // The counterpart of checking the date box, again only possible from the open setting.
        persAuswahl_ = "Ja";
        datum_ = "Nein";
        days->enable();
        chooseText->enable();
        until->setChecked(false);
        until->disable();
        emptyDate();
        date->disable();
        selectText->disable();
    } else if (box == next) {
        // Switching the days off returns to the date mode with a blank count. The date was emptied
        // when the days mode was chosen, so it has to be typed again.
        datum_ = "Ja";
        persAuswahl_ = "Nein";
        date->enable();
        until->enable();
        selectText->enable();
        until->setChecked(true);
        next->setChecked(false);
        next->disable();
        days->setText(" ");
        days->disable();
        chooseText->disable();
    }
}

void DLGMEMOKALENDER::PSHSPEICHERN() {
    fw::INIFILE ini(memoIni());
    // The flags come from the members, which BUTTONCLICK has kept current.
    ini.WRITESTRING("Kalender", "Standard", rt::trim(standard_));
    ini.WRITESTRING("Kalender", "Datum", rt::trim(datum_));
    // The date, the count and the lead come from the controls: datumBis_, auswahl_ and kuendigung_
    // still hold what the constructor read and do not follow the user's input.
    ini.WRITESTRING("Kalender", "DatumBis", rt::trim(control("SLEZEITRAUMPERSBIS")->text()));
    ini.WRITESTRING("Kalender", "PersAuswahl", rt::trim(persAuswahl_));
    ini.WRITESTRING("Kalender", "Auswahl", rt::trim(control("CMBZEITRAUMPERSAUSWAHL")->text()));
    ini.WRITESTRING("Vertrag", "Kuendigung", rt::trim(control("CMBKUENDIGUNGAUSWAHL")->text()));
}

void DLGMEMOKALENDER::PSHOK() {
    // A horizon "until" no date would silently become no horizon at all.
    gui::Control* date = control("SLEZEITRAUMPERSBIS");
    // Only the date mode is checked. The empty mask shrinks to ".  ." and gives an empty date, so
    // it is refused like a date that does not exist.
    if (control<gui::CheckBox>("CHKZEITRAUMPERSBIS")->isChecked() &&
        rt::ctod(rt::alltrim(date->text())).isEmpty()) {
        gui::warningBox(this, "Memo - Kalendereinstellungen", kMissingDateText);
        date->setFocus();
        return;
    }
    // Saving comes before the commands below, so that the rebuild can work with the new horizon.
    PSHSPEICHERN();
    endDialog(2);
    // Without an owner the settings are still saved, but nothing is rebuilt or shown. With one,
    // the rebuild is sent first so that the memo window opens on the new data.
    if (gui::Window* main = owner()) {
        main->runCommand("DATEIMEMONEU");
        main->runCommand("DATEIMEMO2");
    }
}

void DLGMEMOKALENDER::PSHABBRUCH() {
    // The clicks so far have changed only members and controls, so ending without PSHSPEICHERN
    // leaves Memo.ini as it was.
    endDialog(1);
}
