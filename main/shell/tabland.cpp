// The currency settings page: country variant, amounts in national currency or euro, euro rates.
#include "main/shell/tabland.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <QSize>

#include "framework/inifile.h"
#include "framework/slenumeric.h"
#include "main/shell/bitmapclasses.h"
#include "main/shell/funwaehrung.h"
#include "main/shell/programvariables.h"
#include "main/shell/settingsfiles.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/radiobutton.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace {

// Shows and stores the country variant, the currency of amounts and the two euro rates. The
// constructor reads Waehrung.ini, replaces unusable rates by the fixed ones and brings the
// controls into a consistent state. BUTTONCLICK then keeps them consistent while the user clicks,
// with showCountry as the shared step for everything that depends on the country. PSHOK goes the
// other way: it derives the program variables and the file entries from the controls, and removes
// the reminder table in between.
constexpr gui::FontSpec kTablandBold{"MS Sans Serif", 8, true};

// CHKLW and CHKEURO are check boxes, so BUTTONCLICK has to make them exclude each other. The text
// of TXTWAEHRUNG is only a start value, which showCountry replaces. The class name SLENUMERIC is
// what the casts in showRate and storedRate look for.
constexpr gui::ControlRow kTablandRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::FixedText,
     .text = "Umtauschkurs:  1 EUR =",
     .x = 11,
     .y = 79,
     .width = 82,
     .height = 12},
    {.id = 101,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEEURODM",
     .x = 95,
     .y = 77,
     .width = 55,
     .height = 12,
     .style = gui::style::ReadOnly,
     .tooltip = "Amtlich festgelegter Umtauschkurs € zu DM",
     .className = "SLENUMERIC"},
    {.id = 102,
     .kind = gui::ControlKind::GroupBox,
     .name = "GRPWAEHRUNG",
     .text = "Währung",
     .x = 4,
     .y = 62,
     .width = 286,
     .height = 33,
     .font = &kTablandBold},
    {.id = 103,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEEUROATS",
     .x = 208,
     .y = 77,
     .width = 56,
     .height = 12,
     .style = gui::style::ReadOnly,
     .tooltip = "Amtlich festgelegter Umtauschkurs € zu ATS",
     .className = "SLENUMERIC"},
    {.id = 104,
     .kind = gui::ControlKind::RadioButton,
     .name = "RDBGERMAN",
     .text = "Deutschland",
     .x = 94,
     .y = 16,
     .width = 53,
     .height = 35,
     .style = gui::style::Group,
     .tooltip = "Drücken Sie hier, wenn Sie das Programm in Deutschland einsetzen"},
    {.id = 105,
     .kind = gui::ControlKind::RadioButton,
     .name = "RDBAUSTRIA",
     .text = "Oesterreich",
     .x = 208,
     .y = 16,
     .width = 53,
     .height = 35,
     .tooltip = "Drücken Sie hier, wenn Sie das Programm in Österreich einsetzen"},
    {.id = 106,
     .kind = gui::ControlKind::GroupBox,
     .name = "GRPLAND",
     .text = "Ländervariante",
     .x = 4,
     .y = 4,
     .width = 286,
     .height = 55,
     .font = &kTablandBold},
    {.id = 107,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTDM",
     .text = "DM",
     .x = 152,
     .y = 79,
     .width = 18,
     .height = 12},
    {.id = 108,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTATS",
     .text = "ATS",
     .x = 266,
     .y = 79,
     .width = 20,
     .height = 12},
    {.id = 109,
     .kind = gui::ControlKind::CheckBox,
     .name = "CHKLW",
     .text = "... Landeswährung  ",
     .x = 11,
     .y = 127,
     .width = 82,
     .height = 11},
    {.id = 110,
     .kind = gui::ControlKind::GroupBox,
     .name = "GRPAUSGABE",
     .text = "Währungsanzeige/-ausgabe",
     .x = 4,
     .y = 99,
     .width = 286,
     .height = 55,
     .font = &kTablandBold},
    {.id = 111,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTAUSGABE",
     .text = "Betragsangaben werden angezeigt bzw. ausgegeben in ...",
     .x = 11,
     .y = 116,
     .width = 248,
     .height = 12},
    {.id = 112,
     .kind = gui::ControlKind::CheckBox,
     .name = "CHKEURO",
     .text = "... in EURO",
     .x = 11,
     .y = 139,
     .width = 54,
     .height = 11},
    {.id = 113,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTEINGESTELLT",
     .text = "- derzeitige Einstellung:",
     .x = 96,
     .y = 128,
     .width = 77,
     .height = 12},
    {.id = 114,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTWAEHRUNG",
     .text = "DM",
     .x = 175,
     .y = 128,
     .width = 27,
     .height = 12,
     .font = &kTablandBold},
};

