// The settings window with its word-processor and tolerance pages, read on opening, stored on save.

#include "commission/shell/tabeinstell.h"

#include <algorithm>

#include "commission/shell/shellstartup.h"
#include "commission/shell/shellvariables.h"
#include "framework/commission/fwctlregistration.h"
#include "framework/editclasses.h"
#include "framework/inifile.h"
#include "framework/shellhooks.h"
#include "framework/slenumeric.h"
#include "platform/gui/form.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/tabcontrol.h"
#include "platform/os/oserror.h"
#include "platform/os/profile.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

using K = gui::ControlKind;

// Both page forms point at this font by address from their group box rows, so it has to stay an
// object with static lifetime.
constexpr gui::FontSpec kSettingswindowBold8{"MS Sans Serif", 8, true};

// The names tie these rows to the code: PSHOK and PSHSPEICHERN match entries in the command table
// of TABEINSTELL, and TAB1() looks the tab control up by its name. The tab control starts without
// pages; the constructor of TABEINSTELL appends them.
constexpr gui::ControlRow kWindowRows[] = {
    {.id = 100,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Schließen",
     .x = 253,
     .y = 214,
     .width = 53,
     .height = 12},
    {.id = 101,
     .kind = K::PushButton,
     .name = "PSHSPEICHERN",
     .text = "Speichern",
     .x = 196,
     .y = 214,
     .width = 53,
     .height = 12},
    {.id = 102, .kind = K::TabControl, .name = "TAB1", .x = 4, .y = 9, .width = 301, .height = 201},
};

constexpr gui::FormSpec kWindowForm{.name = "tabEinstell_vo",
                                    .caption = "Einstellungen",
                                    .width = 309,
                                    .height = 228,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = kWindowRows};

// The radio button names are looked up as text by the constructor of TABEXTRAS and by its store().
// A name changed only here would leave its button unpressed on opening, and store() would count it
// as not pressed.
constexpr gui::ControlRow kExtrasRows[] = {
    {.id = 100,
     .kind = K::GroupBox,
     .name = "GRPTEXTVERARBEITUNG",
     .text = "Textverarbeitung für Serienbriefe",
     .x = 4,
     .y = 10,
     .width = 286,
     .height = 61,
     .font = &kSettingswindowBold8},
    {.id = 101,
     .kind = K::RadioButton,
     .name = "RDBWORD95",
     .text = "Word 6.0/95",
     .x = 108,
     .y = 22,
     .width = 58,
     .height = 11,
     .style = gui::style::Group},
    {.id = 102,
     .kind = K::RadioButton,
     .name = "RDBWORD97",
     .text = "Word 97",
     .x = 108,
     .y = 38,
     .width = 64,
     .height = 11},
    {.id = 103,
     .kind = K::FixedText,
     .name = "TXTAKTTEXTVERARBEITUNG",
     .text = "Aktuelle Textverarbeitung:",
     .x = 11,
     .y = 22,
     .width = 90,
     .height = 12},
    {.id = 104,
     .kind = K::RadioButton,
     .name = "RDBWORD2000",
     .text = "Word 2000",
     .x = 108,
     .y = 53,
     .width = 64,
     .height = 11},
};

// The form has no caption because the page is embedded; its title is given when TABEINSTELL
// appends it to the tab control. At 296 by 193 it fits inside the 301 by 201 of TAB1.
constexpr gui::FormSpec kExtrasForm{.name = "tabExtras_vo",
                                    .width = 296,
                                    .height = 193,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = kExtrasRows};

// The className of SLEDIFFERENZ asks for the framework's numeric edit, which TABWERTE later
// fetches as fw::SLENUMERIC. The currency stands in a fixed text of its own, so the edit holds the
// bare number.
constexpr gui::ControlRow kAmountRows[] = {
    {.id = 100,
     .kind = K::GroupBox,
     .name = "GRPBELEGE",
     .text = "Belegbearbeitung",
     .x = 4,
     .y = 10,
     .width = 286,
     .height = 61,
     .font = &kSettingswindowBold8},
    {.id = 101,
     .kind = K::FixedText,
     .name = "TXTBELEGE",
     .text = "Provisionsbelege werden als vollständig zugeordnet behandelt bis zu einem "
             "Differenzbetrag von:",
     .x = 11,
     .y = 22,
     .width = 188,
     .height = 19},
    {.id = 102,
     .kind = K::SingleLineEdit,
     .name = "SLEDIFFERENZ",
     .x = 204,
     .y = 22,
     .width = 53,
     .height = 12,
     .className = "SLENUMERIC"},
    {.id = 103,
     .kind = K::FixedText,
     .name = "TXTEURO",
     .text = "EUR",
     .x = 261,
     .y = 24,
     .width = 22,
     .height = 12},
};

constexpr gui::FormSpec kAmountForm{.name = "tabWerte_vo",
                                    .width = 296,
                                    .height = 193,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = kAmountRows};

// The path is put together at each call, since the program folder is only known once the start-up
// has set it.
std::string tarvikIni() {
    return programFile("Tarvik.ini");
}

std::string selvaneIni() {
    return dataFile("Selvane.ini");
}

// A button missing from the form counts as not pressed, so callers need no null check of their
// own.
bool pressed(const gui::Window& page, const char* name) {
    const auto* button = page.control<gui::RadioButton>(name);
    return button != nullptr && button->isChecked();
}

}  // namespace

// --- Extras ------------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABEXTRAS_VO, gui::Window)

TABEXTRAS_VO::TABEXTRAS_VO(gui::Window* owner) : gui::Window(owner, gui::Placement::Embedded) {
    gui::buildForm(*this, kExtrasForm);
}

TARVIK_COMMAND_TABLE(TABEXTRAS, TABEXTRAS_VO, {"PSHOK", &TABEXTRAS::PSHOK})

TABEXTRAS::TABEXTRAS(gui::Window* owner) : TABEXTRAS_VO(owner) {
    // Trimming lets an entry stored with trailing blanks, such as "97 ", still match in the
    // comparisons below.
    const std::string office =
        rt::trim(fw::INIFILE(tarvikIni()).GETSTRING("Textverarbeitung", "Office"));
    const char* button = office == "95"   ? "RDBWORD95"
                         : office == "97" ? "RDBWORD97"
                                          : "RDBWORD2000";
    if (auto* radio = control<gui::RadioButton>(button)) radio->setChecked(true);
}

// Drops the result of store(); a caller that must report a failed write calls store() itself, as
// TABEINSTELL::save() does.
void TABEXTRAS::PSHOK() {
    store();
}

bool TABEXTRAS::store() {
    // The order mirrors the constructor: 2000 is what remains when neither of the other two is
    // pressed, so an unknown Office value read on opening is replaced by "2000" on the next save
    // unless another button is chosen.
    const char* value = pressed(*this, "RDBWORD95")   ? "95"
                        : pressed(*this, "RDBWORD97") ? "97"
                                                      : "2000";
    return os::writeProfileString(fw::INIFILE(tarvikIni()).FULLPATH(), "Textverarbeitung", "Office",
                                  value);
}

// --- Beträge -----------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABWERTE_VO, gui::Window)

TABWERTE_VO::TABWERTE_VO(gui::Window* owner) : gui::Window(owner, gui::Placement::Embedded) {
    // The framework's edits, then the commission program's own single-line edit over them.
    fw::registerEditClasses();
    fwc::registerCtlClasses();
    // Must follow both registrations, because the form contains a control that is created by its
    // class name.
    gui::buildForm(*this, kAmountForm);
}

TARVIK_COMMAND_TABLE(TABWERTE, TABWERTE_VO, {"PSHOK", &TABWERTE::PSHOK})

TABWERTE::TABWERTE(gui::Window* owner) : TABWERTE_VO(owner) {
    const std::string stored = fw::INIFILE(selvaneIni()).GETSTRING("Buchungen", "Differenz");
    // toleranceOfText applies the same rule as the start-up: "0.456" becomes 0.46 and "-1" becomes
    // 0. The program-wide value is thus replaced as soon as the page is made, before anything is
    // saved.
    BUCHUNGSDIFFERENZ = rt::isBlank(stored) ? 0.0 : toleranceOfText(stored);
    if (auto* edit = control<fw::SLENUMERIC>("SLEDIFFERENZ")) {
        edit->SETLEN(7, 2);
        edit->VALUE(BUCHUNGSDIFFERENZ);
    }
}

void TABWERTE::PSHOK() {
    store();
}

bool TABWERTE::store() {
    // Starts from the value in force, so that without the edit the file simply receives the
    // current tolerance again.
    double tolerance = BUCHUNGSDIFFERENZ;
    if (auto* edit = control<fw::SLENUMERIC>("SLEDIFFERENZ")) tolerance = edit->VALUE();
    // The file is written before the program-wide value changes. After a failed write the running
    // program therefore keeps calculating with the old tolerance, while the edit still shows what
    // was typed.
    if (!os::writeProfileString(fw::INIFILE(selvaneIni()).FULLPATH(), "Buchungen", "Differenz",
                                rt::ntrim(tolerance, 2)))
        return false;
    BUCHUNGSDIFFERENZ = tolerance;
    return true;
}