constexpr gui::FormSpec kTablandForm{.name = "tabLand_vo",
                                     .width = 296,
                                     .height = 193,
                                     .font = {"MS Sans Serif", 8},
                                     .controls = kTablandRows};

// A stored rate, or the official fixed rate where none is stored: the euro rates of both
// currencies never changed, so no value but a positive number is a rate (a page that showed no
// rate once wrote 0 back).
double rateOf(const std::string& stored, double fixed) {
    // A stored "1.95583" gives 1.95583, while an empty entry or "0" gives 0 and so yields the
    // fixed rate.
    const double rate = rt::val(stored);
    return rate > 0 ? rate : fixed;
}

// The decimals match the fixed rates 1.95583 and 13.7603. Showing and storing use the same
// constants, so a rate is not shortened on its way through the page.
constexpr unsigned kTablandDmDecimals = 5;
constexpr unsigned kTablandAtsDecimals = 4;

// The rate a field shows, as the settings file stores it ("1.95583").
std::string storedRate(const gui::Control* edit, unsigned decimals) {
    // A numeric edit hands over its number; a plain edit holds German text with a decimal comma,
    // which germanVal reads. A missing control counts as 0, which rateOf turns back into the fixed
    // rate at the next opening.
    const auto* numeric = dynamic_cast<const fw::SLENUMERIC*>(edit);
    const double rate = numeric != nullptr ? numeric->VALUE()
                        : edit != nullptr  ? rt::germanVal(edit->text())
                                           : 0.0;
    return rt::ntrim(rate, int(decimals));
}

void showRate(gui::Control* edit, double rate, unsigned decimals) {
    if (auto* numeric = dynamic_cast<fw::SLENUMERIC*>(edit)) {
        // Seven places hold either fixed rate with its separator: 1,95583 and 13,7603 are both
        // seven characters long. The format is set before the value that is to be shown in it.
        numeric->SETLEN(7, decimals);
        numeric->VALUE(rate);
    } else if (edit != nullptr) {
        edit->setText(rt::germanNumber(rate, int(decimals)));
    }
}

// A radio button shown as a push button with a flag and no caption: pressed while chosen. The
// caption stays the control's hyperlabel.
void flagButton(gui::Control* radio, const QPixmap& flag) {
    auto* button = radio != nullptr ? qobject_cast<QAbstractButton*>(radio->widget()) : nullptr;
    // Without a Qt button or a flag picture the control stays an ordinary radio button with its
    // caption, so the choice remains readable.
    if (button == nullptr || flag.isNull()) return;
    button->setText(QString());
    button->setIcon(QIcon(flag));
    // Leaves 10 pixels free in each direction for border and padding. A button of 100 by 60 gives
    // room for 90 by 50; a flag of 60 by 40 then grows by 1.25 to 75 by 50. The size is taken
    // once, so a later resize of the button does not change the icon.
    const QSize room = button->size() - QSize(10, 10);
    button->setIconSize(flag.size().scaled(room, Qt::KeepAspectRatio));
    // The round indicator is reduced to nothing, so the raised or sunken border and the background
    // are what show the choice.
    button->setStyleSheet(QStringLiteral(
        "QRadioButton { border: 2px outset #c8c8c8; background: #ececec; padding-left: 3px; }"
        "QRadioButton:checked { border: 2px inset #909090; background: #d4d4d4; }"
        "QRadioButton::indicator { width: 0px; height: 0px; }"));
}

// Deletes the reminder table; one that cannot be deleted (held open by the memo window) stays.
void deleteReminderTable() {
    // Goes through the file system set for the database layer, if there is one, so that the
    // deletion reaches the same place as the table access.
    dbf::FileSystem& fs = dbf::dbSettings().fileSystem != nullptr ? *dbf::dbSettings().fileSystem
                                                                  : dbf::realFileSystem();
    const std::string path = fs.resolve(os::nativePath(os::joinPath(PROGRAMMPFAD, "Memo.DBF")));
    try {
        // A table that does not exist is the normal case after an earlier store and is no error.
        if (fs.exists(path)) fs.remove(path);
    } catch (const dbf::IoError&) {
    }
}

}  // namespace

TARVIK_COMMAND_TABLE(TABLAND_VO, shell::SettingsPage)
TARVIK_COMMAND_TABLE(TABLAND, TABLAND_VO)

const gui::FormSpec& TABLAND_VO::form() {
    return kTablandForm;
}

// The flags are set here because the controls exist once the base constructor has run.
TABLAND_VO::TABLAND_VO(gui::Window& owner) : shell::SettingsPage(owner, kTablandForm) {
    flagButton(control("RDBGERMAN"), FLAG_D().pixmap());
    flagButton(control("RDBAUSTRIA"), FLAG_A().pixmap());
}

TABLAND::TABLAND(gui::Window& owner) : TABLAND_VO(owner) {
    const fw::INIFILE ini(shell::programSettingsFile(shell::kWaehrungIni));
    showRate(control("SLEEURODM"), rateOf(ini.GETSTRING("Kurs", "EuroDM"), kDemPerEuro),
             kTablandDmDecimals);
    showRate(control("SLEEUROATS"), rateOf(ini.GETSTRING("Kurs", "EuroATS"), kAtsPerEuro),
             kTablandAtsDecimals);
    // Any entry other than "Austria", a missing one included, selects Germany.
    const bool austria = rt::trim(ini.GETSTRING("Land", "Country")) == "Austria";
    control<gui::RadioButton>(austria ? "RDBAUSTRIA" : "RDBGERMAN")->setChecked(true);
    // Sets the rate fields and the currency label for the starting state directly, without
    // depending on a click event.
    showCountry(austria);
    // PSHOK writes 1 for the national currency and 2 for euro; a missing or other value counts as
    // euro.
    const bool national = rt::val(ini.GETSTRING("Darstellung", "Anzeige")) == 1;
    control<gui::CheckBox>(national ? "CHKLW" : "CHKEURO")->setChecked(true);
}

void TABLAND::showCountry(bool austria) {
    // Only the rate of the chosen country is enabled. Both edits are read-only in the form, so
    // this marks the rate that applies and does not open it for typing.
    control("SLEEURODM")->setEnabled(!austria);
    control("SLEEUROATS")->setEnabled(austria);
    control("TXTWAEHRUNG")->setText(austria ? "ATS" : "DM");
}

void TABLAND::BUTTONCLICK(const gui::ControlEvent& event) {
    // The base class handles the event first; the code below then works on the state the buttons
    // have after the click.
    TABLAND_VO::BUTTONCLICK(event);
    const std::string name = event.name();
    if (name == "CHKLW") {
        // Only checking a box clears the other one; clearing a box leaves the other alone. Both
        // can therefore be off, and PSHOK then stores euro, because it looks at CHKLW alone.
        if (control<gui::CheckBox>("CHKLW")->isChecked())
            control<gui::CheckBox>("CHKEURO")->setChecked(false);
    } else if (name == "CHKEURO") {
        if (control<gui::CheckBox>("CHKEURO")->isChecked())
            control<gui::CheckBox>("CHKLW")->setChecked(false);
    } else if (name == "RDBGERMAN") {
        // Acts only for the button that is now chosen, so an event from the one that lost the
        // choice cannot switch the display back.
        if (control<gui::RadioButton>("RDBGERMAN")->isChecked()) showCountry(false);
    } else if (name == "RDBAUSTRIA") {
        if (control<gui::RadioButton>("RDBAUSTRIA")->isChecked()) showCountry(true);
    }
}

bool TABLAND::PSHOK() {
    const bool germany = control<gui::RadioButton>("RDBGERMAN")->isChecked();
    // LANDNAME takes the German name, whereas the file gets the English word that the constructor
    // compares with; the two must not be mixed up.
    LANDNAME = germany ? "Deutschland" : "Österreich";
    const char* country = germany ? "Germany" : "Austria";
    deleteReminderTable();
    const bool national = control<gui::CheckBox>("CHKLW")->isChecked();
    // Germany with CHKLW checked gives "DM" and Austria gives "ATS"; without it the result is
    // "EURO" for either country.
    WAEHRUNGSANZEIGE = national ? (germany ? "DM" : "ATS") : "EURO";
    fw::INIFILE ini(shell::programSettingsFile(shell::kWaehrungIni));
    // The file keeps the point it always had; the page shows a decimal comma.
    ini.WRITESTRING("Kurs", "EuroDM", storedRate(control("SLEEURODM"), kTablandDmDecimals));
    // Both rates are written whichever country is chosen; the disabled field still holds its
    // value.
    ini.WRITESTRING("Kurs", "EuroATS", storedRate(control("SLEEUROATS"), kTablandAtsDecimals));
    ini.WRITESTRING("Darstellung", "Anzeige", national ? "1" : "2");
    ini.WRITESTRING("Land", "Country", country);
    return true;
}