// --- the window --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABEINSTELL_VO, fw::TABWINDOW)

TABEINSTELL_VO::TABEINSTELL_VO(gui::Window* owner) : fw::TABWINDOW(owner) {
    gui::buildForm(*this, kWindowForm);
    setCaption("Einstellungen");
}

TARVIK_COMMAND_TABLE(TABEINSTELL, TABEINSTELL_VO, {"PSHOK", &TABEINSTELL::PSHOK},
                     {"PSHSPEICHERN", &TABEINSTELL::PSHSPEICHERN},
                     {"FENSTERSCHLIESSEN", &TABEINSTELL::FENSTERSCHLIESSEN})

TABEINSTELL::TABEINSTELL(gui::Window* owner) : TABEINSTELL_VO(owner) {
    // Half of the spare room goes to each side, and y is then reduced by 10: an owner area of 800
    // by 600 and a window of 400 by 300 give the origin (200, 140). The lower bound of 0 keeps the
    // origin from going negative when the owner is smaller than the window.
    if (owner != nullptr) {
        const gui::Size area = owner->clientSize();
        const gui::Size own = size();
        setOrigin({std::max(0, (area.width - own.width) / 2),
                   std::max(0, (area.height - own.height) / 2 - 10)});
    }
    // Not every owner offers the shell hooks. The flag records that the registration really took
    // place, so that leaveOwner() takes back only what was done here.
    if (fw::ShellHooks* hooks = fw::shellHooks(owner)) {
        hooks->REGISTERCHILD(this);
        registered_ = true;
    }
    setResizable(false);
    // Each page reads its setting in its constructor. It is told to delete itself when destroyed,
    // so extras_ and amounts_ are plain pointers that this class must not delete.
    extras_ = new TABEXTRAS(this);
    extras_->deleteWhenDestroyed();
    TAB1().appendTab("TABEXTRAS", "  Extras  ", extras_);
    amounts_ = new TABWERTE(this);
    amounts_->deleteWhenDestroyed();
    TAB1().appendTab("TABWERTE", "  Beträge  ", amounts_);
    TAB1().selectTab("TABEXTRAS");
}

// Covers a window that is deleted without destroy() having run; after destroy() the call does
// nothing.
TABEINSTELL::~TABEINSTELL() {
    leaveOwner();
}

// Dereferences without a check, so it may be called only once the base class has built the form,
// and the TAB1 row must stay in kWindowRows.
gui::TabControl& TABEINSTELL::TAB1() const {
    return *control<gui::TabControl>("TAB1");
}

// Reached from both destroy() and the destructor. The flag is cleared before the hooks are called,
// so a second or nested call returns at once and the window is unregistered a single time.
void TABEINSTELL::leaveOwner() {
    if (!registered_) return;
    registered_ = false;
    if (fw::ShellHooks* hooks = fw::shellHooks(owner())) hooks->UNREGISTERCHILD(this);
}

void TABEINSTELL::PSHSPEICHERN() {
    save();
}

// Both pages are stored even when the first fails, so one message can name both files; a page that
// succeeded stays written. The error text is fetched directly after each store, before the other
// page's write can replace it.
bool TABEINSTELL::save() {
    std::string failed;
    if (!extras_->store()) failed += "\r\n- Textverarbeitung (Tarvik.ini): " + os::lastError();
    if (!amounts_->store()) failed += "\r\n- Differenzbetrag (Selvane.ini): " + os::lastError();
    if (failed.empty()) return true;
    gui::infoBox(this, "Einstellungen",
                 "Die Einstellungen konnten nicht gespeichert werden:" + failed +
                     "\r\n\r\nIhre Eingaben bleiben im Fenster erhalten.");
    return false;
}

// The window closes only after a complete save; otherwise it would take the unsaved input with it.
void TABEINSTELL::PSHOK() {
    if (save()) destroy();
}

void TABEINSTELL::FENSTERSCHLIESSEN() {
    PSHOK();
}

// Unregisters first, while the window and its link to the owner are still intact, and only then
// lets the base class tear it down.
void TABEINSTELL::destroy() {
    leaveOwner();
    TABEINSTELL_VO::destroy();
}

}  // namespace prov
